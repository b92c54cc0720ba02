// UKVRHitbox: reflection, parameters, overlap bookkeeping, the hold of grab and pull hits, and the end of an
// activation.
#include "KelvaranMaster/Combat/KVRHitbox.h"

#include "Animation/SkeletalMeshComponent.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Effects/Effects.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/Combat/KVRProjectile.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"

namespace
{
// Turns contacts between an attack box and the opponent's hurtboxes into a hit, and carries a
// grabbed or pulled victim along while the box is active. The begin and end events maintain
// HuBList, FirstOverlap and bHasOverlap; on each tick ManageOverlaps reads the contact state,
// tries the hit and then holds the victim. A new or renewed box needs Initialize first, because
// the opponent is found through the OwnerPawn it sets. A hold changes flags on both fighters, so
// DestroyHitbox and ResetHitbox undo them before the box is given up or used again.
constexpr EPropertyFlags Edit = CPF_Edit | CPF_BlueprintVisible;
constexpr EPropertyFlags ReadOnly = CPF_BlueprintVisible | CPF_BlueprintReadOnly;

/** The capsule's axis as a segment between its two hemisphere centres, in world space. */
struct FCapsuleAxis
{
    FVector Top;
    FVector Bottom;
    float Radius = 0.f;
};

FCapsuleAxis GetCapsuleAxis(const UCapsuleComponent& Capsule)
{
    // The engine's scaled sizes take absolute scales, so a mirrored (negative) scale keeps the capsule's
    // size.
    const float Radius = Capsule.GetScaledCapsuleRadius();
    // The half height includes the round cap, so a half height of 90 with radius 30 leaves 60 for
    // the axis. A sphere gives 0, and both ends fall on the centre.
    const float HalfLength = FMath::Max(0.f, Capsule.GetScaledCapsuleHalfHeight() - Radius);
    const FVector Centre = Capsule.GetComponentLocation();
    const FVector Up = Capsule.GetUpVector();
    return {Centre + Up * HalfLength, Centre - Up * HalfLength, Radius};
}
} // namespace

IMPLEMENT_UENUM(EKVRHitHeight, "/Script/KelvaranMaster", KVRHH_Low, KVRHH_Mid, KVRHH_High)
IMPLEMENT_UENUM(EKVRLaunchType, "/Script/KelvaranMaster", KVRLT_None, KVRLT_UpShort, KVRLT_UpFar,
                KVRLT_DownFaceDown, KVRLT_DownFaceUp, KVRLT_BackShort, KVRLT_BackFar, KVRLT_Crumble,
                KVRLT_ForcedUp, KVRLT_ForcedDown, KVRLT_Spiral)
IMPLEMENT_UENUM(EKVRDirectionMode, "/Script/KelvaranMaster", KVRDM_Directional, KVRDM_TwoSided,
                KVRDM_Gravitational)

IMPLEMENT_STRUCT(FKVROverlapInfo, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(OtherActor, Edit);
    REFLECT_PROPERTY(ThisHB, Edit);
    REFLECT_PROPERTY(OtherHB, Edit);
    REFLECT_PROPERTY(Penetration, Edit);
    REFLECT_PROPERTY(ImpactPoint, Edit);
}

IMPLEMENT_DYNAMIC_DELEGATE(FHitboxCollisionDelegate, "/Script/KelvaranMaster")

IMPLEMENT_CLASS(UKVRHitbox, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(HuBList, Edit);
    REFLECT_PROPERTY(bEnabled, ReadOnly);
    REFLECT_PROPERTY(OnOpponentPostHit, CPF_BlueprintAssignable);
    REFLECT_FUNCTION(Initialize, FUNC_BlueprintCallable, "HalfHeight", "Radius", "bGrab", "bForceGrb",
                     "GrabSock", "HitParticle", "HitSFX", "bBrst", "Dmg", "HStun", "SelfHL", "OpponentHL",
                     "BStun", "PushFactor", "Frz", "FrzTw", "bOTG", "bOH", "bAutoChild", "bNoCancel",
                     "bUnBlck", "bAntiA", "bAntiPrj", "Height", "Att", "Launch", "bForceExtension",
                     "bResetExtensions", "Direction", "LaunchSpd", "bForceJmp");
    REFLECT_FUNCTION(ReceiveHBBeginOverlaps, FUNC_None, "ThisComp", "OtherActor", "OtherComp");
    REFLECT_FUNCTION(ReceiveHBEndOverlaps, FUNC_None, "ThisComp", "OtherActor", "OtherComp");
}

UKVRHitbox::UKVRHitbox()
{
    PrimaryComponentTick.bCanEverTick = true;
    UseHitboxCollision();
    OnComponentBeginOverlap.AddUniqueDynamic(this, &UKVRHitbox::ReceiveHBBeginOverlaps);
    OnComponentEndOverlap.AddUniqueDynamic(this, &UKVRHitbox::ReceiveHBEndOverlaps);
}

void UKVRHitbox::Initialize(float HalfHeight, float Radius, bool bGrab, bool bForceGrb, FName GrabSock,
                            UParticleSystem* InHitParticle, USoundBase* HitSFX, bool bBrst, int32 Dmg,
                            float HStun, float SelfHL, float OpponentHL, float BStun, float InPushFactor,
                            float Frz, bool FrzTw, bool bOTG, bool bOH, bool bAutoChild, bool bNoCancel,
                            bool bUnBlck, bool bAntiA, bool bAntiPrj, EKVRHitHeight Height,
                            EKVRInputAttack Att, EKVRLaunchType InLaunch, bool bForceExtension,
                            bool bResetExtensions, EKVRDirectionMode Direction, FVector2D LaunchSpd,
                            bool bForceJmp)
{
    // A negative half height or radius means that the current size is kept; zero counts as a size
    // and is applied.
    if (HalfHeight >= 0.f)
    {
        SetCapsuleHalfHeight(HalfHeight);
    }
    if (Radius >= 0.f)
    {
        SetCapsuleRadius(Radius);
    }
    bGrabMode = bGrab;
    bForceGrab = bForceGrb;
    GrabSocket = GrabSock;
    HitParticle = InHitParticle;
    HitSound = HitSFX;
    bBurst = bBrst;
    Damage = Dmg;
    HitStun = HStun;
    SelfHitLag = SelfHL;
    OpponentHitLag = OpponentHL;
    BlockStun = BStun;
    PushFactor = InPushFactor;
    Freeze = Frz;
    FreezeTwitch = FrzTw;
    bOffTheGround = bOTG;
    bOverhead = bOH;
    bAutoPerformChildMove = bAutoChild;
    bDontCancel = bNoCancel;
    bUnblockable = bUnBlck;
    bAntiArmor = bAntiA;
    bAntiProjectile = bAntiPrj;
    HitHeight = Height;
    AttackType = Att;
    Launch = InLaunch;
    bForceComboExtension = bForceExtension;
    bResetComboExtensions = bResetExtensions;
    DirectionMode = Direction;
    LaunchSpeed = LaunchSpd;
    bForceTryPostLaunchJump = bForceJmp;

    AActor* Owner = GetOwner();
    // The fighter is the owner itself, the one behind a projectile, or the owner's owner for other
    // actors. If none is found OwnerPawn is null, GetOpponent returns null and FindOverlapInfo
    // rejects the contacts.
    if (AKVRPawn* Fighter = Cast<AKVRPawn>(Owner))
    {
        OwnerPawn = Fighter;
    }
    else if (const AKVRProjectile* Projectile = Cast<AKVRProjectile>(Owner))
    {
        OwnerPawn = Projectile->OwnerPawn;
        bProjectileOwned = true;
    }
    else
    {
        OwnerPawn = Owner ? Cast<AKVRPawn>(Owner->GetOwner()) : nullptr;
    }
}

AKVRPawn* UKVRHitbox::GetOpponent() const
{
    return OwnerPawn ? OwnerPawn->Opponent.Get() : nullptr;
}

bool UKVRHitbox::IsCandidate(const AActor* OtherActor, const UPrimitiveComponent* OtherComp) const
{
    if (!OtherActor || OtherActor == OwnerPawn)
    {
        return false;
    }
    if (!Cast<AKVRPawn>(OtherActor) && !OtherActor->GetOwner())
    {
        return false;
    }
    // Only plain hurtboxes count: the opponent's own hitboxes are hurtboxes too, by class.
    return OtherComp && OtherComp->GetClass() == UKVRHurtbox::StaticClass();
}

void UKVRHitbox::ReceiveHBBeginOverlaps(UPrimitiveComponent* ThisComp, AActor* OtherActor,
                                        UPrimitiveComponent* OtherComp)
{
    if (!IsCandidate(OtherActor, OtherComp))
    {
        return;
    }
    FKVROverlapInfo Info;
    if (!FindOverlapInfo(ThisComp, OtherActor, OtherComp, Info))
    {
        return;
    }
    HuBList.Add(Info);
    // FirstOverlap keeps the contact as it was measured when it began. Later contacts join the
    // list but do not replace it while bHasOverlap is set.
    if (!bHasOverlap)
    {
        FirstOverlap = Info;
        bHasOverlap = true;
    }
}

void UKVRHitbox::ReceiveHBEndOverlaps(UPrimitiveComponent* ThisComp, AActor* OtherActor,
                                      UPrimitiveComponent* OtherComp)
{
    (void)ThisComp;
    if (!IsCandidate(OtherActor, OtherComp))
    {
        return;
    }
    const int32 Index = HuBList.IndexOfByPredicate([OtherComp](const FKVROverlapInfo& Info)
                                                   { return Info.OtherHB == OtherComp; });
    if (Index != INDEX_NONE)
    {
        HuBList.RemoveAt(Index);
    }
    // Contact lasts until the list is empty: if A and then B are touched and A leaves, bHasOverlap
    // stays true and FirstOverlap still describes A.
    if (HuBList.Num() == 0)
    {
        bHasOverlap = false;
    }
}

bool UKVRHitbox::FindOverlapInfo(UPrimitiveComponent* ThisComp, AActor* OtherActor,
                                 UPrimitiveComponent* OtherComp, FKVROverlapInfo& OutInfo) const
{
    const AKVRPawn* Victim = GetOpponent();
    if (!Victim || Cast<AKVRPawn>(OtherActor) != Victim)
    {
        return false;
    }
    const UKVRHurtbox* This = Cast<UKVRHurtbox>(ThisComp);
    const UKVRHurtbox* Other = Cast<UKVRHurtbox>(OtherComp);
    if (!This || !Other)
    {
        return false;
    }
    OutInfo.OtherActor = OtherActor;
    OutInfo.ThisHB = ThisComp;
    OutInfo.OtherHB = OtherComp;
    const FCapsuleAxis ThisAxis = GetCapsuleAxis(*This);
    const FCapsuleAxis OtherAxis = GetCapsuleAxis(*Other);
    FVector P;
    FVector Q;
    // P is the closest point on this box's axis and Q the one on the victim's, so the normal
    // points from the victim towards this box and the impact point lies on the victim's surface.
    // Where the axes cross, P equals Q, the safe normal is zero and the impact point is Q itself.
    FMath::SegmentDistToSegmentSafe(ThisAxis.Top, ThisAxis.Bottom, OtherAxis.Top, OtherAxis.Bottom, P, Q);
    const FVector Normal = (P - Q).GetSafeNormal(SMALL_NUMBER);
    OutInfo.ImpactPoint = Q + Normal * OtherAxis.Radius;
    // Radii of 20 and 30 with the axes 40 apart give a penetration of 10; a negative result means
    // that the capsules do not touch.
    OutInfo.Penetration = ThisAxis.Radius + OtherAxis.Radius - (P - Q).Size();
    return true;
}

void UKVRHitbox::TickComponent(float DeltaTime, ELevelTick TickType,
                               FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    RefreshProjectileLaunch();
    ManageOverlaps(DeltaTime);
}

bool UKVRHitbox::CanTouch(const AKVRPawn& Victim) const
{
    if (Victim.IsInvincible())
    {
        return false;
    }
    // The null test matters: a victim with neither an InstantDeath nor a current animation would
    // otherwise compare null with null and count as untouchable.
    if (Victim.InstantDeath && Victim.CurrentAnimation == Victim.InstantDeath)
    {
        return false;
    }
    return !Victim.IsFloored() || bOffTheGround;
}

void UKVRHitbox::ManageOverlaps(float DeltaTime)
{
    AKVRPawn* Victim = GetOpponent();
    if (bHasOverlap && bEnabled)
    {
        // With an untouchable victim the box neither hits, holds nor releases on this tick. The
        // contact stays recorded, so the hit is tried again once CanTouch allows it.
        if (!Victim || !CanTouch(*Victim))
        {
            return;
        }
        if (!bHitRegistered)
        {
            TryHit(FirstOverlap);
        }
        // Read after TryHit, so a hit that lands on this tick also starts its hold on this tick.
        // bForceGrab lets a grab hold the victim even when the hit has not landed.
        if (bHitLanded || bForceGrab)
        {
            HoldVictim(*Victim, DeltaTime);
        }
        return;
    }
    // Reached when the contact is gone or the box is disabled. A pull switches off gravity and the
    // push-apart, so both are given back here; a grab is released by DestroyHitbox or ResetHitbox
    // instead.
    const bool bPulled =
        bHitLanded && DirectionMode == EKVRDirectionMode::KVRDM_Gravitational && PushFactor < 0.f;
    if (bPulled && Victim)
    {
        RestorePush(*Victim);
        if (UKVRMovementComponent* Movement = Victim->MovementComponent)
        {
            Movement->bUseGravity = true;
            Movement->bUseXDecel = true;
        }
    }
}

bool UKVRHitbox::HoldVictim(AKVRPawn& Victim, float DeltaTime)
{
    const bool bPull = !bGrabMode && bHitLanded && DirectionMode == EKVRDirectionMode::KVRDM_Gravitational &&
                       PushFactor < 0.f;
    if (!bGrabMode && !bPull)
    {
        return true;
    }
    if (Victim.DefensiveTransform)
    {
        Victim.bGrabbed = false;
        // DestroyHitbox may retire or destroy this component, so it comes last, and false tells
        // the caller that the hold has ended.
        DestroyHitbox();
        return false;
    }
    // Switched off before the victim is moved onto the box, since the push-apart between the
    // fighters would otherwise work against the hold.
    SuspendPush(Victim);
    if (bGrabMode)
    {
        Victim.bGrabbed = true;
        GrabOpponent(false, false, DeltaTime, 0.f);
        return true;
    }
    if (UKVRMovementComponent* Movement = Victim.MovementComponent)
    {
        Movement->bOnGround = false;
        Movement->bUseGravity = false;
    }
    Victim.bGrabbed = true;
    // The sign of PushFactor marks a pull and its size sets the speed, so -6 becomes 6. Given a
    // negative speed, VInterpTo would jump straight to the target.
    GrabOpponent(true, true, DeltaTime, FMath::Abs(PushFactor));
    return true;
}

FHitResult UKVRHitbox::GrabOpponent(bool bSweep, bool bInterpolate, float DeltaTime, float InterpSpeed)
{
    FHitResult Hit;
    AKVRPawn* Victim = GetOpponent();
    if (!Victim)
    {
        return Hit;
    }
    const USkeletalMeshComponent* VictimMesh = Victim->SkeletalMesh;
    const bool bHasSocket = VictimMesh && VictimMesh->DoesSocketExist(GrabSocket);
    FVector Offset = FVector::ZeroVector;
    if (bHasSocket)
    {
        // Adding this offset to the target puts the socket, not the actor's origin, on the box.
        // With the actor at X 100, its socket at X 120 and the box at X 200, the offset is -20:
        // the actor goes to 180 and the socket to 200.
        Offset = Victim->GetActorLocation() - VictimMesh->GetSocketLocation(GrabSocket);
        Offset.Y = 0.f;
    }
    FVector Target = GetComponentLocation();
    if (Launch != EKVRLaunchType::KVRLT_None && !bHasSocket)
    {
        // Without a socket, a launching hit aims the victim's location half a capsule above the
        // box: a box at Z 50 and a half height of 90 give Z 140.
        Target.Z += Victim->Capsule ? Victim->Capsule->GetScaledCapsuleHalfHeight() : 0.f;
    }
    else
    {
        Target.Y = 0.f;
    }
    if (bInterpolate)
    {
        // Each call covers DeltaTime * InterpSpeed of the remaining distance, capped at all of it.
        // At a sixtieth of a second and speed 6 that is a tenth, so the pull slows as it closes
        // in.
        Target = FMath::VInterpTo(Victim->GetActorLocation(), Target, DeltaTime, InterpSpeed);
    }
    Victim->SetActorLocation(Target + Offset, bSweep, &Hit);
    Victim->bGrabbed = true;
    return Hit;
}

float UKVRHitbox::GetDirectionToOpponent() const
{
    const AKVRPawn* Victim = GetOpponent();
    switch (DirectionMode)
    {
    case EKVRDirectionMode::KVRDM_Directional:
        if (!OwnerPawn || !OwnerPawn->MovementComponent)
        {
            return 0.f;
        }
        return OwnerPawn->MovementComponent->bIsFacingRight ? 1.f : -1.f;
    case EKVRDirectionMode::KVRDM_TwoSided:
    {
        if (!Victim)
        {
            return 0.f;
        }
        const FVector ToVictim = (Victim->GetActorLocation() - GetComponentLocation()).GetSafeNormal();
        // The result is 1 when the victim lies on the side of the box that the owner faces, -1 on
        // the other side, and 0 when the direction is perpendicular or the two positions coincide.
        // OwnerPawn needs no test here, since GetOpponent found the victim through it.
        return FMath::Sign(OwnerPawn->GetActorForwardVector() | ToVictim);
    }
    default:
        return 0.f;
    }
}

void UKVRHitbox::SuspendPush(AKVRPawn& Victim) const
{
    // OwnerPawn is read without a test because HoldVictim gets its victim from GetOpponent, which
    // needs OwnerPawn. A new caller has to meet the same condition.
    if (OwnerPawn->MovementComponent)
    {
        OwnerPawn->MovementComponent->bDoNotPush = true;
    }
    if (Victim.MovementComponent)
    {
        Victim.MovementComponent->bDoNotPush = true;
    }
}

void UKVRHitbox::RestorePush(AKVRPawn& Victim) const
{
    if (OwnerPawn && OwnerPawn->MovementComponent)
    {
        OwnerPawn->MovementComponent->bDoNotPush = false;
    }
    if (Victim.MovementComponent)
    {
        Victim.MovementComponent->bDoNotPush = false;
    }
}

void UKVRHitbox::DestroyComponentOnly()
{
    // Cleared before the paths part, because a retired box and one that ends with its owner both
    // stay in existence and must not carry this hit into later use.
    bHitLanded = false;
    bHitRegistered = false;
    bHasOverlap = false;
    // A fighter's own box serves its next attack window rather than being freed.
    if (OwnerPawn && GetOuter() == OwnerPawn && !IsPendingKill())
    {
        OwnerPawn->RetireHitbox(*this);
        return;
    }
    if (bEndsWithOwner)
    {
        return;
    }
    DestroyComponent(false);
}

void UKVRHitbox::RenewAsNew()
{
    ReviveComponent();
    const UKVRHitbox* Defaults = GetClass()->GetDefaultObject<UKVRHitbox>();
    // The overlap handlers hold their object weakly, so the renewed identity binds them again.
    OnComponentBeginOverlap.Clear();
    OnComponentEndOverlap.Clear();
    OnComponentBeginOverlap.AddUniqueDynamic(this, &UKVRHitbox::ReceiveHBBeginOverlaps);
    OnComponentEndOverlap.AddUniqueDynamic(this, &UKVRHitbox::ReceiveHBEndOverlaps);
    if (OnOpponentPostHit.IsBound())
    {
        OnOpponentPostHit.Clear();
    }
    HuBList.Reset();
    bEnabled = Defaults->bEnabled;
    bHasOverlap = false;
    OwnerPawn = nullptr;
    bHitRegistered = false;
    bHitLanded = false;
    FirstOverlap = FKVROverlapInfo();
    bProjectileOwned = false;
    OpponentDirection = FVector2D::ZeroVector;
    // Initialize leaves the size alone when it is given negative values, so without this step the
    // box would keep the size of its previous attack. The last argument holds back the overlap
    // update while the box is still being renewed.
    SetCapsuleSize(Defaults->GetUnscaledCapsuleRadius(), Defaults->GetUnscaledCapsuleHalfHeight(), false);
    SetRelativeScale3D(Defaults->GetRelativeScale3D());
    SetVisibility(Defaults->IsVisible());
    SetHiddenInGame(Defaults->bHiddenInGame);
}

// Restores the attack settings from the archetype as well, where RenewAsNew leaves them for
// Initialize to overwrite. A setting added to Initialize needs a line here too, or its last value
// outlives the revival.
void UKVRHitbox::ResetForRevivedOwner(const UKVRHitbox& Archetype)
{
    OnComponentBeginOverlap.AddUniqueDynamic(this, &UKVRHitbox::ReceiveHBBeginOverlaps);
    OnComponentEndOverlap.AddUniqueDynamic(this, &UKVRHitbox::ReceiveHBEndOverlaps);
    OnOpponentPostHit.Clear();
    bEndsWithOwner = false;
    bGrabMode = Archetype.bGrabMode;
    bForceGrab = Archetype.bForceGrab;
    GrabSocket = Archetype.GrabSocket;
    HitParticle = Archetype.HitParticle;
    HitSound = Archetype.HitSound;
    bBurst = Archetype.bBurst;
    Damage = Archetype.Damage;
    HitStun = Archetype.HitStun;
    BlockStun = Archetype.BlockStun;
    SelfHitLag = Archetype.SelfHitLag;
    OpponentHitLag = Archetype.OpponentHitLag;
    PushFactor = Archetype.PushFactor;
    Freeze = Archetype.Freeze;
    FreezeTwitch = Archetype.FreezeTwitch;
    bOffTheGround = Archetype.bOffTheGround;
    bOverhead = Archetype.bOverhead;
    bAutoPerformChildMove = Archetype.bAutoPerformChildMove;
    bDontCancel = Archetype.bDontCancel;
    bUnblockable = Archetype.bUnblockable;
    bAntiArmor = Archetype.bAntiArmor;
    HitHeight = Archetype.HitHeight;
    AttackType = Archetype.AttackType;
    bForceComboExtension = Archetype.bForceComboExtension;
    bResetComboExtensions = Archetype.bResetComboExtensions;
    Launch = Archetype.Launch;
    DirectionMode = Archetype.DirectionMode;
    LaunchSpeed = Archetype.LaunchSpeed;
    bForceTryPostLaunchJump = Archetype.bForceTryPostLaunchJump;
    bAntiProjectile = Archetype.bAntiProjectile;
    bHasOverlap = Archetype.bHasOverlap;
    OwnerPawn = Archetype.OwnerPawn;
    bHitRegistered = Archetype.bHitRegistered;
    bHitLanded = Archetype.bHitLanded;
    FirstOverlap = Archetype.FirstOverlap;
    bProjectileOwned = Archetype.bProjectileOwned;
    OpponentDirection = Archetype.OpponentDirection;
    DebugThickness = Archetype.DebugThickness;
    // Through the setters, as RenewAsNew, so that what derives from them follows.
    SetCapsuleSize(Archetype.GetUnscaledCapsuleRadius(), Archetype.GetUnscaledCapsuleHalfHeight(), false);
    SetRelativeScale3D(Archetype.GetRelativeScale3D());
    SetVisibility(Archetype.IsVisible());
    SetHiddenInGame(Archetype.bHiddenInGame);
}

void UKVRHitbox::DestroyHitbox()
{
    AKVRPawn* Victim = GetOpponent();
    if (OwnerPawn && Victim)
    {
        // Tested while the hit flags still stand, since DestroyComponentOnly clears them at the
        // end. The jump is tried after a landed KVRLT_UpFar launch, unless the victim is in its
        // charge transform.
        if (bHitRegistered && Launch == EKVRLaunchType::KVRLT_UpFar && bHitLanded &&
            Victim->PawnState != EKVRPawnState::KVRPS_ChargeTransform)
        {
            OwnerPawn->TryPostLaunchJump(bForceTryPostLaunchJump);
        }
        // A blocked hit held by force gives the push-apart back as a landed one does.
        if (IsHolding())
        {
            RestorePush(*Victim);
        }
        // Covers every landed gravitational hit, whatever the sign of PushFactor. Without it a
        // victim whose pull ends with the box would be left without gravity.
        if (bHitLanded && DirectionMode == EKVRDirectionMode::KVRDM_Gravitational)
        {
            RestorePush(*Victim);
            if (UKVRMovementComponent* Movement = Victim->MovementComponent)
            {
                Movement->bUseGravity = true;
                Movement->bUseXDecel = true;
            }
        }
        Victim->bGrabbed = false;
    }
    DestroyComponentOnly();
}

void UKVRHitbox::ResetHitbox()
{
    // Read before the flags are cleared, so that a hold in progress is still recognised and its
    // push-apart can be given back.
    const bool bWasHolding = IsHolding();
    bHitRegistered = false;
    bHitLanded = false;
    bHasOverlap = false;
    if (AKVRPawn* Victim = GetOpponent())
    {
        Victim->bGrabbed = false;
        if (bWasHolding)
        {
            RestorePush(*Victim);
        }
    }
    // The order lets the same box hit again. The engine's record of contacts is dropped first,
    // then the list is emptied, and UpdateOverlaps reports hurtboxes still being touched as new
    // contacts, which fill HuBList and FirstOverlap afresh. Emptying the list after UpdateOverlaps
    // would throw those entries away.
    ClearComponentOverlaps(true, false);
    HuBList.Reset();
    UpdateOverlaps();
}
