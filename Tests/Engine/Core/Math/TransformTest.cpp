// Tests of FTransform: mapping order, inverse mapping, composition with mirrors, relative transforms,
// blending.
#include "Core/Math/Transform.h"

#include "Engine/Core/Math/MathTestSupport.h"

#include <cmath>

namespace
{
// Absolute tolerance for results that pass through trigonometry and several float multiplications.
// Coordinates here reach about 50, where neighbouring floats lie some 4e-6 apart, so 1e-4 leaves
// room for a chain of roundings.
constexpr float PositionTolerance = 1.e-4f;

// An affine map is fixed by where it sends the origin and the three unit points, so agreement on
// the first four settles translation, rotation and scale. The fifth point mixes signs and larger
// values, which shows up errors that cancel on the axes.
const FVector SamplePoints[] = {FVector(0.f, 0.f, 0.f), FVector(1.f, 0.f, 0.f), FVector(0.f, 1.f, 0.f),
                                FVector(0.f, 0.f, 1.f), FVector(3.f, -2.f, 7.f)};

// A is the child and is applied first; B is the parent. A may be scaled differently per axis,
// because its scale acts along its own axes before any rotation. The same freedom in B would shear
// the already rotated child, which one scale, rotation and translation cannot express.
struct FPairCase
{
    const char* Name;
    FTransform A;
    FTransform B;
};

// Pairs whose product is exactly a scale-rotate-translate transform: B's scale has one size on every axis.
const FPairCase RepresentablePairs[] = {
    {"positive scales", FTransform(FRotator(0.f, 30.f, 0.f), FVector(10.f, 0.f, 0.f)),
     FTransform(FRotator(0.f, 90.f, 0.f), FVector(0.f, 5.f, 0.f), FVector(2.f))},
    {"child mirrored",
     FTransform(FRotator(10.f, 20.f, 30.f), FVector(1.f, 2.f, 3.f), FVector(-1.f, 1.f, 1.f)),
     FTransform(FRotator(0.f, 45.f, 0.f), FVector(5.f, 0.f, 0.f))},
    {"parent mirrored along X",
     FTransform(FRotator(10.f, 20.f, 30.f), FVector(1.f, 2.f, 3.f), FVector(1.f, 2.f, 0.5f)),
     FTransform(FRotator(0.f, 45.f, 10.f), FVector(0.f, 0.f, 50.f), FVector(-1.f, 1.f, 1.f))},
    {"both mirrored", FTransform(FRotator(0.f, 30.f, 0.f), FVector(4.f, 0.f, 1.f), FVector(-1.f, 1.f, 1.f)),
     FTransform(FRotator(20.f, 0.f, 0.f), FVector(0.f, -3.f, 0.f), FVector(-2.f, 2.f, 2.f))},
    {"parent mirrored along Z, scaled", FTransform(FRotator(-35.f, 120.f, 15.f), FVector(0.f, 1.f, 2.f)),
     FTransform(FRotator(5.f, -60.f, 80.f), FVector(7.f, 7.f, 7.f), FVector(3.f, 3.f, -3.f))},
    {"parent mirrored on two axes",
     FTransform(FRotator(25.f, 10.f, -40.f), FVector(2.f, 0.f, 0.f), FVector(1.f, 3.f, 1.f)),
     FTransform(FRotator(0.f, 0.f, 30.f), FVector(0.f, 2.f, 0.f), FVector(-1.f, -1.f, 1.f))},
};
} // namespace

TEST(FTransform, TransformPositionScalesThenRotatesThenTranslates)
{
    const FTransform T(FRotator(0.f, 90.f, 0.f), FVector(10.f, 0.f, 0.f), FVector(2.f, 1.f, 1.f));
    // (1, 0, 0) -> scaled (2, 0, 0) -> turned (0, 2, 0) -> moved (10, 2, 0).
    EXPECT_PRED_FORMAT3(VectorNear, T.TransformPosition(FVector(1.f, 0.f, 0.f)), FVector(10.f, 2.f, 0.f),
                        PositionTolerance);
    // Without the scale, (1, 0, 0) is turned to (0, 1, 0) and then moved to (10, 1, 0).
    EXPECT_PRED_FORMAT3(VectorNear, T.TransformPositionNoScale(FVector(1.f, 0.f, 0.f)),
                        FVector(10.f, 1.f, 0.f), PositionTolerance);
    // Vectors are directions with a length, so the translation of 10 must not appear: (1, 0, 0) is
    // scaled to (2, 0, 0) and turned to (0, 2, 0).
    EXPECT_PRED_FORMAT3(VectorNear, T.TransformVector(FVector(1.f, 0.f, 0.f)), FVector(0.f, 2.f, 0.f),
                        PositionTolerance);
    EXPECT_PRED_FORMAT3(VectorNear, T.TransformVectorNoScale(FVector(1.f, 0.f, 0.f)), FVector(0.f, 1.f, 0.f),
                        PositionTolerance);
    // The matrix form must agree with the component form. Here (3, -1, 2) is scaled to (6, -1, 2),
    // turned to (1, 6, 2) and moved to (11, 6, 2); the check below leaves out the scale and ends
    // at (11, 3, 2).
    EXPECT_PRED_FORMAT3(VectorNear, T.ToMatrixWithScale().TransformPosition(FVector(3.f, -1.f, 2.f)),
                        T.TransformPosition(FVector(3.f, -1.f, 2.f)), PositionTolerance);
    EXPECT_PRED_FORMAT3(VectorNear, T.ToMatrixNoScale().TransformPosition(FVector(3.f, -1.f, 2.f)),
                        T.TransformPositionNoScale(FVector(3.f, -1.f, 2.f)), PositionTolerance);
}

// The scales differ per axis and carry signs. Undoing a mapping step by step (translation,
// rotation, then scale) still works for them, although no single scale-rotate-translate transform
// need represent the inverse.
TEST(FTransform, InverseMappingUndoesMapping)
{
    const FTransform Cases[] = {
        FTransform(FRotator(10.f, 20.f, 30.f), FVector(1.f, 2.f, 3.f), FVector(2.f, 0.5f, 3.f)),
        FTransform(FRotator(0.f, 180.f, 0.f), FVector(-4.f, 0.f, 9.f), FVector(-1.f, 1.f, 1.f)),
        FTransform(FRotator(-70.f, 5.f, 100.f), FVector(0.f), FVector(1.f, -2.f, -0.25f)),
    };
    for (const FTransform& T : Cases)
    {
        SCOPED_TRACE(ToText(T));
        for (const FVector& P : SamplePoints)
        {
            // Each mapping is paired with its own inverse; mixing a scaled mapping with an
            // unscaled inverse would leave the scale in the result.
            EXPECT_PRED_FORMAT3(VectorNear, T.InverseTransformPosition(T.TransformPosition(P)), P,
                                PositionTolerance);
            EXPECT_PRED_FORMAT3(VectorNear, T.InverseTransformVector(T.TransformVector(P)), P,
                                PositionTolerance);
            EXPECT_PRED_FORMAT3(VectorNear, T.InverseTransformPositionNoScale(T.TransformPositionNoScale(P)),
                                P, PositionTolerance);
            EXPECT_PRED_FORMAT3(VectorNear, T.InverseTransformVectorNoScale(T.TransformVectorNoScale(P)), P,
                                PositionTolerance);
        }
    }
}

TEST(FTransform, InverseMappingGivesZeroOnAxesWithoutScale)
{
    // Y is flattened to zero, so the original Y is lost. The inverse has to answer 0 there rather
    // than divide by zero and return infinity or NaN.
    const FTransform Flat(FQuat::Identity, FVector(1.f, 1.f, 1.f), FVector(2.f, 0.f, 1.f));
    // Taking off the translation gives (4, 8, 3), and multiplying by the reciprocals (0.5, 0, 1)
    // gives (2, 0, 3). The vector variant below skips the subtraction, hence 2.5 and 4.
    EXPECT_EQ(Flat.InverseTransformPosition(FVector(5.f, 9.f, 4.f)), FVector(2.f, 0.f, 3.f));
    EXPECT_EQ(Flat.InverseTransformVector(FVector(5.f, 9.f, 4.f)), FVector(2.5f, 0.f, 4.f));
    // The tolerance is compared with the size of the scale, not its signed value: -1e-9 counts as
    // zero, while -0.5 keeps its sign and becomes -2.
    EXPECT_EQ(FTransform::GetSafeScaleReciprocal(FVector(4.f, -1.e-9f, -0.5f)), FVector(0.25f, 0.f, -2.f));
    // With a tolerance of 0.2, the 0.1 on Y is treated as no scale at all instead of giving 10.
    EXPECT_EQ(FTransform::GetSafeScaleReciprocal(FVector(0.5f, 0.1f, 2.f), 0.2f), FVector(2.f, 0.f, 0.5f));
}

TEST(FTransform, CompositionAppliesTheLeftOperandFirst)
{
    for (const FPairCase& Case : RepresentablePairs)
    {
        SCOPED_TRACE(Case.Name);
        // The first pair shows the order: A sends the origin to (10, 0, 0), then B doubles it to
        // (20, 0, 0), turns it to (0, 20, 0) and moves it to (0, 25, 0). Applying B first would
        // end elsewhere.
        const FTransform Composed = Case.A * Case.B;
        for (const FVector& P : SamplePoints)
        {
            EXPECT_PRED_FORMAT3(VectorNear, Composed.TransformPosition(P),
                                Case.B.TransformPosition(Case.A.TransformPosition(P)), PositionTolerance);
        }
        EXPECT_PRED_FORMAT3(MatrixNear, Composed.ToMatrixWithScale(),
                            Case.A.ToMatrixWithScale() * Case.B.ToMatrixWithScale(), PositionTolerance)
            << "the product of the affine matrices";
        // Signs must survive in the scale because a rotation cannot hold a mirror. In "both
        // mirrored", (-1, 1, 1) times (-2, 2, 2) gives (2, 2, 2), so the two mirrors cancel.
        EXPECT_EQ(Composed.Scale3D, Case.A.Scale3D * Case.B.Scale3D) << "scales multiply, signs kept";
        EXPECT_NEAR(Composed.Rotation.SizeSquared(), 1.f, 1.e-5f);
    }
}

TEST(FTransform, PositiveScalesComposeRotationsPlainly)
{
    // With positive scales the rotation is B's after A's, even when B's scale differs per axis.
    const FTransform A(FRotator(10.f, 20.f, 30.f), FVector(1.f, 2.f, 3.f), FVector(1.f, 2.f, 0.5f));
    // This scale would shear a rotated child, so the composed transform cannot match mapping by A
    // and then B at every point. The checks therefore look at the components, not at the sample
    // points.
    const FTransform B(FRotator(-5.f, 80.f, 0.f), FVector(0.f, 0.f, 9.f), FVector(3.f, 1.f, 2.f));
    const FTransform Composed = A * B;
    // Quaternion products read the other way round from transform products: in A * B the left
    // transform acts first, in B.Rotation * A.Rotation the right rotation does.
    EXPECT_PRED_FORMAT3(SameRotation, Composed.Rotation, B.Rotation * A.Rotation, 1.e-6f);
    // The composed translation is where A's origin lands, so A's translation passes through B's
    // scale, rotation and translation.
    EXPECT_PRED_FORMAT3(VectorNear, Composed.Translation, B.TransformPosition(A.Translation),
                        PositionTolerance);
    EXPECT_EQ(Composed.Scale3D, FVector(3.f, 2.f, 1.f));
    FTransform InPlace = A;
    InPlace *= B;
    EXPECT_PRED_FORMAT3(TransformNear, InPlace, Composed, 0.f);
}

TEST(FTransform, MirroredParentMirrorsTheChildsRotation)
{
    // Mirroring along X keeps turns about X and reverses turns about Y and Z: (P, Y, R) becomes (-P, -Y, R).
    const FTransform Parent(FQuat::Identity, FVector::ZeroVector, FVector(-1.f, 1.f, 1.f));
    const FTransform Child(FRotator(20.f, 30.f, 40.f), FVector(10.f, 5.f, 0.f));
    // The parent's mirror M acts after the child's rotation R, but a transform applies its scale
    // first. To get the same map with M kept in the scale, the stored rotation has to become M R
    // M, which is again a proper rotation. That is where the reversed pitch and yaw come from.
    const FTransform World = Child * Parent;
    EXPECT_EQ(World.Scale3D, FVector(-1.f, 1.f, 1.f));
    EXPECT_PRED_FORMAT3(VectorNear, World.Translation, FVector(-10.f, 5.f, 0.f), PositionTolerance);
    EXPECT_PRED_FORMAT3(RotatorNear, World.Rotator(), FRotator(-20.f, -30.f, 40.f), 1.e-3f);
    // The child's forward, seen in the world, is its parent-space forward mirrored along X.
    const FVector ParentSpaceForward = Child.TransformVector(FVector::ForwardVector);
    EXPECT_PRED_FORMAT3(VectorNear, World.TransformVector(FVector::ForwardVector),
                        FVector(-ParentSpaceForward.X, ParentSpaceForward.Y, ParentSpaceForward.Z),
                        PositionTolerance);
    // An odd number of negative scale axes makes the determinant negative, which marks a change of
    // handedness.
    EXPECT_LT(World.GetDeterminant(), 0.f);
}

TEST(FTransform, MirroringTwiceGivesTheOriginalBack)
{
    const FTransform Mirror(FQuat::Identity, FVector::ZeroVector, FVector(-1.f, 1.f, 1.f));
    const FTransform Child(FRotator(20.f, 30.f, 40.f), FVector(10.f, 5.f, 1.f), FVector(2.f, 1.f, 1.f));
    // The first product has scale (-2, 1, 1), X translation -10 and a mirrored rotation; the
    // second must turn all three back. It also covers a child that is already mirrored when it
    // meets a mirrored parent.
    const FTransform Twice = (Child * Mirror) * Mirror;
    EXPECT_PRED_FORMAT3(TransformNear, Twice, Child, PositionTolerance);
}

TEST(FTransform, RelativeTransformComposesBackToTheOriginal)
{
    for (const FPairCase& Case : RepresentablePairs)
    {
        SCOPED_TRACE(Case.Name);
        const FTransform World = Case.A * Case.B;
        // GetRelativeTransform(B) finds the R for which R * B gives the original, so taking the
        // world transform relative to the parent recovers the child.
        EXPECT_PRED_FORMAT3(TransformNear, World.GetRelativeTransform(Case.B), Case.A, PositionTolerance)
            << "the child's own transform";
        // The reverse round trip: A is treated as a world transform and need not have been built
        // from B.
        EXPECT_PRED_FORMAT3(TransformNear, Case.A.GetRelativeTransform(Case.B) * Case.B, Case.A,
                            PositionTolerance);
    }
    // Not representable (B's scale differs per axis), but R * B == A still holds component by component.
    const FTransform A(FRotator(10.f, 20.f, 30.f), FVector(1.f, 2.f, 3.f), FVector(-1.f, 2.f, 1.f));
    const FTransform B(FRotator(0.f, 60.f, 5.f), FVector(4.f, 0.f, 0.f), FVector(2.f, -1.f, 3.f));
    // The relative scale is the quotient per axis, here (-0.5, -2, 1/3), and multiplying by B's
    // scale restores (-1, 2, 1). This relies on B having no zero scale.
    EXPECT_PRED_FORMAT3(TransformNear, A.GetRelativeTransform(B) * B, A, PositionTolerance);
}

TEST(FTransform, InverseComposedAfterTheTransformIsTheIdentity)
{
    for (const FPairCase& Case : RepresentablePairs)
    {
        for (const FTransform& T : {Case.A, Case.B})
        {
            SCOPED_TRACE(testing::Message() << Case.Name << ": " << ToText(T));
            // The inverse is on the left, so it is applied first. Only this order is checked here,
            // since some of these transforms have scales such as (1, 2, 0.5), whose exact inverse
            // is not a scale-rotate-translate transform; the next test covers both orders for a
            // single scale size.
            EXPECT_PRED_FORMAT3(TransformNear, T.Inverse() * T, FTransform::Identity, PositionTolerance);
        }
    }
}

TEST(FTransform, InverseOfAUniformlyScaledTransformUndoesItOnBothSides)
{
    // With one scale size on every axis the inverse is itself a scale-rotate-translate transform.
    const FTransform Cases[] = {
        FTransform(FRotator(10.f, 20.f, 30.f), FVector(1.f, 2.f, 3.f), FVector(2.f)),
        FTransform(FRotator(0.f, 180.f, 0.f), FVector(-4.f, 0.f, 9.f), FVector(-1.f, 1.f, 1.f)),
        FTransform(FRotator(-70.f, 5.f, 100.f), FVector(0.f), FVector(-3.f, 3.f, -3.f)),
        FTransform(FRotator(0.f, 45.f, 10.f), FVector(0.f, 0.f, 50.f), FVector(1.f, -1.f, -1.f)),
    };
    for (const FTransform& T : Cases)
    {
        SCOPED_TRACE(ToText(T));
        const FTransform Inverse = T.Inverse();
        EXPECT_PRED_FORMAT3(TransformNear, T * Inverse, FTransform::Identity, PositionTolerance);
        EXPECT_PRED_FORMAT3(TransformNear, Inverse * T, FTransform::Identity, PositionTolerance);
        for (const FVector& P : SamplePoints)
        {
            // Two routes must agree: mapping through the composed inverse and undoing T step by
            // step. For the second case the origin goes to (4, 0, -9) either way.
            EXPECT_PRED_FORMAT3(VectorNear, Inverse.TransformPosition(P), T.InverseTransformPosition(P),
                                PositionTolerance);
        }
    }
}

TEST(FTransform, ConstructorsAndAccessors)
{
    const FRotator R(10.f, 20.f, 30.f);
    const FTransform FromRotator(R, FVector(1.f, 2.f, 3.f), FVector(4.f, 5.f, 6.f));
    // Exact equality holds because the rotator is expected to go through the same Quaternion()
    // conversion; the way back to degrees below needs a tolerance.
    EXPECT_EQ(FromRotator.GetRotation(), R.Quaternion());
    EXPECT_EQ(FromRotator.GetLocation(), FVector(1.f, 2.f, 3.f));
    EXPECT_EQ(FromRotator.GetTranslation(), FVector(1.f, 2.f, 3.f));
    EXPECT_EQ(FromRotator.GetScale3D(), FVector(4.f, 5.f, 6.f));
    EXPECT_PRED_FORMAT3(RotatorNear, FromRotator.Rotator(), R, 1.e-3f);
    // Parts left out of a constructor take neutral values: no translation, a scale of one, no
    // rotation.
    EXPECT_EQ(FTransform(R).Translation, FVector::ZeroVector);
    EXPECT_EQ(FTransform(R).Scale3D, FVector::OneVector);
    EXPECT_EQ(FTransform(FVector(7.f, 8.f, 9.f)).Rotation, FQuat::Identity);

    FTransform T;
    EXPECT_PRED_FORMAT3(TransformNear, T, FTransform::Identity, 0.f) << "default is the identity";
    T.SetLocation(FVector(1.f, 0.f, 0.f));
    T.SetRotation(FQuat(FVector::UpVector, HALF_PI));
    T.SetScale3D(FVector(2.f));
    // The quarter turn about Z takes X to Y, and the scaled axis also carries the factor 2. The
    // unit axis on the next line leaves the scale out and has length 1.
    EXPECT_PRED_FORMAT3(VectorNear, T.GetScaledAxis(EAxis::X), FVector(0.f, 2.f, 0.f), 1.e-6f);
    EXPECT_PRED_FORMAT3(VectorNear, T.GetUnitAxis(EAxis::Y), FVector(-1.f, 0.f, 0.f), 1.e-6f);
    // Rotation does not change volume, so the determinant is the product of the scales, 2 * 2 * 2.
    EXPECT_EQ(T.GetDeterminant(), 8.f);
    T.SetComponents(FQuat::Identity, FVector(5.f), FVector(-1.f));
    EXPECT_EQ(T.GetLocation(), FVector(5.f));
    // Location 5 and scale -1 are set just before, so SetIdentity has something to reset.
    T.SetIdentity();
    EXPECT_PRED_FORMAT3(TransformNear, T, FTransform::Identity, 0.f);
}

TEST(FTransform, EqualsComparesRotationsEitherSign)
{
    const FTransform T(FRotator(10.f, 20.f, 30.f), FVector(1.f, 2.f, 3.f), FVector(2.f));
    FTransform Negated = T;
    // A quaternion and its negation describe the same rotation, so Equals must accept both.
    Negated.Rotation = -T.Rotation;
    EXPECT_TRUE(T.Equals(Negated));
    FTransform Moved = T;
    Moved.Translation.Z += 0.001f;
    EXPECT_FALSE(T.Equals(Moved));
    EXPECT_TRUE(T.Equals(Moved, 0.01f));
    FTransform Rescaled = T;
    // Unlike the quaternion's sign, the sign of a scale matters: -2 mirrors X where 2 does not.
    Rescaled.Scale3D.X = -2.f;
    EXPECT_FALSE(T.Equals(Rescaled));
}

TEST(FTransform, BlendLerpsAndTakesTheShortRotation)
{
    const FTransform A(FQuat(FVector::UpVector, 0.2f), FVector(0.f, 0.f, 0.f), FVector(1.f));
    const FTransform B(FQuat(FVector::UpVector, 1.0f), FVector(10.f, -4.f, 2.f), FVector(3.f));
    FTransform Mid;
    Mid.Blend(A, B, 0.5f);
    // Halfway between 0.2 and 1.0 radians is 0.6. At weight 0.5 a normalised lerp and a slerp
    // agree, so this value does not tell them apart.
    EXPECT_PRED_FORMAT3(SameRotation, Mid.Rotation, FQuat(FVector::UpVector, 0.6f), 1.e-6f);
    EXPECT_EQ(Mid.Translation, FVector(5.f, -2.f, 1.f));
    EXPECT_EQ(Mid.Scale3D, FVector(2.f));
    // The two quaternions lie 0.4 radians apart, so their plain average would have squared length
    // of about 0.96 and needs normalising.
    EXPECT_NEAR(Mid.Rotation.SizeSquared(), 1.f, 1.e-6f) << "normalised";

    FTransform FarSign = B;
    // With the sign flipped, the dot product with A's rotation is negative. Averaging without
    // correcting for that would give a rotation half a turn away from the expected 0.6.
    FarSign.Rotation = -B.Rotation;
    FTransform MidFromFarSign;
    MidFromFarSign.Blend(A, FarSign, 0.5f);
    EXPECT_PRED_FORMAT3(TransformNear, MidFromFarSign, Mid, 1.e-6f)
        << "B's sign does not change the way round";

    FTransform Start;
    Start.Blend(A, B, 0.f);
    EXPECT_PRED_FORMAT3(TransformNear, Start, A, 1.e-6f);
}

TEST(FTransform, TransformRotationAppliesTheArgumentFirst)
{
    const FTransform T(FQuat(FVector::UpVector, HALF_PI));
    const FQuat Q(FVector::ForwardVector, HALF_PI);
    // The order is visible on the up vector: Q takes it to -Y and T then takes that to +X, whereas
    // T first would leave it up and Q would end at -Y.
    EXPECT_EQ(T.TransformRotation(Q), T.Rotation * Q);
    EXPECT_PRED_FORMAT3(SameRotation, T.InverseTransformRotation(T.TransformRotation(Q)), Q, 1.e-6f);
}
