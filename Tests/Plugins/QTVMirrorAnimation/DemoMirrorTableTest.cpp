// The demo fighters' committed mirror table is what the bone pairing makes of the demo skeleton.
#include "Animation/Skeleton.h"
#include "QTVMirrorAnimation/QTVMirrorAnimationMirrorTable.h"
#include "Support/Content/TempContent.h"

#include <gtest/gtest.h>

TEST(DemoMirrorTable, IsTheBonePairingOfTheDemoSkeleton)
{
    FProjectContentRoot ContentRoot;
    const UQTVMirrorAnimationMirrorTable* Committed =
        LoadObject<UQTVMirrorAnimationMirrorTable>(nullptr, "/Game/Fighters/Common/MirrorTable");
    ASSERT_NE(Committed, nullptr) << *DescribeLoadErrors();
    USkeleton* Skeleton = LoadObject<USkeleton>(nullptr, "/Game/Fighters/Common/Skeleton");
    ASSERT_NE(Skeleton, nullptr) << *DescribeLoadErrors();
    EXPECT_EQ(Committed->Skeleton, Skeleton);

    UQTVMirrorAnimationMirrorTable* Generated = NewObject<UQTVMirrorAnimationMirrorTable>();
    Generated->Skeleton = Skeleton;
    Generated->BoneKeyword = Committed->BoneKeyword;
    Generated->ComponentRightAxis = Committed->ComponentRightAxis;
    ASSERT_TRUE(Generated->GenerateBoneConfig());
    ASSERT_FALSE(Generated->DoubleBoneConfig.IsEmpty()) << "the demo skeleton has left and right limbs";

    EXPECT_EQ(Generated->SingleBoneConfig, Committed->SingleBoneConfig);
    EXPECT_EQ(Generated->DoubleBoneConfig, Committed->DoubleBoneConfig);
    // Every bone of the skeleton is mirrored once: alone or in one pair.
    EXPECT_EQ(Generated->SingleBoneConfig.Num() + 2 * Generated->DoubleBoneConfig.Num(),
              Skeleton->GetReferenceSkeleton().GetNum());
}
