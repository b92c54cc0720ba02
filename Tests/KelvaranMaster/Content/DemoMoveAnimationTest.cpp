// The demo fighters' move animations: every move node of both move networks plays a sequence of its own for
// the common skeleton, and the notifies in it open the cancels a fighter of that move type has.
#include "Animation/AnimNotify.h"
#include "Animation/AnimNotifyState.h"
#include "Animation/AnimSequence.h"
#include "Animation/Skeleton.h"
#include "Assets/AssetLoader.h"
#include "KelvaranMaster/Animation/KVRAnimNotify_BlockSuper.h"
#include "KelvaranMaster/Animation/KVRAnimNotify_CanAct.h"
#include "KelvaranMaster/Animation/KVRAnimNotify_Movement.h"
#include "KelvaranMaster/Animation/KVRAnimNotify_SpecialCancel.h"
#include "MoveNetworkRuntime/MNNode.h"
#include "MoveNetworkRuntime/MoveNetwork.h"
#include "Support/Content/TempContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
/** A move opens the whole list again in its last tenth of a second or so, not before its recovery. */
constexpr float CanActLeadSeconds = 0.1f;

// Collects the events whose notify object is a NotifyType, in the order of the sequence's list.
// The result points into Sequence.Notifies, so it is valid only while that array stays alive and
// unchanged.
template <typename NotifyType>
std::vector<const FAnimNotifyEvent*> EventsOf(const UAnimSequence& Sequence)
{
    std::vector<const FAnimNotifyEvent*> Found;
    for (const FAnimNotifyEvent& Event : Sequence.Notifies)
    {
        // An event keeps its object in one of two members, depending on whether it is a state.
        // Both are cast to UObject so that the conditional has a single type.
        const UObject* Object = Event.IsState() ? static_cast<const UObject*>(Event.NotifyStateClass)
                                                : static_cast<const UObject*>(Event.Notify);
        if (Cast<NotifyType>(Object))
        {
            Found.push_back(&Event);
        }
    }
    return Found;
}

// Runs each test once per form name. SetUp loads that form's network and the common skeleton, then
// keeps only the move nodes, so the tests walk Moves and never meet another kind of node.
class FDemoMoveAnimationTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        // Errors left by an earlier test would otherwise fail the check that loading reported
        // none.
        FContentLoader::Get().ClearErrors();
        const std::string Fighter = GetParam();
        Network = LoadObject<UMoveNetwork>(nullptr, FString(DemoMoveNetworkPath(Fighter).c_str()));
        Skeleton = LoadObject<USkeleton>(nullptr, TEXT("/Game/Fighters/Common/Skeleton"));
        // A fatal failure in SetUp keeps the test body from running, so the tests use these
        // pointers without checking them again.
        ASSERT_TRUE(Network && Skeleton) << *DescribeLoadErrors();
        for (UMNNode* Node : Network->AllNodes)
        {
            if (UMNNode_Move* Move = Cast<UMNNode_Move>(Node))
            {
                Moves.push_back(Move);
            }
        }
    }
    void TearDown() override { FContentLoader::Get().ClearErrors(); }

    FProjectContentRoot ContentRoot;
    UMoveNetwork* Network = nullptr;
    USkeleton* Skeleton = nullptr;
    std::vector<UMNNode_Move*> Moves;
};
} // namespace

TEST_P(FDemoMoveAnimationTest, EveryMoveNodePlaysASequenceOfItsOwnForTheCommonSkeleton)
{
    // With no moves the loop below would pass without checking anything.
    ASSERT_FALSE(Moves.empty());
    const std::string Directory = std::string("/Game/Fighters/Common/Animations/") + GetParam() + "/Moves/";
    for (const UMNNode_Move* Node : Moves)
    {
        SCOPED_TRACE(*Node->GetName());
        const UAnimSequence* Sequence = Cast<UAnimSequence>(Node->Move.Animation);
        ASSERT_NE(Sequence, nullptr);
        EXPECT_EQ(Sequence->GetSkeleton(), Skeleton);
        // The package must carry the node's own name. For the form Kael, a node named StandLight
        // has to play /Game/Fighters/Common/Animations/Kael/Moves/StandLight, so two nodes of
        // different names cannot share a sequence.
        EXPECT_EQ(std::string(*Sequence->GetOutermost()->GetName()), Directory + *Node->GetName());
        EXPECT_GT(Sequence->SequenceLength, 0.2f);
        EXPECT_LT(Sequence->SequenceLength, 2.5f);
    }
    EXPECT_TRUE(FContentLoader::Get().GetErrors().IsEmpty()) << *DescribeLoadErrors();
}

TEST_P(FDemoMoveAnimationTest, CancelWindowsFollowTheMoveType)
{
    for (const UMNNode_Move* Node : Moves)
    {
        SCOPED_TRACE(*Node->GetName());
        const UAnimSequence* Sequence = Cast<UAnimSequence>(Node->Move.Animation);
        ASSERT_NE(Sequence, nullptr);
        const float Length = Sequence->SequenceLength;
        const auto Cancels = EventsOf<UKVRAnimNotify_SpecialCancel>(*Sequence);
        const auto CanActs = EventsOf<UKVRAnimNotify_CanAct>(*Sequence);
        const auto Blocks = EventsOf<UKVRAnimNotify_BlockSuper>(*Sequence);
        const EKVRMoveType Type = Node->Move.MoveType;
        if (Type == EKVRMoveType::KVRMT_Super || Type == EKVRMoveType::KVRMT_Ultra)
        {
            // A super cannot be readied again during its own start-up, and it commits to the end.
            ASSERT_EQ(Blocks.size(), 1u);
            EXPECT_FLOAT_EQ(Blocks[0]->GetTriggerTime(), 0.f);
            // In a super of 1.2 seconds the block starts at 0 and has to end before 0.6.
            EXPECT_LT(Blocks[0]->GetEndTriggerTime(), Length * 0.5f);
            EXPECT_TRUE(CanActs.empty());
            EXPECT_TRUE(Cancels.empty());
            // The checks below demand exactly one CanAct, the opposite of the rule for supers, so
            // supers and ultras must leave the loop here.
            continue;
        }
        EXPECT_TRUE(Blocks.empty());
        ASSERT_EQ(CanActs.size(), 1u);
        // For a move of 0.8 seconds the trigger must lie from 0.7 up to, but not at, 0.8.
        EXPECT_GE(CanActs[0]->GetTriggerTime(), Length - CanActLeadSeconds);
        EXPECT_LT(CanActs[0]->GetTriggerTime(), Length);
        if (Type == EKVRMoveType::KVRMT_Normal)
        {
            // Open after the start-up and closed before the move list opens, so a chained follow-up is
            // taken as the child it is.
            ASSERT_EQ(Cancels.size(), 1u);
            EXPECT_GT(Cancels[0]->GetTriggerTime(), 0.f);
            EXPECT_GT(Cancels[0]->GetDuration(), 0.f);
            EXPECT_LE(Cancels[0]->GetEndTriggerTime(), CanActs[0]->GetTriggerTime());
            // EventsOf has already matched the event to this type, so the cast is used directly.
            // The flag must be off: the window may not depend on a landed attack.
            EXPECT_FALSE(
                Cast<UKVRAnimNotify_SpecialCancel>(Cancels[0]->NotifyStateClass)->bRequiresAttackLanded);
        }
        else
        {
            // Types other than normal, super and ultra still need their one CanAct but have no
            // cancel window.
            EXPECT_TRUE(Cancels.empty());
        }
    }
}

TEST_P(FDemoMoveAnimationTest, MovementWindowsLieInsideTheirMoves)
{
    // Counted over the whole network, because a single move may well have no movement window.
    int32 Windows = 0;
    for (const UMNNode_Move* Node : Moves)
    {
        SCOPED_TRACE(*Node->GetName());
        const UAnimSequence* Sequence = Cast<UAnimSequence>(Node->Move.Animation);
        ASSERT_NE(Sequence, nullptr);
        for (const FAnimNotifyEvent* Event : EventsOf<UKVRAnimNotify_Movement>(*Sequence))
        {
            ++Windows;
            EXPECT_GT(Event->GetDuration(), 0.f);
            EXPECT_LE(Event->GetEndTriggerTime(), Sequence->SequenceLength);
            const auto* Movement = Cast<UKVRAnimNotify_Movement>(Event->NotifyStateClass);
            // Speed on one axis is enough, in either direction; only zero on both fails.
            EXPECT_TRUE(Movement->Speed.X != 0.f || Movement->Speed.Y != 0.f)
                << "a window that does not move";
        }
    }
    EXPECT_GT(Windows, 0) << "the rushes, slides and risers move the fighter";
}

// The form's name becomes the test's suffix, so the names in DemoForms must be unique and
// alphanumeric, as gtest requires.
INSTANTIATE_TEST_SUITE_P(DemoFighters, FDemoMoveAnimationTest, ::testing::ValuesIn(DemoForms),
                         [](const ::testing::TestParamInfo<const char*>& Info)
                         { return std::string(Info.param); });
