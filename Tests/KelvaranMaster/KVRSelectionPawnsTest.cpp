// AKVRPawn_CharacterSelection and ANewAnimTestPawn: the immediate pose update, playback on request, and
// attack animations that make no hitboxes on meshes no fighter owns.
#include "Animation/AnimSingleNodeInstance.h"
#include "Animation/SkeletalMeshComponent.h"
#include "KelvaranMaster/Animation/KVRAnimNotify_Hitbox.h"
#include "KelvaranMaster/Combat/KVRHitbox.h"
#include "KelvaranMaster/KVRPawn_CharacterSelection.h"
#include "KelvaranMaster/NewAnimTestPawn.h"
#include "Support/Game/FighterAnimationFixtures.h"
#include "Support/Game/GameTestWorld.h"

#include <gtest/gtest.h>

/** A select-screen pawn as content makes one: a single-node mesh at its root. */
class AKVRTestSelectionPawn : public AKVRPawn_CharacterSelection
{
    UCLASS_BODY(AKVRTestSelectionPawn, AKVRPawn_CharacterSelection)

    AKVRTestSelectionPawn()
    {
        Mesh = CreateDefaultSubobject<USkeletalMeshComponent>("Mesh");
        RootComponent = Mesh;
        // Single-node mode lets the mesh play a sequence directly, with no animation blueprint.
        Mesh->SetAnimationMode(EAnimationMode::AnimationSingleNode);
    }

    using AKVRPawn_CharacterSelection::RefreshAnimation;
    USkeletalMeshComponent* Mesh = nullptr;
};
IMPLEMENT_CLASS(AKVRTestSelectionPawn, "/Script/GameTests") {}

/** A test character whose class leaves out the mesh. */
class ANewAnimTestPawnWithoutMesh : public ANewAnimTestPawn
{
    UCLASS_BODY(ANewAnimTestPawnWithoutMesh, ANewAnimTestPawn)

    explicit ANewAnimTestPawnWithoutMesh(const FObjectInitializer& ObjectInitializer)
        : Super(ObjectInitializer.DoNotCreateDefaultSubobject(ACharacter::MeshComponentName))
    {
    }
};
IMPLEMENT_CLASS(ANewAnimTestPawnWithoutMesh, "/Script/GameTests") {}

/** A hitbox window that counts how often it opens. */
class UKVRCountingHitboxNotify : public UKVRAnimNotify_Hitbox
{
    UCLASS_BODY(UKVRCountingHitboxNotify, UKVRAnimNotify_Hitbox)

    int32 Begins = 0;
    // Counts the opening and then runs the real notify, so a test can tell a window that opened
    // and made no hitbox from one that never opened.
    void NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                     float TotalDuration) override
    {
        ++Begins;
        Super::NotifyBegin(MeshComp, Animation, TotalDuration);
    }
};
IMPLEMENT_CLASS(UKVRCountingHitboxNotify, "/Script/GameTests") {}

namespace
{
// 30 units above the spine's height of 60 in the rig's unchanged pose, so the two poses cannot be
// confused.
const FVector RaisedSpine(0.f, 0.f, 90.f);
} // namespace

class FSelectionPawnsTest : public FGameTestWorld
{
protected:
    // The world has to exist before the rig is made and the first frame is stepped.
    void SetUp() override
    {
        FGameTestWorld::SetUp();
        Rig = FTestRig::Make();
        Step(1);
    }

    /** An attack of the rig with a hitbox window from 0.1 s to 0.3 s. */
    UAnimSequence* MakeAttack(UKVRCountingHitboxNotify*& OutNotify) const
    {
        // No bone is overridden; the sequence just has to last 0.5 s, long enough to hold the
        // whole window.
        UAnimSequence* Attack = Rig.MakePose({}, 0.5f);
        OutNotify = NewObject<UKVRCountingHitboxNotify>(Attack);
        FAnimNotifyEvent& Event = Attack->Notifies.Emplace_GetRef();
        Event.TriggerTime = 0.1f;
        Event.Duration = 0.2f;
        // The event refers to this one object, so every mesh that plays the sequence adds to the
        // same Begins count.
        Event.NotifyStateClass = OutNotify;
        return Attack;
    }

    // Looks through the actor's components of every type, so a hitbox is found whatever slot or
    // notify made it.
    static int32 CountHitboxes(const AActor& Actor)
    {
        int32 Count = 0;
        TArray<UActorComponent*> Components;
        Actor.GetComponents(Components);
        for (UActorComponent* Component : Components)
        {
            Count += Cast<UKVRHitbox>(Component) ? 1 : 0;
        }
        return Count;
    }

    FTestRig Rig;
};

TEST_F(FSelectionPawnsTest, RefreshAnimationShowsTheNewAnimationsFirstPoseInTheSameFrame)
{
    AKVRTestSelectionPawn* Pawn = World->SpawnActor<AKVRTestSelectionPawn>();
    Pawn->Mesh->SetSkeletalMesh(Rig.Mesh);
    Pawn->Mesh->PlayAnimation(Rig.MakePose({}), true);
    // Lets the mesh evaluate the first animation, so the spine height read below comes from a
    // played pose.
    Step(2);
    const int32 Spine = Pawn->Mesh->GetBoneIndex("spine");
    ASSERT_NE(Spine, INDEX_NONE);
    EXPECT_EQ(Pawn->Mesh->GetBoneTransform(Spine).GetLocation(), FVector(0.f, 0.f, 60.f));

    Pawn->Mesh->SetAnimation(Rig.MakePose({{"spine", FTransform(RaisedSpine)}}));
    // Setting the animation alone does not move the bones; the old pose stays until something
    // updates it. This makes the next check meaningful.
    EXPECT_EQ(Pawn->Mesh->GetBoneTransform(Spine).GetLocation(), FVector(0.f, 0.f, 60.f));
    // No frame is stepped between this call and the read, so the raised spine can come from
    // nowhere but the refresh.
    Pawn->RefreshAnimation(Pawn->Mesh);
    EXPECT_EQ(Pawn->Mesh->GetBoneTransform(Spine).GetLocation(), RaisedSpine);
    // A null mesh must be accepted; the test passes this line by returning from it.
    Pawn->RefreshAnimation(nullptr);
}

TEST_F(FSelectionPawnsTest, SelectionPawnsPlayAttacksWithoutMakingHitboxes)
{
    // Both pawns play the same sequence and therefore share this notify.
    UKVRCountingHitboxNotify* Notify = nullptr;
    UAnimSequence* Attack = MakeAttack(Notify);
    AKVRTestSelectionPawn* Selection = World->SpawnActor<AKVRTestSelectionPawn>();
    Selection->Mesh->SetSkeletalMesh(Rig.Mesh);
    // The selection pawn loops while the test pawn plays once, so both kinds of playback pass
    // through the window.
    Selection->Mesh->PlayAnimation(Attack, true);
    ANewAnimTestPawn* Tester = World->SpawnActor<ANewAnimTestPawn>();
    Tester->GetMesh()->SetSkeletalMesh(Rig.Mesh);
    Tester->PlayAnimation(Attack, false);
    ASSERT_EQ(Tester->GetMesh()->GetSingleNodeInstance()->GetCurrentAsset(), Attack);

    // The frames must carry both pawns past 0.1 s, where the window opens, but not the looping one
    // to its next opening at 0.5 + 0.1 = 0.6 s, which would raise Begins above 2.
    for (int32 Frame = 0; Frame < 30; ++Frame)
    {
        Step(1);
        // Checked in every frame, because a hitbox that lived just as long as the window would be
        // gone by the end of the loop.
        EXPECT_EQ(Notify->GetSlotHitbox(0), nullptr);
        EXPECT_EQ(Notify->GetSlotHitbox(1), nullptr);
        EXPECT_EQ(CountHitboxes(*Selection), 0);
        EXPECT_EQ(CountHitboxes(*Tester), 0);
    }
    // Both meshes went through the window.
    EXPECT_EQ(Notify->Begins, 2);
}

TEST_F(FSelectionPawnsTest, TheTestPawnPlaysOnRequestAtRateOneAndNothingWithoutASingleNodeInstance)
{
    ANewAnimTestPawn* Tester = World->SpawnActor<ANewAnimTestPawn>();
    ASSERT_NE(Tester->GetMesh(), nullptr);
    EXPECT_EQ(Tester->GetMesh()->GetAnimationMode(), EAnimationMode::AnimationSingleNode);
    EXPECT_TRUE(Tester->PrimaryActorTick.bCanEverTick);
    // Fetched before playback, so the checks below also show that PlayAnimation uses the existing
    // instance instead of making a new one.
    UAnimSingleNodeInstance* Instance = Tester->GetMesh()->GetSingleNodeInstance();
    ASSERT_NE(Instance, nullptr);
    UAnimSequence* Loop = Rig.MakePose({}, 0.5f);
    Tester->PlayAnimation(Loop, true);
    EXPECT_EQ(Instance->GetCurrentAsset(), Loop);
    EXPECT_TRUE(Instance->IsLooping());
    EXPECT_FLOAT_EQ(Instance->GetPlayRate(), 1.f);

    ANewAnimTestPawnWithoutMesh* Bare = World->SpawnActor<ANewAnimTestPawnWithoutMesh>();
    ASSERT_EQ(Bare->GetMesh(), nullptr);
    // With no mesh there is nothing to play on, and the call has to return without touching one.
    Bare->PlayAnimation(Loop, true);

    // A mesh content switched to another mode keeps its instance.
    Tester->GetMesh()->SetAnimationMode(EAnimationMode::AnimationBlueprint);
    // Taken after the mode switch, so the comparison below shows just the effect of PlayAnimation.
    UAnimInstance* Other = Tester->GetMesh()->GetAnimInstance();
    Tester->PlayAnimation(Rig.MakePose({}, 0.5f), false);
    EXPECT_EQ(Tester->GetMesh()->GetAnimInstance(), Other);
    // PlayAnimation must not turn the mesh back to single-node mode to get its request through.
    EXPECT_EQ(Tester->GetMesh()->GetSingleNodeInstance(), nullptr);
}
