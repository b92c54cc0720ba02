// Generating a mirror table's bone lists from a skeleton: pairing by name keywords and choosing axes.
#include "Animation/Skeleton.h"
#include "QTVMirrorAnimation/QTVMirrorAnimationMirrorTable.h"

#include <gtest/gtest.h>

namespace
{
// The first name becomes the parentless root and the others its direct children. They look up
// their parent as "root", so a list with more than one name has to start with that name. Identity
// transforms keep orientation out of the pairing tests.
USkeleton* MakeSkeleton(std::initializer_list<const char*> Names)
{
    USkeleton* Skeleton = NewObject<USkeleton>();
    bool bFirst = true;
    for (const char* Name : Names)
    {
        Skeleton->AddBone(Name, bFirst ? NAME_None : FName("root"), FTransform::Identity);
        bFirst = false;
    }
    return Skeleton;
}

// Sets the skeleton alone; keywords and the right axis keep the table's defaults until a test
// replaces them.
UQTVMirrorAnimationMirrorTable* MakeTable(USkeleton* Skeleton)
{
    UQTVMirrorAnimationMirrorTable* Table = NewObject<UQTVMirrorAnimationMirrorTable>();
    Table->Skeleton = Skeleton;
    return Table;
}

// Keeps the config order, so one comparison checks both which bones are single and how they are
// ordered.
TArray<FString> SingleNames(const UQTVMirrorAnimationMirrorTable* Table)
{
    TArray<FString> Names;
    for (const FQTVMirrorAnimationSingleBoneConfig& Single : Table->SingleBoneConfig)
    {
        Names.Add(Single.BoneName.ToString());
    }
    return Names;
}
} // namespace

// Nine bones end as three pairs and three singles. For "l_leg_l" the first "_l" swaps to
// "l_reg_l", which is no bone, so the search moves on to the last "_l" and finds "l_leg_r". Hand_l
// has no partner and stays single.
TEST(BonePairing, PairsByKeywordInBoneOrder)
{
    UQTVMirrorAnimationMirrorTable* Table =
        MakeTable(MakeSkeleton({"root", "spine", "Arm_L", "Arm_R", "Leg_R", "Leg_L", "Hand_l", "l_leg_l", "l_leg_r"}));
    ASSERT_TRUE(Table->GenerateBoneConfig());

    ASSERT_EQ(Table->DoubleBoneConfig.Num(), 3);
    // The strings carry the table's letter case; as names they are the bones themselves.
    EXPECT_TRUE(Table->DoubleBoneConfig[0].BoneAName.ToString().Equals("Arm_l", ESearchCase::CaseSensitive));
    EXPECT_TRUE(Table->DoubleBoneConfig[0].BoneBName.ToString().Equals("Arm_r", ESearchCase::CaseSensitive));
    // FName comparison ignores letter case, so "Arm_l" still names the bone Arm_L.
    EXPECT_EQ(Table->DoubleBoneConfig[0].BoneAName, FName("Arm_L"));
    EXPECT_TRUE(Table->DoubleBoneConfig[1].BoneAName.ToString().Equals("Leg_r", ESearchCase::CaseSensitive))
        << "the first bone of a pair is whichever comes first";
    EXPECT_TRUE(Table->DoubleBoneConfig[2].BoneBName.ToString().Equals("l_leg_r", ESearchCase::CaseSensitive))
        << "the first occurrence whose swapped name is a bone wins";
    // A generated pair gets no axis of its own, which leaves the choice to the table's axis when
    // mirroring.
    EXPECT_EQ(Table->DoubleBoneConfig[2].RotationMirrorAxis, EQTVMirrorAnimationAxisWithNull::AxisNull);
    EXPECT_EQ(SingleNames(Table), (TArray<FString>{"root", "spine", "Hand_l"}));
}

TEST(BonePairing, ChoosesTheLocalAxisClosestToTheComponentRight)
{
    USkeleton* Skeleton = NewObject<USkeleton>();
    Skeleton->AddBone("root", NAME_None, FTransform::Identity);
    // A quarter turn about Z carries local X onto component Y and local Y onto component -X. With
    // Y as the right axis, X is therefore the closest local axis.
    Skeleton->AddBone("turned", "root", FTransform(FQuat(FVector(0, 0, 1), PI / 2)));
    // Its own transform is identity, so the expected X can only come from composing the parent's
    // rotation.
    Skeleton->AddBone("child", "turned", FTransform::Identity);
    UQTVMirrorAnimationMirrorTable* Table = MakeTable(Skeleton);
    Table->ComponentRightAxis = EQTVMirrorAnimationAxis::AxisY;
    ASSERT_TRUE(Table->GenerateBoneConfig());
    ASSERT_EQ(Table->SingleBoneConfig.Num(), 3);
    EXPECT_EQ(Table->SingleBoneConfig[0].MirrorAxis, EQTVMirrorAnimationAxis::AxisY) << "identity orientation";
    EXPECT_EQ(Table->SingleBoneConfig[1].MirrorAxis, EQTVMirrorAnimationAxis::AxisX) << "turned 90 degrees about Z";
    EXPECT_EQ(Table->SingleBoneConfig[2].MirrorAxis, EQTVMirrorAnimationAxis::AxisX) << "inherits its parent's turn";
}

TEST(BonePairing, EmptySkeletonAndKeywordEdgeCases)
{
    UQTVMirrorAnimationMirrorTable* Table = MakeTable(NewObject<USkeleton>());
    // A leftover entry, so the empty list below proves that generating discards old entries rather
    // than adding to them.
    Table->SingleBoneConfig.Add({"Old", EQTVMirrorAnimationAxis::AxisZ});
    ASSERT_TRUE(Table->GenerateBoneConfig());
    EXPECT_TRUE(Table->SingleBoneConfig.IsEmpty());
    EXPECT_TRUE(Table->DoubleBoneConfig.IsEmpty());

    UQTVMirrorAnimationMirrorTable* Plain = MakeTable(MakeSkeleton({"root", "NoneLeft", "nonesense"}));
    // Replaces the default keywords with one default-constructed entry, whose two sides both hold
    // "None".
    Plain->BoneKeyword = {FQTVMirrorAnimationBoneKeyword()};
    FString Own;
    FString Other;
    EXPECT_FALSE(Plain->FindCounterpartBones("root", Own, Other)) << "(None, None) matches only names with None";
    EXPECT_TRUE(Own.IsEmpty()) << "outputs stay untouched";
    // The matched "none" is replaced by the keyword's own letters, which is why both outputs come
    // back as "Nonesense" with a capital N.
    EXPECT_TRUE(Plain->FindCounterpartBones("nonesense", Own, Other)) << "in any letter case, swapping to itself";
    EXPECT_TRUE(Own.Equals("Nonesense", ESearchCase::CaseSensitive));
    EXPECT_TRUE(Other.Equals("Nonesense", ESearchCase::CaseSensitive));
    Plain->BoneKeyword = {{"", "x"}};
    EXPECT_FALSE(Plain->FindCounterpartBones("root", Own, Other)) << "an empty keyword is never found";
}
