// The demo fighters' move networks: they load cleanly, hold a full move set, and give stable cancel tables.
#include "MoveGraphBuilder.h"
#include "Support/Content/TempContent.h"

#include "Assets/AssetLoader.h"
#include "Core/Logging/LogMacros.h"
#include "Core/Misc/Paths.h"
#include "MoveNetworkRuntime/MNComboSet.h"

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace
{
// Checks the move networks of the two demo fighters as they come from the project's content.
// LoadDemo brings each network in once and hands the same object to later tests, so the tests
// share it and must leave it unchanged. The first two tests scan AllNodes and hold each move to a
// set of rules. The others build a UMNComboSet from a network and compare its cancel lists by
// name, ending with a second copy of one network that must give the same tables as the first.
constexpr const char* KaelPath = "/Game/Fighters/Kael/MoveNetwork";
constexpr const char* VeskoPath = "/Game/Fighters/Vesko/MoveNetwork";

/** The demo network at Path, loaded once from the project's content. */
UMoveNetwork* LoadDemo(const char* Path)
{
    const FString ObjectPath = FString(Path) + ".MoveNetwork";
    // The lookup needs the full object path, package and object name, while LoadObject below takes
    // the package path alone. A hit returns before the checks further down, so they judge only the
    // load that really reads the file.
    if (UMoveNetwork* Loaded = FindObject<UMoveNetwork>(nullptr, ObjectPath))
    {
        return Loaded;
    }
    FContentLoader& Loader = FContentLoader::Get();
    Loader.SetContentRoot(FPaths::ProjectContentDir());
    // Errors left by an earlier load would otherwise be blamed on this one.
    Loader.ClearErrors();
    // The capture has to stand before LoadObject, or the lines logged during the load would be
    // missed.
    FLogCapture Log;
    UMoveNetwork* Network = LoadObject<UMoveNetwork>(nullptr, Path);
    // The text after << is evaluated only when the check fails, so element 0 is read only from a
    // list that holds something. The same goes for the log lines below.
    EXPECT_TRUE(Loader.GetErrors().IsEmpty()) << Path << ": " << *Loader.GetErrors()[0].ToString();
    EXPECT_TRUE(Log.GetLines().IsEmpty()) << Path << ": " << *Log.GetLines()[0].Text;
    return Network;
}

// Looks the move up by its object name inside the network. A miss marks the test as failed but
// still returns null and lets it run on, so a caller that dereferences the result needs a check of
// its own.
UMNNode_Move* FindMove(const UMoveNetwork* Network, const char* Name)
{
    UMNNode_Move* Found = FindObject<UMNNode_Move>(const_cast<UMoveNetwork*>(Network), Name);
    EXPECT_NE(Found, nullptr) << "no move " << Name;
    return Found;
}

// One requirement on a move set: the words for the failure message and the test a move must pass
// to meet it.
struct FMoveKind
{
    std::string What;
    std::function<bool(const FKVRMove&)> Matches;
};

// Every key has to match exactly, so a down-back normal does not pass for a crouching one. Moves
// that cannot start a series are left out, so a follow-up on the same keys does not stand in for
// the button's own normal.
bool IsNormal(const FKVRMove& Move, EKVRMoveDir Direction, EKVRInputAttack Attack, bool bAir)
{
    return Move.MoveType == EKVRMoveType::KVRMT_Normal && Move.DirPattern == EKVRDirPattern::KVRDP_None &&
           Move.Direction == Direction && Move.Attack == Attack && Move.bAir == bAir &&
           !Move.bCantStartSeries;
}

// Leaves direction and button open; only the move type and a motion entered once count.
bool IsMotion(const FKVRMove& Move, EKVRMoveType Type, EKVRDirPattern Pattern)
{
    return Move.MoveType == Type && Move.DirPattern == Pattern &&
           Move.PatternType == EKVRPatternType::KVRPT_Single;
}

int32 CountMatching(const UMoveNetwork* Network, const FMoveKind& Kind)
{
    int32 Count = 0;
    for (const UMNNode* Node : Network->AllNodes)
    {
        const UMNNode_Move* Move = Cast<UMNNode_Move>(Node);
        // Nodes that are not moves give a null cast and count as zero; the && keeps the predicate
        // from being called on them.
        Count += (Move && Kind.Matches(Move->Move)) ? 1 : 0;
    }
    return Count;
}
} // namespace

// Gathers 25 kinds, twelve normals from four buttons in three stances and thirteen others, and
// wants at least one move for each. The kinds overlap on purpose of the count: one quarter-circle
// special on class A meets two of them.
TEST(DemoMoveNetworks, KaelHoldsAFullMoveSet)
{
    const UMoveNetwork* Kael = LoadDemo(KaelPath);
    ASSERT_NE(Kael, nullptr);
    using EDir = EKVRMoveDir;
    using EAttack = EKVRInputAttack;
    std::vector<FMoveKind> Kinds;
    for (const EAttack Attack :
         {EAttack::KVRIA_Light, EAttack::KVRIA_Medium, EAttack::KVRIA_Heavy, EAttack::KVRIA_Special})
    {
        const std::string Button =
            StaticEnum<EAttack>()->GetNameStringByValue(static_cast<int64>(Attack)).ToStdString();
        // Attack is captured by value because the predicate runs after this loop has ended, when a
        // reference to the loop variable would dangle.
        Kinds.push_back({"standing " + Button, [Attack](const FKVRMove& M)
                         { return IsNormal(M, EDir::KVRMD_None, Attack, false); }});
        Kinds.push_back({"crouching " + Button, [Attack](const FKVRMove& M)
                         { return IsNormal(M, EDir::KVRMD_Down, Attack, false); }});
        Kinds.push_back({"air " + Button, [Attack](const FKVRMove& M)
                         { return IsNormal(M, EDir::KVRMD_None, Attack, true); }});
    }
    Kinds.push_back({"quarter-circle special", [](const FKVRMove& M) {
                         return IsMotion(M, EKVRMoveType::KVRMT_Special, EKVRDirPattern::KVRDP_QuarterCircle);
                     }});
    Kinds.push_back({"dragon-punch special", [](const FKVRMove& M) {
                         return IsMotion(M, EKVRMoveType::KVRMT_Special, EKVRDirPattern::KVRDP_DragonPunch);
                     }});
    Kinds.push_back({"half-circle special", [](const FKVRMove& M)
                     { return IsMotion(M, EKVRMoveType::KVRMT_Special, EKVRDirPattern::KVRDP_HalfCircle); }});
    Kinds.push_back({"charge special", [](const FKVRMove& M)
                     { return IsMotion(M, EKVRMoveType::KVRMT_Special, EKVRDirPattern::KVRDP_Charge); }});
    Kinds.push_back({"special on the attack class A", [](const FKVRMove& M)
                     { return M.MoveType == EKVRMoveType::KVRMT_Special && M.Attack == EAttack::KVRIA_A; }});
    // The cost is part of the kind: an EX move that needs no bar does not meet it.
    Kinds.push_back({"EX on the class AA that costs a bar", [](const FKVRMove& M) {
                         return M.MoveType == EKVRMoveType::KVRMT_EX && M.Attack == EAttack::KVRIA_AA &&
                                M.RequiredBars >= 1;
                     }});
    Kinds.push_back({"super", [](const FKVRMove& M)
                     { return M.MoveType == EKVRMoveType::KVRMT_Super && M.RequiredBars >= 1; }});
    Kinds.push_back({"ultra", [](const FKVRMove& M)
                     { return M.MoveType == EKVRMoveType::KVRMT_Ultra && M.RequiredBars >= 1; }});
    Kinds.push_back({"throw", [](const FKVRMove& M) { return M.MoveType == EKVRMoveType::KVRMT_Throw; }});
    Kinds.push_back(
        {"flight move", [](const FKVRMove& M) { return M.MoveType == EKVRMoveType::KVRMT_Flight; }});
    Kinds.push_back({"target-combo follow-up", [](const FKVRMove& M) { return M.bCantStartSeries; }});
    Kinds.push_back({"jump-cancellable move", [](const FKVRMove& M) { return M.bJumpCancel; }});
    Kinds.push_back({"dash-cancellable move", [](const FKVRMove& M) { return M.bDashCancel; }});
    // These checks do not stop the test, so one run reports every kind that is missing.
    for (const FMoveKind& Kind : Kinds)
    {
        EXPECT_GE(CountMatching(Kael, Kind), 1) << "Kael has no " << Kind.What;
    }
    int32 Reroutes = 0;
    for (const UMNNode* Node : Kael->AllNodes)
    {
        Reroutes += Cast<UMNNode_Reroute>(Node) ? 1 : 0;
        // Each node must point back to the network that lists it. The node is read without a null
        // check, so this loop relies on AllNodes holding no null entry.
        EXPECT_EQ(Node->Graph, Kael);
        if (const UMNNode_Move* Move = Cast<UMNNode_Move>(Node))
        {
            EXPECT_NE(Move->Move.Animation, nullptr) << "every move plays an animation: " << *Node->GetName();
        }
    }
    EXPECT_GE(Reroutes, 2);
    EXPECT_TRUE(Kael->GraphTags.HasTagExact(FGameplayTag::RequestGameplayTag("Fighter.Kael")));
}

// Tests the roots from both sides: supers and ultras must be among them, while reroutes and moves
// that cannot start a series must not.
TEST(DemoMoveNetworks, SupersAndUltrasAreAmongTheRootsAndFollowUpsAreNot)
{
    for (const char* Path : {KaelPath, VeskoPath})
    {
        const UMoveNetwork* Network = LoadDemo(Path);
        ASSERT_NE(Network, nullptr);
        int32 Supers = 0;
        for (const UMNNode* Node : Network->AllNodes)
        {
            const UMNNode_Move* Move = Cast<UMNNode_Move>(Node);
            if (!Move)
            {
                // The cast only fits the element type of RootNodes; Contains compares pointers and
                // changes nothing.
                EXPECT_FALSE(Network->RootNodes.Contains(const_cast<UMNNode*>(Node)))
                    << Path << ": reroutes start nothing";
                continue;
            }
            const bool bSuper = Move->Move.MoveType == EKVRMoveType::KVRMT_Super ||
                                Move->Move.MoveType == EKVRMoveType::KVRMT_Ultra;
            // Supers and ultras share one count, so one of each is enough for the minimum of two
            // below.
            Supers += bSuper ? 1 : 0;
            const bool bRoot = Network->RootNodes.Contains(const_cast<UMNNode_Move*>(Move));
            // The fighter looks for supers only among the roots, and only for moves that start a series.
            EXPECT_TRUE(!bSuper || bRoot) << Path << ": " << *Move->GetName();
            // Fails only when both hold. A move that can start a series but is missing from the
            // roots is not reported here, unless it is a super or ultra.
            EXPECT_FALSE(bRoot && Move->Move.bCantStartSeries) << Path << ": " << *Move->GetName();
            EXPECT_NE(Move->Move.PatternType, EKVRPatternType::KVRPT_Double)
                << Path << ": " << *Move->GetName() << " could never be entered by a player";
        }
        EXPECT_GE(Supers, 2) << Path;
    }
}

TEST(DemoMoveNetworks, KaelsCancelTableChainsNormalsIntoSpecialsAndSupers)
{
    UMoveNetwork* Kael = LoadDemo(KaelPath);
    ASSERT_NE(Kael, nullptr);
    UMNComboSet* ComboSet = NewObject<UMNComboSet>();
    ComboSet->Build(Kael);
    // The table is keyed by node, so equal counts mean that each node has an entry of its own,
    // reroutes and moves without cancels included.
    EXPECT_EQ(ComboSet->GetCancelMap().Num(), Kael->AllNodes.Num());

    const TArray<UMNNode_Move*> Jab = ComboSet->GetCancels(FindMove(Kael, "StandLight"));
    // Membership only; the order within the list is checked further down.
    for (const char* Follows :
         {"StandLight", "StandMedium", "CrouchHeavy", "FlamePalm", "EmberShot", "EmberShotEX",
          "RisingPhoenix", "PhoenixBarrage", "InfernoAscension", "FierceFollowUp"})
    {
        EXPECT_TRUE(Jab.Contains(FindMove(Kael, Follows))) << "the jab chains or cancels into " << Follows;
    }
    // A misspelt name would give null, which the list does not contain, and would seem to pass.
    // FindMove's own check turns that into a failure.
    for (const char* Never : {"CrouchLight", "AirLight", "SkyEmber", "MeteorFall", "SearingGrab", "TakeWing"})
    {
        EXPECT_FALSE(Jab.Contains(FindMove(Kael, Never))) << "the jab never leads to " << Never;
    }
    // Twin Fang has the keys of Fierce and is made after it, so it ranks just below it.
    const int32 Fierce = Jab.Find(FindMove(Kael, "StandHeavy"));
    // Find gives -1 for a missing move, and at 0 the read of Fierce - 1 would fall before the
    // start of the list. Both must end the test here.
    ASSERT_GT(Fierce, 0);
    EXPECT_EQ(Jab[Fierce - 1], FindMove(Kael, "FierceFollowUp"));

    // The whole list is compared in order, so a missing, extra or swapped move fails, which the
    // membership checks above would not all notice.
    EXPECT_EQ(NamesOf(ComboSet->GetCancels(FindMove(Kael, "FierceFollowUp"))),
              (std::vector<std::string>{"FierceFinisher", "EmberShot", "FlameStep", "RisingPhoenix",
                                        "CinderWheel", "ScorchRush", "EmberShotEX", "RisingPhoenixEX",
                                        "PhoenixBarrage", "InfernoAscension"}));
    EXPECT_EQ(NamesOf(ComboSet->GetCancels(FindMove(Kael, "AirLight"))),
              (std::vector<std::string>{"AirMedium", "AirHeavy", "AirFlamePalm", "SkyEmber", "MeteorFall",
                                        "TakeWingAir"}));
    EXPECT_TRUE(ComboSet->GetCancels(FindMove(Kael, "SearingGrab")).IsEmpty());
    for (const UMNNode* Node : Kael->AllNodes)
    {
        const TArray<UMNNode_Move*> Cancels = ComboSet->GetCancels(Node);
        if (Cast<UMNNode_Reroute>(Node))
        {
            EXPECT_TRUE(Cancels.IsEmpty()) << *Node->GetName();
        }
        for (int32 Index = 1; Index < Cancels.Num(); ++Index)
        {
            // Each move must compare as coming before its right-hand neighbour, which orders the
            // whole list. Starting at 1 gives every step a left neighbour and skips lists of no or
            // one move.
            EXPECT_TRUE(UMNNode_Move::CompareMoves(Cancels[Index - 1], Cancels[Index]))
                << *Node->GetName() << ": sorted, each once";
        }
    }
    // Only the table is given up. The network stays for the next LoadDemo call to find.
    ComboSet->MarkPendingKill();
}

// Compares whole lists. StandMedium is absent from its own list because no path leads back to it,
// unlike the two lights further down, which lie on a cycle.
TEST(DemoMoveNetworks, VeskosGatlingListsHeavierNormalsThenSpecialsThenSupers)
{
    UMoveNetwork* Vesko = LoadDemo(VeskoPath);
    ASSERT_NE(Vesko, nullptr);
    UMNComboSet* ComboSet = NewObject<UMNComboSet>();
    ComboSet->Build(Vesko);
    // Normals by button, then direction (none, down-back, down); specials by motion (half circle before
    // charge) and direction; EX; supers by motion (dragon punch before charge); the ultra last.
    EXPECT_EQ(NamesOf(ComboSet->GetCancels(FindMove(Vesko, "StandMedium"))),
              (std::vector<std::string>{"StandHeavy", "BackHeavy", "CrouchHeavy", "RingUppercut",
                                        "RingGroundSlam", "RingBarrier", "RingToss", "SpiralAscent",
                                        "RingTossEX", "HaloCrash", "RingStorm", "EventHorizon"}));
    // The two lights chain into each other: a cycle, so each lists both.
    for (const char* Light : {"StandLight", "CrouchLight"})
    {
        // Exactly two names also means that no path leads from the lights to any other move.
        EXPECT_EQ(NamesOf(ComboSet->GetCancels(FindMove(Vesko, Light))),
                  (std::vector<std::string>{"StandLight", "CrouchLight"}))
            << Light;
    }
    ComboSet->MarkPendingKill();
}

// Loads the same text a second time under another path and compares both tables by name, since the
// nodes of the two networks are different objects.
TEST(DemoMoveNetworks, TheSameFileGivesTheSameTableOnEveryLoad)
{
    UMoveNetwork* Kael = LoadDemo(KaelPath);
    ASSERT_NE(Kael, nullptr);
    std::ifstream File((FPaths::ProjectContentDir() + "/Fighters/Kael/MoveNetwork.json").ToStdString());
    std::stringstream Text;
    Text << File.rdbuf();

    // Comes after LoadDemo, which points the loader at the project's content whenever it has to
    // load and would so replace the temporary root.
    FTempContent Content;
    // Objects made in between move the creation indices of the second load, as another run would.
    for (int32 Index = 0; Index < 17; ++Index)
    {
        // Only the creation counts; the object is given up at once and goes with the purge at the
        // end.
        NewObject<UMNNode_Move>()->MarkPendingKill();
    }
    // The copy lives in a content root of its own, without the animations the moves name.
    const std::string Copied =
        std::regex_replace(Text.str(), std::regex(R"(, "Animation": "[^"]*")"), std::string());
    // The text is still valid JSON because the pattern takes the comma before the field along:
    // {"Name": "X", "Animation": "Y"} becomes {"Name": "X"}.
    Content.Write("Copy.json", Copied);
    UMoveNetwork* Copy = LoadObject<UMoveNetwork>(nullptr, "/Game/Copy");
    ASSERT_NE(Copy, nullptr);
    // Must stop the test on a mismatch, because the loop below uses Kael's indices on the copy's
    // nodes as well.
    ASSERT_EQ(Copy->AllNodes.Num(), Kael->AllNodes.Num());

    UMNComboSet* First = NewObject<UMNComboSet>();
    UMNComboSet* Second = NewObject<UMNComboSet>();
    First->Build(Kael);
    Second->Build(Copy);
    // Both networks list their nodes in the order of the file, so an equal index means the same
    // move.
    for (int32 Index = 0; Index < Kael->AllNodes.Num(); ++Index)
    {
        EXPECT_EQ(NamesOf(First->GetCancels(Kael->AllNodes[Index])),
                  NamesOf(Second->GetCancels(Copy->AllNodes[Index])))
            << *Kael->AllNodes[Index]->GetName();
    }
    // The sorted node order must not depend on creation indices either, which differ between the
    // two networks.
    TArray<UMNNode*> SortedFirst;
    TArray<UMNNode*> SortedSecond;
    Kael->GetSortedNodes(SortedFirst);
    Copy->GetSortedNodes(SortedSecond);
    EXPECT_EQ(NamesOf(SortedFirst), NamesOf(SortedSecond));
    First->MarkPendingKill();
    Second->MarkPendingKill();
    // The copy goes with its package, while Kael's network is not marked and survives the purge.
    FindPackage("/Game/Copy")->MarkPendingKill();
    PurgePendingKillObjects();
}
