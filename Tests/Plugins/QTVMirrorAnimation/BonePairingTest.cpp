// Generating a mirror table's bone lists from a skeleton: pairing by name keywords and choosing axes.
#include "Animation/Skeleton.h"
#include "QTVMirrorAnimation/QTVMirrorAnimationMirrorTable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
/** Every bone hangs off the first one, all at the identity. */
USkeleton* MakeSkeleton(const std::vector<std::string>& Names)
{
    // An empty name list gives a skeleton without bones. Otherwise the first name becomes the
    // root, and the order of the names is the bone order that the pairing walks.
    USkeleton* Skeleton = NewObject<USkeleton>();
    for (size_t Index = 0; Index < Names.size(); ++Index)
    {
        // Names[0] is read as a parent only from the second bone on. By then that bone has been
        // added, so the parent name can be resolved.
        Skeleton->AddBone(FName(Names[Index].c_str()), Index == 0 ? NAME_None : FName(Names[0].c_str()),
                          FTransform::Identity);
    }
    return Skeleton;
}

// Leaves the keywords and axes at the table's defaults, so a test sets only what it is about. A
// null skeleton is accepted and serves the missing-skeleton test.
UQTVMirrorAnimationMirrorTable* MakeTable(USkeleton* Skeleton)
{
    UQTVMirrorAnimationMirrorTable* Table = NewObject<UQTVMirrorAnimationMirrorTable>();
    Table->Skeleton = Skeleton;
    return Table;
}

// Keeps the table's order, so comparing the result also checks the order in which singles were
// recorded.
std::vector<std::string> SingleNames(const UQTVMirrorAnimationMirrorTable* Table)
{
    std::vector<std::string> Names;
    for (const FQTVMirrorAnimationSingleBoneConfig& Single : Table->SingleBoneConfig)
    {
        Names.push_back(*Single.BoneName.ToString());
    }
    return Names;
}

/** The pairs as the exact strings they were built from (names compare without case, these do not). */
std::vector<std::pair<std::string, std::string>> PairNames(const UQTVMirrorAnimationMirrorTable* Table)
{
    std::vector<std::pair<std::string, std::string>> Names;
    for (const FQTVMirrorAnimationDoubleBoneConfig& Pair : Table->DoubleBoneConfig)
    {
        Names.emplace_back(*Pair.BoneAName.ToString(), *Pair.BoneBName.ToString());
    }
    return Names;
}

// One row of the pairing test: the bones to build and the pairs and singles expected from them,
// both in recorded order. Keywords comes last with a default, so that a row can leave it out.
struct FPairingCase
{
    const char* What;
    // The first entry becomes the parent of the others, see MakeSkeleton.
    std::vector<std::string> Bones;
    std::vector<std::pair<std::string, std::string>> Pairs;
    std::vector<std::string> Singles;
    /** Replaces the default keyword pairs when not empty. */
    std::vector<std::pair<std::string, std::string>> Keywords = {};
};
} // namespace

TEST(BonePairing, PairsBonesByKeywordInBoneOrder)
{
    // Two rows worth tracing. In "l_leg_l" the first "_l" starts "_leg", and swapping it gives
    // "l_reg_l", which is no bone; the second one gives "l_leg_r", which is. With the keywords
    // None/None, "nonesense" turns into "Nonesense", which is the same name once case is ignored,
    // so the bone has found only itself and stays a single.
    const FPairingCase Cases[] = {
        {"the fragment takes the table's letter case; the counterpart is skipped once recorded",
         {"root", "Arm_L", "Arm_R"},
         {{"Arm_l", "Arm_r"}},
         {"root"}},
        {"the first bone of a pair is whichever comes first, found by its second keyword",
         {"root", "Leg_R", "Leg_L"},
         {{"Leg_r", "Leg_l"}},
         {"root"}},
        {"the first occurrence whose swap is a bone wins: here the second one",
         {"root", "l_leg_l", "l_leg_r"},
         {{"l_leg_l", "l_leg_r"}},
         {"root"}},
        {"a later keyword pair is tried when the earlier ones find nothing",
         {"root", "l-wing", "r-wing"},
         {{"l-wing", "r-wing"}},
         {"root"}},
        {"a keyword without its counterpart bone leaves a single; names without keywords are singles",
         {"root", "spine", "Hand_l", "head"},
         {},
         {"root", "spine", "Hand_l", "head"}},
        {"a root whose name pairs is paired like any bone",
         {"root_l", "root_r", "spine"},
         {{"root_l", "root_r"}},
         {"spine"}},
        {"equal fragments swap a name into itself, which is no counterpart",
         {"root", "NoneBone", "nonesense"},
         {},
         {"root", "NoneBone", "nonesense"},
         {{"None", "None"}}},
        {"an empty keyword is never found", {"root", "x_l", "x_r"}, {}, {"root", "x_l", "x_r"}, {{"", "_r"}}},
    };
    for (const FPairingCase& Case : Cases)
    {
        // The rows share one loop, so the trace is what tells which row failed.
        SCOPED_TRACE(Case.What);
        UQTVMirrorAnimationMirrorTable* Table = MakeTable(MakeSkeleton(Case.Bones));
        if (!Case.Keywords.empty())
        {
            // The row's keywords must replace the defaults, not join them: in the empty-keyword
            // row the defaults would still pair x_l with x_r.
            Table->BoneKeyword.Reset();
            for (const auto& [A, B] : Case.Keywords)
            {
                Table->BoneKeyword.Emplace(FString(A.c_str()), FString(B.c_str()));
            }
        }
        // A failure here ends the whole test and leaves the later rows unchecked, while the
        // expectations below let the loop go on.
        ASSERT_TRUE(Table->GenerateBoneConfig());
        EXPECT_EQ(PairNames(Table), Case.Pairs);
        EXPECT_EQ(SingleNames(Table), Case.Singles);
        for (const FQTVMirrorAnimationDoubleBoneConfig& Pair : Table->DoubleBoneConfig)
        {
            // Generated pairs carry no axis of their own. When such a pair is mirrored the table's
            // axes apply, as the arm pair in the mirror node's tests shows.
            EXPECT_EQ(Pair.LocationMirrorAxis, EQTVMirrorAnimationAxisWithNull::AxisNull);
            EXPECT_EQ(Pair.RotationMirrorAxis, EQTVMirrorAnimationAxisWithNull::AxisNull);
        }
    }
}

TEST(BonePairing, CounterpartSearchLeavesOutputsAloneWhenNothingIsFound)
{
    UQTVMirrorAnimationMirrorTable* Table = MakeTable(MakeSkeleton({"root", "Arm_L", "Arm_R", "Hand_l"}));
    // Both strings start with a marker, so a failed search that wrote to either of them would
    // show.
    FString Own = "untouched";
    FString Other = "untouched";
    // The two searches fail for different reasons: Hand_l contains a keyword but there is no
    // Hand_r, and root contains no keyword. Both must run before the successful search below,
    // which overwrites the markers.
    EXPECT_FALSE(Table->FindCounterpartBones("Hand_l", Own, Other));
    EXPECT_FALSE(Table->FindCounterpartBones("root", Own, Other));
    EXPECT_TRUE(Own.Equals("untouched") && Other.Equals("untouched"));
    EXPECT_TRUE(Table->FindCounterpartBones("ARM_R", Own, Other)) << "the search ignores letter case";
    // Only the matched fragment takes the keyword's spelling: "ARM_R" keeps its "ARM" and ends in
    // "_r". The counterpart "ARM_l" is built from the same text and still matches the bone Arm_L,
    // because names compare without case.
    EXPECT_TRUE(Own.Equals("ARM_r", ESearchCase::CaseSensitive));
    EXPECT_TRUE(Other.Equals("ARM_l", ESearchCase::CaseSensitive));
}

TEST(BonePairing, EmptyAndMissingSkeletons)
{
    UQTVMirrorAnimationMirrorTable* Empty = MakeTable(NewObject<USkeleton>());
    // Old entries show that generating clears both lists even when the skeleton has no bones to
    // refill them with. That counts as success, unlike the null skeleton further down.
    Empty->SingleBoneConfig.Add({"Old", EQTVMirrorAnimationAxis::AxisZ});
    Empty->DoubleBoneConfig.Add({"OldA", "OldB"});
    EXPECT_TRUE(Empty->GenerateBoneConfig());
    EXPECT_TRUE(Empty->SingleBoneConfig.IsEmpty());
    EXPECT_TRUE(Empty->DoubleBoneConfig.IsEmpty());

    UQTVMirrorAnimationMirrorTable* Missing = MakeTable(nullptr);
    Missing->SingleBoneConfig.Add({"Kept", EQTVMirrorAnimationAxis::AxisZ});
    EXPECT_FALSE(Missing->GenerateBoneConfig());
    ASSERT_EQ(Missing->SingleBoneConfig.Num(), 1) << "nothing changes without a skeleton";
    EXPECT_EQ(Missing->SingleBoneConfig[0].BoneName, FName("Kept"));
    FString Own;
    FString Other;
    // Arm_l does contain a keyword, so it is the missing skeleton that makes this search fail.
    EXPECT_FALSE(Missing->FindCounterpartBones("Arm_l", Own, Other));
}

TEST(BonePairing, ChoosesTheLocalAxisClosestToTheComponentRight)
{
    USkeleton* Skeleton = NewObject<USkeleton>();
    Skeleton->AddBone("root", NAME_None, FTransform::Identity);
    // A quarter turn about Z carries local X onto component Y, so X is the axis to mirror when the
    // component's right is Y.
    Skeleton->AddBone("turned", "root", FTransform(FQuat(FVector(0, 0, 1), PI / 2)));
    // The child adds no rotation of its own. Expecting X for it too shows that the choice uses the
    // rotation accumulated from the root, not the local one.
    Skeleton->AddBone("child", "turned", FTransform::Identity);
    Skeleton->AddBone("tilted", "root", FTransform(FQuat(FVector(1, 0, 0), PI / 2)));
    // No bone here has a counterpart, so all four become singles in bone order: 0 root, 1 turned,
    // 2 child, 3 tilted. The indices below rely on that.
    UQTVMirrorAnimationMirrorTable* Table = MakeTable(Skeleton);
    Table->ComponentRightAxis = EQTVMirrorAnimationAxis::AxisY;
    ASSERT_TRUE(Table->GenerateBoneConfig());
    ASSERT_EQ(Table->SingleBoneConfig.Num(), 4);
    EXPECT_EQ(Table->SingleBoneConfig[0].MirrorAxis, EQTVMirrorAnimationAxis::AxisY)
        << "identity orientation";
    EXPECT_EQ(Table->SingleBoneConfig[1].MirrorAxis, EQTVMirrorAnimationAxis::AxisX)
        << "turned 90 degrees about Z";
    EXPECT_EQ(Table->SingleBoneConfig[2].MirrorAxis, EQTVMirrorAnimationAxis::AxisX)
        << "inherits its parent's turn";
    // Rolled 90 degrees about X, the local Z axis points along component -Y.
    EXPECT_EQ(Table->SingleBoneConfig[3].MirrorAxis, EQTVMirrorAnimationAxis::AxisZ)
        << "rolled 90 degrees about X";

    Table->ComponentRightAxis = EQTVMirrorAnimationAxis::AxisZ;
    // Generating again replaces the lists instead of adding to them, so the same indices still
    // name the same bones. For tilted, the roll about X carries local Y onto component Z, which
    // moves the choice from Z to Y.
    ASSERT_TRUE(Table->GenerateBoneConfig());
    EXPECT_EQ(Table->SingleBoneConfig[0].MirrorAxis, EQTVMirrorAnimationAxis::AxisZ);
    EXPECT_EQ(Table->SingleBoneConfig[3].MirrorAxis, EQTVMirrorAnimationAxis::AxisY)
        << "local Y lies along Z";
}
