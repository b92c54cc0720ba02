// FMatrix: a 4x4 affine matrix, and the rotation matrices built from rotators, quaternions and directions.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Math/Axis.h"
#include "Core/Math/MathUtility.h"
#include "Core/Math/Quat.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"

#include <string>

/** Row-vector convention: rows 0-2 are the images of the local X, Y and Z axes (scaled), row 3 the origin,
 * and a point P maps to P * M. So A * B applies A first, then B, as FTransform does. */
struct FMatrix
{
    float M[4][4] = {{1.f, 0.f, 0.f, 0.f}, {0.f, 1.f, 0.f, 0.f}, {0.f, 0.f, 1.f, 0.f}, {0.f, 0.f, 0.f, 1.f}};

    static const FMatrix Identity;

    /** The identity. */
    constexpr FMatrix() = default;
    /** Rows InX, InY, InZ (the axes) and InW (the origin). */
    constexpr FMatrix(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InW)
        : M{{InX.X, InX.Y, InX.Z, 0.f},
            {InY.X, InY.Y, InY.Z, 0.f},
            {InZ.X, InZ.Y, InZ.Z, 0.f},
            {InW.X, InW.Y, InW.Z, 1.f}}
    {
    }

    /** The matrix that applies this first, then Other. */
    FMatrix operator*(const FMatrix& Other) const;
    FMatrix& operator*=(const FMatrix& Other) { return *this = *this * Other; }
    bool operator==(const FMatrix& Other) const;
    bool operator!=(const FMatrix& Other) const { return !(*this == Other); }
    /** True when every element is within Tolerance of Other's. */
    bool Equals(const FMatrix& Other, float Tolerance = KINDA_SMALL_NUMBER) const;

    /** P * M, origin included. */
    FVector TransformPosition(const FVector& P) const;
    /** V * M without the origin: directions and offsets. */
    FVector TransformVector(const FVector& V) const;
    /** The half-size of the axis-aligned box that holds a box of half-size Extent once mapped by this. */
    FVector TransformExtent(const FVector& Extent) const;

    /** The row of Axis as it stands, scale included; EAxis::None gives the zero vector. */
    FVector GetScaledAxis(EAxis::Type Axis) const;
    /** GetScaledAxis made a unit vector (zero when the axis is). */
    FVector GetUnitAxis(EAxis::Type Axis) const { return GetScaledAxis(Axis).GetSafeNormal(); }
    void SetAxis(int32 Index, const FVector& Axis);
    FVector GetOrigin() const { return FVector(M[3][0], M[3][1], M[3][2]); }
    void SetOrigin(const FVector& Origin);
    /** The length of the longest axis. */
    float GetMaximumAxisScale() const;
    /** The determinant of the 3x3 rotation and scale part: negative for a mirror. */
    float RotDeterminant() const;
    FMatrix GetTransposed() const;

    /** The rotator whose axes point along this matrix's axes (the scale ignored). Pitch comes from the X
     * axis's height, yaw from its heading and roll from where the Y and Z axes lie about it. With X straight
     * up or down the heading is undefined: the pitch is then exactly +-90 and the yaw is chosen to make the
     * roll 0. A matrix without an X axis gives the zero rotator. */
    FRotator Rotator() const;
    /** The quaternion of the rotation part, which must be orthonormal. */
    FQuat ToQuat() const { return FQuat(*this); }

    /** Sixteen numbers, row by row. */
    std::string ToString() const;
};

inline constexpr FMatrix FMatrix::Identity{};

/** The rotation matrix of a rotator, whose rows are its local axes. */
struct FRotationMatrix : public FMatrix
{
    explicit FRotationMatrix(const FRotator& Rot);

    /** A rotation whose X axis is V normalised: Y = (Ref ^ X) normalised, Z = X ^ Y, Ref = world Z (world X
     * when |X.Z| >= 1 - 1e-4). A zero V gives the identity. */
    static FMatrix MakeFromX(const FVector& V);
    /** A rotation whose Z axis is V normalised: Y = (Z ^ Ref) normalised, X = Y ^ Z, Ref = world X (world Y
     * when |Z.X| >= 1 - 1e-4). A zero V gives the identity. */
    static FMatrix MakeFromZ(const FVector& V);
};

/** The rotation matrix of a unit quaternion, whose rows are its axes' images. */
struct FQuatRotationMatrix : public FMatrix
{
    explicit FQuatRotationMatrix(const FQuat& Q);
};
