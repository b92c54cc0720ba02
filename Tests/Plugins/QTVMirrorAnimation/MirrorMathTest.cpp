// The mirror table's defaults and its four mirror operations.
#include "QTVMirrorAnimation/QTVMirrorAnimationMirrorTable.h"

#include <gtest/gtest.h>

namespace
{
using EMirrorAxis = EQTVMirrorAnimationAxis;
using EMirrorPairAxis = EQTVMirrorAnimationAxisWithNull;

// Compares component by component, so Q and -Q count as different although they turn a vector the
// same way. The operation under test must therefore return the expected sign, not just an
// equivalent rotation. What is printed with a failure to tell the cases apart.
void ExpectQuatEq(const FQuat& Actual, const FQuat& Expected, const char* What)
{
    EXPECT_NEAR(Actual.X, Expected.X, 1e-5f) << What;
    EXPECT_NEAR(Actual.Y, Expected.Y, 1e-5f) << What;
    EXPECT_NEAR(Actual.Z, Expected.Z, 1e-5f) << What;
    EXPECT_NEAR(Actual.W, Expected.W, 1e-5f) << What;
}

// The tolerance is ten times that of the quaternion check: the coordinates here reach the
// thirties, where float rounding is coarser than for components within ±1.
void ExpectVectorEq(const FVector& Actual, const FVector& Expected, const char* What)
{
    EXPECT_NEAR(Actual.X, Expected.X, 1e-4f) << What;
    EXPECT_NEAR(Actual.Y, Expected.Y, 1e-4f) << What;
    EXPECT_NEAR(Actual.Z, Expected.Z, 1e-4f) << What;
}

// Negating the vector part gives the inverse only for a unit quaternion. The tests apply it just
// to references built from a unit axis and an angle, which meet that condition.
FQuat Conj(const FQuat& Q)
{
    return FQuat(-Q.X, -Q.Y, -Q.Z, Q.W);
}

// Both axes are written on every call, so a table from MakeTable() has AxisNull in them whatever
// the class itself starts with.
UQTVMirrorAnimationMirrorTable* MakeTable(EMirrorPairAxis Location = EMirrorPairAxis::AxisNull,
                                          EMirrorPairAxis Rotation = EMirrorPairAxis::AxisNull)
{
    UQTVMirrorAnimationMirrorTable* Table = NewObject<UQTVMirrorAnimationMirrorTable>();
    Table->LocationMirrorAxis = Location;
    Table->RotationMirrorAxis = Rotation;
    return Table;
}
} // namespace

TEST(MirrorTable, Defaults)
{
    const UQTVMirrorAnimationMirrorTable* Table = MakeTable();
    // Must be an ASSERT: the loop below indexes four entries and would run past the end of a
    // shorter array.
    ASSERT_EQ(Table->BoneKeyword.Num(), 4);
    // Compared index by index, so the order of the pairs is checked as well as their content.
    const FQTVMirrorAnimationBoneKeyword Expected[] = {
        {"_l", "_r"}, {"-l", "-r"}, {"l_", "r_"}, {"l-", "r-"}};
    for (int32 Index = 0; Index < 4; ++Index)
    {
        EXPECT_EQ(Table->BoneKeyword[Index], Expected[Index]) << Index;
    }
    EXPECT_EQ(Table->GetFileVersion(), FName("Out of Date"));
    EXPECT_TRUE(Table->MirrorLocationData);
    EXPECT_EQ(Table->ComponentRightAxis, EMirrorAxis::AxisX);
    // The unset keyword is a string holding the text None, not an empty string, whereas the unset
    // bone name on the next line is the null name.
    EXPECT_TRUE(FQTVMirrorAnimationBoneKeyword().KeywordA.Equals("None"));
    EXPECT_TRUE(FQTVMirrorAnimationSingleBoneConfig().BoneName.IsNone());
    EXPECT_EQ(FQTVMirrorAnimationDoubleBoneConfig().LocationMirrorAxis, EMirrorPairAxis::AxisNull);
    // The table is held through a pointer to const, but the object itself was created non-const,
    // so casting const away for these three calls is well defined.
    EXPECT_TRUE(const_cast<UQTVMirrorAnimationMirrorTable*>(Table)->GetAnimSelection().IsEmpty());
    EXPECT_FALSE(const_cast<UQTVMirrorAnimationMirrorTable*>(Table)->MirrorAnimations());
    EXPECT_FALSE(const_cast<UQTVMirrorAnimationMirrorTable*>(Table)->GenerateBoneConfig()) << "no skeleton";
    // X is 1 in the enumeration that has a null entry and 0 in the one without. A plain numeric
    // cast between the two would pick a different axis, so a conversion has to go by name or allow
    // for the shift.
    EXPECT_EQ(StaticEnum<EMirrorPairAxis>()->GetValueByName("AxisX"), 1)
        << "the two axis enumerations number X differently";
    EXPECT_EQ(StaticEnum<EMirrorAxis>()->GetValueByName("AxisX"), 0);
}

TEST(MirrorTable, SingleBoneRotationMirrorsAcrossTheReferenceOrientation)
{
    const UQTVMirrorAnimationMirrorTable* Table = MakeTable();
    // The squared length is 0.01 + 0.04 + 0.09 + 0.81 = 0.95, so this is not a unit quaternion.
    // The expected values keep that length, so a mirror that normalised its result would fail
    // here.
    const FQuat Rotation = FQuat(0.1f, 0.2f, 0.3f, 0.9f);
    struct FCase
    {
        EMirrorAxis Axis;
        FQuat Expected;
    };
    // Mirroring a rotation across an axis keeps that component and W and negates the other two: X
    // turns (0.1, 0.2, 0.3, 0.9) into (0.1, -0.2, -0.3, 0.9). For a location it is the other way
    // round, and only the named component changes sign.
    const FCase IdentityCases[] = {
        {EMirrorAxis::AxisX, FQuat(0.1f, -0.2f, -0.3f, 0.9f)},
        {EMirrorAxis::AxisY, FQuat(-0.1f, 0.2f, -0.3f, 0.9f)},
        {EMirrorAxis::AxisZ, FQuat(-0.1f, -0.2f, 0.3f, 0.9f)},
    };
    for (const FCase& Case : IdentityCases)
    {
        ExpectQuatEq(Table->MirrorRotation(Rotation, FQuat::Identity, {"Bone", Case.Axis}), Case.Expected,
                     "identity reference");
    }
    // A non-identity reference: the rotation relative to the reference is mirrored, then put back.
    const FQuat Ref(FVector(0, 0, 1), 0.7f);
    // Ref * Delta gives Rotation back, so Delta is the rotation seen in the reference's own axes.
    // The side matters, because quaternion products do not commute: Rotation * Conj(Ref) would be
    // the difference in the outer axes.
    const FQuat Delta = Conj(Ref) * Rotation;
    const FQuat MirroredDelta(Delta.X, -Delta.Y, -Delta.Z, Delta.W);
    ExpectQuatEq(Table->MirrorRotation(Rotation, Ref, {"Bone", EMirrorAxis::AxisX}), Ref * MirroredDelta,
                 "rotated reference");
    // Here the relative rotation is (0, 0, 0, 1). Negating its zero components changes nothing, so
    // the reference comes back for this axis as it would for the others.
    ExpectQuatEq(Table->MirrorRotation(Ref, Ref, {"Bone", EMirrorAxis::AxisY}), Ref,
                 "the reference mirrors onto itself");
}

TEST(MirrorTable, SingleBoneLocationMirrorsAcrossThePlaneThroughTheReference)
{
    const UQTVMirrorAnimationMirrorTable* Table = MakeTable();
    const FVector RefLocation(10, 20, 30);
    for (EMirrorAxis Axis : {EMirrorAxis::AxisX, EMirrorAxis::AxisY, EMirrorAxis::AxisZ})
    {
        // The offset from the reference is zero, and flipping the sign of zero leaves the point in
        // place on all three axes.
        ExpectVectorEq(Table->MirrorLocation(RefLocation, RefLocation, FQuat::Identity, {"Bone", Axis}),
                       RefLocation, "the reference position stays");
    }
    // The offset (1, 2, 3) becomes (1, -2, 3), so (11, 22, 33) is mirrored to (11, 18, 33). With
    // an identity reference, local and world axes coincide.
    ExpectVectorEq(Table->MirrorLocation(RefLocation + FVector(1, 2, 3), RefLocation, FQuat::Identity,
                                         {"Bone", EMirrorAxis::AxisY}),
                   RefLocation + FVector(1, -2, 3), "identity reference, axis Y");
    // Reference rotated 90 degrees about Z: the bone's local X is world Y, so mirroring X negates the world Y
    // offset.
    const FQuat Ref(FVector(0, 0, 1), PI / 2);
    // Traced through: the offset (1, 2, 3) is (2, -1, 3) in the reference's axes, negating X gives
    // (-2, -1, 3), and turning that back by 90 degrees gives (1, -2, 3).
    ExpectVectorEq(
        Table->MirrorLocation(RefLocation + FVector(1, 2, 3), RefLocation, Ref, {"Bone", EMirrorAxis::AxisX}),
        RefLocation + FVector(1, -2, 3), "rotated reference, axis X");
}

TEST(MirrorTable, PairsUseTheirOwnAxisElseTheTables)
{
    const FQuat SourceRotation = FQuat(0.2f, 0.1f, -0.3f, 0.9f);
    const FQuat SourceRef(FVector(1, 0, 0), 0.4f);
    const FQuat TargetRef(FVector(0, 1, 0), -0.6f);
    const FVector SourceLocation(5, 6, 7);
    const FVector SourceRefLocation(1, 1, 1);
    const FVector TargetRefLocation(-1, 2, 0);
    // The source rotation relative to its own reference; this difference, mirrored or not, is what
    // the target bone receives on top of its reference.
    const FQuat Delta = Conj(SourceRef) * SourceRotation;
    // The offset is (4, 5, 6), taken without turning it into the reference's axes. That sets pairs
    // apart from the single-bone location, which mirrors in those axes.
    const FVector Offset = SourceLocation - SourceRefLocation;

    struct FCase
    {
        const char* Title;
        EMirrorPairAxis PairAxis;
        EMirrorPairAxis TableAxis;
        FQuat ExpectedDelta;
        FVector ExpectedOffset;
    };
    // The pair's axis is used unless it is AxisNull, then the table's, and if both are null the
    // difference is copied as it is. For the location, table axis X gives (-4, 5, 6) and a result
    // of (-5, 7, 6) from the target reference (-1, 2, 0); pair axis Z gives (4, 5, -6) and (3, 7,
    // -6).
    const FCase Cases[] = {
        {"no axis anywhere: carried over unmirrored", EMirrorPairAxis::AxisNull, EMirrorPairAxis::AxisNull,
         Delta, Offset},
        {"table axis X", EMirrorPairAxis::AxisNull, EMirrorPairAxis::AxisX,
         FQuat(Delta.X, -Delta.Y, -Delta.Z, Delta.W), FVector(-Offset.X, Offset.Y, Offset.Z)},
        {"pair axis Z wins over the table's X", EMirrorPairAxis::AxisZ, EMirrorPairAxis::AxisX,
         FQuat(-Delta.X, -Delta.Y, Delta.Z, Delta.W), FVector(Offset.X, Offset.Y, -Offset.Z)},
        {"pair axis Y", EMirrorPairAxis::AxisY, EMirrorPairAxis::AxisNull,
         FQuat(-Delta.X, Delta.Y, -Delta.Z, Delta.W), FVector(Offset.X, -Offset.Y, Offset.Z)},
    };
    for (const FCase& Case : Cases)
    {
        // Location and rotation get the same axis within a case, so one row supplies the expected
        // result of both operations.
        const UQTVMirrorAnimationMirrorTable* Table = MakeTable(Case.TableAxis, Case.TableAxis);
        FQTVMirrorAnimationDoubleBoneConfig Pair("Arm_L", "Arm_R");
        Pair.LocationMirrorAxis = Case.PairAxis;
        Pair.RotationMirrorAxis = Case.PairAxis;
        ExpectQuatEq(Table->MirrorRotationToOtherPose(SourceRotation, SourceRef, TargetRef, Pair),
                     TargetRef * Case.ExpectedDelta, Case.Title);
        ExpectVectorEq(Table->MirrorLocationToOtherPose(SourceLocation, SourceRefLocation, SourceRef,
                                                        TargetRefLocation, TargetRef, Pair),
                       TargetRefLocation + Case.ExpectedOffset, Case.Title);
        // Repeats the location call with other reference rotations and expects the same point. The
        // quaternion (0.5, 0.5, 0.5, 0.5) is a 120 degree turn that swaps the axes round, so it
        // would visibly reorder the unequal components 4, 5 and 6 if it were applied.
        ExpectVectorEq(
            Table->MirrorLocationToOtherPose(SourceLocation, SourceRefLocation, FQuat(0.5f, 0.5f, 0.5f, 0.5f),
                                             TargetRefLocation, FQuat::Identity, Pair),
            TargetRefLocation + Case.ExpectedOffset, "reference rotations never enter the location");
    }
}
