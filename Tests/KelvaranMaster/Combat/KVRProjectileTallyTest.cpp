// The projectile part of kvr-match's account: shots fired, clashes and registered hits per player.
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/Combat/KVRProjectile.h"
#include "Support/Game/HitFixtures.h"
#include "kvr-match/ProjectileTally.h"

#include <gtest/gtest.h>

namespace
{
AKVRProjectile* Fire(AKVRPawn& Fighter, int32 Hits, FVector Offset, FVector2D Speed)
{
    return Fighter.AddProjectile(nullptr, AKVRProjectile::StaticClass(), Hits, 0.3f, 5.f, Speed, Offset,
                                 FRotator::ZeroRotator, false, false, NAME_None, nullptr, nullptr, nullptr,
                                 nullptr, 50000, 0.5f, 0.1f, 0.1f, 0.5f, 1.f, 0.f, true, false, false, false,
                                 false, false, false, false, EKVRHitHeight::KVRHH_High,
                                 EKVRInputAttack::KVRIA_Light, EKVRLaunchType::KVRLT_None, false, false,
                                 EKVRDirectionMode::KVRDM_Directional, FVector2D(2.f, 2.f), false);
}
} // namespace

class FProjectileTallyTest : public FHitTest
{
protected:
    /** A frame, then the tally looks for new shots, as the match runner does. */
    void StepWatched(int32 Frames)
    {
        for (int32 Frame = 0; Frame < Frames; ++Frame)
        {
            Step(1);
            Tally->Watch(*World, Attacker, Victim);
        }
    }

    UKVRProjectileTally* Tally = NewObject<UKVRProjectileTally>();
};

TEST_F(FProjectileTallyTest, CountsShotsClashesAndHitsPerPlayer)
{
    Victim->PawnState = EKVRPawnState::KVRPS_Stun;
    UKVRHurtbox* Hurtbox = Victim->AddHurtbox(NAME_None, 30.f, 80.f);
    // Two shots meet high above the fighters (the attacker's dies, the other flies on); another of the
    // attacker's then flies into the victim.
    const FVector High(0.f, 0.f, 400.f);
    Fire(*Attacker, 1, High, FVector2D(300.f, 0.f));
    Fire(*Victim, 2, High, FVector2D(300.f, 0.f));
    Tally->Watch(*World, Attacker, Victim);
    StepWatched(60);
    const FVector OnVictim = Hurtbox->GetComponentLocation() - Attacker->SkeletalMesh->GetComponentLocation();
    Fire(*Attacker, 1, OnVictim - FVector(60.f, 0.f, 0.f), FVector2D(300.f, 0.f));
    StepWatched(30);
    EXPECT_EQ(Tally->Fired[0], 2);
    EXPECT_EQ(Tally->Fired[1], 1);
    EXPECT_EQ(Tally->Clashed[0], 1);
    EXPECT_EQ(Tally->Clashed[1], 1);
    EXPECT_EQ(Tally->Landed[0], 1);
    EXPECT_EQ(Tally->Landed[1], 0);
    EXPECT_NE(Tally->Describe().find("player 1: 2 fired, 1 clashed, 1 landed"), std::string::npos)
        << Tally->Describe();
}
