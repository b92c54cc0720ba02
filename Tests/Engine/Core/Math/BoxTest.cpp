// Tests of FBox: building from points, growth, the empty box, overlap and containment, and mapping.
#include "Core/Math/Box.h"

#include "Engine/Core/Math/MathTestSupport.h"

#include <vector>

// Checks an axis-aligned box held as two corners and a validity flag, from building and growing it
// to overlap, containment and mapping. The flag runs through nearly all the tests: a box without
// it is empty, adds nothing to a sum, meets and holds nothing, and stays empty when expanded or
// transformed. Most expected values are exact, and only rotated results allow a small tolerance.
TEST(FBox, BuiltFromPointsHoldsThemAll)
{
    const std::vector<FVector> Points = {FVector(1.f, -2.f, 3.f), FVector(-4.f, 5.f, 0.f),
                                         FVector(2.f, 2.f, -6.f)};
    const FBox Box(Points);
    EXPECT_TRUE(Box.bIsValid);
    // Each axis is taken on its own, so the corner need not be one of the points: -4 comes from
    // the second, -2 from the first and -6 from the third.
    EXPECT_EQ(Box.Min, FVector(-4.f, -2.f, -6.f));
    EXPECT_EQ(Box.Max, FVector(2.f, 5.f, 3.f));
    EXPECT_EQ(FBox(Points.data(), static_cast<int32>(Points.size())), Box);
    EXPECT_FALSE(FBox(std::span<const FVector>()).bIsValid) << "no points, no box";
    EXPECT_FALSE(FBox(Points.data(), 0).bIsValid);
}

TEST(FBox, AddingToAnEmptyBoxStartsAtThePoint)
{
    FBox Box;
    EXPECT_FALSE(Box.bIsValid);
    Box += FVector(5.f, 5.f, 5.f);
    EXPECT_TRUE(Box.bIsValid);
    EXPECT_EQ(Box.Min, FVector(5.f, 5.f, 5.f)) << "not stretched from the origin";
    EXPECT_EQ(Box.Max, FVector(5.f, 5.f, 5.f));
    // Only the sides the point lies beyond may move: X grows up to 7, Y grows down to 4 and Z
    // stays at 5.
    Box += FVector(7.f, 4.f, 5.f);
    EXPECT_EQ(Box, FBox(FVector(5.f, 4.f, 5.f), FVector(7.f, 5.f, 5.f)));
}

TEST(FBox, AddingBoxesIgnoresEmptyOnes)
{
    const FBox A(FVector(0.f, 0.f, 0.f), FVector(1.f, 1.f, 1.f));
    const FBox B(FVector(-1.f, 0.5f, 2.f), FVector(0.f, 3.f, 4.f));
    // The two boxes do not meet along Z (0 to 1 and 2 to 4), and the sum covers the gap between
    // them as well.
    EXPECT_EQ(A + B, FBox(FVector(-1.f, 0.f, 0.f), FVector(1.f, 3.f, 4.f)));
    EXPECT_EQ(A + FBox(), A);
    // If the empty box counted as a point at the origin, B's lower Z of 2 would be pulled down to
    // 0.
    EXPECT_EQ(FBox() + B, B);
    EXPECT_EQ(FBox() + FBox(), FBox());
    EXPECT_EQ(A + FVector(2.f, -1.f, 0.5f), FBox(FVector(0.f, -1.f, 0.f), FVector(2.f, 1.f, 1.f)));
}

TEST(FBox, IntersectCountsTouchingFacesAndNeverEmptyBoxes)
{
    const FBox Unit(FVector(0.f, 0.f, 0.f), FVector(1.f, 1.f, 1.f));
    struct FCase
    {
        const char* Name;
        FBox Other;
        bool bExpected;
    };
    // Each "apart" case is separated along one axis only and meets the unit box on the other two,
    // so leaving out the test for any axis makes one of them fail.
    const FCase Cases[] = {
        {"overlapping", FBox(FVector(0.5f, 0.5f, 0.5f), FVector(2.f, 2.f, 2.f)), true},
        {"inside", FBox(FVector(0.25f, 0.25f, 0.25f), FVector(0.75f, 0.75f, 0.75f)), true},
        {"touching a face", FBox(FVector(1.f, 0.f, 0.f), FVector(2.f, 1.f, 1.f)), true},
        {"apart along X", FBox(FVector(1.01f, 0.f, 0.f), FVector(2.f, 1.f, 1.f)), false},
        {"apart along Y only", FBox(FVector(0.f, -2.f, 0.f), FVector(1.f, -0.01f, 1.f)), false},
        {"apart along Z only", FBox(FVector(0.f, 0.f, 1.5f), FVector(1.f, 1.f, 2.f)), false},
        {"empty", FBox(), false},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(Unit.Intersect(Case.Other), Case.bExpected);
        // Asked both ways because the empty box must also answer false when it is the one being
        // asked.
        EXPECT_EQ(Case.Other.Intersect(Unit), Case.bExpected) << "symmetric";
    }
}

TEST(FBox, InsideIsStrictAndInsideOrOnIsNot)
{
    const FBox Box(FVector(0.f, 0.f, 0.f), FVector(2.f, 2.f, 2.f));
    EXPECT_TRUE(Box.IsInside(FVector(1.f, 1.f, 1.f)));
    EXPECT_FALSE(Box.IsInside(FVector(2.f, 1.f, 1.f))) << "on a face";
    EXPECT_TRUE(Box.IsInsideOrOn(FVector(2.f, 1.f, 1.f)));
    EXPECT_FALSE(Box.IsInsideOrOn(FVector(1.f, 1.f, 2.01f)));
    // The origin is the telling point: it would count as inside if the zero corners were compared
    // without looking at the flag.
    EXPECT_FALSE(FBox().IsInsideOrOn(FVector::ZeroVector)) << "the empty box holds nothing";
}

TEST(FBox, CentreExtentAndExpansion)
{
    // The extent is half the size: X runs from -1 to 3, so its size is 4, its extent 2 and its
    // centre 1.
    const FBox Box(FVector(-1.f, 0.f, 2.f), FVector(3.f, 4.f, 3.f));
    EXPECT_EQ(Box.GetCenter(), FVector(1.f, 2.f, 2.5f));
    EXPECT_EQ(Box.GetExtent(), FVector(2.f, 2.f, 0.5f));
    EXPECT_EQ(Box.GetSize(), FVector(4.f, 4.f, 1.f));
    FVector Center, Extent;
    Box.GetCenterAndExtents(Center, Extent);
    EXPECT_EQ(Center, Box.GetCenter());
    EXPECT_EQ(Extent, Box.GetExtent());
    EXPECT_EQ(Box.ExpandBy(1.f), FBox(FVector(-2.f, -1.f, 1.f), FVector(4.f, 5.f, 4.f)));
    // A negative amount shrinks that axis from both sides: Z goes from 2 to 3 down to 2.25 to
    // 2.75, while the 0 leaves X alone.
    EXPECT_EQ(Box.ExpandBy(FVector(0.f, 1.f, -0.25f)),
              FBox(FVector(-1.f, -1.f, 2.25f), FVector(3.f, 5.f, 2.75f)));
    EXPECT_EQ(Box.ShiftBy(FVector(1.f, 1.f, 1.f)), FBox(FVector(0.f, 1.f, 3.f), FVector(4.f, 5.f, 4.f)));
    EXPECT_FALSE(FBox().ExpandBy(5.f).bIsValid) << "an empty box stays empty";
    // Takes a centre and a half-size, not two corners: Z is 1 - 3 = -2 to 1 + 3 = 4.
    EXPECT_EQ(FBox::BuildAABB(FVector(1.f, 1.f, 1.f), FVector(1.f, 2.f, 3.f)),
              FBox(FVector(0.f, -1.f, -2.f), FVector(2.f, 3.f, 4.f)));
}

TEST(FBox, TransformByHoldsTheMappedCorners)
{
    const FBox Box(FVector(0.f, 0.f, 0.f), FVector(2.f, 1.f, 1.f));
    // Scale comes first, then the turn, then the move. The corner (2, 1, 1) becomes (2, 1, -2),
    // then (-1, 2, -2), then (9, 2, -2). The negative Z scale swaps top and bottom, so mapping
    // just Min and Max would give corners in the wrong order.
    const FTransform Turn(FRotator(0.f, 90.f, 0.f), FVector(10.f, 0.f, 0.f), FVector(1.f, 1.f, -2.f));
    const FBox Mapped = Box.TransformBy(Turn);
    // The corners map to X in [9, 10], Y in [0, 2], Z in [-2, 0].
    EXPECT_PRED_FORMAT3(VectorNear, Mapped.Min, FVector(9.f, 0.f, -2.f), 1.e-5f);
    EXPECT_PRED_FORMAT3(VectorNear, Mapped.Max, FVector(10.f, 2.f, 0.f), 1.e-5f);
    for (const FVector& Corner : {FVector(0.f, 0.f, 0.f), FVector(2.f, 1.f, 1.f), FVector(2.f, 0.f, 1.f)})
    {
        // The small expansion absorbs rounding in the rotation, which could put a mapped corner
        // just outside the face it lies on.
        EXPECT_TRUE(Mapped.ExpandBy(1.e-4f).IsInsideOrOn(Turn.TransformPosition(Corner))) << ToText(Corner);
    }
    EXPECT_FALSE(FBox().TransformBy(Turn).bIsValid);
}

TEST(FBox, EqualityTreatsEmptyBoxesAlike)
{
    // Clearing the flag by hand leaves corners of 1 and 2 behind, so equality has to look at the
    // flag before it compares them.
    FBox StaleEmpty(FVector(1.f), FVector(2.f));
    StaleEmpty.bIsValid = false;
    EXPECT_EQ(StaleEmpty, FBox()) << "an empty box's corners do not matter";
    EXPECT_NE(FBox(FVector(1.f), FVector(2.f)), FBox());
    EXPECT_EQ(FBox(FVector(0.f), FVector(1.f)).ToString(),
              "IsValid=true, Min=(X=0.000 Y=0.000 Z=0.000), Max=(X=1.000 Y=1.000 Z=1.000)");
}
