// FQuat's construction, normalisation, vector rotation and interpolation.
#include "Core/Math/Quat.h"

#include "Core/Math/Matrix.h"

#include <cstdio>

// Builds quaternions from an axis and angle, a rotator or a matrix, converts them back to a
// rotator, and compares, blends and prints them. Both rotator conversions lean on other types: one
// takes the rotator's own quaternion, the other goes through a rotation matrix. Matrix input and
// blends end in a normalise, while the axis-angle form stores what it is given, so a unit result
// there needs a unit axis.
FQuat::FQuat(const FVector& Axis, const float AngleRad)
{
    float S = 0.f;
    float C = 0.f;
    // Half the angle, since rotating a vector applies it twice: a 90 degree turn stores sin 45 and
    // cos 45, both about 0.7071.
    FMath::SinCos(&S, &C, 0.5f * AngleRad);
    X = Axis.X * S;
    Y = Axis.Y * S;
    Z = Axis.Z * S;
    W = C;
}

FQuat::FQuat(const FRotator& Rotator) : FQuat(Rotator.Quaternion()) {}

FQuat::FQuat(const FMatrix& M)
{
    // Shepperd's method: divide by the largest of 4W^2, 4X^2, 4Y^2, 4Z^2 to stay away from cancellation.
    // M's rows are the axes' images, so M[i][j] is element (j, i) of the column-vector matrix.
    const float Trace = M.M[0][0] + M.M[1][1] + M.M[2][2];
    // For a rotation the trace is 4W^2 - 1, so here S = 4|W| is above 2. A 90 degree yaw has trace
    // 1 and S = 2.828, giving Z = 2 / 2.828 = 0.7071 and W = 0.7071.
    if (Trace > 0.f)
    {
        const float S = 2.f * FMath::Sqrt(Trace + 1.f);
        *this = FQuat((M.M[1][2] - M.M[2][1]) / S, (M.M[2][0] - M.M[0][2]) / S, (M.M[0][1] - M.M[1][0]) / S,
                      0.25f * S);
    }
    else if (M.M[0][0] > M.M[1][1] && M.M[0][0] > M.M[2][2])
    {
        // W^2 is at most 1/4 from here on, so the largest of X, Y and Z squared is at least 1/4
        // and S stays at 2 or more. A half turn about X gives S = 4, X = 1, W = 0.
        const float S = 2.f * FMath::Sqrt(1.f + M.M[0][0] - M.M[1][1] - M.M[2][2]);
        *this = FQuat(0.25f * S, (M.M[1][0] + M.M[0][1]) / S, (M.M[2][0] + M.M[0][2]) / S,
                      (M.M[1][2] - M.M[2][1]) / S);
    }
    else if (M.M[1][1] > M.M[2][2])
    {
        const float S = 2.f * FMath::Sqrt(1.f + M.M[1][1] - M.M[0][0] - M.M[2][2]);
        *this = FQuat((M.M[1][0] + M.M[0][1]) / S, 0.25f * S, (M.M[2][1] + M.M[1][2]) / S,
                      (M.M[2][0] - M.M[0][2]) / S);
    }
    else
    {
        const float S = 2.f * FMath::Sqrt(1.f + M.M[2][2] - M.M[0][0] - M.M[1][1]);
        *this = FQuat((M.M[2][0] + M.M[0][2]) / S, (M.M[2][1] + M.M[1][2]) / S, 0.25f * S,
                      (M.M[0][1] - M.M[1][0]) / S);
    }
    Normalize();
}

bool FQuat::Equals(const FQuat& Q, const float Tolerance) const
{
    const bool bSame = FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance &&
                       FMath::Abs(Z - Q.Z) <= Tolerance && FMath::Abs(W - Q.W) <= Tolerance;
    const bool bNegated = FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance &&
                          FMath::Abs(Z + Q.Z) <= Tolerance && FMath::Abs(W + Q.W) <= Tolerance;
    // One sign must fit all four components; a mix of matching and negated ones is a different
    // rotation.
    return bSame || bNegated;
}

FVector FQuat::UnrotateVector(const FVector& V) const
{
    return Inverse().RotateVector(V);
}

FRotator FQuat::Rotator() const
{
    // The matrix formula holds only for a unit quaternion, so a normalised copy goes in; one near
    // zero becomes the identity and yields the zero rotator.
    return FQuatRotationMatrix(GetNormalized()).Rotator();
}

FQuat FQuat::Slerp(const FQuat& A, const FQuat& B, const float Alpha)
{
    const float RawCos = A | B;
    const FQuat NearB = RawCos < 0.f ? -B : B;
    const float Cos = FMath::Abs(RawCos);

    // Nearly equal rotations: sin(Omega) would vanish, and the lerp is as good there.
    if (Cos > 1.f - KINDA_SMALL_NUMBER)
    {
        return FastLerp(A, NearB, Alpha).GetNormalized();
    }
    // Cos lies in [0, 0.9999] here, so Omega is between about 0.014 and pi/2 and the division by
    // its sine stays bounded.
    const float Omega = FMath::Acos(Cos);
    const float InvSin = 1.f / FMath::Sin(Omega);
    // Halfway from the identity to a 90 degree yaw, Omega is 45 degrees and both weights are
    // 0.3827 / 0.7071 = 0.541, which gives a 45 degree yaw. Alpha is not clamped, so values
    // outside [0, 1] turn past the ends.
    const float ScaleA = FMath::Sin((1.f - Alpha) * Omega) * InvSin;
    const float ScaleB = FMath::Sin(Alpha * Omega) * InvSin;
    return (A * ScaleA + NearB * ScaleB).GetNormalized();
}

std::string FQuat::ToString() const
{
    char Buffer[208];
    // With nine fixed decimals, a component smaller than 5e-10 prints as zero.
    std::snprintf(Buffer, sizeof(Buffer), "X=%.9f Y=%.9f Z=%.9f W=%.9f", X, Y, Z, W);
    return Buffer;
}
