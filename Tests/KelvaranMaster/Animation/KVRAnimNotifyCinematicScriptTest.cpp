// UKVRAnimNotify_CinematicScript and UKVRAnimNotify: a script's life from its window's begin to its end (and
// every way a script could be left behind), and named points reaching the fighter.
#include "Animation/AnimSequence.h"
#include "Engine/GameFramework/PlayerController.h"
#include "KelvaranMaster/Animation/KVRAnimNotify.h"
#include "KelvaranMaster/Animation/KVRAnimNotify_CinematicScript.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/KVRCinematicScript.h"
#include "KelvaranMaster/Match/KVRCamera.h"
#include "KelvaranMaster/NewAnimTestPawn.h"
#include "Support/Game/GameTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
/** Every event of every test script, in order, as "<event> <script number>". */
std::vector<std::string> GScriptLog;
int32 GScriptsMade = 0;
} // namespace

/** A script that logs its events and its end of play. */
class AKVRTestCinematicScript : public AKVRCinematicScript
{
    UCLASS_BODY(AKVRTestCinematicScript, AKVRCinematicScript)

    /** Numbered as they enter play, from 0 in each test. */
    int32 Number = -1;
    AKVRPawn* StartedPawn = nullptr;
    AActor* StartedCamera = nullptr;

    void Log(const char* Event) const
    {
        GScriptLog.push_back(std::string(Event) + " " + std::to_string(Number));
    }
    void OnCinematicStart_Implementation(AKVRPawn* Pawn, AActor* Camera) override
    {
        StartedPawn = Pawn;
        StartedCamera = Camera;
        Log("Start");
    }
    void OnCinematicInterrupted_Implementation() override { Log("Interrupted"); }
    void OnCinematicEnd_Implementation() override { Log("End"); }
    void BeginPlay() override
    {
        Super::BeginPlay();
        Number = GScriptsMade++;
    }
    void EndPlay(EEndPlayReason::Type Reason) override
    {
        Log("Gone");
        Super::EndPlay(Reason);
    }
};
IMPLEMENT_CLASS(AKVRTestCinematicScript, "/Script/GameTests") {}

/** A fighter that records the named points its animations reach. */
class AKVRNotifyRecordingFighter : public AKVRTestFighter
{
    UCLASS_BODY(AKVRNotifyRecordingFighter, AKVRTestFighter)

    explicit AKVRNotifyRecordingFighter(const FObjectInitializer& ObjectInitializer)
        : Super(ObjectInitializer)
    {
    }

    std::vector<std::pair<UAnimationAsset*, FName>> Received;
    void OnKVRAnimNotify_Implementation(UAnimationAsset* AnimSequence, FName NotifName) override
    {
        Received.emplace_back(AnimSequence, NotifName);
    }
};
IMPLEMENT_CLASS(AKVRNotifyRecordingFighter, "/Script/GameTests") {}

namespace
{
template <typename T>
T* AddWindow(UAnimSequence* Sequence, float Begin, float Duration)
{
    T* Notify = NewObject<T>(Sequence, T::StaticClass());
    FAnimNotifyEvent& Event = Sequence->Notifies.Emplace_GetRef();
    Event.TriggerTime = Begin;
    Event.Duration = Duration;
    Event.NotifyStateClass = Notify;
    return Notify;
}

UKVRAnimNotify* AddPoint(UAnimSequence* Sequence, float Time, const char* Name)
{
    UKVRAnimNotify* Notify = NewObject<UKVRAnimNotify>(Sequence);
    Notify->NotifyName = FName(Name);
    FAnimNotifyEvent& Event = Sequence->Notifies.Emplace_GetRef();
    Event.TriggerTime = Time;
    Event.Notify = Notify;
    return Notify;
}

bool Play(AKVRPawn& Fighter, UAnimSequence* Sequence)
{
    return Fighter.PlayAnim(Sequence, false, -1.f, 0.f, 0.f, false, false);
}
} // namespace

class FCinematicScriptTest : public FGameTestWorld
{
protected:
    void SetUp() override
    {
        FGameTestWorld::SetUp();
        GScriptLog.clear();
        GScriptsMade = 0;
        SpawnFighters();
        First->PlayerIndex = 0;
        Second->PlayerIndex = 1;
        Player = World->SpawnActor<APlayerController>();
        Camera = World->SpawnActor<AKVRCamera>();
        First->Camera = Camera;
        Second->Camera = Camera;
        SuperAnim = MakeTestSequence("Super", 1.f);
        Notify = AddWindow<UKVRAnimNotify_CinematicScript>(SuperAnim, 0.1f, 0.5f);
        Notify->ScriptClass = AKVRTestCinematicScript::StaticClass();
        Step(1);
        GScriptsMade = 0;
    }

    AKVRTestCinematicScript* Script(int32 Slot) const
    {
        return Cast<AKVRTestCinematicScript>(Notify->GetSlotScript(Slot));
    }

    APlayerController* Player = nullptr;
    AKVRCamera* Camera = nullptr;
    UAnimSequence* SuperAnim = nullptr;
    UKVRAnimNotify_CinematicScript* Notify = nullptr;
};

TEST_F(FCinematicScriptTest, EachFighterRunsItsOwnScriptForTheLengthOfTheWindow)
{
    StandAt(*Second, 300.f);
    ASSERT_TRUE(Play(*First, SuperAnim));
    ASSERT_TRUE(Play(*Second, SuperAnim));
    Step(12); // 0.2 s: both windows are open
    AKVRTestCinematicScript* FirstScript = Script(0);
    AKVRTestCinematicScript* SecondScript = Script(1);
    ASSERT_NE(FirstScript, nullptr);
    ASSERT_NE(SecondScript, nullptr);
    EXPECT_NE(FirstScript, SecondScript);
    EXPECT_EQ(FirstScript->StartedPawn, First);
    EXPECT_EQ(SecondScript->StartedPawn, Second);
    EXPECT_EQ(FirstScript->StartedCamera, Camera);
    EXPECT_EQ(First->CinematicScript.Get(), FirstScript);
    EXPECT_EQ(Second->CinematicScript.Get(), SecondScript);

    const TWeakObjectPtr<AKVRTestCinematicScript> FirstWeak(FirstScript);
    const TWeakObjectPtr<AKVRTestCinematicScript> SecondWeak(SecondScript);
    Step(30); // 0.7 s: both windows have closed
    EXPECT_FALSE(FirstWeak.IsValid());
    EXPECT_FALSE(SecondWeak.IsValid());
    EXPECT_EQ(Script(0), nullptr);
    EXPECT_EQ(Script(1), nullptr);
    EXPECT_EQ(First->CinematicScript.Get(), nullptr);
    EXPECT_EQ(Second->CinematicScript.Get(), nullptr);
    const std::vector<std::string> Expected = {"Start 0", "Start 1", "End 0", "Gone 0", "End 1", "Gone 1"};
    EXPECT_EQ(GScriptLog, Expected);
}

TEST_F(FCinematicScriptTest, AnInterruptedAnimationInterruptsThenEndsItsScript)
{
    ASSERT_TRUE(Play(*First, SuperAnim));
    Step(12);
    ASSERT_NE(Script(0), nullptr);
    ASSERT_TRUE(Play(*First, MakeTestSequence("Other", 1.f)));
    Step(2);
    const std::vector<std::string> Expected = {"Start 0", "Interrupted 0", "End 0", "Gone 0"};
    EXPECT_EQ(GScriptLog, Expected);
    EXPECT_EQ(Script(0), nullptr);
    EXPECT_EQ(First->CinematicScript.Get(), nullptr);
}

TEST_F(FCinematicScriptTest, AScriptThatCannotStartIsDestroyedAtOnce)
{
    struct FCase
    {
        const char* Name;
        bool bPlayer;
        bool bCamera;
    };
    for (const FCase& Case :
         {FCase{"no first player controller", false, true}, FCase{"no camera", true, false}})
    {
        SCOPED_TRACE(Case.Name);
        GScriptLog.clear();
        if (!Case.bPlayer && Player)
        {
            Player->Destroy();
            Player = nullptr;
        }
        First->Camera = Case.bCamera ? Camera : nullptr;
        if (Case.bPlayer && !Player)
        {
            Player = World->SpawnActor<APlayerController>();
        }
        Notify->NotifyBegin(First->SkeletalMesh, SuperAnim, 0.5f);
        EXPECT_EQ(Script(0), nullptr);
        EXPECT_EQ(First->CinematicScript.Get(), nullptr);
        Notify->NotifyEnd(First->SkeletalMesh, SuperAnim);
        // Spawned, never started, gone with no end event.
        const std::vector<std::string> Expected = {"Gone " + std::to_string(GScriptsMade - 1)};
        EXPECT_EQ(GScriptLog, Expected);
    }
}

TEST_F(FCinematicScriptTest, NoScriptClassOrNoFighterRunsNothing)
{
    UKVRAnimNotify_CinematicScript* Unset = NewObject<UKVRAnimNotify_CinematicScript>(SuperAnim);
    Unset->NotifyBegin(First->SkeletalMesh, SuperAnim, 0.5f);
    Unset->NotifyEnd(First->SkeletalMesh, SuperAnim);
    UKVRAnimNotify_CinematicScript* Wrong = NewObject<UKVRAnimNotify_CinematicScript>(SuperAnim);
    Wrong->ScriptClass = AKVRCamera::StaticClass();
    Wrong->NotifyBegin(First->SkeletalMesh, SuperAnim, 0.5f);
    Wrong->NotifyEnd(First->SkeletalMesh, SuperAnim);

    // A mesh that no fighter owns, playing the window itself.
    ANewAnimTestPawn* Tester = World->SpawnActor<ANewAnimTestPawn>();
    ASSERT_NE(Tester->GetMesh(), nullptr);
    Tester->PlayAnimation(SuperAnim, false);
    Step(40);
    EXPECT_EQ(GScriptsMade, 0);
    EXPECT_TRUE(GScriptLog.empty());
}

TEST_F(FCinematicScriptTest, AFighterWithoutAPlayerSlotHasItsScriptStartedAndEndedAtOnce)
{
    First->PlayerIndex = 2;
    Notify->NotifyBegin(First->SkeletalMesh, SuperAnim, 0.5f);
    const std::vector<std::string> Expected = {"Start 0", "End 0", "Gone 0"};
    EXPECT_EQ(GScriptLog, Expected);
    EXPECT_EQ(First->CinematicScript.Get(), nullptr);
    Notify->NotifyEnd(First->SkeletalMesh, SuperAnim);
    EXPECT_EQ(GScriptLog, Expected);
}

TEST_F(FCinematicScriptTest, ASecondBeginEndsTheFirstScriptBeforeReplacingIt)
{
    Notify->NotifyBegin(First->SkeletalMesh, SuperAnim, 0.5f);
    AKVRTestCinematicScript* Earlier = Script(0);
    ASSERT_NE(Earlier, nullptr);
    const TWeakObjectPtr<AKVRTestCinematicScript> EarlierWeak(Earlier);
    Notify->NotifyBegin(First->SkeletalMesh, SuperAnim, 0.5f);
    AKVRTestCinematicScript* Later = Script(0);
    ASSERT_NE(Later, nullptr);
    EXPECT_FALSE(EarlierWeak.IsValid());
    EXPECT_EQ(First->CinematicScript.Get(), Later);
    Notify->NotifyEnd(First->SkeletalMesh, SuperAnim);
    const std::vector<std::string> Expected = {"Start 0", "End 0", "Gone 0", "Start 1", "End 1", "Gone 1"};
    EXPECT_EQ(GScriptLog, Expected);
}

TEST_F(FCinematicScriptTest, AScriptDestroyedElsewhereLeavesAnEmptySlot)
{
    Notify->NotifyBegin(First->SkeletalMesh, SuperAnim, 0.5f);
    ASSERT_NE(Script(0), nullptr);
    Script(0)->Destroy();
    EXPECT_EQ(Script(0), nullptr);
    EXPECT_EQ(First->CinematicScript.Get(), nullptr);
    Notify->NotifyEnd(First->SkeletalMesh, SuperAnim);
    const std::vector<std::string> Expected = {"Start 0", "Gone 0"};
    EXPECT_EQ(GScriptLog, Expected);
}

class FNamedNotifyTest : public FGameTestWorld
{
};

TEST_F(FNamedNotifyTest, NamedPointsReachTheFighterInOrderAndSkipMeshesWithoutOne)
{
    SpawnFighters(-150.f, 150.f, AKVRNotifyRecordingFighter::StaticClass());
    auto* Fighter = Cast<AKVRNotifyRecordingFighter>(First);
    ASSERT_NE(Fighter, nullptr);
    UAnimSequence* Taunt = MakeTestSequence("Taunt", 0.5f);
    AddPoint(Taunt, 0.1f, "Flash");
    AddPoint(Taunt, 0.3f, "Voice");
    ASSERT_TRUE(Play(*Fighter, Taunt));
    Step(5);
    EXPECT_TRUE(Fighter->Received.empty());
    Step(15);
    ASSERT_EQ(Fighter->Received.size(), 2u);
    EXPECT_EQ(Fighter->Received[0].first, Taunt);
    EXPECT_EQ(Fighter->Received[0].second, FName("Flash"));
    EXPECT_EQ(Fighter->Received[1].first, Taunt);
    EXPECT_EQ(Fighter->Received[1].second, FName("Voice"));

    // A menu character playing the same animation reaches no fighter.
    ANewAnimTestPawn* Tester = World->SpawnActor<ANewAnimTestPawn>();
    Tester->PlayAnimation(Taunt, false);
    Step(40);
    EXPECT_EQ(Fighter->Received.size(), 2u);
}
