// Shared fixtures of the hit tests: a listener for the hit events, a burst fighter, and two animated
// fighters (player 1 attacking player 2) with short ways to register and to receive hits.
#pragma once

#include "KelvaranMaster/Combat/KVRHitbox.h"
#include "KelvaranMaster/Input/KVRAIController.h"
#include "KelvaranMaster/KVRPawn_Burst.h"
#include "Support/Game/FighterAnimationFixtures.h"

class AKVRCamera;
class AKVRGameMode;
class AKVRPlayerController;
class UKVRFighterInputs;

/** Counts the hit events it is bound to. */
class UKVRHitListener : public UObject
{
    UCLASS_BODY(UKVRHitListener, UObject)

    int32 PostHitCount = 0;
    int32 BlockCount = 0;
    int32 HitCount = 0;
    FKVROverlapInfo LastInfo;

    void OnPostHit(FKVROverlapInfo Info)
    {
        ++PostHitCount;
        LastInfo = Info;
    }
    void OnBlock() { ++BlockCount; }
    void OnHit() { ++HitCount; }
    /** Listens to Hitbox's post-hit event. */
    void Watch(UKVRHitbox& Hitbox);
    /** Listens to Fighter's block and hit events. */
    void Watch(AKVRPawn& Fighter);
};

/** A concrete burst fighter for tests. */
class AKVRTestBurstFighter : public AKVRPawn_Burst
{
    UCLASS_BODY(AKVRTestBurstFighter, AKVRPawn_Burst)

    explicit AKVRTestBurstFighter(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}
};

/** The parameters of a hit as reception receives them; defaults are a plain light mid hit. */
struct FReceivedHit
{
    EKVRHitHeight Height = EKVRHitHeight::KVRHH_Mid;
    EKVRInputAttack Attack = EKVRInputAttack::KVRIA_Light;
    bool bUnblockable = false;
    bool bOverhead = false;
    EKVRLaunchType Launch = EKVRLaunchType::KVRLT_None;
    FVector2D LaunchSpeed = FVector2D(1.5f, 2.5f);
    bool bForceComboExtension = false;
    bool bResetComboExtensions = false;
    bool bAntiArmor = false;
    int32 Damage = 10000;
    int32 ChipDamage = 3000;
    float HitStun = 0.5f;
    float BlockStun = 0.25f;
    bool bProjectile = false;
    bool bSuperProjectile = false;
};

/**
 * Player 1 (Attacker, at X -150 facing right) and player 2 (Victim, at X 150 facing left), every animation
 * slot filled with a 0.5 s sequence, one frame run.
 */
class FHitTest : public FGameTestWorld
{
protected:
    void SetUp() override;

    /** Replaces the victim by a fresh fighter of Class standing in its place and linked to the attacker. */
    AKVRPawn* ReplaceVictim(UClass* Class);
    /** Replaces the attacker likewise. */
    AKVRPawn* ReplaceAttacker(UClass* Class);

    /** A human controller on the victim; HoldBack and the like then steer its blocking. */
    UKVRFighterInputs* GiveVictimHuman();
    /** The victim's human holds the input direction that means Direction for the side it should face. */
    void Hold(EKVRMoveDir Direction);
    /** A CPU controller on the victim with Action and Block. */
    AKVRAIController* GiveVictimCPU(EKVRAIAction Action, EKVRAIBlock Block = EKVRAIBlock::KVRAIB_None);
    /** A game mode (not set up) that the victim records its statistics in. */
    AKVRGameMode* GiveVictimGameMode();
    /** A camera both fighters shake. */
    AKVRCamera* GiveCamera();

    /** Hit reception on the victim. */
    bool Receive(const FReceivedHit& Hit, bool* bCountered = nullptr);

    /** A real hitbox on the attacker with the hit notify's defaults (50,000 damage, a light high hit). */
    UKVRHitbox* AddAttackerHitbox();
    /** Registration of a contact of Hitbox with the victim at ImpactPoint. */
    void Register(UKVRHitbox& Hitbox, const FVector& ImpactPoint = FVector(100.f, 0.f, 100.f));

    static void Lift(AKVRPawn& Fighter, float Height);

    AKVRPawn* Attacker = nullptr;
    AKVRPawn* Victim = nullptr;
    UKVRFighterInputs* VictimInputs = nullptr;
};
