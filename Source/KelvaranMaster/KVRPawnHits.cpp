// UKVRHitbox: hit registration, the attacker's side of a hit: rejections, push, the charge absorb, combo
// scaling, the victim's reception, meter gains, bursts, hit-lag or freeze, effects and the post-hit event.
#include "Engine/Kismet/GameplayStatics.h"
#include "KelvaranMaster/Combat/KVRHitbox.h"
#include "KelvaranMaster/Combat/KVRProjectile.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/KVRPawn_Burst.h"
#include "KelvaranMaster/KVRPawn_Transformed.h"
#include "MoveNetworkRuntime/MNNode.h"

namespace
{
using EAttack = EKVRInputAttack;

// Scaling of a combo: each hit shrinks the damage of the next by its attack's factor, down to a floor.
constexpr float MinComboDamageScale = 0.2f;
constexpr float MinHitStunScale = 0.25f;
// Hit-stun shrinks half as fast as damage, and a repeat contact of one attack a further third of that.
constexpr float HitStunShrinkShare = 0.5f;
constexpr float RepeatContactRecovery = 0.67f;
// Chip damage is this share of the unscaled damage.
constexpr float ChipShare = 0.3f;

// Super-meter gains per point of unscaled damage.
constexpr float AbsorbAttackerSuper = 2.0f;
constexpr float AbsorbVictimSuper = 1.4f;
constexpr double LandedAttackerSuper = 1.5;
constexpr float LandedVictimSuper = 1.25f;
constexpr float BlockedAttackerSuper = 0.75f;
constexpr float BlockedVictimSuper = 0.5f;
// Transform-meter gains per point of unscaled damage while the victim charges.
constexpr float AbsorbAttackerTransform = 0.125f;
constexpr float AbsorbVictimTransform = 0.25f;

/** Transform-meter factors of a landed or blocked hit; a transformed victim loses instead of gaining. */
struct FTransformFactors
{
    float Attacker;
    float VictimLoss;
    float VictimGain;
};
constexpr FTransformFactors LandedTransform{0.25f, 0.25f, 0.5f};
constexpr FTransformFactors BlockedTransform{0.125f, 0.16f, 0.25f};

// A defensive burst scatters at most this many of a burst fighter's rings and throws it back.
constexpr int32 MaxScatteredRings = 10;
constexpr FVector2D DefensiveBurstLaunch(2.f, 4.f);

/** How much of the combo's damage scale an attack of this kind leaves for the next hit. */
float ComboFactor(EAttack Attack)
{
    switch (Attack)
    {
    case EAttack::KVRIA_Light:
        return 0.90f;
    case EAttack::KVRIA_Medium:
        return 0.92f;
    case EAttack::KVRIA_Heavy:
        return 0.94f;
    case EAttack::KVRIA_Special:
        return 0.95f;
    case EAttack::KVRIA_EX:
        return 0.96f;
    case EAttack::KVRIA_Super:
        return 0.98f;
    default:
        return 1.f;
    }
}

/** Meter-spending attacks earn their attacker no super meter. */
bool IsMeterAttack(EAttack Attack)
{
    return Attack == EAttack::KVRIA_EX || Attack == EAttack::KVRIA_Super || Attack == EAttack::KVRIA_Ultra;
}

bool IsOwnedBySuperProjectile(const UKVRHitbox& Hitbox)
{
    const AKVRProjectile* Projectile = Cast<AKVRProjectile>(Hitbox.GetOwner());
    return Hitbox.bProjectileOwned && Projectile && Projectile->bIsSuper;
}

void PlayEffect(const UObject& Context, UParticleSystem* Particle, USoundBase* Sound, const FVector& Location,
                const FRotator& Rotation = FRotator::ZeroRotator)
{
    UGameplayStatics::SpawnEmitterAtLocation(&Context, Particle, Location, Rotation);
    UGameplayStatics::PlaySound2D(&Context, Sound);
}
} // namespace

void UKVRHitbox::HitLag()
{
    AKVRPawn* Victim = GetOpponent();
    if (!OwnerPawn || !GetWorld())
    {
        return;
    }
    OwnerPawn->SetHitLag(SelfHitLag);
    if (Victim)
    {
        Victim->SetHitLag(OpponentHitLag);
    }
}

void UKVRHitbox::SetTransformMeterOnHit(bool bBlocked, int32 InDamage, float AttackerGain, float VictimGain)
{
    AKVRPawn* Victim = GetOpponent();
    if (!OwnerPawn || !Victim)
    {
        return;
    }
    const FTransformFactors& Factors = bBlocked ? BlockedTransform : LandedTransform;
    const float DamageF = static_cast<float>(InDamage);
    if (!Cast<AKVRPawn_Transformed>(OwnerPawn))
    {
        OwnerPawn->AddTransformPointsFloored(Factors.Attacker * DamageF * AttackerGain);
    }
    if (Cast<AKVRPawn_Transformed>(Victim))
    {
        Victim->RemoveTransformPointsFloored(Factors.VictimLoss * DamageF * VictimGain);
    }
    else
    {
        Victim->AddTransformPointsFloored(Factors.VictimGain * DamageF * VictimGain);
    }
}

void UKVRHitbox::TryHit(FKVROverlapInfo& OverlapInfo)
{
    AKVRPawn* const Attacker = OwnerPawn;
    AKVRPawn* const Victim = GetOpponent();
    if (!Attacker || !Victim)
    {
        return;
    }
    UKVRMovementComponent* const AttackerMovement = Attacker->MovementComponent;
    UKVRMovementComponent* const VictimMovement = Victim->MovementComponent;

    // Rejections register nothing, so the tick tries again while the overlap lasts.
    if (Victim->PawnState == EKVRPawnState::KVRPS_Transform)
    {
        return;
    }
    if (Damage == 0 && bAntiProjectile && !bBurst && !bAutoPerformChildMove)
    {
        return;
    }
    const bool bVictimOnGround = VictimMovement && VictimMovement->bOnGround;
    if ((Attacker->GrabType == EKVRGrab::KVRGR_Air && bVictimOnGround) ||
        (Attacker->GrabType == EKVRGrab::KVRGR_Ground && !bVictimOnGround))
    {
        return;
    }

    const bool bRepeatContact = Attacker->HitCount > 0 && Attacker->bHasMadeContact;
    bHitRegistered = true;
    Attacker->bHasMadeContact = true;
    Attacker->bHasLandedAttack = !bDontCancel;

    FVector ToVictim = (Victim->GetActorLocation() - GetComponentLocation()).GetSafeNormal();
    if (const USceneComponent* Root = Attacker->GetRootComponent())
    {
        ToVictim = Root->GetComponentRotation().UnrotateVector(ToVictim);
    }
    OpponentDirection = FVector2D(ToVictim.X, ToVictim.Z);

    const float Direction = GetDirectionToOpponent();

    if (DirectionMode == EKVRDirectionMode::KVRDM_Directional && VictimMovement)
    {
        const bool bAttackerFacesRight = AttackerMovement && AttackerMovement->bIsFacingRight;
        if (LaunchSpeed.X > 0.f)
        {
            VictimMovement->bIsFacingRight = !bAttackerFacesRight;
        }
        else if (LaunchSpeed.X < 0.f)
        {
            VictimMovement->bIsFacingRight = bAttackerFacesRight;
        }
        Victim->RefreshFacing();
    }

    if (!bGrabMode && VictimMovement && !VictimMovement->ApplyPush(Direction * PushFactor) &&
        !bProjectileOwned && AttackerMovement)
    {
        // The victim is against a wall: the attacker gives way instead.
        AttackerMovement->ApplyPush(-Direction * PushFactor);
    }

    const float DamageF = static_cast<float>(Damage);
    const float Sa = Attacker->SuperGain;
    const float Sv = Victim->SuperGain;
    const float Ta = Attacker->TransformGain;
    const float Tv = Victim->TransformGain;

    if (Victim->PawnState == EKVRPawnState::KVRPS_ChargeTransform)
    {
        // The charge swallows the hit: meter for both, no damage, the combo untouched.
        Attacker->AddSuperPointsFloored(AbsorbAttackerSuper * DamageF * Sa);
        Victim->AddSuperPointsFloored(AbsorbVictimSuper * DamageF * Sv);
        Attacker->AddTransformPointsFloored(AbsorbAttackerTransform * DamageF * Ta);
        Victim->AddTransformPointsFloored(AbsorbVictimTransform * DamageF * Tv);
        HitLag();
        PlayEffect(*this, Victim->TransformAbsorbParticle, Victim->TransformAbsorbSound,
                   OverlapInfo.ImpactPoint);
        OnOpponentPostHit.Broadcast(OverlapInfo);
        return;
    }

    if (bBurst)
    {
        if (Attacker->DefensiveTransform)
        {
            Victim->bGrabbed = false;
        }
    }
    else if (Attacker->HitCount > 0)
    {
        Attacker->ComboDamageScale = FMath::Min(Attacker->ComboDamageScale, 1.f);
        const float Factor = ComboFactor(AttackType);
        float StunFactor = (1.f - Factor) * HitStunShrinkShare + Factor;
        if (bRepeatContact)
        {
            StunFactor = (1.f - StunFactor) * RepeatContactRecovery + StunFactor;
        }
        Attacker->ComboDamageScale = FMath::Max(Factor * Attacker->ComboDamageScale, MinComboDamageScale);
        Attacker->HitStunScale = FMath::Max(StunFactor * Attacker->HitStunScale, MinHitStunScale);
    }
    else
    {
        Attacker->ComboDamageScale = 1.f;
        Attacker->HitStunScale = 1.f;
    }

    // An ultra always hits at full strength without touching the combo's scales.
    const bool bUltra = AttackType == EAttack::KVRIA_Ultra;
    const float DamageScale = bUltra ? 1.f : Attacker->ComboDamageScale;
    const float StunScale = bUltra ? 1.f : Attacker->HitStunScale;
    FVector2D HitLaunchSpeed(Direction * LaunchSpeed.X, LaunchSpeed.Y);
    if (DirectionMode == EKVRDirectionMode::KVRDM_Gravitational && PushFactor > 0.f)
    {
        HitLaunchSpeed = OpponentDirection * PushFactor;
    }

    bool bCountered = false;
    bHitLanded = Victim->GetHit(HitHeight, AttackType, bUnblockable, bOverhead, Launch, HitLaunchSpeed,
                                bForceComboExtension, bResetComboExtensions, bAntiArmor,
                                static_cast<int32>(DamageF * DamageScale),
                                static_cast<int32>(DamageF * ChipShare), StunScale * HitStun, BlockStun,
                                bProjectileOwned, bCountered, IsOwnedBySuperProjectile(*this));

    if (bHitLanded)
    {
        if (bBurst)
        {
            if (Attacker->DefensiveTransform)
            {
                if (AKVRPawn_Burst* BurstVictim = Cast<AKVRPawn_Burst>(Victim))
                {
                    const int32 Scattered = FMath::Clamp(BurstVictim->Rings, 0, MaxScatteredRings);
                    BurstVictim->ScatterRings(Scattered);
                    BurstVictim->Rings -= Scattered;
                }
                const bool bAttackerFacesRight = AttackerMovement && AttackerMovement->bIsFacingRight;
                Victim->Launch(
                    FVector2D(bAttackerFacesRight ? DefensiveBurstLaunch.X : -DefensiveBurstLaunch.X,
                              DefensiveBurstLaunch.Y),
                    EKVRLaunchType::KVRLT_BackShort);
            }
            else
            {
                Attacker->HitStunScale =
                    (1.f - Attacker->HitStunScale) * HitStunShrinkShare + Attacker->HitStunScale;
                Victim->TransformLockout = Attacker->LockoutTime();
            }
            Victim->bIsPerformingMove = false;
            Victim->bGrabbed = false;
            Victim->Unfreeze();
        }
        if (!IsMeterAttack(AttackType) && !Attacker->bMeterBlocked)
        {
            Attacker->AddSuperPointsFloored(static_cast<float>(LandedAttackerSuper * Damage * Sa));
        }
        Victim->AddSuperPointsFloored(LandedVictimSuper * DamageF * Sv);
        SetTransformMeterOnHit(false, Damage, Ta, Tv);
        if (Victim->bFrozen)
        {
            Victim->Unfreeze();
        }
        if (Freeze > 0.f)
        {
            // A freeze replaces the hit-lag of both fighters.
            Victim->Freeze(Freeze, FreezeTwitch, false);
        }
        else
        {
            HitLag();
        }
        if (bCountered)
        {
            PlayEffect(*this, Attacker->TechParticle, Attacker->TechSound, OverlapInfo.ImpactPoint);
        }
        else
        {
            PlayEffect(*this, HitParticle, HitSound, OverlapInfo.ImpactPoint);
        }
        if (bAutoPerformChildMove && Attacker->CurrentNode)
        {
            Attacker->PrepareChildMove(Attacker->CurrentNode);
        }
    }
    else
    {
        // The blocked-hit gain is earned even while the attacker's meter gain is blocked.
        if (!IsMeterAttack(AttackType))
        {
            Attacker->AddSuperPointsFloored(BlockedAttackerSuper * DamageF * Sa);
        }
        Victim->AddSuperPointsFloored(BlockedVictimSuper * DamageF * Sv);
        SetTransformMeterOnHit(true, Damage, Ta, Tv);
        const FVector Facing = OverlapInfo.ImpactPoint - Attacker->GetActorLocation();
        PlayEffect(*this, Attacker->BlockParticle, Attacker->BlockSound, OverlapInfo.ImpactPoint,
                   FRotationMatrix::MakeFromX(Facing).Rotator());
        HitLag();
    }
    OnOpponentPostHit.Broadcast(OverlapInfo);
}
