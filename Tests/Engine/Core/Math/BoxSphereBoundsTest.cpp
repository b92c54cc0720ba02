// Tests of FBoxSphereBounds: construction from a box and mapping through transforms.
#include "Core/Math/BoxSphereBounds.h"

#include "Engine/Core/Math/MathTestSupport.h"

#include <cmath>

// Checks bounds made of a centre, a half-size and a sphere radius, first built from a box and then
// carried through transforms. The two transform tests are a pair: the new radius is the smaller of
// the scaled old radius and the new box's half-diagonal, and each test makes a different one win.
TEST(FBoxSphereBounds, FromABoxTakesCentreExtentAndCornerRadius)
{
    const FBoxSphereBounds Bounds(FBox(FVector(-1.f, 0.f, 2.f), FVector(3.f, 4.f, 3.f)));
    EXPECT_EQ(Bounds.Origin, FVector(1.f, 2.f, 2.5f));
    EXPECT_EQ(Bounds.BoxExtent, FVector(2.f, 2.f, 0.5f));
    EXPECT_EQ(Bounds.SphereRadius, FVector(2.f, 2.f, 0.5f).Size());
    EXPECT_EQ(Bounds.GetBox(), FBox(FVector(-1.f, 0.f, 2.f), FVector(3.f, 4.f, 3.f)));
    EXPECT_EQ(Bounds.GetBoxExtrema(true), FVector(3.f, 4.f, 3.f));
    EXPECT_EQ(Bounds.GetBoxExtrema(false), FVector(-1.f, 0.f, 2.f));

    // The braces matter: with round brackets this line would declare a function instead of an
    // object.
    const FBoxSphereBounds Empty{FBox()};
    EXPECT_EQ(Empty.Origin, FVector::ZeroVector);
    EXPECT_EQ(Empty.BoxExtent, FVector::ZeroVector);
    EXPECT_EQ(Empty.SphereRadius, 0.f);
}

TEST(FBoxSphereBounds, TransformByMapsTheOriginAndGrowsTheBoxToHoldIt)
{
    // The quarter turn takes the origin (1, 0, 0) to (0, 1, 0), then the move lifts it to Z = 10.
    // The X and Y extents swap. The new half-diagonal is about 2.29, below the old radius of 2.5.
    const FBoxSphereBounds Bounds(FVector(1.f, 0.f, 0.f), FVector(2.f, 1.f, 0.5f), 2.5f);
    const FTransform Turn(FRotator(0.f, 90.f, 0.f), FVector(0.f, 0.f, 10.f), FVector(1.f));
    const FBoxSphereBounds Turned = Bounds.TransformBy(Turn);
    EXPECT_PRED_FORMAT3(VectorNear, Turned.Origin, FVector(0.f, 1.f, 10.f), 1.e-5f);
    EXPECT_PRED_FORMAT3(VectorNear, Turned.BoxExtent, FVector(1.f, 2.f, 0.5f), 1.e-5f);
    EXPECT_FLOAT_EQ(Turned.SphereRadius, FVector(1.f, 2.f, 0.5f).Size())
        << "the new box's half-diagonal is smaller";
}

TEST(FBoxSphereBounds, TransformByScalesTheSphereByTheLongestAxis)
{
    // A sphere well inside its box: the scaled sphere, not the box's half-diagonal, is the tighter bound.
    const FBoxSphereBounds Bounds(FVector::ZeroVector, FVector(1.f, 1.f, 1.f), 1.f);
    // The longest axis is the mirrored one, so its size counts without the sign: 1 * 3 = 3, below
    // the half-diagonal of about 3.74.
    const FTransform Stretch(FQuat::Identity, FVector(5.f, 0.f, 0.f), FVector(-3.f, 1.f, 2.f));
    const FBoxSphereBounds Stretched = Bounds.TransformBy(Stretch);
    EXPECT_EQ(Stretched.Origin, FVector(5.f, 0.f, 0.f));
    EXPECT_EQ(Stretched.BoxExtent, FVector(3.f, 1.f, 2.f)) << "extents stay positive under a mirror";
    EXPECT_EQ(Stretched.SphereRadius, 3.f);
    // A matrix holds no separate scale, so this overload must recover the factor 3 from its axes.
    EXPECT_EQ(Bounds.TransformBy(Stretch.ToMatrixWithScale()).SphereRadius, 3.f);
}
