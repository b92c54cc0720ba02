// The demo fighters' projectile moves: each move's animation fires its shot through the projectile notify,
// Kael's ember shot carries the tag that keeps a second one from starting, Vesko's ring toss splits into a
// returning ring and Ring Storm is a beam.
#include "Engine/World/World.h"
#include "KelvaranMaster/Combat/KVRProjectile.h"
#include "MoveNetworkRuntime/MNNode.h"
#include "MoveNetworkRuntime/MoveNetwork.h"
#include "Support/Game/GameTestWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
UMNNode_Move* FindMove(const AKVRPawn& Fighter, const char* Name)
{
    if (!Fighter.MoveNetwork)
    {
        return nullptr;
    }
    for (UMNNode* Node : Fighter.MoveNetwork->AllNodes)
    {
        UMNNode_Move* Move = Cast<UMNNode_Move>(Node);
        if (Move && Move->GetName() == Name)
        {
            return Move;
        }
    }
    return nullptr;
}

TArray<AKVRProjectile*> ShotsOf(UWorld& World, const AKVRPawn& Fighter)
{
    TArray<AKVRProjectile*> Shots;
    for (AActor* Actor : World.GetActors())
    {
        AKVRProjectile* Shot = Cast<AKVRProjectile>(Actor);
        if (Shot && !Shot->IsActorBeingDestroyed() && Shot->SourceActor == &Fighter)
        {
            Shots.Add(Shot);
        }
    }
    return Shots;
}
} // namespace

class FDemoProjectilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FDemoMatch::FChoice Choice;
        Choice.bCPUVersusCPU = false;
        Match = std::make_unique<FDemoMatch>(Choice);
        ASSERT_TRUE(Match->IsStarted());
        Match->RunFrames(2);
    }

    /** Performs the named move on Fighter and plays until its first shot is out (at most a second). */
    AKVRProjectile* FireMove(AKVRPawn& Fighter, const char* Name)
    {
        UMNNode_Move* Node = FindMove(Fighter, Name);
        if (!Node)
        {
            ADD_FAILURE() << Name << " is not a move of " << Fighter.GetName().ToStdString();
            return nullptr;
        }
        Fighter.PerformMove(Node, false);
        for (int32 Frame = 0; Frame < 60; ++Frame)
        {
            Match->RunFrames(1);
            const TArray<AKVRProjectile*> Shots = ShotsOf(*Match->World, Fighter);
            if (!Shots.IsEmpty())
            {
                return Shots[0];
            }
        }
        ADD_FAILURE() << Name << " fired nothing";
        return nullptr;
    }

    std::unique_ptr<FDemoMatch> Match;
};

TEST_F(FDemoProjectilesTest, KaelsEmberShotsCarryTheTagThatRefusesASecondOneAndTheEXHitsTwice)
{
    AKVRProjectile* Shot = FireMove(*Match->P1, "EmberShot");
    ASSERT_NE(Shot, nullptr);
    EXPECT_TRUE(Shot->ActorHasTag("KaelEmber"));
    EXPECT_FALSE(Shot->bIsBeam);
    EXPECT_EQ(Shot->NumberOfHits, 1);
    EXPECT_GT(Shot->Speed.X, 0.f);
    Shot->DestroyWithEffects();
    Match->RunFrames(1);
    const AKVRProjectile* Second = FireMove(*Match->P1, "EmberShotEX");
    ASSERT_NE(Second, nullptr);
    EXPECT_EQ(Second->NumberOfHits, 2);
}

TEST_F(FDemoProjectilesTest, VeskosRingStormIsABeamLockedToVesko)
{
    AKVRProjectile* Beam = FireMove(*Match->P2, "RingStorm");
    ASSERT_NE(Beam, nullptr);
    EXPECT_TRUE(Beam->bIsBeam);
    EXPECT_TRUE(Beam->bLockBeam);
    EXPECT_TRUE(Beam->bIsSuper);
    EXPECT_FALSE(Beam->Hitbox->bEnabled);
}

TEST_F(FDemoProjectilesTest, VeskosRingTossSplitsIntoAReturningRing)
{
    // Kael lets the ring pass, so it flies out its whole lifetime.
    Match->P1->bNotifyInvincible = true;
    const TWeakObjectPtr<AKVRProjectile> Ring = FireMove(*Match->P2, "RingToss");
    ASSERT_TRUE(Ring.IsValid());
    EXPECT_GT(Ring->Speed.X, 0.f);
    AKVRProjectile* Child = nullptr;
    for (int32 Frame = 0; Frame < 120 && !Child; ++Frame)
    {
        Match->RunFrames(1);
        for (AKVRProjectile* Shot : ShotsOf(*Match->World, *Match->P2))
        {
            // The returning ring is the one flying back.
            if (Shot->Speed.X < 0.f)
            {
                Child = Shot;
            }
        }
    }
    ASSERT_NE(Child, nullptr);
    EXPECT_EQ(Child->OwnerPawn, Match->P2);
    EXPECT_TRUE(!Ring.IsValid() || Ring->IsActorBeingDestroyed()) << "the toss splits as its lifetime ends";
}
