// UKVRHitbox: overlap bookkeeping, one registration per activation, overlap geometry, sockets of mirrored
// fighters, sizes, the hold of grab-mode hits, and the reuse of ended boxes.
#include "KelvaranMaster/Combat/KVRHitbox.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "Support/Game/FighterAnimationFixtures.h"
#include "Support/Game/GameTestWorld.h"
#include "Support/Game/HitboxFixtures.h"

#include <gtest/gtest.h>

// Checks a hitbox by moving it onto or away from hurtboxes, stepping the world and reading back
// what it recorded. First carries the hitboxes under test and Second is the opponent that gets
// hit; both are spawned afresh for each test. Two kinds of change must be kept apart: overlap
// state (HuBList, bHasOverlap, FirstOverlap) follows a move or a destroyed component at once,
// while hit attempts and holds begin only in a Step. Many expectations therefore stand
// deliberately before or after a Step, and moving one across it changes what is proven.
class FHitboxTest : public FGameTestWorld
{
protected:
    void SetUp() override
    {
        FGameTestWorld::SetUp();
        SpawnFighters();
        Step(1);
    }

    UKVRTestHitbox* AddHitboxOnFirst(const FTestHitboxParams& Params = {})
    {
        // The cast gives null both when no box was made and when Params.Type is not a
        // UKVRTestHitbox, so tests that need a plain UKVRHitbox call AddTestHitbox directly.
        return Cast<UKVRTestHitbox>(AddTestHitbox(*First, Params));
    }
};

TEST_F(FHitboxTest, TwoOverlappedHurtboxesGiveOneHitUntilTheHitboxIsReset)
{
    // Both hurtboxes have the same size and attachment and therefore coincide, so the single move
    // below touches the two of them together and only their order can decide which becomes
    // FirstOverlap.
    UKVRHurtbox* Earlier = Second->AddHurtbox(NAME_None, 15.f, 50.f);
    UKVRHurtbox* Later = Second->AddHurtbox(NAME_None, 15.f, 50.f);
    UKVRTestHitbox* Hitbox = AddHitboxOnFirst();
    ASSERT_NE(Hitbox, nullptr);
    EXPECT_EQ(Hitbox->OwnerPawn, First);
    EXPECT_FALSE(Hitbox->bHasOverlap);

    Hitbox->SetWorldLocation(Earlier->GetComponentLocation());
    ASSERT_EQ(Hitbox->HuBList.Num(), 2);
    EXPECT_TRUE(Hitbox->bHasOverlap);
    EXPECT_EQ(Hitbox->FirstOverlap.OtherHB, Earlier) << "the hurtbox registered first begins first";
    EXPECT_EQ(Hitbox->FirstOverlap.OtherActor, Second);
    EXPECT_EQ(Hitbox->Hits.TryHitCount, 0) << "registration waits for the hitbox's tick";

    Step(1);
    EXPECT_EQ(Hitbox->Hits.TryHitCount, 1);
    EXPECT_EQ(Hitbox->Hits.LastInfo.OtherHB, Earlier);
    Step(5);
    EXPECT_EQ(Hitbox->Hits.TryHitCount, 1) << "one registration per activation";

    // The reset has to collect the contacts again by itself: nothing moves afterwards, so no new
    // begin-overlap would arrive and the next step would find nothing to hit.
    Hitbox->ResetHitbox();
    EXPECT_FALSE(Hitbox->bHitRegistered);
    EXPECT_EQ(Hitbox->HuBList.Num(), 2) << "current contacts begin again";
    Step(1);
    EXPECT_EQ(Hitbox->Hits.TryHitCount, 2);

    // Leaving one hurtbox keeps the first overlap; leaving both clears it.
    Later->DestroyComponent();
    // Later goes first because Earlier is the one held in FirstOverlap; the remaining contact must
    // keep bHasOverlap set until Earlier is gone as well.
    EXPECT_EQ(Hitbox->HuBList.Num(), 1);
    EXPECT_TRUE(Hitbox->bHasOverlap);
    Earlier->DestroyComponent();
    EXPECT_EQ(Hitbox->HuBList.Num(), 0);
    EXPECT_FALSE(Hitbox->bHasOverlap);
}

TEST_F(FHitboxTest, RefusedRegistrationIsRetriedWhileTheOverlapLasts)
{
    UKVRHurtbox* Hurtbox = Second->AddHurtbox(NAME_None, 15.f, 50.f);
    UKVRTestHitbox* Hitbox = AddHitboxOnFirst();
    // With bRegister off the attempt is counted but refused, so bHitRegistered does not end the
    // activation and three steps give three attempts instead of one.
    Hitbox->Hits.bRegister = false;
    Hitbox->SetWorldLocation(Hurtbox->GetComponentLocation());
    Step(3);
    EXPECT_EQ(Hitbox->Hits.TryHitCount, 3);

    // An invincible or floored victim is not touched at all, unless the hit is off the ground.
    Second->bNotifyInvincible = true;
    Step(2);
    EXPECT_EQ(Hitbox->Hits.TryHitCount, 3);
    // Invincibility is lifted before the victim is floored, so that the floored state alone
    // explains why the count stays at 3.
    Second->bNotifyInvincible = false;
    Second->PawnState = EKVRPawnState::KVRPS_Floored;
    Step(2);
    EXPECT_EQ(Hitbox->Hits.TryHitCount, 3);
    // The contact has lasted all along, so the flag takes effect on the next tick without a new
    // overlap: 3 attempts become 4.
    Hitbox->bOffTheGround = true;
    Step(1);
    EXPECT_EQ(Hitbox->Hits.TryHitCount, 4);
}

TEST_F(FHitboxTest, OnlyThePlainHurtboxesOfTheOpponentCount)
{
    UKVRTestHitbox* OpponentHitbox = Cast<UKVRTestHitbox>(AddTestHitbox(*Second, {}));
    UKVRHurtbox* OwnHurtbox = First->AddHurtbox(NAME_None, 15.f, 50.f);
    UKVRTestHitbox* Hitbox = AddHitboxOnFirst();
    Hitbox->SetWorldLocation(OpponentHitbox->GetComponentLocation());
    EXPECT_EQ(Hitbox->HuBList.Num(), 0) << "an opponent's hitbox is a hurtbox by class, but not a plain one";
    OwnHurtbox->SetWorldLocation(Hitbox->GetComponentLocation());
    EXPECT_EQ(Hitbox->HuBList.Num(), 0) << "the fighter's own hurtbox";
    // An empty list alone would not show that the tick ignores these boxes, so a step is run with
    // both of them still in contact.
    Step(1);
    EXPECT_EQ(Hitbox->Hits.TryHitCount, 0);
}

TEST_F(FHitboxTest, OverlapInfoMeasuresPenetrationAndImpactAlsoUnderAMirroringParent)
{
    // A sphere of radius 20 at (0, 0, 300) and a vertical capsule of radius 15, half height 50, at x = 30:
    // their axes are 30 apart, so they intersect by 20 + 15 - 30 = 5, and the impact point is on the
    // capsule's surface facing the sphere, at x = 30 - 15.
    const FVector Scales[] = {FVector(1.f, 1.f, 1.f), FVector(-1.f, 1.f, 1.f)};
    // The second pass flips X on both meshes, the parents of the boxes. The expected numbers stay
    // the same because the boxes are placed in world space, so the flip must change neither the
    // sign of the depth nor the side of the impact point.
    for (const FVector& Scale : Scales)
    {
        SCOPED_TRACE(Scale.X);
        Second->SkeletalMesh->SetRelativeScale3D(Scale);
        First->SkeletalMesh->SetRelativeScale3D(Scale);
        UKVRHurtbox* Hurtbox = Second->AddHurtbox(NAME_None, 15.f, 50.f);
        UKVRTestHitbox* Hitbox = AddHitboxOnFirst({.Radius = 20.f, .HalfHeight = 20.f});
        // A capsule's half height includes its round ends, so equal radius and half height leave
        // no straight part and make a sphere.
        Hitbox->SetCapsuleSize(20.f, 20.f);
        Hitbox->SetWorldLocation(FVector(0.f, 0.f, 300.f));
        Hurtbox->SetWorldLocation(FVector(30.f, 0.f, 300.f));

        FKVROverlapInfo Info;
        ASSERT_TRUE(Hitbox->FindOverlapInfo(Hitbox, Second, Hurtbox, Info));
        EXPECT_EQ(Info.ThisHB, Hitbox);
        EXPECT_EQ(Info.OtherHB, Hurtbox);
        EXPECT_EQ(Info.OtherActor, Second);
        EXPECT_NEAR(Info.Penetration, 5.f, 1e-3f);
        EXPECT_NEAR(Info.ImpactPoint.X, 15.f, 1e-3f);
        EXPECT_NEAR(Info.ImpactPoint.Y, 0.f, 1e-3f);
        EXPECT_NEAR(Info.ImpactPoint.Z, 300.f, 1e-3f);
        // Same pair of boxes, but named as belonging to First, the hitbox's own fighter; the
        // geometry still intersects, so only the actor can cause the refusal.
        EXPECT_FALSE(Hitbox->FindOverlapInfo(Hitbox, First, Hurtbox, Info)) << "only the opponent's boxes";
        Hitbox->DestroyComponent();
        Hurtbox->DestroyComponent();
    }
}

TEST_F(FHitboxTest, NegativeSizesKeepTheCapsuleSize)
{
    UKVRTestHitbox* Hitbox = AddHitboxOnFirst({.Radius = 15.f, .HalfHeight = 30.f});
    EXPECT_EQ(Hitbox->GetUnscaledCapsuleRadius(), 15.f);
    EXPECT_EQ(Hitbox->GetUnscaledCapsuleHalfHeight(), 30.f);
    UKVRTestHitbox* Kept = AddHitboxOnFirst({.Radius = -1.f, .HalfHeight = -1.f});
    // 22 and 44 are the sizes a UCapsuleComponent is constructed with; a negative value leaves
    // them untouched.
    EXPECT_EQ(Kept->GetUnscaledCapsuleRadius(), 22.f) << "the capsule default";
    EXPECT_EQ(Kept->GetUnscaledCapsuleHalfHeight(), 44.f);
}

TEST_F(FHitboxTest, MirroredFighterFacingLeftUsesTheOtherSidesSocket)
{
    struct FSocketCase
    {
        const char* Given;
        bool bMirrored;
        const char* Expected;
    };
    // The side suffix is matched whatever its case, and the rest of the name is kept as given. The
    // third case shows that only one swap is made: if R to L were followed by L to R, the name
    // would end up as Foot_RSocket_RSocket. A name without a side, or a fighter that is not
    // mirrored, keeps its socket.
    const FSocketCase Cases[] = {
        {"hand_rsocket", true, "hand_LSocket"},
        {"Hand_LSocket", true, "Hand_RSocket"},
        {"Foot_RSocket_LSocket", true, "Foot_LSocket_LSocket"},
        {"Spine", true, "Spine"},
        {"Hand_RSocket", false, "Hand_RSocket"},
    };
    First->MirrorTable = NewObject<UQTVMirrorAnimationMirrorTable>();
    First->MovementComponent->bIsFacingRight = false;
    for (const FSocketCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Given);
        // Must be set before the box is added, as the socket is chosen at that time; hence a new
        // box for each case.
        First->bMirrored = Case.bMirrored;
        UKVRTestHitbox* Hitbox = AddHitboxOnFirst({.SocketName = FName(Case.Given)});
        // FName comparison ignores case, so the names are compared as strings to notice a wrongly
        // written suffix.
        EXPECT_TRUE(Hitbox->GetAttachSocketName().ToString().Equals(FString(Case.Expected),
                                                                    ESearchCase::CaseSensitive))
            << *Hitbox->GetAttachSocketName().ToString();
    }
}

TEST_F(FHitboxTest, BlockedForcedGrabGivesThePushApartBackWhenItEnds)
{
    // An activation can end by destroying the box or by resetting it, and both ways must release
    // the two fighters.
    for (const bool bReset : {false, true})
    {
        SCOPED_TRACE(bReset ? "reset" : "destroyed");
        UKVRHurtbox* Hurtbox = Second->AddHurtbox(NAME_None, 15.f, 50.f);
        UKVRTestHitbox* Hitbox = AddHitboxOnFirst({.bGrab = true, .bForceGrab = true});
        // With bLand off the hit registers but does not land, which is how a blocked hit is played
        // here.
        Hitbox->Hits.bLand = false;
        Hitbox->SetWorldLocation(Hurtbox->GetComponentLocation());
        Step(1);
        ASSERT_EQ(Hitbox->Hits.TryHitCount, 1);
        EXPECT_TRUE(Second->bGrabbed) << "a forced grab holds a blocking victim";
        EXPECT_TRUE(First->MovementComponent->bDoNotPush);
        EXPECT_TRUE(Second->MovementComponent->bDoNotPush);
        if (bReset)
        {
            Hitbox->ResetHitbox();
        }
        else
        {
            Hitbox->DestroyHitbox();
            EXPECT_TRUE(Hitbox->IsBeingDestroyed());
        }
        // No step lies between the ending and these checks: the release happens inside the call
        // itself, not on a later tick.
        EXPECT_FALSE(Second->bGrabbed);
        EXPECT_FALSE(First->MovementComponent->bDoNotPush);
        EXPECT_FALSE(Second->MovementComponent->bDoNotPush);
        // Needed for the reset pass, where the box is still alive; after DestroyHitbox it does
        // nothing, since a component already being destroyed returns early.
        Hitbox->DestroyComponent();
        Hurtbox->DestroyComponent();
    }
}

TEST_F(FHitboxTest, BlockedGrabWithoutForceDoesNotHold)
{
    UKVRHurtbox* Hurtbox = Second->AddHurtbox(NAME_None, 15.f, 50.f);
    UKVRTestHitbox* Hitbox = AddHitboxOnFirst({.bGrab = true});
    Hitbox->Hits.bLand = false;
    Hitbox->SetWorldLocation(Hurtbox->GetComponentLocation());
    Step(2);
    // Two steps but one attempt: a blocked hit still uses up the activation, even though it holds
    // nobody.
    EXPECT_EQ(Hitbox->Hits.TryHitCount, 1);
    EXPECT_FALSE(Second->bGrabbed);
    EXPECT_FALSE(Second->MovementComponent->bDoNotPush);
}

TEST_F(FHitboxTest, HurtboxesAreContentsToBuildOnTheHitboxChannel)
{
    // Looked up before any box is added, so whatever is found would have come from the fighter
    // itself.
    TArray<UKVRHurtbox*> Existing;
    First->GetComponents<UKVRHurtbox>(Existing);
    EXPECT_EQ(Existing.Num(), 0) << "the fighter makes none of its own";

    UKVRHurtbox* Hurtbox = First->AddHurtbox(FName("Spine"), 18.f, 60.f);
    ASSERT_NE(Hurtbox, nullptr);
    EXPECT_EQ(Hurtbox->GetOuter(), First);
    EXPECT_EQ(Hurtbox->GetAttachParent(), First->SkeletalMesh);
    EXPECT_EQ(Hurtbox->GetAttachSocketName(), FName("Spine"));
    EXPECT_EQ(Hurtbox->GetUnscaledCapsuleRadius(), 18.f);
    EXPECT_EQ(Hurtbox->GetUnscaledCapsuleHalfHeight(), 60.f);
    EXPECT_TRUE(Hurtbox->IsRegistered());
    EXPECT_TRUE(Hurtbox->IsComponentTickEnabled());
    EXPECT_EQ(Hurtbox->DebugThickness, First->HBDebugThickness);
    // Hurtbox and hitbox are checked through their common capsule base, since they find each other
    // only if both use the same object channel and both answer it with overlap.
    for (UKVRCapsuleComponent* Box : {static_cast<UKVRCapsuleComponent*>(Hurtbox),
                                      static_cast<UKVRCapsuleComponent*>(AddHitboxOnFirst())})
    {
        EXPECT_EQ(Box->GetCollisionObjectType(), ECC_GameTraceChannel1);
        EXPECT_EQ(Box->GetCollisionResponseToChannel(ECC_GameTraceChannel1), ECR_Overlap);
        EXPECT_EQ(Box->GetCollisionResponseToChannel(ECC_Pawn), ECR_Ignore);
        EXPECT_EQ(Box->GetCollisionResponseToChannel(ECC_WorldStatic), ECR_Ignore);
        EXPECT_EQ(Box->PrimaryComponentTick.TickGroup, TG_DuringPhysics);
    }
    EXPECT_FALSE(Hurtbox->IsOverlappingComponent(First->Capsule)) << "boxes overlap boxes only";
}

TEST_F(FHitboxTest, FighterWithoutMeshGetsNoBoxes)
{
    AKVRTestFighterWithoutMesh* Bare = World->SpawnActor<AKVRTestFighterWithoutMesh>();
    EXPECT_EQ(Bare->AddHurtbox(NAME_None, 10.f, 20.f), nullptr);
    EXPECT_EQ(AddTestHitbox(*Bare, {}), nullptr);
    // First has a mesh, so here the class alone is the reason for the null result.
    EXPECT_EQ(AddTestHitbox(*First, {.Type = AKVRTestFighter::StaticClass()}), nullptr)
        << "not a hitbox class";
}

TEST_F(FHitboxTest, PullHoldsTheVictimWhileTheOverlapLastsAndLetsItFallAfter)
{
    UKVRHurtbox* Hurtbox = Second->AddHurtbox(NAME_None, 15.f, 50.f);
    // Puts the hurtbox at the victim's own position, so the pull starts with hitbox and victim at
    // the same place.
    Hurtbox->SetWorldLocation(Second->GetActorLocation());
    UKVRTestHitbox* Pull =
        AddHitboxOnFirst({.Direction = EKVRDirectionMode::KVRDM_Gravitational, .PushFactor = -5.f});
    Pull->SetWorldLocation(Hurtbox->GetComponentLocation());
    Step(1);
    ASSERT_EQ(Pull->Hits.TryHitCount, 1);
    EXPECT_TRUE(Second->bGrabbed);
    EXPECT_FALSE(Second->MovementComponent->bUseGravity);
    EXPECT_FALSE(Second->MovementComponent->bOnGround);
    EXPECT_TRUE(First->MovementComponent->bDoNotPush);
    EXPECT_TRUE(Second->MovementComponent->bDoNotPush);

    // 1000 units up is far beyond the hurtbox's half height of 50, so the overlap ends with the
    // move. The hold does not: unlike a grab that is reset or destroyed, the pull is let go by the
    // next tick, hence the step before the remaining checks.
    Pull->SetWorldLocation(Second->GetActorLocation() + FVector(0.f, 0.f, 1000.f));
    EXPECT_FALSE(Pull->bHasOverlap);
    Step(1);
    EXPECT_TRUE(Second->MovementComponent->bUseGravity);
    EXPECT_TRUE(Second->MovementComponent->bUseXDecel);
    EXPECT_FALSE(First->MovementComponent->bDoNotPush);
    EXPECT_FALSE(Second->MovementComponent->bDoNotPush);
}

TEST_F(FHitboxTest, ContentBuildsHurtboxesThroughTheReflectedInterface)
{
    UFunction* AddHurtbox = First->FindFunctionChecked("AddHurtbox");
    EXPECT_TRUE(AddHurtbox->HasAnyFunctionFlags(FUNC_BlueprintCallable));
    // ProcessEvent works on one block laid out like the function's parameters in declared order,
    // with the return value after them. The three arguments are filled in, and the call writes the
    // new hurtbox into the fourth slot, index 3.
    TParmBlock<FName, float, float, UKVRHurtbox*> Block(std::in_place, FName("Head"), 12.f, 24.f);
    First->ProcessEvent(AddHurtbox, Block.Data());
    UKVRHurtbox* Hurtbox = Block.Get<3>();
    ASSERT_NE(Hurtbox, nullptr);
    EXPECT_EQ(Hurtbox->GetAttachSocketName(), FName("Head"));
    EXPECT_EQ(Hurtbox->GetUnscaledCapsuleRadius(), 12.f);

    // Every hit parameter of a hitbox travels by name, the result last.
    EXPECT_EQ(First->FindFunctionChecked("AddHitbox")->NumParms(), 37);
    // NumParms includes the return value where there is one, so adding or removing a parameter on
    // either function has to be matched here.
    EXPECT_EQ(UKVRHitbox::StaticClass()->FindFunctionByName("Initialize")->NumParms(), 31);
    EXPECT_NE(First->FindFunctionChecked("HitboxVisibility"), nullptr);
}

TEST_F(FHitboxTest, AnEndedBoxServesALaterWindowAsANewOne)
{
    UKVRHurtbox* Target = Second->AddHurtbox(NAME_None, 15.f, 50.f);
    const FTestHitboxParams Plain{.Type = UKVRHitbox::StaticClass()};
    UKVRHitbox* Ended = AddTestHitbox(*First, {.Type = UKVRHitbox::StaticClass(), .Radius = 30.f});
    ASSERT_NE(Ended, nullptr);
    // The box is given state that differs from a new one, namely radius 30, disabled and in
    // contact, so that anything left over would show up in the checks after its reuse.
    Ended->bEnabled = false;
    Ended->SetWorldLocation(Target->GetComponentLocation());
    ASSERT_TRUE(Ended->bHasOverlap);
    const TWeakObjectPtr<UKVRHitbox> Weak(Ended);
    Ended->DestroyHitbox();
    // The object still exists for reuse, but counts as invalid while it waits, so from here on the
    // raw pointer serves mainly for comparing addresses.
    EXPECT_FALSE(IsValid(Ended));
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_FALSE(First->IsAttackActive()) << "an ended box leaves the mesh";
    UKVRHitbox* SameFrame = AddTestHitbox(*First, Plain);
    EXPECT_NE(SameFrame, Ended) << "not used again within the frame it ended in";
    // Ended too, so two boxes are now waiting when the next frame begins.
    SameFrame->DestroyHitbox();

    Step(1);
    // Two are requested because either waiting box may be handed out first; taking both makes sure
    // Ended is among them.
    UKVRHitbox* Renewed = AddTestHitbox(*First, Plain);
    UKVRHitbox* Next = AddTestHitbox(*First, Plain);
    ASSERT_TRUE(Renewed == Ended || Next == Ended) << "the ended box is used again";
    UKVRHitbox* Again = Renewed == Ended ? Renewed : Next;
    EXPECT_TRUE(IsValid(Again));
    // The same object is valid again, yet a weak pointer taken in its earlier use must not come
    // back to life, or its holder would act on an unrelated attack.
    EXPECT_FALSE(Weak.IsValid()) << "references to the ended box stay empty";
    EXPECT_TRUE(Again->bEnabled);
    EXPECT_FALSE(Again->bHasOverlap);
    EXPECT_EQ(Again->GetUnscaledCapsuleRadius(), 20.f);
    EXPECT_EQ(Again->GetAttachParent(), First->SkeletalMesh);
    Again->SetWorldLocation(Target->GetComponentLocation());
    // Exactly one entry: the contact from before the box ended must not be left in the list beside
    // the new one.
    EXPECT_EQ(Again->HuBList.Num(), 1) << "its overlaps still arrive";
    EXPECT_EQ(Again->FirstOverlap.OtherHB, Target);
}
