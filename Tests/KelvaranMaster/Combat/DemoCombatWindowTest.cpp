// The demo fighters' combat windows: reversals are invincible through their start-up, supers and ultras
// freeze the opponent over theirs, and throws open a tech window, all as the move networks call for them; and
// the launchers, wall bouncers and knock-downs the networks' notes name launch their victims that way.
#include "Animation/AnimSequence.h"
#include "Assets/AssetLoader.h"
#include "KelvaranMaster/Animation/KVRAnimNotify_FreezeOpponent.h"
#include "KelvaranMaster/Animation/KVRAnimNotify_Hitbox.h"
#include "KelvaranMaster/Animation/KVRAnimNotify_Invincibility.h"
#include "KelvaranMaster/Animation/TechWindow.h"
#include "MoveNetworkRuntime/MNNode.h"
#include "MoveNetworkRuntime/MoveNetwork.h"
#include "Support/Content/TempContent.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
template <typename NotifyType>
std::vector<const FAnimNotifyEvent*> WindowsOf(const UAnimSequence& Sequence)
{
    std::vector<const FAnimNotifyEvent*> Found;
    for (const FAnimNotifyEvent& Event : Sequence.Notifies)
    {
        if (Cast<NotifyType>(Event.NotifyStateClass))
        {
            Found.push_back(&Event);
        }
    }
    return Found;
}

/** The launch of a move's last hit (its hits in the order they strike), or None without hits. */
EKVRLaunchType FinalLaunchOf(const UAnimSequence& Sequence)
{
    const FAnimNotifyEvent* Last = nullptr;
    for (const FAnimNotifyEvent& Event : Sequence.Notifies)
    {
        if (Cast<UKVRAnimNotify_Hitbox>(Event.NotifyStateClass) &&
            (!Last || Event.GetTriggerTime() >= Last->GetTriggerTime()))
        {
            Last = &Event;
        }
    }
    return Last ? Cast<UKVRAnimNotify_Hitbox>(Last->NotifyStateClass)->Launch : EKVRLaunchType::KVRLT_None;
}

/** What a phrase in a move's notes promises of its last hit. */
struct FNotedLaunch
{
    const char* Phrase;
    std::set<EKVRLaunchType> Launches;
};

const FNotedLaunch NotedLaunches[] = {
    {"launcher", {EKVRLaunchType::KVRLT_UpFar, EKVRLaunchType::KVRLT_UpShort}},
    {"wall bounce", {EKVRLaunchType::KVRLT_BackFar}},
    {"knocks down", {EKVRLaunchType::KVRLT_DownFaceUp, EKVRLaunchType::KVRLT_DownFaceDown}},
    {"spikes", {EKVRLaunchType::KVRLT_DownFaceDown}},
    {"ground bounce", {EKVRLaunchType::KVRLT_DownFaceDown}},
};

class FDemoCombatWindowTest : public ::testing::TestWithParam<const char*>
{
protected:
    void TearDown() override { FContentLoader::Get().ClearErrors(); }
    FProjectContentRoot ContentRoot;
};
} // namespace

TEST_P(FDemoCombatWindowTest, ReversalsSupersAndThrowsCarryTheirWindows)
{
    FContentLoader::Get().ClearErrors();
    const UMoveNetwork* Network = LoadObject<UMoveNetwork>(
        nullptr, FString(("/Game/Fighters/" + std::string(GetParam()) + "/MoveNetwork").c_str()));
    ASSERT_NE(Network, nullptr) << *DescribeLoadErrors();
    int32 Throws = 0;
    int32 Reversals = 0;
    for (const UMNNode* Node : Network->AllNodes)
    {
        const UMNNode_Move* MoveNode = Cast<UMNNode_Move>(Node);
        if (!MoveNode)
        {
            continue;
        }
        SCOPED_TRACE(*MoveNode->GetName());
        const FKVRMove& Move = MoveNode->Move;
        const UAnimSequence* Sequence = Cast<UAnimSequence>(Move.Animation);
        ASSERT_NE(Sequence, nullptr);
        const float Length = Sequence->SequenceLength;
        const bool bSuper =
            Move.MoveType == EKVRMoveType::KVRMT_Super || Move.MoveType == EKVRMoveType::KVRMT_Ultra;
        const bool bReversal = bSuper || Move.DirPattern == EKVRDirPattern::KVRDP_DragonPunch;
        const bool bThrow = Move.MoveType == EKVRMoveType::KVRMT_Throw;
        Throws += bThrow;
        Reversals += bReversal;

        const auto Invincible = WindowsOf<UKVRAnimNotify_Invincibility>(*Sequence);
        ASSERT_EQ(Invincible.size(), bReversal ? 1u : 0u);
        const auto Freezes = WindowsOf<UKVRAnimNotify_FreezeOpponent>(*Sequence);
        ASSERT_EQ(Freezes.size(), bSuper ? 1u : 0u);
        const auto Techs = WindowsOf<UTechWindow>(*Sequence);
        ASSERT_EQ(Techs.size(), bThrow ? 1u : 0u);
        // Invincibility and the freeze cover the start-up from the first frame; neither outlasts half the
        // move.
        for (const auto* Windows : {&Invincible, &Freezes})
        {
            for (const FAnimNotifyEvent* Window : *Windows)
            {
                EXPECT_FLOAT_EQ(Window->GetTriggerTime(), 0.f);
                EXPECT_GT(Window->GetDuration(), 0.f);
                EXPECT_LT(Window->GetEndTriggerTime(), Length * 0.5f);
            }
        }
        // A throw's window opens after its start-up and closes inside the move.
        for (const FAnimNotifyEvent* Window : Techs)
        {
            EXPECT_GT(Window->GetTriggerTime(), 0.f);
            EXPECT_GT(Window->GetDuration(), 0.f);
            EXPECT_LE(Window->GetEndTriggerTime(), Length);
        }
    }
    EXPECT_GT(Throws, 0);
    EXPECT_GT(Reversals, 0);
    EXPECT_TRUE(FContentLoader::Get().GetErrors().IsEmpty()) << *DescribeLoadErrors();
}

TEST_P(FDemoCombatWindowTest, MovesLaunchAsTheirNotesSayAndEachFighterHasALauncherAndAWallBouncer)
{
    FContentLoader::Get().ClearErrors();
    const UMoveNetwork* Network = LoadObject<UMoveNetwork>(
        nullptr, FString(("/Game/Fighters/" + std::string(GetParam()) + "/MoveNetwork").c_str()));
    ASSERT_NE(Network, nullptr) << *DescribeLoadErrors();
    int32 Launchers = 0;
    int32 WallBouncers = 0;
    for (const UMNNode* Node : Network->AllNodes)
    {
        const UMNNode_Move* MoveNode = Cast<UMNNode_Move>(Node);
        if (!MoveNode)
        {
            continue;
        }
        SCOPED_TRACE(*MoveNode->GetName());
        const UAnimSequence* Sequence = Cast<UAnimSequence>(MoveNode->Move.Animation);
        ASSERT_NE(Sequence, nullptr);
        const EKVRLaunchType Launch = FinalLaunchOf(*Sequence);
        const std::string Notes = MoveNode->AdditionalNotes.ToString().ToStdString();
        for (const FNotedLaunch& Noted : NotedLaunches)
        {
            if (Notes.find(Noted.Phrase) != std::string::npos)
            {
                EXPECT_TRUE(Noted.Launches.count(Launch))
                    << "noted \"" << Notes << "\" but its last hit launches "
                    << StaticEnum<EKVRLaunchType>()
                           ->GetNameStringByValue(static_cast<int64>(Launch))
                           .ToStdString();
            }
        }
        // A move noted as invincible has its window.
        if (Notes.find("invincible") != std::string::npos)
        {
            EXPECT_EQ(WindowsOf<UKVRAnimNotify_Invincibility>(*Sequence).size(), 1u);
        }
        // Strikes only: a throw's launch is the end of its hold.
        if (MoveNode->Move.MoveType != EKVRMoveType::KVRMT_Throw)
        {
            Launchers += Launch == EKVRLaunchType::KVRLT_UpFar;
            WallBouncers += Launch == EKVRLaunchType::KVRLT_BackFar;
        }
    }
    EXPECT_GT(Launchers, 0);
    EXPECT_GT(WallBouncers, 0);
}

INSTANTIATE_TEST_SUITE_P(DemoFighters, FDemoCombatWindowTest, ::testing::Values("Kael", "Vesko"));
