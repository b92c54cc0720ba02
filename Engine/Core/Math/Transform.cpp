// FTransform composition (negative scales included), inversion, inverse mapping and blending.
#include "Core/Math/Transform.h"

#include <array>
#include <bit>
#include <cstdio>

namespace
{
// Sign R Sign for the diagonal matrix Sign of +-1 entries: element (i, j) times Signs[i] * Signs[j].
FMatrix MirrorMatrix(const FMatrix& Rotation, const FVector& Signs)
{
    FMatrix Result = Rotation;
    for (int32 Row = 0; Row < 3; ++Row)
    {
        for (int32 Column = 0; Column < 3; ++Column)
        {
            // With Signs (-1, 1, 1) the four elements linking X to Y or Z change sign and the
            // diagonal stays, so a +90 yaw becomes -90. The determinant is unchanged, so the
            // result is still a rotation.
            Result.M[Row][Column] *= Signs[Row] * Signs[Column];
        }
    }
    return Result;
}

/** Remembers recent mirrored rotations by their exact bits: a mirrored fighter's bones are composed with its
 *  mesh transform many times a frame (every shape on them, every move), always with the same inputs, and the
 *  round trip through a matrix costs far more than a look-up. */
class FMirrorRotationCache
{
public:
    // Direct-mapped: a key has a single slot, and a colliding key overwrites what was there.
    // Compute runs only on a miss and must depend on nothing but Rotation and Signs, or a later
    // hit would return a stale value.
    template <typename ComputeType>
    FQuat Find(const FQuat& Rotation, const FVector& Signs, ComputeType&& Compute)
    {
        FKey Key;
        Key.Words[0] = std::bit_cast<uint32>(Rotation.X);
        Key.Words[1] = std::bit_cast<uint32>(Rotation.Y);
        Key.Words[2] = std::bit_cast<uint32>(Rotation.Z);
        Key.Words[3] = std::bit_cast<uint32>(Rotation.W);
        Key.Words[4] = std::bit_cast<uint32>(Signs.X);
        Key.Words[5] = std::bit_cast<uint32>(Signs.Y);
        Key.Words[6] = std::bit_cast<uint32>(Signs.Z);
        uint32 Hash = 2166136261u;
        for (const uint32 Word : Key.Words)
        {
            Hash = (Hash ^ Word) * 16777619u;
        }
        // The low byte of each product depends only on the low bytes of the words, which are zero
        // for floats such as 0.5, so higher bits are folded in before the modulo.
        FEntry& Entry = Entries[(Hash ^ (Hash >> 16)) % NumEntries];
        // Different inputs can share a slot, so the whole key is compared, not the hash.
        if (!Entry.bUsed || Entry.Key.Words != Key.Words)
        {
            Entry.Key = Key;
            Entry.Value = Compute();
            Entry.bUsed = true;
        }
        return Entry.Value;
    }

private:
    struct FKey
    {
        std::array<uint32, 7> Words{};
    };
    struct FEntry
    {
        FKey Key;
        FQuat Value;
        bool bUsed = false;
    };
    static constexpr uint32 NumEntries = 256;
    std::array<FEntry, NumEntries> Entries{};
};

// Rotation seen in a frame mirrored along the axes where Signs is -1. Mirroring twice gives Rotation back.
FQuat MirrorRotation(const FQuat& Rotation, const FVector& Signs)
{
    // Signs holds exact +1 or -1 values from GetSignVector, so exact equality is enough to skip
    // the cache when nothing is mirrored.
    if (Signs == FVector::OneVector)
    {
        return Rotation;
    }
    // One table per thread, so look-ups need no lock.
    thread_local FMirrorRotationCache Cache;
    return Cache.Find(Rotation, Signs,
                      [&Rotation, &Signs]
                      { return FQuat(MirrorMatrix(FQuatRotationMatrix(Rotation), Signs)); });
}
} // namespace

FQuat FTransform::RotationInMirroredFrame(const FQuat& Rotation, const FVector& Scale)
{
    return MirrorRotation(Rotation, Scale.GetSignVector());
}

FTransform FTransform::GetRelativeTransform(const FTransform& Other) const
{
    // Undoes operator*: Other.Rotation * Mirror(R) = Rotation gives R = Mirror(Other.Rotation^-1 * Rotation).
    const FQuat RelativeRotation =
        MirrorRotation(Other.Rotation.Inverse() * Rotation, Other.Scale3D.GetSignVector());
    // The translation is the point that Other maps onto this Translation. Scales divide by
    // component: 6 relative to 2 gives 3, and relative to 0 gives 0.
    return FTransform(RelativeRotation, Other.InverseTransformPosition(Translation),
                      Scale3D * GetSafeScaleReciprocal(Other.Scale3D));
}

// For a scale of differing sizes per axis, the result's TransformPosition can differ from
// InverseTransformPosition: this one scales before rotating, that one after.
FTransform FTransform::Inverse() const
{
    return Identity.GetRelativeTransform(*this);
}

FVector FTransform::InverseTransformPosition(const FVector& P) const
{
    // Undoes TransformPosition in reverse order. With no rotation, scale 2 and translation (10, 0,
    // 0), P = (14, 0, 0) becomes (4, 0, 0), then (2, 0, 0).
    return Rotation.UnrotateVector(P - Translation) * GetSafeScaleReciprocal(Scale3D);
}

FVector FTransform::InverseTransformPositionNoScale(const FVector& P) const
{
    return Rotation.UnrotateVector(P - Translation);
}

FVector FTransform::InverseTransformVector(const FVector& V) const
{
    return Rotation.UnrotateVector(V) * GetSafeScaleReciprocal(Scale3D);
}

void FTransform::SetComponents(const FQuat& InRotation, const FVector& InTranslation,
                               const FVector& InScale3D)
{
    Rotation = InRotation;
    Translation = InTranslation;
    Scale3D = InScale3D;
}

FVector FTransform::GetScaledAxis(const EAxis::Type Axis) const
{
    return TransformVector(FMatrix::Identity.GetScaledAxis(Axis));
}

FVector FTransform::GetUnitAxis(const EAxis::Type Axis) const
{
    return TransformVectorNoScale(FMatrix::Identity.GetScaledAxis(Axis));
}

FMatrix FTransform::ToMatrixWithScale() const
{
    FMatrix Result = ToMatrixNoScale();
    for (int32 Row = 0; Row < 3; ++Row)
    {
        for (int32 Column = 0; Column < 3; ++Column)
        {
            // Vectors are rows here, so row i is the image of local axis i and takes that axis's
            // scale. The origin set by ToMatrixNoScale lies outside these three rows and stays
            // unscaled.
            Result.M[Row][Column] *= Scale3D[Row];
        }
    }
    return Result;
}

FMatrix FTransform::ToMatrixNoScale() const
{
    FMatrix Result = FQuatRotationMatrix(Rotation);
    Result.SetOrigin(Translation);
    return Result;
}

bool FTransform::Equals(const FTransform& Other, const float Tolerance) const
{
    // The same Tolerance applies to quaternion components, distances and scale factors alike.
    return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance) &&
           Scale3D.Equals(Other.Scale3D, Tolerance);
}

void FTransform::Blend(const FTransform& A, const FTransform& B, const float Alpha)
{
    // Interpolating between two unit quaternions generally gives a shorter one, hence the
    // normalisation. Each field is read before it is written, so A or B may be this transform
    // itself.
    Rotation = FQuat::FastLerp(A.Rotation, B.Rotation, Alpha).GetNormalized();
    Translation = FMath::Lerp(A.Translation, B.Translation, Alpha);
    Scale3D = FMath::Lerp(A.Scale3D, B.Scale3D, Alpha);
}

FVector FTransform::GetSafeScaleReciprocal(const FVector& Scale, const float Tolerance)
{
    // 4 gives 0.25, -2 gives -0.5 and 0 gives 0, so a flattened axis yields 0 instead of infinity.
    const auto SafeReciprocal = [Tolerance](const float S)
    { return FMath::Abs(S) <= Tolerance ? 0.f : 1.f / S; };
    return FVector(SafeReciprocal(Scale.X), SafeReciprocal(Scale.Y), SafeReciprocal(Scale.Z));
}

std::string FTransform::ToString() const
{
    const FRotator R = Rotator();
    char Buffer[512];
    // Nine floats of at most 47 characters plus eight separators fit the buffer.
    std::snprintf(Buffer, sizeof(Buffer), "%f,%f,%f|%f,%f,%f|%f,%f,%f", Translation.X, Translation.Y,
                  Translation.Z, R.Pitch, R.Yaw, R.Roll, Scale3D.X, Scale3D.Y, Scale3D.Z);
    return Buffer;
}
