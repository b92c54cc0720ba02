// [Skeleton] the reference skeleton: lookups, and bones built in code that are left out when not valid.
#include "AnimationTestTypes.h"

// Checks a reference skeleton through the bones the fixture built and through bones added or
// authored in code. Lookups that find nothing must answer INDEX_NONE or NAME_None. The second test
// changes the fixture's skeleton first, then fills another one's Bones array directly and reads
// what is left of it through GetReferenceSkeleton.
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
    EXPECT_EQ(Reference.GetParentIndex(7), INDEX_NONE);
    EXPECT_EQ(Reference.GetBoneName(-1), NAME_None);
    EXPECT_EQ(Reference.GetRefBonePose()[2].Translation, FVector(10.f, 0.f, 0.f));
}

TEST_F(FSkeletonTest, InvalidBonesAreLeftOut)
{
    EXPECT_EQ(Skeleton->AddBone("hand", "no_such_bone", FTransform::Identity), INDEX_NONE);
    EXPECT_EQ(Skeleton->AddBone("ARM", "root", FTransform::Identity), INDEX_NONE)
        << "a bone name is used once";
    // The two refused bones took no index, so the first valid one gets 3, right after the
    // fixture's bones 0 to 2.
    EXPECT_EQ(Skeleton->AddBone("hand", "arm", FTransform::Identity), 3);

    USkeleton* Authored = NewObject<USkeleton>(Assets);
    Authored->Bones = {FSkeletonBone{"root", NAME_None}, FSkeletonBone{"hand", "arm"},
                       FSkeletonBone{"arm", "root"}, FSkeletonBone{"second_root", NAME_None},
                       FSkeletonBone{"elbow", "arm"}};
    // "hand" names "arm" before "arm" is listed and "second_root" has no parent, so both drop out.
    // The rest close up in order: root 0, arm 1, elbow 2, with parent indices counted in the
    // shortened list.
    const FReferenceSkeleton& Reference = Authored->GetReferenceSkeleton();
    ASSERT_EQ(Reference.GetNum(), 3) << "a child before its parent and a second root are left out";
    EXPECT_EQ(Reference.GetBoneName(1), FName("arm"));
    EXPECT_EQ(Reference.GetBoneName(2), FName("elbow"));
    EXPECT_EQ(Reference.GetParentIndex(2), 1);
}
