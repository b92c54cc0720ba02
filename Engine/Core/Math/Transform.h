// FTransform: scale, then rotation, then translation; the transforms of components, sockets and bones.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Math/Axis.h"
#include "Core/Math/Matrix.h"
#include "Core/Math/Quat.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"

#include <string>

/** A point P maps to Rotation.RotateVector(Scale3D * P) + Translation. Scales may be negative (mirrors).
 *
 *  A * B applies A first, then B, and stands for the product of the two affine matrices: its scale is
 *  A.Scale3D * B.Scale3D component by component, signs kept; its translation is B.TransformPosition(
 *  A.Translation); its rotation is what remains of the matrix product once that scale is taken out. Writing
 *  the product's linear part as S(A) R(A) S(B) R(B), with B's scale S(B) = |S(B)| Sign(B), that remainder is
 *  |S(B)|^-1 (Sign(B) R(A) Sign(B)) |S(B)| R(B): A's rotation seen in B's mirrored frame, then B's. It is a
 *  rotation exactly when B's scale has the same size on every axis, which is what a mirror (-1, 1, 1) or a
 *  uniform scale gives; the rotation kept is Sign(B) R(A) Sign(B) R(B) in every case, so with positive scales
 *  it is the plain B.Rotation * A.Rotation. */
struct FTransform
{
    FQuat Rotation;
    FVector Translation;
    FVector Scale3D = FVector::OneVector;

    static const FTransform Identity;

    /** The identity. */
    constexpr FTransform() = default;
    explicit constexpr FTransform(const FVector& InTranslation) : Translation(InTranslation) {}
    explicit constexpr FTransform(const FQuat& InRotation) : Rotation(InRotation) {}
    explicit FTransform(const FRotator& InRotation) : Rotation(InRotation.Quaternion()) {}
    constexpr FTransform(const FQuat& InRotation, const FVector& InTranslation,
                         const FVector& InScale3D = FVector::OneVector)
        : Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
    {
    }
    FTransform(const FRotator& InRotation, const FVector& InTranslation,
               const FVector& InScale3D = FVector::OneVector)
        : Rotation(InRotation.Quaternion()), Translation(InTranslation), Scale3D(InScale3D)
    {
    }

    /** This transform, then Other (see the type's comment for negative scales). Inline, for the common case
     *  of a parent without a mirror: bones, sockets and attached components compose all the time. */
    FTransform operator*(const FTransform& Other) const
    {
        const bool bMirrored = !(Other.Scale3D.X >= 0.f && Other.Scale3D.Y >= 0.f && Other.Scale3D.Z >= 0.f);
        const FQuat Seen = bMirrored ? RotationInMirroredFrame(Rotation, Other.Scale3D) : Rotation;
        return FTransform(Other.Rotation * Seen, Other.TransformPosition(Translation),
                          Scale3D * Other.Scale3D);
    }
    FTransform& operator*=(const FTransform& Other) { return *this = *this * Other; }

    /** The transform R with R * Other == this: this expressed in Other's space. Other's zero scale components
     *  give zero in R's scale, as InverseTransformPosition does. */
    FTransform GetRelativeTransform(const FTransform& Other) const;
    /** The transform I with I * this == Identity (Identity.GetRelativeTransform(*this)). */
    FTransform Inverse() const;

    /** Scale, rotate, then translate. */
    FVector TransformPosition(const FVector& P) const
    {
        return Rotation.RotateVector(Scale3D * P) + Translation;
    }
    /** Rotate, then translate. */
    FVector TransformPositionNoScale(const FVector& P) const
    {
        return Rotation.RotateVector(P) + Translation;
    }
    /** Scale, then rotate: directions and offsets. */
    FVector TransformVector(const FVector& V) const { return Rotation.RotateVector(Scale3D * V); }
    FVector TransformVectorNoScale(const FVector& V) const { return Rotation.RotateVector(V); }
    /** Rotation * Q: Q applied first, then this transform's rotation. */
    FQuat TransformRotation(const FQuat& Q) const { return Rotation * Q; }

    /** The inverse of TransformPosition; axes with a zero scale give 0. */
    FVector InverseTransformPosition(const FVector& P) const;
    FVector InverseTransformPositionNoScale(const FVector& P) const;
    /** The inverse of TransformVector; axes with a zero scale give 0. */
    FVector InverseTransformVector(const FVector& V) const;
    FVector InverseTransformVectorNoScale(const FVector& V) const { return Rotation.UnrotateVector(V); }
    /** Rotation.Inverse() * Q. */
    FQuat InverseTransformRotation(const FQuat& Q) const { return Rotation.Inverse() * Q; }

    FVector GetLocation() const { return Translation; }
    void SetLocation(const FVector& InLocation) { Translation = InLocation; }
    FVector GetTranslation() const { return Translation; }
    void SetTranslation(const FVector& InTranslation) { Translation = InTranslation; }
    FQuat GetRotation() const { return Rotation; }
    void SetRotation(const FQuat& InRotation) { Rotation = InRotation; }
    FVector GetScale3D() const { return Scale3D; }
    void SetScale3D(const FVector& InScale3D) { Scale3D = InScale3D; }
    void SetComponents(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D);
    void SetIdentity() { *this = Identity; }
    FRotator Rotator() const { return Rotation.Rotator(); }

    /** The image of the local Axis, scale included. */
    FVector GetScaledAxis(EAxis::Type Axis) const;
    /** The image of the local Axis by the rotation alone. */
    FVector GetUnitAxis(EAxis::Type Axis) const;
    /** Scale3D.X * Scale3D.Y * Scale3D.Z: negative for a mirror. */
    float GetDeterminant() const { return Scale3D.X * Scale3D.Y * Scale3D.Z; }

    FMatrix ToMatrixWithScale() const;
    FMatrix ToMatrixNoScale() const;

    bool IsRotationNormalized() const { return Rotation.IsNormalized(); }
    void NormalizeRotation() { Rotation.Normalize(); }

    /** True when rotations (either sign), translations and scales match within Tolerance. */
    bool Equals(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const;

    /** Sets this between A and B: translation and scale lerped, rotation the normalised FQuat::FastLerp. */
    void Blend(const FTransform& A, const FTransform& B, float Alpha);

    /** Per component 1 / Scale, or 0 where |Scale| <= Tolerance. */
    static FVector GetSafeScaleReciprocal(const FVector& Scale, float Tolerance = SMALL_NUMBER);

    /** Rotation seen in the frame mirrored along the axes where Scale is negative (or not a number), as
     *  operator* composes it. */
    static FQuat RotationInMirroredFrame(const FQuat& Rotation, const FVector& Scale);

    /** "Translation|Rotator|Scale", as the engine writes it. */
    std::string ToString() const;
};

inline constexpr FTransform FTransform::Identity{};
