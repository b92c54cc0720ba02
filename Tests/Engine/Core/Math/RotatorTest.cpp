// Tests of FRotator: its local axes, vector rotation both ways, the quaternion, normalisation and
// comparisons.
#include "Core/Math/Rotator.h"

#include "Engine/Core/Math/MathTestSupport.h"

#include <cmath>

namespace
{
// Absolute tolerance per test of a rotated axis. Tests that use the longer sample vectors allow
// 4.e-6f.
constexpr float AxisTolerance = 2.e-6f;

// The local axes written out from their formulas in double.
struct FReferenceAxes
{
    // The images of the world axes under the rotation, so a rotated vector V is V.X * X + V.Y * Y
    // + V.Z * Z.
    FVector X, Y, Z;
};

// Working in double keeps the reference error far below the float tolerances, and not calling
// FMath keeps it independent of the code under test.
FReferenceAxes ReferenceAxes(const FRotator& R)
{
    const double ToRadians = 3.14159265358979323846 / 180.0;
    const double SP = std::sin(R.Pitch * ToRadians), CP = std::cos(R.Pitch * ToRadians);
    const double SY = std::sin(R.Yaw * ToRadians), CY = std::cos(R.Yaw * ToRadians);
    const double SR = std::sin(R.Roll * ToRadians), CR = std::cos(R.Roll * ToRadians);
    // Narrowing to float happens here, after the products and sums are done, so each component is
    // rounded to float just once.
    const auto ToVector = [](const double X, const double Y, const double Z)
    { return FVector(static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Z)); };
    // For a yaw of 90 degrees alone this gives X = (0, 1, 0), Y = (-1, 0, 0) and Z = (0, 0, 1).
    return {ToVector(CP * CY, CP * SY, SP),
            ToVector(SR * SP * CY - CR * SY, SR * SP * SY + CR * CY, -SR * CP),
            ToVector(-(CR * SP * CY + SR * SY), CY * SR - CR * SP * SY, CR * CP)};
}

// The arguments are pitch, yaw, roll in degrees. The set includes a pitch near the pole, a pitch
// past 90 and yaw and roll beyond 180, so the rotation may not assume normalised angles.
const FRotator SampleRotators[] = {
    FRotator(0.f, 0.f, 0.f),     FRotator(0.f, 90.f, 0.f),      FRotator(30.f, 0.f, 0.f),
    FRotator(0.f, 0.f, 45.f),    FRotator(20.f, 30.f, 40.f),    FRotator(-60.f, 135.f, -10.f),
    FRotator(89.f, -170.f, 5.f), FRotator(-15.f, 200.f, 300.f), FRotator(120.f, 45.f, -100.f),
};

// The unit axes single out one local axis each, and the last vector mixes all three with different
// signs and sizes.
const FVector SampleVectors[] = {FVector(1.f, 0.f, 0.f), FVector(0.f, 1.f, 0.f), FVector(0.f, 0.f, 1.f),
                                 FVector(3.f, -2.f, 0.5f)};
} // namespace

TEST(FRotator, LocalAxesFollowTheirFormulas)
{
    for (const FRotator& R : SampleRotators)
    {
        SCOPED_TRACE(ToText(R));
        const FReferenceAxes Axes = ReferenceAxes(R);
        EXPECT_PRED_FORMAT3(VectorNear, R.RotateVector(FVector::ForwardVector), Axes.X, AxisTolerance);
        EXPECT_PRED_FORMAT3(VectorNear, R.RotateVector(FVector::RightVector), Axes.Y, AxisTolerance);
        EXPECT_PRED_FORMAT3(VectorNear, R.RotateVector(FVector::UpVector), Axes.Z, AxisTolerance);
        // Roll does not occur in the formula for X, so Vector() needs only pitch and yaw.
        EXPECT_PRED_FORMAT3(VectorNear, R.Vector(), Axes.X, AxisTolerance) << "Vector() is the X axis";
    }
}

TEST(FRotator, EachAngleTurnsTheWayItIsNamed)
{
    struct FCase
    {
        const char* Name;
        FRotator R;
        FVector V;
        FVector Expected;
    };
    // Pitch and roll run against the right-hand rule about +Y and +X, while yaw follows it. Each
    // case that changes its vector would come out with flipped signs if that angle turned the
    // other way.
    const FCase Cases[] = {
        {"yaw +90 turns X into Y", FRotator(0.f, 90.f, 0.f), FVector::ForwardVector, FVector::RightVector},
        {"pitch +90 raises X to Z", FRotator(90.f, 0.f, 0.f), FVector::ForwardVector, FVector::UpVector},
        {"pitch +90 lays Z along -X", FRotator(90.f, 0.f, 0.f), FVector::UpVector, -FVector::ForwardVector},
        {"roll +90 turns Y to -Z", FRotator(0.f, 0.f, 90.f), FVector::RightVector, -FVector::UpVector},
        {"roll +90 turns Z to Y", FRotator(0.f, 0.f, 90.f), FVector::UpVector, FVector::RightVector},
        {"roll keeps X", FRotator(0.f, 0.f, 33.f), FVector::ForwardVector, FVector::ForwardVector},
        {"yaw 180 faces back", FRotator(0.f, 180.f, 0.f), FVector(2.f, 1.f, 3.f), FVector(-2.f, -1.f, 3.f)},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        EXPECT_PRED_FORMAT3(VectorNear, Case.R.RotateVector(Case.V), Case.Expected, AxisTolerance);
    }
}

TEST(FRotator, UnrotateVectorIsTheTranspose)
{
    for (const FRotator& R : SampleRotators)
    {
        SCOPED_TRACE(ToText(R));
        const FReferenceAxes Axes = ReferenceAxes(R);
        for (const FVector& V : SampleVectors)
        {
            // The axes are perpendicular and of unit length, so the inverse of the rotation is its
            // transpose, and each component of the result is the dot product of V with one axis.
            EXPECT_PRED_FORMAT3(VectorNear, R.UnrotateVector(V), FVector(V | Axes.X, V | Axes.Y, V | Axes.Z),
                                4.e-6f);
            // Checks the two functions against each other, without the reference axes.
            EXPECT_PRED_FORMAT3(VectorNear, R.UnrotateVector(R.RotateVector(V)), V, 4.e-6f);
        }
    }
}

TEST(FRotator, QuaternionRotatesLikeTheRotator)
{
    for (const FRotator& R : SampleRotators)
    {
        SCOPED_TRACE(ToText(R));
        const FQuat Q = R.Quaternion();
        EXPECT_NEAR(Q.SizeSquared(), 1.f, 1.e-6f) << "a unit quaternion";
        // The constructor and Quaternion() have to give identical components, not merely the same
        // rotation.
        EXPECT_EQ(FQuat(R), Q);
        for (const FVector& V : SampleVectors)
        {
            // The vector test also catches a quaternion that has unit size but a wrong sign in one
            // component.
            EXPECT_PRED_FORMAT3(VectorNear, Q.RotateVector(V), R.RotateVector(V), 4.e-6f);
        }
    }
}

TEST(FRotator, QuaternionComposesYawPitchRoll)
{
    // Roll first, then pitch (a turn of -Pitch about +Y), then yaw about +Z.
    const FRotator R(20.f, 30.f, 40.f);
    const FQuat Yaw(FVector::UpVector, FMath::DegreesToRadians(R.Yaw));
    const FQuat Pitch(FVector::RightVector, -FMath::DegreesToRadians(R.Pitch));
    // Roll is negated like pitch: 40 degrees of roll is a turn of -40 degrees about +X.
    const FQuat Roll(FVector::ForwardVector, -FMath::DegreesToRadians(R.Roll));
    // The rightmost factor acts first, so the product reads from yaw back to roll. The comparison
    // is by rotation because the product may come out with the opposite sign.
    EXPECT_PRED_FORMAT3(SameRotation, R.Quaternion(), Yaw * Pitch * Roll, 1.e-6f);
}

TEST(FRotator, QuaternionRoundTripKeepsTheAngles)
{
    // Pitch stays strictly between -90 and 90, where the three angles are unique up to whole
    // turns. Outside that range, or at the poles, the same rotation can come back with other
    // angles, which the next two tests cover.
    const FRotator Cases[] = {
        FRotator(0.f, 0.f, 0.f),     FRotator(20.f, 30.f, 40.f),   FRotator(-60.f, 135.f, -10.f),
        FRotator(89.f, -170.f, 5.f), FRotator(0.f, 180.f, 0.f),    FRotator(-15.f, -160.f, -60.f),
        FRotator(45.f, 0.f, 180.f),  FRotator(-89.5f, 10.f, 20.f), FRotator(10.f, 190.f, 0.f)};
    for (const FRotator& R : Cases)
    {
        SCOPED_TRACE(ToText(R));
        const FRotator Back = R.Quaternion().Rotator();
        EXPECT_PRED_FORMAT3(RotatorNear, Back, R, 1.e-3f);
        // The constructor from a quaternion must match Rotator() with no tolerance at all.
        EXPECT_PRED_FORMAT3(RotatorNear, FRotator(R.Quaternion()), Back, 0.f);
    }
}

TEST(FRotator, PitchBeyondNinetyComesBackAsTheSameRotation)
{
    // (120, 45, -100) and (60, 225, 80) are the same rotation; the quaternion gives the one with |pitch|
    // <= 90.
    const FRotator R(120.f, 45.f, -100.f);
    const FRotator Back = R.Quaternion().Rotator();
    EXPECT_PRED_FORMAT3(RotatorNear, Back, FRotator(60.f, 225.f, 80.f), 1.e-3f);
    // Comparing the axes shows that the rotation itself is unchanged, whatever angles describe it.
    EXPECT_PRED_FORMAT3(MatrixNear, AxesOf(Back), AxesOf(R), 1.e-5f);
}

TEST(FRotator, StraightUpOrDownComesBackWithNoRoll)
{
    struct FCase
    {
        const char* Name;
        FRotator R;
        FRotator Expected;
    };
    // At pitch +90 only yaw - roll matters, at -90 only yaw + roll; the roll is put into the yaw.
    const FCase Cases[] = {
        {"up, no roll", FRotator(90.f, 30.f, 0.f), FRotator(90.f, 30.f, 0.f)},
        {"up with roll", FRotator(90.f, 30.f, 40.f), FRotator(90.f, -10.f, 0.f)},
        {"down with roll", FRotator(-90.f, 30.f, 40.f), FRotator(-90.f, 70.f, 0.f)},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FRotator Back = Case.R.Quaternion().Rotator();
        // Pitch and roll are compared exactly, so a pole has to be recognised as such. Only the
        // yaw carries rounding error, which the tolerance below allows for.
        EXPECT_EQ(Back.Pitch, Case.Expected.Pitch) << "exactly +-90";
        EXPECT_EQ(Back.Roll, 0.f);
        EXPECT_PRED_FORMAT3(RotatorNear, Back, Case.Expected, 1.e-3f);
        EXPECT_PRED_FORMAT3(MatrixNear, AxesOf(Back), AxesOf(Case.R), 1.e-5f) << "the same rotation";
    }
}

TEST(FRotator, NormalizeAxisBringsAnglesIntoMinus180To180)
{
    struct FCase
    {
        float Angle;
        float Expected;
    };
    // The range is open at -180 and closed at 180, so -180 becomes 180, and -900 + 1080 = 180 as
    // well. -1.e-6f has to come back unchanged: adding 360 and taking it off again would round it
    // to 0.
    const FCase Cases[] = {
        {0.f, 0.f},         {180.f, 180.f},     {-180.f, 180.f}, {190.f, -170.f}, {-190.f, 170.f},
        {360.f, 0.f},       {540.f, 180.f},     {-540.f, 180.f}, {720.5f, 0.5f},  {359.5f, -0.5f},
        {-1.e-6f, -1.e-6f}, {-179.5f, -179.5f}, {1080.f, 0.f},   {-900.f, 180.f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "angle " << Case.Angle);
        EXPECT_EQ(FRotator::NormalizeAxis(Case.Angle), Case.Expected);
    }
    EXPECT_EQ(FRotator(190.f, -540.f, 720.5f).GetNormalized(), FRotator(-170.f, 180.f, 0.5f));
    // Normalize works in place: 370 becomes 10, -370 becomes -10, and 180 is already in range.
    FRotator R(370.f, -370.f, 180.f);
    R.Normalize();
    EXPECT_EQ(R, FRotator(10.f, -10.f, 180.f));
}

TEST(FRotator, ClampAxisBringsAnglesIntoZeroTo360)
{
    // Here the range is closed at 0 and open at 360, so a full turn in either direction gives 0.
    EXPECT_EQ(FRotator::ClampAxis(-90.f), 270.f);
    EXPECT_EQ(FRotator::ClampAxis(370.f), 10.f);
    EXPECT_EQ(FRotator::ClampAxis(360.f), 0.f);
    EXPECT_EQ(FRotator::ClampAxis(-720.f), 0.f);
    const float TinyNegative = FRotator::ClampAxis(-1.e-6f);
    EXPECT_GE(TinyNegative, 0.f);
    EXPECT_LT(TinyNegative, 360.f) << "360 - 1e-6 rounds to 360, which must come back as 0";
}

TEST(FRotator, ComparisonsWorkModulo360)
{
    // 370 and -350 are both 10 once whole turns are removed.
    EXPECT_TRUE(FRotator(10.f, 370.f, -350.f).Equals(FRotator(10.f, 10.f, 10.f)));
    // The raw difference is almost 360 degrees, but after wrapping only about 5e-5 is left, which
    // is inside the default tolerance.
    EXPECT_TRUE(FRotator(0.f, 179.99995f, 0.f).Equals(FRotator(0.f, -180.f, 0.f))) << "across the seam";
    EXPECT_FALSE(FRotator(0.f, 10.f, 0.f).Equals(FRotator(0.f, 10.5f, 0.f)));
    // The difference equals the tolerance exactly, so the limit itself still counts as equal.
    EXPECT_TRUE(FRotator(0.f, 10.f, 0.f).Equals(FRotator(0.f, 10.5f, 0.f), 0.5f));
    EXPECT_TRUE(FRotator(0.f, 360.f, -720.f).IsNearlyZero());
    // 359.99998 is about -2e-5 after wrapping. The default tolerance therefore lies between 5e-5
    // and the 0.001 that fails below.
    EXPECT_TRUE(FRotator(5.e-5f, 359.99998f, 0.f).IsNearlyZero());
    EXPECT_FALSE(FRotator(0.f, 0.f, 0.001f).IsNearlyZero());
    // IsZero also ignores whole turns but accepts no small remainder, unlike IsNearlyZero.
    EXPECT_TRUE(FRotator(0.f, 360.f, -720.f).IsZero());
    EXPECT_FALSE(FRotator(0.f, 1.e-3f, 0.f).IsZero());
    EXPECT_NE(FRotator(0.f, 360.f, 0.f), FRotator::ZeroRotator) << "== compares the stored angles";
}

TEST(FRotator, ArithmeticIsPerAngleAndNotNormalised)
{
    const FRotator A(10.f, 170.f, -20.f);
    const FRotator B(5.f, 20.f, 30.f);
    // The yaw is 170 + 20 = 190 and stays so. Callers that need -180 to 180 must normalise the
    // result themselves.
    EXPECT_EQ(A + B, FRotator(15.f, 190.f, 10.f));
    EXPECT_EQ(A - B, FRotator(5.f, 150.f, -50.f));
    EXPECT_EQ(A * 2.f, FRotator(20.f, 340.f, -40.f));
    EXPECT_EQ(0.5f * A, FRotator(5.f, 85.f, -10.f));
    FRotator C = A;
    // A + B - A gives back B exactly, because these small whole numbers have no rounding error in
    // float.
    C += B;
    C -= A;
    EXPECT_EQ(C, B);
    EXPECT_EQ(FRotator(), FRotator::ZeroRotator);
    // The single-value constructor fills all three angles.
    EXPECT_EQ(FRotator(7.f), FRotator(7.f, 7.f, 7.f));
    EXPECT_EQ(FRotator(1.f, 2.5f, -3.f).ToString(), "P=1.000000 Y=2.500000 R=-3.000000");
}
