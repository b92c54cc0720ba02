// Tests of FQuat: the Hamilton product and its order, axis-angle, inverse, normalisation, comparison,
// interpolation.
#include "Core/Math/Quat.h"

#include "Engine/Core/Math/MathTestSupport.h"

#include <cmath>

namespace
{
// Allows for the float rounding of one rotation of a unit vector. Tests that chain rotations or
// turn longer vectors pass 1.e-5f instead.
constexpr float VectorTolerance = 2.e-6f;

// The angle is in radians and the quaternion holds its half: 90 degrees about Z gives about (0, 0,
// 0.7071, 0.7071).
const FQuat QuarterTurnAboutZ(FVector::UpVector, HALF_PI);
const FQuat QuarterTurnAboutX(FVector::ForwardVector, HALF_PI);

// The axes are unit length, for example 0.36 + 0.64 = 1, so these are unit quaternions up to
// rounding, which the inverse and matrix tests rely on. A turn by angle a has matrix trace 1 + 2
// cos(a): -2 radians gives about 0.17 and 2.5 radians about -0.6, so both signs occur.
const FQuat SampleQuats[] = {
    FQuat::Identity,
    FQuat(FVector::UpVector, 0.3f),
    FQuat(FVector(0.f, 0.6f, 0.8f), -2.f),
    FQuat(FVector(1.f / 3.f, 2.f / 3.f, -2.f / 3.f), 2.5f),
    FQuat(FVector::ForwardVector, PI),
    FQuat(FVector::RightVector, PI),
    FQuat(FVector::UpVector, PI),
    FQuat(FVector(0.f, 0.6f, 0.8f), 3.1f),
    FRotator(20.f, 30.f, 40.f).Quaternion(),
    // Turns past 120 degrees (negative trace) led by each axis in turn, with W well away from zero.
    FQuat(FVector(0.8f, 0.36f, 0.48f), 2.5f),
    FQuat(FVector(0.36f, 0.8f, 0.48f), 2.5f),
    FQuat(FVector(0.48f, 0.36f, 0.8f), -2.5f),
};
} // namespace

// Components are given as X, Y, Z, W. With only 0 and +-1 in the operands the products are exact,
// so no tolerance is needed.
TEST(FQuat, ProductOfBasisUnitsIsHamiltons)
{
    const FQuat I(1.f, 0.f, 0.f, 0.f), J(0.f, 1.f, 0.f, 0.f), K(0.f, 0.f, 1.f, 0.f);
    const FQuat MinusOne(0.f, 0.f, 0.f, -1.f);
    EXPECT_EQ(I * J, K);
    EXPECT_EQ(J * K, I);
    EXPECT_EQ(K * I, J);
    EXPECT_EQ(J * I, -K) << "the product does not commute";
    EXPECT_EQ(I * I, MinusOne);
    // Groups as (I * J) * K = K * K, which is -1.
    EXPECT_EQ(I * J * K, MinusOne);
}

TEST(FQuat, ProductAppliesTheRightOperandFirst)
{
    // Y turned about X becomes Z, which a turn about Z keeps; the other order sends Y to -X first.
    EXPECT_PRED_FORMAT3(VectorNear,
                        (QuarterTurnAboutZ * QuarterTurnAboutX).RotateVector(FVector::RightVector),
                        FVector::UpVector, VectorTolerance);
    // The turn about Z comes first here and sends Y to -X, which lies on the axis of the second
    // turn and stays there.
    EXPECT_PRED_FORMAT3(VectorNear,
                        (QuarterTurnAboutX * QuarterTurnAboutZ).RotateVector(FVector::RightVector),
                        -FVector::ForwardVector, VectorTolerance);
    for (const FQuat& A : SampleQuats)
    {
        // Pairing each sample with each other one, and with itself, covers both orders of a pair.
        // V has no zero component, so a swapped or negated term shows in the result.
        for (const FQuat& B : SampleQuats)
        {
            const FVector V(0.3f, -1.2f, 2.f);
            EXPECT_PRED_FORMAT3(VectorNear, (A * B).RotateVector(V), A.RotateVector(B.RotateVector(V)),
                                1.e-5f);
        }
    }
    FQuat Q = QuarterTurnAboutZ;
    // The new factor goes on the right, so Q *= R makes R the turn that is applied first.
    Q *= QuarterTurnAboutX;
    EXPECT_EQ(Q, QuarterTurnAboutZ * QuarterTurnAboutX);
}

TEST(FQuat, AxisAngleIsRightHanded)
{
    // The three quarter turns follow the cycle X to Y, Y to Z, Z to X. A left-handed convention
    // would flip the sign of each result.
    EXPECT_PRED_FORMAT3(VectorNear, QuarterTurnAboutZ.RotateVector(FVector::ForwardVector),
                        FVector::RightVector, VectorTolerance);
    EXPECT_PRED_FORMAT3(VectorNear, FQuat(FVector::RightVector, HALF_PI).RotateVector(FVector::UpVector),
                        FVector::ForwardVector, VectorTolerance);
    EXPECT_PRED_FORMAT3(VectorNear, QuarterTurnAboutX.RotateVector(FVector::RightVector), FVector::UpVector,
                        VectorTolerance);
    // Unit length, since 1/9 + 4/9 + 4/9 = 1.
    const FVector Axis(1.f / 3.f, 2.f / 3.f, -2.f / 3.f);
    const FVector V(2.f, -1.f, 0.5f);
    // At 300 degrees the half angle is 150 and W is about -0.87, so a quaternion with negative W
    // is covered as well.
    for (const float AngleDeg : {25.f, -140.f, 300.f})
    {
        SCOPED_TRACE(testing::Message() << AngleDeg << " degrees");
        // The constructor takes axis then radians, while RotateAngleAxis takes degrees then axis.
        EXPECT_PRED_FORMAT3(VectorNear, FQuat(Axis, FMath::DegreesToRadians(AngleDeg)).RotateVector(V),
                            V.RotateAngleAxis(AngleDeg, Axis), 1.e-5f);
    }
    EXPECT_EQ(FQuat(FVector::UpVector, 0.f), FQuat::Identity);
    EXPECT_NEAR(FQuat(Axis, 1.2f).GetAngle(), 1.2f, 1.e-5f);
}

TEST(FQuat, InverseIsTheConjugateAndUnrotates)
{
    // Deliberately not of unit size: the squares add up to 0.95. The exact match below therefore
    // shows that Inverse only flips the signs of X, Y and Z and does not divide by the squared
    // size.
    const FQuat Q(0.1f, -0.2f, 0.3f, 0.9f);
    EXPECT_EQ(Q.Inverse(), FQuat(-0.1f, 0.2f, -0.3f, 0.9f));
    for (const FQuat& Unit : SampleQuats)
    {
        const FVector V(0.3f, -1.2f, 2.f);
        EXPECT_PRED_FORMAT3(VectorNear, Unit.UnrotateVector(Unit.RotateVector(V)), V, 1.e-5f);
        EXPECT_PRED_FORMAT3(SameRotation, Unit * Unit.Inverse(), FQuat::Identity, 1.e-6f);
    }
}

TEST(FQuat, UnrotateVectorDoesNotNormalise)
{
    // A quaternion of size 2: the conjugate stands for the inverse as it is, so the result is scaled.
    const FQuat Scaled = QuarterTurnAboutZ * 2.f;
    const FVector V(1.f, 2.f, 3.f);
    // Compared exactly, so UnrotateVector has to agree with the conjugate's RotateVector to the
    // last bit, even for a quaternion that is not of unit size.
    EXPECT_EQ(Scaled.UnrotateVector(V), Scaled.Inverse().RotateVector(V));
    // The unit quaternion gives (2, -1, 3). The tolerance of 0.1 is far above rounding, so only a
    // real difference in scale passes this check.
    EXPECT_FALSE(Scaled.UnrotateVector(V).Equals(QuarterTurnAboutZ.UnrotateVector(V), 0.1f))
        << "a normalising unrotate would give the unit result";
}

TEST(FQuat, NormalizeScalesToUnitOrFallsBackToIdentity)
{
    // The squared size is 9 + 16 = 25. The expected value uses the same InvSqrt as a factor, so
    // both sides round alike and can be compared exactly.
    EXPECT_EQ(FQuat(0.f, 0.f, 3.f, 4.f).GetNormalized(), FQuat(0.f, 0.f, 3.f, 4.f) * FMath::InvSqrt(25.f));
    EXPECT_EQ(FQuat(0.f, 0.f, 0.f, 0.f).GetNormalized(), FQuat::Identity);
    EXPECT_EQ(FQuat(5.e-5f, 0.f, 0.f, 5.e-5f).GetNormalized(), FQuat::Identity) << "squared size 5e-9 < 1e-8";
    // The squared size is 4, so the factor is 0.5. Normalize changes the quaternion in place,
    // while GetNormalized returns the result.
    FQuat Q(1.f, 1.f, 1.f, 1.f);
    Q.Normalize();
    EXPECT_EQ(Q, FQuat(0.5f, 0.5f, 0.5f, 0.5f));
    // 1 + 4 + 4 + 16 = 25, so the size is exactly 5.
    EXPECT_EQ(FQuat(1.f, 2.f, 2.f, 4.f).Size(), 5.f);
    EXPECT_EQ(FQuat(1.f, 2.f, 2.f, 4.f).SizeSquared(), 25.f);
    // 1.004 squared is about 1.0080 and 1.006 squared about 1.0120, one on each side of the limit.
    EXPECT_TRUE(FQuat(0.f, 0.f, 0.f, 1.004f).IsNormalized()) << "squared size within 0.01 of 1";
    EXPECT_FALSE(FQuat(0.f, 0.f, 0.f, 1.006f).IsNormalized());
}

TEST(FQuat, EqualsAcceptsEitherSign)
{
    const FQuat Q = FRotator(20.f, 30.f, 40.f).Quaternion();
    EXPECT_TRUE(Q.Equals(-Q)) << "Q and -Q are the same rotation";
    // Together with the next line this brackets the default tolerance: a component may be off by
    // 5e-5 but not by 2e-4.
    EXPECT_TRUE(Q.Equals(Q + FQuat(5.e-5f, 0.f, 0.f, -5.e-5f)));
    EXPECT_FALSE(Q.Equals(Q + FQuat(2.e-4f, 0.f, 0.f, 0.f)));
    EXPECT_FALSE(Q.Equals(Q.Inverse()));
    EXPECT_FALSE(Q == -Q) << "== compares components";
    // W = -1 is the negated identity and so the same rotation, which IsIdentity has to accept too.
    EXPECT_TRUE(FQuat(0.f, 0.f, 0.f, -1.f).IsIdentity());
    EXPECT_EQ(FQuat(), FQuat::Identity);
}

TEST(FQuat, AxesAreTheImagesOfTheLocalAxes)
{
    const FRotator Rotators[] = {FRotator(20.f, 30.f, 40.f), FRotator(-70.f, 160.f, -5.f),
                                 FRotator(0.f, -90.f, 90.f)};
    for (const FRotator& R : Rotators)
    {
        SCOPED_TRACE(ToText(R));
        const FQuat Q = R.Quaternion();
        EXPECT_PRED_FORMAT3(VectorNear, Q.GetAxisX(), R.RotateVector(FVector::ForwardVector),
                            VectorTolerance);
        EXPECT_PRED_FORMAT3(VectorNear, Q.GetAxisY(), R.RotateVector(FVector::RightVector), VectorTolerance);
        EXPECT_PRED_FORMAT3(VectorNear, Q.GetAxisZ(), R.RotateVector(FVector::UpVector), VectorTolerance);
        // The named vectors must be the very same values as the axes, hence the exact comparison.
        EXPECT_EQ(Q.GetForwardVector(), Q.GetAxisX());
        EXPECT_EQ(Q.GetRightVector(), Q.GetAxisY());
        EXPECT_EQ(Q.GetUpVector(), Q.GetAxisZ());
        // A tolerance of 0 leaves no room for operator* on a vector to differ from RotateVector.
        EXPECT_PRED_FORMAT3(VectorNear, Q * FVector(1.f, 2.f, 3.f), Q.RotateVector(FVector(1.f, 2.f, 3.f)),
                            0.f);
    }
}

TEST(FQuat, RotatorOfAnUnnormalisedQuaternionIgnoresItsSize)
{
    const FQuat Q = FRotator(20.f, 30.f, 40.f).Quaternion();
    // The factor 3 multiplies each squared term by 9, so a conversion that assumes unit size would
    // give other angles.
    EXPECT_PRED_FORMAT3(RotatorNear, (Q * 3.f).Rotator(), Q.Rotator(), 1.e-4f);
    // There is no direction to recover from a zero quaternion. It must yield the zero rotator
    // rather than NaN from a division by its size.
    EXPECT_EQ(FQuat(0.f, 0.f, 0.f, 0.f).Rotator(), FRotator::ZeroRotator);
}

TEST(FQuat, FromRotationMatrixCoversEveryBranch)
{
    // The half turns have a trace of -1, so they go through the X, Y and Z branches.
    for (const FQuat& Q : SampleQuats)
    {
        SCOPED_TRACE(ToText(Q));
        // Q and -Q have the same matrix, so the sign of Q cannot be recovered and the comparison
        // is by rotation. The constructor and ToQuat are both checked, as either may be called.
        EXPECT_PRED_FORMAT3(SameRotation, FQuat(FQuatRotationMatrix(Q)), Q, 2.e-6f);
        EXPECT_PRED_FORMAT3(SameRotation, FQuatRotationMatrix(Q).ToQuat(), Q, 2.e-6f);
    }
}

TEST(FQuat, SlerpFollowsTheShortArc)
{
    const FQuat Start = FQuat::Identity;
    const FQuat End = QuarterTurnAboutZ;
    EXPECT_PRED_FORMAT3(SameRotation, FQuat::Slerp(Start, End, 0.f), Start, 1.e-6f);
    EXPECT_PRED_FORMAT3(SameRotation, FQuat::Slerp(Start, End, 1.f), End, 1.e-6f);
    // Half of the 90 degree arc is 45 degrees, or 0.25 * PI. The quarter point below is 22.5
    // degrees, which also shows that the angle grows evenly with alpha.
    EXPECT_PRED_FORMAT3(SameRotation, FQuat::Slerp(Start, End, 0.5f), FQuat(FVector::UpVector, 0.25f * PI),
                        1.e-6f);
    EXPECT_PRED_FORMAT3(SameRotation, FQuat::Slerp(Start, End, 0.25f), FQuat(FVector::UpVector, 0.125f * PI),
                        1.e-6f);
    // The dot product of Start and -End is about -0.71. Without a sign flip the path would take
    // the 270 degree way round and be at -135 degrees halfway.
    EXPECT_PRED_FORMAT3(SameRotation, FQuat::Slerp(Start, -End, 0.5f), FQuat(FVector::UpVector, 0.25f * PI),
                        1.e-6f)
        << "-End is the same rotation, so the same short way";
    // The usual slerp weights divide by the sine of the angle between the ends, which is 0 here,
    // so equal ends need a path without that division.
    EXPECT_PRED_FORMAT3(SameRotation, FQuat::Slerp(End, End * 1.f, 0.3f), End, 1.e-6f) << "equal ends";
}

TEST(FQuat, FastLerpNegatesTheFarEnd)
{
    const FQuat A = FQuat(FVector::UpVector, 0.4f);
    const FQuat B = FQuat(FVector::UpVector, 1.2f);
    // The result is a plain blend of components and is not normalised. The expected expression
    // keeps this order of operations because the comparison is exact.
    EXPECT_EQ(FQuat::FastLerp(A, B, 0.25f), A + 0.25f * (B - A));
    // The half angles are 0.2 and 0.6, so A | B = cos(0.4), about 0.92, and A | -B is about -0.92.
    EXPECT_EQ(FQuat::FastLerp(A, -B, 0.25f), FQuat::FastLerp(A, B, 0.25f))
        << "A | -B < 0, so -B is negated back";
    // At alpha 0.5 both ends weigh the same, so by symmetry the normalised blend lies exactly
    // midway, at 0.8 radians. Other alphas would drift slightly from the even angle.
    EXPECT_PRED_FORMAT3(SameRotation, FQuat::FastLerp(A, B, 0.5f).GetNormalized(),
                        FQuat(FVector::UpVector, 0.8f), 1.e-6f);
}

TEST(FQuat, ComponentArithmetic)
{
    // These values and their results are exact in float, so each check can use equality.
    const FQuat A(1.f, 2.f, 3.f, 4.f);
    const FQuat B(0.5f, -1.f, 0.f, 2.f);
    EXPECT_EQ(A + B, FQuat(1.5f, 1.f, 3.f, 6.f));
    EXPECT_EQ(A - B, FQuat(0.5f, 3.f, 3.f, 2.f));
    EXPECT_EQ(A * 2.f, FQuat(2.f, 4.f, 6.f, 8.f));
    EXPECT_EQ(A / 2.f, FQuat(0.5f, 1.f, 1.5f, 2.f));
    // 0.5 - 2 + 0 + 8 = 6.5.
    EXPECT_EQ(A | B, 6.5f);
    EXPECT_EQ(FQuat(0.f, 0.f, 0.f, 1.f).ToString(),
              "X=0.000000000 Y=0.000000000 Z=0.000000000 W=1.000000000");
}
