// [Skeleton] the reference skeleton: lookups, and bones built in code that are left out when not valid.
#include "AnimationTestTypes.h"

// Checks bone lookup by name and index on the fixture's three-bone skeleton, on one authored as a
// list, and on a bare reference skeleton filled in code. Bones are stored parent first, so a
// bone's parent index is lower than its own, and a refused bone takes no index.
class FSkeletonTest : public FAnimationFixture
{
};

TEST_F(FSkeletonTest, LookupsIgnoreCaseAndAnswerOutOfRangeSafely)
{
    const FReferenceSkeleton& Reference = Skeleton->GetReferenceSkeleton();
    EXPECT_EQ(Reference.GetNum(), 3);
    EXPECT_EQ(Reference.FindBoneIndex("SPINE"), 1);
    EXPECT_EQ(Reference.FindBoneIndex("tail"), INDEX_NONE);
    EXPECT_EQ(Reference.FindBoneIndex(NAME_None), INDEX_NONE);
    EXPECT_EQ(Reference.GetParentIndex(0), INDEX_NONE);
    EXPECT_EQ(Reference.GetParentIndex(2), 1);
    // Indices past the last bone and below zero get a neutral answer, not a read outside the
    // array.
    EXPECT_EQ(Reference.GetParentIndex(7), INDEX_NONE);
    EXPECT_EQ(Reference.GetBoneName(-1), NAME_None);
    EXPECT_EQ(Reference.GetRefBonePose()[2].Translation, FVector(10.f, 0.f, 0.f));
}

TEST_F(FSkeletonTest, InvalidBonesAreLeftOut)
{
    EXPECT_EQ(Skeleton->AddBone("hand", "no_such_bone", FTransform::Identity), INDEX_NONE);
    // The parent is valid here, so the refusal comes from the name, which matches "arm" when case
    // is ignored.
    EXPECT_EQ(Skeleton->AddBone("ARM", "root", FTransform::Identity), INDEX_NONE)
        << "a bone name is used once";
    // Index 3 directly follows the three fixture bones, so the two refused calls left no gap.
    EXPECT_EQ(Skeleton->AddBone("hand", "arm", FTransform::Identity), 3);

    USkeleton* Authored = NewObject<USkeleton>(Assets);
    Authored->Bones = {FSkeletonBone{"root", NAME_None}, FSkeletonBone{"hand", "arm"},
                       FSkeletonBone{"arm", "root"}, FSkeletonBone{"second_root", NAME_None},
                       FSkeletonBone{"elbow", "arm"}};
    const FReferenceSkeleton& Reference = Authored->GetReferenceSkeleton();
    ASSERT_EQ(Reference.GetNum(), 3) << "a child before its parent and a second root are left out";
    EXPECT_EQ(Reference.GetBoneName(1), FName("arm"));
    // Elbow was fifth in the list but gets index 2, since hand and second_root are skipped.
    EXPECT_EQ(Reference.GetBoneName(2), FName("elbow"));
    EXPECT_EQ(Reference.GetParentIndex(2), 1);
}

TEST_F(FSkeletonTest, EveryBoneIsFoundAsTheSkeletonGrowsAndAfterItIsEmptied)
{
    // Past the sizes at which the bone-name table grows, each bone is still found, in any case.
    FReferenceSkeleton Reference;
    constexpr int32 Count = 70;
    // The second round refills the emptied skeleton with the same names, so entries left behind
    // would be found or refused as duplicates.
    for (int32 Round = 0; Round < 2; ++Round)
    {
        for (int32 Bone = 0; Bone < Count; ++Bone)
        {
            // Each bone hangs from the one before it; for bone 0 the parent is -1, which makes it
            // the root.
            ASSERT_TRUE(
                Reference.Add(FName(FString::Printf("bone_%d", Bone)), Bone - 1, FTransform::Identity));
            for (int32 Earlier = 0; Earlier <= Bone; ++Earlier)
            {
                ASSERT_EQ(Reference.FindBoneIndex(FName(FString::Printf("BONE_%d", Earlier))), Earlier);
            }
            EXPECT_EQ(Reference.FindBoneIndex(FName(FString::Printf("bone_%d", Bone + 1))), INDEX_NONE);
        }
        EXPECT_FALSE(Reference.Add("Bone_5", 0, FTransform::Identity)) << "a bone name is used once";
        Reference.Empty();
        EXPECT_EQ(Reference.FindBoneIndex("bone_0"), INDEX_NONE);
    }
}
