// AKVRPawn hit-lag and freeze as hits start them: what each stops, how each ends, and how they overlap.
#include "Engine/Effects/Effects.h"
#include "Engine/Timer/TimerManager.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "Support/Game/GameTestWorld.h"

#include <gtest/gtest.h>

// Checks the stops with fixed numbers: a pair of fighters, one particle effect on First, and Step
// for whole frames of 1/60 s. Hit-lag counts on the fighter's own dilated time and a freeze on the
// world's timer, and the tests end each at a known frame.
class FPawnHitStopTest : public FGameTestWorld
{
protected:
    void SetUp() override
    {
        FGameTestWorld::SetUp();
        SpawnFighters();
        Step(1);
        Effect = NewObject<UParticleSystemComponent>(First);
        Effect->RegisterComponentWithWorld(World);
    }

    // True only if both meshes tick, so a false result can mean just one is stopped. A freeze
    // alone stops only the main mesh, which is why the freeze test checks that mesh directly.
    bool MeshesRun() const
    {
        return First->SkeletalMesh->IsComponentTickEnabled() &&
               First->SecondaryMesh->IsComponentTickEnabled();
    }

    UParticleSystemComponent* Effect = nullptr;
};

TEST_F(FPawnHitStopTest, HitLagStopsMeshesMovementAndEffectsForTheFightersOwnTime)
{
    First->SetHitLag(0.04f);
    EXPECT_FLOAT_EQ(First->HitLagTimeLeft, 0.04f);
    EXPECT_FALSE(MeshesRun());
    EXPECT_TRUE(First->SkeletalMesh->bPauseAnims);
    EXPECT_FALSE(First->MovementComponent->IsComponentTickEnabled());
    EXPECT_FLOAT_EQ(Effect->CustomTimeDilation, 0.0001f);
    EXPECT_TRUE(Second->SkeletalMesh->IsComponentTickEnabled()) << "only the fighter itself stops";
    // 0.04 s of hit-lag outlasts two frames of 1/60 s and ends in the third.
    Step(2);
    EXPECT_FALSE(MeshesRun());
    Step(1);
    EXPECT_TRUE(MeshesRun());
    EXPECT_FALSE(First->SkeletalMesh->bPauseAnims);
    EXPECT_TRUE(First->MovementComponent->IsComponentTickEnabled());
    EXPECT_FLOAT_EQ(Effect->CustomTimeDilation, 1.f);
    EXPECT_EQ(First->HitLagTimeLeft, 0.f);

    // No hit-lag at all ends at once.
    First->SetHitLag(0.f);
    // No Step follows SetHitLag(0.f), so the call itself must restart the fighter.
    EXPECT_TRUE(MeshesRun());
    EXPECT_TRUE(First->MovementComponent->IsComponentTickEnabled());
}

TEST_F(FPawnHitStopTest, AFreezeDilatesTheFighterUntilItsTimerAndReplacesTheFightersTimers)
{
    First->SetFlightModeEnabled(true);
    // The timer has to be running first, or its absence after the freeze would prove nothing.
    ASSERT_TRUE(World->GetTimerManager().IsTimerActive(First->FlightTimer));
    const FVector Where = First->GetActorLocation();
    First->Freeze(0.1f, true, true);
    EXPECT_TRUE(First->IsFrozen());
    EXPECT_TRUE(First->bFreezeTwitch);
    EXPECT_TRUE(First->bFreezeInvincible);
    EXPECT_EQ(First->FrozenLocation, Where);
    EXPECT_FLOAT_EQ(First->CustomTimeDilation, 0.00001f);
    EXPECT_FALSE(First->SkeletalMesh->IsComponentTickEnabled());
    EXPECT_FLOAT_EQ(Effect->CustomTimeDilation, 0.0001f);
    EXPECT_FALSE(World->GetTimerManager().IsTimerActive(First->FlightTimer)) << "the flight limit is lost";
    // The timer runs on world time, which the fighter's own dilation does not slow.
    Step(5);
    // Five frames make about 0.083 s, short of the 0.1 s; the sixth reaches it.
    EXPECT_TRUE(First->IsFrozen());
    Step(1);
    EXPECT_FALSE(First->IsFrozen());
    EXPECT_FALSE(First->bFreezeTwitch);
    EXPECT_FALSE(First->bFreezeInvincible);
    EXPECT_FLOAT_EQ(First->CustomTimeDilation, 1.f);
    EXPECT_TRUE(MeshesRun());
    EXPECT_FLOAT_EQ(Effect->CustomTimeDilation, 1.f);
}

TEST_F(FPawnHitStopTest, AFreezeWithoutLengthLastsUntilUnfreezeWhichLeavesHitLagsMeshesStopped)
{
    First->Freeze(-1.f, false, false);
    EXPECT_FALSE(First->bFreezeInvincible);
    // Five seconds of frames go by without ending the freeze.
    Step(300);
    EXPECT_TRUE(First->IsFrozen());
    // No frame passes before the unfreeze, so the full 0.5 s is still to be counted.
    First->SetHitLag(0.5f);
    First->Unfreeze();
    EXPECT_FALSE(First->IsFrozen());
    EXPECT_FALSE(MeshesRun()) << "hit-lag still holds the meshes";
    // Undilated again, the fighter counts its hit-lag down.
    Step(31);
    // 0.5 s fills 30 frames of 1/60 s; the 31st leaves room for rounding.
    EXPECT_TRUE(MeshesRun());
}
