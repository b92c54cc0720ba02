// AKVRPawn::PlayAnim and the library's playback: conversion, stretching, refusals, the end event and the
// wiring of the fighter's instance.
#include "Animation/AnimMontage.h"
#include "Animation/AnimSingleNodeInstance.h"
#include "Animation/BlendSpace.h"
#include "Engine/Components/CapsuleComponent.h"
#include "KelvaranMaster/Animation/KVRAnimSingleNodeInstance.h"
#include "KelvaranMaster/Animation/KVRAnimSingleNodeInstanceProxy.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/KVRBlueprintFunctionLibrary.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/Match/KVRStageBounds.h"
#include "Support/Game/FighterAnimationFixtures.h"
#include "Support/Game/GameTestWorld.h"

#include <string>

namespace
{
using EState = EKVRPawnState;

/** The montage a fighter's instance plays, or null. */
UAnimMontage* PlayingMontage(const AKVRPawn& Fighter)
{
    // Null covers two cases: the mesh has no single-node instance, or the instance plays something
    // that is not a montage, since the cast then gives null. Callers assert the result before
    // reading from it.
    const UAnimSingleNodeInstance* Instance = Fighter.SkeletalMesh->GetSingleNodeInstance();
    return Instance ? Cast<UAnimMontage>(Instance->GetCurrentAsset()) : nullptr;
}

float PlayRateOf(const AKVRPawn& Fighter)
{
    // Has no null check, so call it only once a play has succeeded and the instance is known to
    // exist.
    return Fighter.SkeletalMesh->GetSingleNodeInstance()->GetPlayRate();
}
} // namespace

// Adds nothing to the base fixture but a suite name of its own. The tests share the base's two
// fighters, First and Second, and move time on with Step().
class FKVRPawnPlayAnimTest : public FAnimatedFightersTest
{
};

struct FStretchCase
{
    // Seconds handed to PlayAnim as its third argument. A negative value asks for no stretching.
    float DesiredDuration;
    /** The rate scale of the dynamic montage made for a 1-second sequence. */
    float ExpectedRateScale;
};

// For a plain sequence the stretch is stored in the montage built around it, and the instance's
// play rate stays at 1. The two rates multiply, so setting both would stretch twice.
TEST_F(FKVRPawnPlayAnimTest, ADesiredDurationStretchesTheDynamicMontageOfASequence)
{
    // The expected scale is the sequence's length over the desired duration: 1 s in 0.5 s needs 2,
    // and 1 s in 2 s needs 0.5.
    const FStretchCase Cases[] = {
        {0.5f, 1.f / 0.5f},
        {2.f, 1.f / 2.f},
        {-1.f, 1.f},
        // A duration of 0 keeps the sequence's own rate rather than asking for an unbounded one.
        {0.f, 1.f},
    };
    for (const FStretchCase& Case : Cases)
    {
        SCOPED_TRACE("desired duration " + std::to_string(Case.DesiredDuration));
        // A new sequence for each case, so the check on its rate scale below cannot be affected by
        // an earlier play.
        UAnimSequence* Sequence = MakeTestSequence("Move", 1.f);
        ASSERT_TRUE(First->PlayAnim(Sequence, false, Case.DesiredDuration, 0.f, 0.f, false, false));
        const UAnimMontage* Montage = PlayingMontage(*First);
        ASSERT_NE(Montage, nullptr);
        EXPECT_TRUE(Montage->IsDynamicMontage());
        EXPECT_FLOAT_EQ(Montage->RateScale, Case.ExpectedRateScale);
        EXPECT_FLOAT_EQ(PlayRateOf(*First), 1.f);
        EXPECT_FLOAT_EQ(Sequence->RateScale, 1.f) << "the sequence itself is never stretched";
        EXPECT_EQ(First->CurrentAnimation, Sequence) << "the asset passed in, not the montage made from it";
    }
}

TEST_F(FKVRPawnPlayAnimTest, TheDynamicMontageTakesTheBlendTimesAndTheDefaultSlot)
{
    UAnimSequence* Sequence = MakeTestSequence("Charge", 1.f);
    // The two blend times differ so that swapping them on the way to the montage would show.
    ASSERT_TRUE(First->PlayAnim(Sequence, true, -1.f, 0.1f, 0.2f, false, false));
    const UAnimMontage* Montage = PlayingMontage(*First);
    ASSERT_NE(Montage, nullptr);
    EXPECT_FLOAT_EQ(Montage->BlendIn.GetBlendTime(), 0.1f);
    EXPECT_FLOAT_EQ(Montage->BlendOut.GetBlendTime(), 0.2f);
    // Asserted rather than expected, because the next line reads track 0.
    ASSERT_EQ(Montage->SlotAnimTracks.Num(), 1);
    EXPECT_EQ(Montage->SlotAnimTracks[0].SlotName, FName("Default"));
}

// A montage asset is played directly and both fighters hold the same object, so its stretch has to
// live in the playing instance's rate. Written to the asset's RateScale, it would speed up
// Second's play too.
TEST_F(FKVRPawnPlayAnimTest, AStretchedMontageAssetKeepsItsOwnRateForEveryOtherPlay)
{
    UAnimMontage* Shared = FTestRig::MakeMontageAsset(MakeTestSequence("Throw", 1.f));
    ASSERT_FLOAT_EQ(Shared->GetPlayLength(), 1.f);
    ASSERT_TRUE(First->PlayAnim(Shared, false, 0.5f, 0.3f, 0.3f, false, false));
    ASSERT_TRUE(Second->PlayAnim(Shared, false, -1.f, 0.f, 0.f, false, false));
    EXPECT_EQ(PlayingMontage(*First), Shared) << "a montage asset plays itself";
    EXPECT_FLOAT_EQ(Shared->RateScale, 1.f);
    EXPECT_FLOAT_EQ(Shared->BlendIn.GetBlendTime(), 0.f) << "a played montage asset loses its blends";
    EXPECT_FLOAT_EQ(Shared->BlendOut.GetBlendTime(), 0.f);
    // 1 s of montage in 0.5 s gives a rate of 2, which is the stretch a sequence would have put in
    // its montage's RateScale.
    EXPECT_FLOAT_EQ(PlayRateOf(*First), Shared->GetPlayLength() / 0.5f);
    EXPECT_FLOAT_EQ(PlayRateOf(*Second), 1.f);

    // A quarter of a second later the stretched play is twice as far into the asset; both have played the
    // same number of frames of playing time.
    Step(15);
    // 15 steps are 0.25 s, so First stands at 0.5 s and Second at 0.25 s. Both are short of the 1
    // s end, so no end or wrap can disturb the positions.
    const float Elapsed = 15.f * GameTestStep;
    EXPECT_NEAR(First->SkeletalMesh->GetPosition(), Elapsed * 2.f, 1e-5f);
    EXPECT_NEAR(Second->SkeletalMesh->GetPosition(), Elapsed, 1e-5f);
    // The frame count follows the time spent playing and not the position in the asset, so it
    // agrees although the positions differ by a factor of two.
    EXPECT_EQ(First->AnimationFramesElapsed(), Second->AnimationFramesElapsed());

    // A later play without a desired duration runs at the asset's own rate again.
    ASSERT_TRUE(First->PlayAnim(Shared, false, -1.f, 0.f, 0.f, false, false));
    // PlayAnim has to set the instance's rate on a play without a duration as well, or the 2 of
    // the earlier play would carry over.
    EXPECT_FLOAT_EQ(PlayRateOf(*First), 1.f);
    EXPECT_FLOAT_EQ(Shared->RateScale, 1.f);
}

TEST_F(FKVRPawnPlayAnimTest, AMontageAssetWithARateOfItsOwnIsStretchedToTheDesiredDuration)
{
    UAnimMontage* Shared = FTestRig::MakeMontageAsset(MakeTestSequence("Throw", 1.2f));
    Shared->RateScale = 1.5f;
    ASSERT_TRUE(First->PlayAnim(Shared, false, 0.4f, 0.f, 0.f, false, false));
    // One pass of asset time at the play's rate times the asset's takes the desired 0.4 s.
    const float Rate = PlayRateOf(*First) * Shared->RateScale;
    // At its own rate of 1.5 the 1.2 s montage lasts 0.8 s, so reaching 0.4 s takes a play rate of
    // 2: 1.2 / (2 * 1.5) = 0.4. Leaving out the asset's rate would give a play rate of 3 and a
    // play of about 0.27 s.
    EXPECT_FLOAT_EQ(Shared->GetPlayLength() / Rate, 0.4f);
    EXPECT_FLOAT_EQ(Shared->RateScale, 1.5f);
}

TEST_F(FKVRPawnPlayAnimTest, ABlendSpaceIgnoresTheDurationAndBlendTimesAndRaisesNoEndEvent)
{
    UBlendSpace* Flight = NewObject<UBlendSpace>();
    Flight->BlendParameters = {FBlendParameter{"Horizontal", -5.f, 5.f, 2},
                               FBlendParameter{"Vertical", -5.f, 5.f, 2}};
    FBlendSample Sample;
    Sample.Animation = MakeTestSequence("Hover", 0.25f);
    Flight->SampleData.Add(Sample);
    // Comes after the axes and the sample are set, so that the lookup works from this data.
    Flight->InvalidateGrid();
    First->FlightBlendSpace = Flight;
    ASSERT_TRUE(First->PlayAnim(Flight, false, 0.1f, 0.3f, 0.3f, false, false));
    const UAnimSingleNodeInstance* Instance = First->SkeletalMesh->GetSingleNodeInstance();
    EXPECT_EQ(Instance->GetCurrentAsset(), Flight);
    EXPECT_FLOAT_EQ(Instance->GetPlayRate(), 1.f);
    // 30 steps are 0.5 s, twice the sample's 0.25 s and five times the 0.1 s asked for. An end
    // event from either length would have come by now, even though looping was not requested.
    Step(30);
    EXPECT_EQ(First->AnimationEndCount, 0);
    EXPECT_EQ(First->CurrentAnimation, Flight);
}

struct FRefusalCase
{
    const char* Label;
    // Puts the fighter into the state that PlayAnim must refuse. It is a plain function pointer,
    // so the lambdas in the table cannot capture anything.
    void (*Arrange)(AKVRTestFighter& Fighter);
};

TEST_F(FKVRPawnPlayAnimTest, ARefusedPlayReturnsFalseAndChangesNothing)
{
    const FRefusalCase Cases[] = {
        {"no opponent", [](AKVRTestFighter& Fighter) { Fighter.Opponent = nullptr; }},
        {"an opponent without movement",
         [](AKVRTestFighter& Fighter) { Fighter.Opponent->MovementComponent = nullptr; }},
        {"no movement component", [](AKVRTestFighter& Fighter) { Fighter.MovementComponent = nullptr; }},
        {"a killed fighter",
         [](AKVRTestFighter& Fighter) { Fighter.CurrentAnimation = Fighter.InstantDeath; }},
    };
    for (const FRefusalCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        // Each case damages its fighters, for example by taking away a movement component, so the
        // next one starts from a new pair.
        SpawnFighters();
        FillSlots(*First);
        // Runs after FillSlots, because the killed case copies the InstantDeath slot, and before
        // the current animation is recorded, because that same case changes it.
        Case.Arrange(*First);
        UAnimationAsset* Before = First->CurrentAnimation;
        // Set beforehand because a successful play would clear it; a refusal has to leave it
        // standing.
        First->bHasLandedAttack = true;
        EXPECT_FALSE(First->PlayAnim(First->Land, false, -1.f, 0.f, 0.f, true, false));
        EXPECT_EQ(First->CurrentAnimation, Before);
        EXPECT_FALSE(First->bInvincibilityEnding);
        EXPECT_FALSE(First->bIgnoreMovementNotifies);
        EXPECT_TRUE(First->bHasLandedAttack);
    }
    // The last case left First killed, which is a reason to refuse by itself. New fighters make
    // the null asset the sole reason here.
    SpawnFighters();
    EXPECT_FALSE(First->PlayAnim(nullptr, false, -1.f, 0.f, 0.f, false, false)) << "no asset";
    EXPECT_FALSE(First->bInvincibilityEnding);
}

// PlayAnim works in two stages. Once the fighter checks pass it sets the notify and invincibility
// flags and turns gravity back on; the landed-attack flag and CurrentAnimation change only after
// the asset has proved playable. A failure in between therefore returns false with the first stage
// already applied.
TEST_F(FKVRPawnPlayAnimTest, AnAssetThatCannotBePlayedFailsAfterTheFirstEffects)
{
    UAnimationAsset* Unplayable = NewObject<UKVRTestPoseAsset>();
    First->bHasLandedAttack = true;
    First->MovementComponent->bUseGravity = false;
    EXPECT_FALSE(First->PlayAnim(Unplayable, false, -1.f, 0.f, 0.f, true, false));
    EXPECT_TRUE(First->bIgnoreMovementNotifies);
    EXPECT_TRUE(First->bInvincibilityEnding);
    EXPECT_TRUE(First->MovementComponent->bUseGravity);
    EXPECT_TRUE(First->bHasLandedAttack) << "the later effects wait for a playable asset";
    EXPECT_EQ(First->CurrentAnimation, nullptr);
}

TEST_F(FKVRPawnPlayAnimTest, ANewAnimationStopsAGroundSlideUnlessADecelerationRuns)
{
    for (const bool bDecelerating : {false, true})
    {
        First->MovementComponent->bUseXDecel = bDecelerating;
        // Set again on each pass, since the pass without a deceleration brings it to 0.
        First->MovementComponent->XSpeed = 4.f;
        ASSERT_TRUE(First->PlayAnim(First->StandTurn, false, -1.f, 0.f, 0.f, false, false));
        EXPECT_FLOAT_EQ(First->MovementComponent->XSpeed, bDecelerating ? 4.f : 0.f);
    }
}

TEST_F(FKVRPawnPlayAnimTest, OnAnimationEndIsRaisedForAnAnimationThatEndsNotForOneThatIsInterrupted)
{
    UAnimSequence* Short = MakeTestSequence("Land", 0.2f);
    // The sequence is put in the Land slot so that the fighter takes its end for the end of a
    // landing and goes on to Idle.
    First->Land = Short;
    ASSERT_TRUE(First->PlayAnim(Short, false, -1.f, 0.f, 0.f, false, false));
    Step(6);
    EXPECT_EQ(First->AnimationEndCount, 0) << "still playing";
    // 0.2 s is 12 steps. The 6 above stop halfway, and these 9 bring the total to 15, past the
    // end.
    Step(9);
    EXPECT_EQ(First->AnimationEndCount, 1);
    EXPECT_EQ(First->LastEndedAnimation, Short);
    EXPECT_EQ(First->CurrentAnimation, First->Idle) << "what follows the landing";

    UAnimationAsset* Cut = First->DashFW;
    UAnimationAsset* Next = First->WalkFW;
    ASSERT_TRUE(First->PlayAnim(Cut, false, -1.f, 0.f, 0.f, false, false));
    Step(5);
    ASSERT_TRUE(First->PlayAnim(Next, false, -1.f, 0.f, 0.f, false, false));
    Step(2);
    // The count is still the 1 from the landing: replacing an animation is not an end, or the
    // state machine would react to a dash that is no longer shown.
    EXPECT_EQ(First->AnimationEndCount, 1) << "the interrupted dash raises no end";
    EXPECT_EQ(First->CurrentAnimation, Next);
    Step(40);
    EXPECT_EQ(First->AnimationEndCount, 2);
    EXPECT_EQ(First->LastEndedAnimation, Next);
}

struct FReplacementCase
{
    const char* Label;
    // Swaps the mesh's animation instance behind the fighter's back, dropping whatever had been
    // wired to the old one.
    void (*Replace)(AKVRPawn& Fighter);
};

// The end event, the mirror table and the root motion mode belong to an instance, so PlayAnim has
// to restore them whenever it finds a different one. Without that the fighter would stay in its
// landing, never hearing that it ended.
TEST_F(FKVRPawnPlayAnimTest, TheStateMachineHearsTheEndOfEveryAnimationWhateverReplacedTheInstance)
{
    const FReplacementCase Cases[] = {
        {"the engine's own playback (single-node mode)", [](AKVRPawn& Fighter)
         { Fighter.SkeletalMesh->USkeletalMeshComponent::PlayAnimation(Fighter.Victory, false); }},
        {"a new custom instance", [](AKVRPawn& Fighter) { Fighter.SkeletalMesh->SetCustomAnimInstance(); }},
        {"another instance in custom mode",
         [](AKVRPawn& Fighter) {
             // Assigned directly, without the mesh's setter, so none of the setter's wiring takes
             // place.
             Fighter.SkeletalMesh->AnimScriptInstance =
                 NewObject<UKVRAnimSingleNodeInstance>(Fighter.SkeletalMesh);
         }},
    };
    // An empty table is enough, as only the pointer that reaches the proxy is compared.
    UQTVMirrorAnimationMirrorTable* Table = NewObject<UQTVMirrorAnimationMirrorTable>();
    Second->bMirrored = true;
    Second->MirrorTable = Table;
    for (const FReplacementCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Label);
        // Second is kept from one case to the next, so its count starts again from zero.
        Second->AnimationEndCount = 0;
        Case.Replace(*Second);
        Step(1);
        ASSERT_TRUE(Second->PlayAnim(Second->Land, false, -1.f, 0.f, 0.f, false, false));
        const UKVRSkeletalMeshComponent& Mesh = *Second->SkeletalMesh;
        ASSERT_TRUE(Mesh.IsRunningCustomAnimInstance());
        FKVRAnimSingleNodeInstanceProxy* Proxy = Second->SkeletalMesh->GetCustomProxy();
        EXPECT_EQ(Proxy->MirrorTable, Table);
        EXPECT_FALSE(Proxy->bMirrorPose) << "the fighter faces left";
        EXPECT_EQ(Mesh.CustomAnimInstance->GetRootMotionMode(), ERootMotionMode::RootMotionFromEverything);
        Step(40);
        EXPECT_EQ(Second->AnimationEndCount, 1);
        EXPECT_EQ(Second->LastEndedAnimation, Second->Land);
        EXPECT_EQ(Second->PawnState, EState::KVRPS_Idle);
    }
}

TEST_F(FKVRPawnPlayAnimTest, TheMeshsOwnPlaybackWiresAFightersNewInstanceToItsFighter)
{
    First->SkeletalMesh->USkeletalMeshComponent::PlayAnimation(First->Victory, false);
    // Set by hand because PlayAnim, which normally records the current animation, is bypassed
    // here.
    First->CurrentAnimation = First->Land;
    First->SkeletalMesh->PlayAnimation(UAnimMontage::CreateSlotAnimationAsDynamicMontage(
                                           Cast<UAnimSequenceBase>(First->Land), "Default", 0.f, 0.f),
                                       false, true);
    Step(40);
    EXPECT_EQ(First->AnimationEndCount, 1) << "the montage's end reached the fighter";
}

TEST_F(FKVRPawnPlayAnimTest, PlayAnimAsMontagePlaysOnAnyMeshWithoutTouchingTheFighter)
{
    UAnimSequence* Sequence = MakeTestSequence("Cape", 1.f);
    UAnimationAsset* Before = First->CurrentAnimation;
    ASSERT_TRUE(UKVRBlueprintFunctionLibrary::PlayAnimAsMontage(First->SecondaryMesh, Sequence, true, 0.5f,
                                                                0.f, 0.f));
    const UAnimSingleNodeInstance* Instance = First->SecondaryMesh->GetSingleNodeInstance();
    ASSERT_NE(Instance, nullptr);
    const UAnimMontage* Montage = Cast<UAnimMontage>(Instance->GetCurrentAsset());
    ASSERT_NE(Montage, nullptr);
    // 1 s in 0.5 s gives 2, the same stretch rule that PlayAnim follows for a sequence.
    EXPECT_FLOAT_EQ(Montage->RateScale, 2.f);
    EXPECT_TRUE(Instance->IsLooping());
    EXPECT_EQ(First->CurrentAnimation, Before);
    EXPECT_FALSE(First->bInvincibilityEnding);

    EXPECT_FALSE(UKVRBlueprintFunctionLibrary::PlayAnimAsMontage(nullptr, Sequence, false, -1.f, 0.f, 0.f));
    EXPECT_FALSE(UKVRBlueprintFunctionLibrary::PlayAnimAsMontage(First->SecondaryMesh, nullptr, false, -1.f,
                                                                 0.f, 0.f));
    EXPECT_FALSE(UKVRBlueprintFunctionLibrary::PlayAnimAsMontage(
        First->SecondaryMesh, NewObject<UKVRTestPoseAsset>(), false, -1.f, 0.f, 0.f));
}

TEST_F(FKVRPawnPlayAnimTest, GetKVRPawnOwnerFindsTheFighterBehindAComponent)
{
    EXPECT_EQ(UKVRBlueprintFunctionLibrary::GetKVRPawnOwner(First->Capsule), First);
    EXPECT_EQ(UKVRBlueprintFunctionLibrary::GetKVRPawnOwner(nullptr), nullptr);
    // The stage bounds are an actor without a fighter as owner, so the search ends in null until
    // the owner is set below.
    UActorComponent* Unowned = Bounds->GetRootComponent();
    ASSERT_NE(Unowned, nullptr);
    EXPECT_EQ(UKVRBlueprintFunctionLibrary::GetKVRPawnOwner(Unowned), nullptr);
    // A component of an actor the fighter owns (a projectile's hitbox) belongs to the fighter.
    Bounds->SetOwner(Second);
    EXPECT_EQ(UKVRBlueprintFunctionLibrary::GetKVRPawnOwner(Unowned), Second);
}
