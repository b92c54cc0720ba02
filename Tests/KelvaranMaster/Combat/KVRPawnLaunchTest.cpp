// AKVRPawn launches by launch type, wall bounces (the CPU's and a human's with its tech window), the wall
// tech and the throw tech, all on the simulated platform clock.
#include "Core/HAL/PlatformTime.h"
#include "Engine/Components/CapsuleComponent.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/Animation/TechWindow.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/Match/KVRCamera.h"
#include "MoveNetworkRuntime/MoveNetwork.h"
#include "Support/Game/FighterAnimationFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/** A test fighter that records the wall hits it raises. */
class AKVRWallTestFighter : public AKVRTestFighter
{
    UCLASS_BODY(AKVRWallTestFighter, AKVRTestFighter)

    explicit AKVRWallTestFighter(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

    // One entry for each wall hit in order: true for a tech, false for a plain bounce. An empty
    // list means that no hit was raised, as while a tech window is still open.
    std::vector<bool> WallHits;
    void OnWallHit_Implementation(bool bTech) override
    {
        WallHits.push_back(bTech);
        // The base handling still runs, so recording a hit does not change what the hit does to
        // the fighter.
        Super::OnWallHit_Implementation(bTech);
    }
};
IMPLEMENT_CLASS(AKVRWallTestFighter, "/Script/GameTests") {}

namespace
{
using ELaunch = EKVRLaunchType;
using EState = EKVRPawnState;

// The rule's numbers, written out here independently of the game's constants.
constexpr float WallTechWindow = 0.1f;
// This is a magnitude. The sign comes from the incoming speed for a plain bounce and from the
// facing for a tech.
constexpr float BounceX = 1.5f;
// It replaces the upward speed of 2 that LaunchIntoWall gives, for a plain bounce and a tech
// alike.
constexpr float BounceY = 8.f;
constexpr float ThrowTechPopUp = 6.f;
constexpr float TechPush = 8.f;
} // namespace

// Launches fighters and lets them meet walls or break throws at exact frames. Victim is First
// under its recording type. The tests put a fighter in the air, launch it, report a wall touch by
// hand and, for a human, write presses with chosen times into the input history before stepping.
// Results show in the animation slot that plays, the movement speeds, the combo counters and
// WallHits.
class FPawnLaunchTest : public FGameTestWorld
{
protected:
    void SetUp() override
    {
        FGameTestWorld::SetUp();
        SpawnFighters(-150.f, 150.f, AKVRWallTestFighter::StaticClass(), AKVRWallTestFighter::StaticClass());
        FillSlots(*First);
        FillSlots(*Second);
        // The cast holds because both fighters were just spawned as AKVRWallTestFighter. A change
        // of class in SpawnFighters must be matched here.
        Victim = static_cast<AKVRWallTestFighter*>(First);
        for (AKVRPawn* Fighter : {First, Second})
        {
            Fighter->MoveNetwork = NewObject<UMoveNetwork>();
            Fighter->WalkOnly = false;
        }
        Step(1);
    }

    void Lift(AKVRPawn& Fighter, float Height) const
    {
        Fighter.SetActorLocation(Fighter.GetActorLocation() + FVector(0.f, 0.f, Height));
        // Cleared together with the move, so that a Launch straight after, with no tick between,
        // already treats the fighter as airborne.
        Fighter.MovementComponent->bOnGround = false;
    }

    bool Plays(const AKVRPawn& Fighter, const char* SlotName) const
    {
        // Without the first check, a fighter that plays nothing would match a slot that is empty
        // as well.
        return Fighter.CurrentAnimation && Fighter.CurrentAnimation == Slot(Fighter, SlotName);
    }

    /** A human player controller for Fighter whose own tick stays off, so the tests write its history. */
    AKVRPlayerController* MakeHuman(AKVRPawn& Fighter)
    {
        AKVRPlayerController* Human = World->SpawnActor<AKVRPlayerController>();
        Human->Possess(&Fighter);
        Human->PossessedPawn = &Fighter;
        Human->SetActorTickEnabled(false);
        return Human;
    }

    /** Makes Attack at Time the newest entry of Human's history. */
    static void Press(AKVRPlayerController& Human, EKVRInputAttack Attack, double Time)
    {
        // Techs judge the newest entry by its button and by its time against the window's start,
        // so the tests choose both, including times just before a window.
        FKVRInput Input;
        Input.Attack = Attack;
        Input.Time = Time;
        Human.InputBuffer.Add(Input);
    }

    /** The platform time the next step's ticks see. */
    static double NextFrameTime() { return FPlatformTime::Seconds() + GameTestStep; }

    /** The victim flies back far into a wall with horizontal speed XSpeed. */
    void LaunchIntoWall(float XSpeed)
    {
        Lift(*Victim, 200.f);
        // No wall is involved yet. The caller reports the touch with OnWallTouch or moves the
        // victim past the distance limit, and only this launch's animation makes such a touch a
        // bounce.
        Victim->Launch(FVector2D(XSpeed, 2.f), ELaunch::KVRLT_BackFar);
        ASSERT_TRUE(Plays(*Victim, "LaunchBackFar"));
    }

    /** Frames of the fighter tick that close a wall-tech window opened outside a frame. */
    static int32 WallTechFrames()
    {
        int32 Frames = 0;
        // The window is about six frames of 1/60 s. Subtracting frame by frame, as a countdown
        // does, lets float rounding decide whether a tiny remainder needs one more.
        for (float Left = WallTechWindow; Left > 0.f; Left -= GameTestStep)
        {
            ++Frames;
        }
        return Frames;
    }

    AKVRWallTestFighter* Victim = nullptr;
};

TEST_F(FPawnLaunchTest, EachLaunchTypePlaysItsAnimationWithItsSpeeds)
{
    struct FCase
    {
        ELaunch Type;
        const char* Ground; // "" plays nothing
        const char* Air;
        // Set for Crumble alone: on the ground it zeroes both speeds, while in the air it keeps
        // them and plays another animation.
        bool bHaltsOnGround;
        // Set for the two forced types, which wipe the combo's counters and flags. The other types
        // must leave them as they are.
        bool bResetsCounters;
    };
    const FCase Cases[] = {
        {ELaunch::KVRLT_None, "", "", false, false},
        {ELaunch::KVRLT_UpShort, "LaunchUpShort", "LaunchUpShort", false, false},
        {ELaunch::KVRLT_UpFar, "LaunchUpFar", "LaunchUpFar", false, false},
        {ELaunch::KVRLT_DownFaceDown, "LaunchDownFaceDown", "LaunchDownFaceDown", false, false},
        {ELaunch::KVRLT_DownFaceUp, "LaunchDownFaceUp", "LaunchDownFaceUp", false, false},
        {ELaunch::KVRLT_BackShort, "LaunchBackShort", "LaunchBackShort", false, false},
        {ELaunch::KVRLT_BackFar, "LaunchBackFar", "LaunchBackFar", false, false},
        {ELaunch::KVRLT_Crumble, "Crumble", "LaunchDownFaceUp", true, false},
        {ELaunch::KVRLT_ForcedUp, "LaunchDownFaceUp", "LaunchDownFaceUp", false, true},
        {ELaunch::KVRLT_ForcedDown, "LaunchDownFaceDown", "LaunchDownFaceDown", false, true},
        {ELaunch::KVRLT_Spiral, "Spiral", "Spiral", false, false},
        {static_cast<ELaunch>(11), "", "", false, false},
    };
    // Two different values, neither of them zero, so swapped or dropped components would show.
    const FVector2D Speed(3.f, 7.f);
    for (const FCase& Case : Cases)
    {
        for (const bool bAir : {false, true})
        {
            SCOPED_TRACE(std::string("launch type ") + std::to_string(static_cast<int>(Case.Type)) +
                         (bAir ? " in the air" : " on the ground"));
            StandAt(*First, -150.f);
            // The pass before left the fighter launched and perhaps in the air, so position, state
            // and animation are all put back first.
            First->SetPawnState(EState::KVRPS_Idle, true);
            // Idle is the marker for types that play nothing: it must still be playing after the
            // launch.
            ASSERT_TRUE(First->PlayAnim(Slot(*First, "Idle"), false, -1.f, 0.f, 0.f, false, true));
            if (bAir)
            {
                Lift(*First, 200.f);
            }
            // The counters start at 1 and the flags at true, so a reset and an untouched value can
            // be told apart afterwards. It also shows that Launch itself adds nothing, not even to
            // Spirals for a spiral.
            First->FloorBounces = 1;
            First->WallBounces = 1;
            First->Spirals = 1;
            First->AirHits = 1;
            First->bSpiralCounted = true;
            First->bComboExtension = true;
            First->bResetComboExtensions = true;
            First->MovementComponent->bUseXDecel = true;
            First->MovementComponent->bUseYDecel = true;

            First->Launch(Speed, Case.Type);

            const char* Expected = bAir ? Case.Air : Case.Ground;
            // An empty name expects the Idle from above. The state and speed checks below still
            // apply, so None enters KVRPS_Launch with speed (3, 7) too.
            EXPECT_TRUE(*Expected ? Plays(*First, Expected) : Plays(*First, "Idle")) << Expected;
            EXPECT_EQ(First->PawnState, EState::KVRPS_Launch);
            // For Crumble this gives (0, 0) on the ground and (3, 7) in the air.
            const bool bHalts = !bAir && Case.bHaltsOnGround;
            EXPECT_EQ(First->MovementComponent->XSpeed, bHalts ? 0.f : Speed.X);
            EXPECT_EQ(First->MovementComponent->YSpeed, bHalts ? 0.f : Speed.Y);
            EXPECT_FALSE(First->MovementComponent->bOnGround);
            EXPECT_FALSE(First->MovementComponent->bUseXDecel);
            EXPECT_FALSE(First->MovementComponent->bUseYDecel);
            const uint8 Counter = Case.bResetsCounters ? 0 : 1;
            EXPECT_EQ(First->FloorBounces, Counter);
            EXPECT_EQ(First->WallBounces, Counter);
            EXPECT_EQ(First->Spirals, Counter);
            EXPECT_EQ(First->AirHits, Counter);
            EXPECT_EQ(First->bSpiralCounted, !Case.bResetsCounters);
            EXPECT_EQ(First->bComboExtension, !Case.bResetsCounters);
            EXPECT_EQ(First->bResetComboExtensions, !Case.bResetsCounters);
        }
    }
}

TEST_F(FPawnLaunchTest, AGroundedCrumbleStaysWhereItStandsAndFallsIntoTheFloorState)
{
    const float X = First->GetActorLocation().X;
    // The speed passed in must have no effect on a grounded crumble; the X check at the end would
    // reveal any sideways travel.
    First->Launch(FVector2D(5.f, 9.f), ELaunch::KVRLT_Crumble);
    // Only a falling fighter lands: the first movement tick turns the zero speed into a fall, the next lands.
    Step(1);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Launch);
    EXPECT_LT(First->MovementComponent->YSpeed, 0.f);
    Step(1);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Floored);
    EXPECT_TRUE(First->MovementComponent->bOnGround);
    EXPECT_FLOAT_EQ(First->GetActorLocation().X, X);
    // Landing changes the state but must not replace the animation.
    EXPECT_TRUE(Plays(*First, "Crumble"));
}

TEST_F(FPawnLaunchTest, TheCameraFollowsALaunchedFighterUntilAHitFighterReturnsToIdle)
{
    AKVRCamera* Camera = World->SpawnActor<AKVRCamera>();
    // Both fighters share the camera, so a return to Idle by either one could end the follow.
    Victim->Camera = Camera;
    Second->Camera = Camera;
    Lift(*Victim, 200.f);
    Victim->Launch(FVector2D(1.f, 9.f), ELaunch::KVRLT_UpFar);
    EXPECT_EQ(Camera->ActorToFollow.Get(), Victim);
    // A return to Idle from outside the hit states keeps the follow.
    Second->PawnState = EState::KVRPS_Jump;
    Second->SetPawnState(EState::KVRPS_Idle, true);
    EXPECT_EQ(Camera->ActorToFollow.Get(), Victim);
    // The launched fighter's recovery lets go.
    Victim->SetPawnState(EState::KVRPS_Idle, true);
    // Victim came from KVRPS_Launch, one of the hit states, which is what makes this return to
    // Idle clear the camera's target.
    EXPECT_EQ(Camera->ActorToFollow.Get(), nullptr);
}

TEST_F(FPawnLaunchTest, TheCPUsWallBounceCountsAtOnceAndASecondOneDropsOffTheWall)
{
    GiveCPUInputs(*World, *Victim);
    std::vector<FVector> Impacts;
    // The handler stays bound for the whole test, so each impact, in the later launches too, must
    // report that it was no tech.
    Victim->ThrowCollisionDelegate.AddLambda(
        [&Impacts](bool bTech, FVector Where)
        {
            EXPECT_FALSE(bTech);
            Impacts.push_back(Where);
        });
    // The bounce speed is against the speed that carried the fighter in.
    for (const auto& [XIn, XOut] : {std::pair{-5.f, BounceX}, std::pair{5.f, -BounceX}, std::pair{0.f, 0.f}})
    {
        SCOPED_TRACE(XIn);
        // Each pass must count as the first bounce of a combo; with the counter at 1 and no
        // extension, the fighter would drop off the wall.
        Victim->WallBounces = 0;
        Victim->WallHits.clear();
        Impacts.clear();
        LaunchIntoWall(XIn);
        Victim->OnWallTouch();
        EXPECT_TRUE(Plays(*Victim, "HitWall"));
        EXPECT_EQ(Victim->PawnState, EState::KVRPS_Launch);
        EXPECT_EQ(Victim->MovementComponent->XSpeed, XOut);
        EXPECT_EQ(Victim->MovementComponent->YSpeed, BounceY);
        EXPECT_EQ(Victim->WallHits, std::vector<bool>{false}) << "the CPU gets no tech window";
        EXPECT_EQ(Victim->WallBounces, 1);
        EXPECT_LE(Victim->WallTechTimeLeft, 0.f);
        // A grab holding the fighter hears of the impact on its back.
        const float Back = Victim->MovementComponent->bShouldFaceRight ? -1.f : 1.f;
        const FVector Expected = Victim->GetRootComponent()->GetComponentLocation() +
                                 Victim->GetRootComponent()->GetForwardVector() *
                                     (Victim->Capsule->GetScaledCapsuleRadius() * Back);
        ASSERT_EQ(Impacts.size(), 1u);
        EXPECT_EQ(Impacts[0], Expected);
    }

    // The same combo's next wall hit, without an extension, drops off the wall.
    LaunchIntoWall(-5.f);
    // WallBounces is still 1 from the last pass and bComboExtension is not set. The touch
    // therefore keeps the speed of -5 and leaves the counter alone.
    Victim->OnWallTouch();
    EXPECT_TRUE(Plays(*Victim, "LaunchBackShort"));
    EXPECT_EQ(Victim->MovementComponent->XSpeed, -5.f);
    EXPECT_EQ(Victim->WallBounces, 1);
    // An extended combo bounces again.
    Victim->bComboExtension = true;
    LaunchIntoWall(-5.f);
    Victim->OnWallTouch();
    EXPECT_TRUE(Plays(*Victim, "HitWall"));
    EXPECT_EQ(Victim->WallBounces, 2);
}

TEST_F(FPawnLaunchTest, TheDistanceLimitIsAWallAFarLaunchBouncesOff)
{
    GiveCPUInputs(*World, *Victim);
    // Flying back away from the opponent, past the greatest distance the fighters may have.
    const float Away = Victim->MovementComponent->bShouldFaceRight ? -1.f : 1.f;
    LaunchIntoWall(Away * 5.f);
    const float Limit = Victim->MovementComponent->MaxFighterDistance;
    // The victim is put 10 units past the limit. The movement in the next step has to find this
    // itself, as the test does not call OnWallTouch.
    Victim->SetActorLocation(Second->GetActorLocation() + FVector(Away * (Limit + 10.f), 0.f, 200.f));
    Step(1);
    EXPECT_TRUE(Plays(*Victim, "HitWall"));
    EXPECT_EQ(Victim->WallHits, std::vector<bool>{false});
    // The bounce leads back towards the opponent: with Away at -1 the victim flew at -5 and leaves
    // at 1.5.
    EXPECT_EQ(Victim->MovementComponent->XSpeed, -Away * BounceX);
}

TEST_F(FPawnLaunchTest, AWallTouchOutsideABackFarLaunchIsNoBounce)
{
    GiveCPUInputs(*World, *Victim);
    // A touch with no current animation must be ignored and not compared against an empty slot.
    Victim->CurrentAnimation = nullptr;
    Victim->OnWallTouch();
    EXPECT_TRUE(Victim->WallHits.empty());
    Lift(*Victim, 200.f);
    // This launch also flies backwards, at the same speed as the bouncing ones, so only its type
    // keeps the touch from being a bounce.
    Victim->Launch(FVector2D(-5.f, 2.f), ELaunch::KVRLT_BackShort);
    Victim->OnWallTouch();
    EXPECT_TRUE(Plays(*Victim, "LaunchBackShort"));
    EXPECT_TRUE(Victim->WallHits.empty());
}

TEST_F(FPawnLaunchTest, AHumansWallTechWindowTechsInsideItAndCountsTheBounceWhenItCloses)
{
    AKVRPlayerController* Human = MakeHuman(*Victim);
    const int32 Frames = WallTechFrames();

    // A tech press in the window's last frame techs.
    LaunchIntoWall(-5.f);
    // For a human the touch opens the window and raises nothing yet. The fighter's tick then
    // settles it, as a tech or as a plain bounce.
    Victim->OnWallTouch();
    EXPECT_EQ(Victim->WallTechStart, FPlatformTime::Seconds());
    EXPECT_EQ(Victim->WallTechTimeLeft, WallTechWindow);
    EXPECT_TRUE(Victim->WallHits.empty()) << "the bounce counts when the window closes";
    Victim->OnWallTouch();
    EXPECT_TRUE(Victim->WallHits.empty()) << "no second bounce while the window is open";
    // One frame of the window is left, and the presses below carry the time of exactly that frame.
    Step(Frames - 1);
    // The tap count and the pending input are filled only so that the checks below can see the
    // tech empty them.
    Human->DashTapCount = 1;
    Human->PendingInput.Attack = EKVRInputAttack::KVRIA_Light;
    Human->PendingInput.Time = NextFrameTime();
    Press(*Human, EKVRInputAttack::KVRIA_MediumHeavy, NextFrameTime());
    Step(1);
    EXPECT_EQ(Victim->WallHits, std::vector<bool>{true});
    EXPECT_EQ(Victim->WallBounces, 0) << "the tech counts the bounce, then its return to Idle ends the combo";
    EXPECT_EQ(Victim->PawnState, EState::KVRPS_Idle);
    EXPECT_TRUE(Plays(*Victim, "AirComboBreak"));
    EXPECT_EQ(Victim->MovementComponent->YSpeed, BounceY);
    // The tech's direction follows the facing: a fighter that faces right leaves at 1.5, away from
    // the wall at its back.
    EXPECT_EQ(Victim->MovementComponent->XSpeed,
              Victim->MovementComponent->bShouldFaceRight ? BounceX : -BounceX);
    EXPECT_FALSE(Victim->MovementComponent->bOnGround);
    EXPECT_EQ(Human->DashTapCount, 0);
    EXPECT_EQ(Human->PendingInput.Attack, EKVRInputAttack::KVRIA_None);
    EXPECT_EQ(Human->PendingInput.Time, 0.0);
    Step(1);
    EXPECT_EQ(Victim->WallHits.size(), 1u) << "a closed window raises nothing more";
}

TEST_F(FPawnLaunchTest, AWallTechPressBeforeTheBounceOrAFrameLateFails)
{
    AKVRPlayerController* Human = MakeHuman(*Victim);
    const int32 Frames = WallTechFrames();
    // Pressed just before the bounce: still the newest entry all through the window, but too early.
    Press(*Human, EKVRInputAttack::KVRIA_MediumHeavy, FPlatformTime::Seconds() - 0.001);
    LaunchIntoWall(-5.f);
    Victim->OnWallTouch();
    Step(Frames - 1);
    EXPECT_TRUE(Victim->WallHits.empty());
    Step(1);
    EXPECT_EQ(Victim->WallHits, std::vector<bool>{false}) << "the window closed untouched";
    // Closing without a tech counts the bounce and leaves it at 1. After a tech the counter reads
    // 0, because the return to Idle ends the combo.
    EXPECT_EQ(Victim->WallBounces, 1);
    EXPECT_TRUE(Plays(*Victim, "HitWall"));
    // A frame late.
    Press(*Human, EKVRInputAttack::KVRIA_MediumHeavy, NextFrameTime());
    // The window has closed, so the press finds nothing to tech and the list keeps its single
    // entry.
    Step(1);
    EXPECT_EQ(Victim->WallHits, std::vector<bool>{false});
    EXPECT_TRUE(Plays(*Victim, "HitWall"));
}

TEST_F(FPawnLaunchTest, AWallTechWindowClosesAfterTheHumanLeavesAndNoTechEscapesASuper)
{
    AKVRPlayerController* Human = MakeHuman(*Victim);
    LaunchIntoWall(-5.f);
    Victim->OnWallTouch();
    // The window is already open when the controller goes. The fighter must go on counting and
    // close it as a plain bounce without any input to read.
    Human->UnPossess();
    Step(WallTechFrames());
    EXPECT_EQ(Victim->WallHits, std::vector<bool>{false});
    EXPECT_LE(Victim->WallTechTimeLeft, 0.f);

    // Against a super the human gets no window either.
    Human->Possess(Victim);
    Victim->WallHits.clear();
    // The first half left WallBounces at 1, so without the extension this touch would drop the
    // victim off the wall.
    Victim->bComboExtension = true;
    // With the opponent in a super, the touch raises its plain bounce inside OnWallTouch, just as
    // for the CPU.
    Second->bIsPerformingSuper = true;
    LaunchIntoWall(-5.f);
    Victim->OnWallTouch();
    EXPECT_EQ(Victim->WallHits, std::vector<bool>{false});
    EXPECT_LE(Victim->WallTechTimeLeft, 0.f);
}

TEST_F(FPawnLaunchTest, AThrowTechBreaksAStandingThrowOnceForOnePress)
{
    AKVRPlayerController* Human = MakeHuman(*First);
    UTechWindow* Window = NewObject<UTechWindow>();
    UAnimSequence* Throw = MakeTestSequence("Throw");
    int32 Breaks = 0;
    // A throw that holds this fighter listens on the same delegate, so the count shows how often
    // it would be told of a breakout.
    First->ThrowCollisionDelegate.AddLambda(
        [&Breaks](bool bTech, FVector Where)
        {
            EXPECT_TRUE(bTech);
            EXPECT_EQ(Where, FVector::ZeroVector);
            ++Breaks;
        });
    // This freeze has no timer, so only the tech can end it. The tech must also be read while the
    // fighter is frozen, since the steps below run in that state.
    First->Freeze(-1.f, false, false);
    First->SetPawnState(EState::KVRPS_Stun, true);

    // Pressed before the window opened: it fails even while it stays the newest entry.
    Press(*Human, EKVRInputAttack::KVRIA_MediumHeavy, FPlatformTime::Seconds() - 0.001);
    // The window opens on the thrower's mesh and marks Second. The thrown fighter then checks its
    // opponent's window against its own newest press.
    Window->NotifyBegin(Second->SkeletalMesh, Throw, 0.5f);
    EXPECT_TRUE(Second->bTechWindow);
    EXPECT_EQ(Second->TechWindowStart, FPlatformTime::Seconds());
    Step(1);
    EXPECT_EQ(Breaks, 0);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Stun);

    // Medium and Heavy inside the window tech the throw of a standing thrower.
    Press(*Human, EKVRInputAttack::KVRIA_MediumHeavy, NextFrameTime());
    // The press carries the time this step's ticks see, which is after the window's start, so it
    // counts.
    Step(1);
    EXPECT_EQ(Breaks, 1);
    EXPECT_FALSE(First->IsFrozen());
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    EXPECT_TRUE(Plays(*First, "AirComboBreak"));
    EXPECT_EQ(First->MovementComponent->YSpeed, ThrowTechPopUp);
    EXPECT_FALSE(First->MovementComponent->bOnGround);
    // The standing thrower is stunned while the escaping fighter returns to Idle.
    EXPECT_EQ(Second->PawnState, EState::KVRPS_Stun);
    EXPECT_TRUE(Plays(*Second, "St_HighHeavy"));
    // Pushed apart: each away from the other.
    const float Away = First->MovementComponent->bShouldFaceRight ? -1.f : 1.f;
    EXPECT_EQ(First->MovementComponent->PushDistance, TechPush);
    EXPECT_EQ(Second->MovementComponent->PushDistance, TechPush);
    // PushDistance is 8 for both fighters, so the direction shows only in the sign of PushSpeed.
    EXPECT_EQ(FMath::Sign(First->MovementComponent->PushSpeed), Away);
    EXPECT_EQ(FMath::Sign(Second->MovementComponent->PushSpeed), -Away);

    // The same press does not tech again while the window stays open; a newer press does.
    First->SetPawnState(EState::KVRPS_Stun, true);
    Step(1);
    EXPECT_EQ(Breaks, 1);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Stun);
    Press(*Human, EKVRInputAttack::KVRIA_MediumHeavy, NextFrameTime());
    Step(1);
    EXPECT_EQ(Breaks, 2);

    // Other buttons and a closed window do not tech.
    Window->NotifyEnd(Second->SkeletalMesh, Throw);
    EXPECT_FALSE(Second->bTechWindow);
    // The press is new and is the right button, so the closed window alone must refuse it.
    Press(*Human, EKVRInputAttack::KVRIA_MediumHeavy, NextFrameTime());
    Step(1);
    EXPECT_EQ(Breaks, 2);
    Window->NotifyBegin(Second->SkeletalMesh, Throw, 0.5f);
    // Heavy is now the newest entry, so the MediumHeavy press below it in the history must not be
    // used for the reopened window.
    Press(*Human, EKVRInputAttack::KVRIA_Heavy, NextFrameTime());
    Step(1);
    EXPECT_EQ(Breaks, 2);
}

TEST_F(FPawnLaunchTest, AThrowTechInTheAirRecoversBothFightersWithoutAPopUp)
{
    AKVRPlayerController* Human = MakeHuman(*First);
    UTechWindow* Window = NewObject<UTechWindow>();
    Lift(*Second, 200.f);
    Lift(*First, 200.f);
    // A slow fall, clearly different from the pop-up of 6 that a standing throw's tech would set.
    First->MovementComponent->YSpeed = -1.f;
    Window->NotifyBegin(Second->SkeletalMesh, MakeTestSequence("AirThrow"), 0.5f);
    Press(*Human, EKVRInputAttack::KVRIA_MediumHeavy, NextFrameTime());
    Step(1);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Idle);
    EXPECT_TRUE(Plays(*First, "AirComboBreak"));
    // In the air the thrower recovers with the same animation as its victim; in the standing case
    // it is stunned.
    EXPECT_EQ(Second->PawnState, EState::KVRPS_Idle);
    EXPECT_TRUE(Plays(*Second, "AirComboBreak"));
    // Only the pop-up is ruled out and no exact speed is expected, because the fighter has already
    // moved for a frame.
    EXPECT_NE(First->MovementComponent->YSpeed, ThrowTechPopUp);
}

TEST_F(FPawnLaunchTest, TechsReadNothingFromAnEmptyHistory)
{
    AKVRPlayerController* Human = MakeHuman(*First);
    // The history must really hold nothing, so that looking up the newest entry has no element to
    // return.
    Human->InputBuffer.Reset();
    First->SetPawnState(EState::KVRPS_Stun, true);
    NewObject<UTechWindow>()->NotifyBegin(Second->SkeletalMesh, MakeTestSequence("Throw"), 0.5f);
    // The fighter is in stun and the window is open, so the missing press is the one thing that
    // holds the tech back.
    Step(2);
    EXPECT_EQ(First->PawnState, EState::KVRPS_Stun);
}
