// UKVRHitbox_Grab: the throw from first contact to its damage.
#include "KelvaranMaster/Combat/KVRHitbox_Grab.h"

#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"

// Holds a victim from first contact and turns the end of the hold into damage or a launch. The
// tick enters through ManageOverlaps, which starts the throw once and then pins the victim;
// DestroyHitbox ends the hold and either deals the hit at once or launches the victim and leaves
// the box alive. In the second case the damage waits for the victim's collision report, and the
// tick abandons the throw if the victim leaves its launch first. bThrowStarted and bThrown carry
// this progress between calls, and ReleaseVictim undoes what StartThrow suspended.
IMPLEMENT_CLASS(UKVRHitbox_Grab, "/Script/KelvaranMaster")
{
    REFLECT_FUNCTION(OnOpponentThrowCollided, FUNC_None, "bBrokeOut", "InImpactPoint");
}

// Runs when a fighter takes this box back from its retired list, so a field added to this class
// has to be copied here as well or it keeps its value from the previous throw.
void UKVRHitbox_Grab::RenewAsNew()
{
    Super::RenewAsNew();
    const UKVRHitbox_Grab* Defaults = GetClass()->GetDefaultObject<UKVRHitbox_Grab>();
    bThrowStarted = Defaults->bThrowStarted;
    bThrown = Defaults->bThrown;
    bBrokeOut = Defaults->bBrokeOut;
    ThrowDirection = Defaults->ThrowDirection;
    ThrowSpeed = Defaults->ThrowSpeed;
    ThrowLaunch = Defaults->ThrowLaunch;
}

void UKVRHitbox_Grab::Initialize(float HalfHeight, float Radius, bool bGrab, bool bForceGrb, FName GrabSock,
                                 UParticleSystem* InHitParticle, USoundBase* HitSFX, bool bBrst, int32 Dmg,
                                 float HStun, float SelfHL, float OpponentHL, float BStun, float InPushFactor,
                                 float Frz, bool FrzTw, bool bOTG, bool bOH, bool bAutoChild, bool bNoCancel,
                                 bool bUnBlck, bool bAntiA, bool bAntiPrj, EKVRHitHeight Height,
                                 EKVRInputAttack Att, EKVRLaunchType InLaunch, bool bForceExtension,
                                 bool bResetExtensions, EKVRDirectionMode Direction, FVector2D LaunchSpd,
                                 bool bForceJmp)
{
    (void)HStun;
    (void)BStun;
    (void)bUnBlck;
    (void)bAntiA;
    (void)bAntiPrj;
    // The replaced values go by position: 0.f after Dmg is the hit stun, 0.f after OpponentHL the
    // block stun, and true, true, false stand for bUnBlck, bAntiA and bAntiPrj.
    Super::Initialize(HalfHeight, Radius, bGrab, bForceGrb, GrabSock, InHitParticle, HitSFX, bBrst, Dmg, 0.f,
                      SelfHL, OpponentHL, 0.f, InPushFactor, Frz, FrzTw, bOTG, bOH, bAutoChild, bNoCancel,
                      true, true, false, Height, Att, InLaunch, bForceExtension, bResetExtensions, Direction,
                      LaunchSpd, bForceJmp);
}

void UKVRHitbox_Grab::ManageOverlaps(float DeltaTime)
{
    AKVRPawn* Victim = GetOpponent();
    if (bThrown)
    {
        // A thrown victim that left its launch some other way will never report the collision this box
        // awaits.
        if (!Victim || Victim->PawnState != EKVRPawnState::KVRPS_Launch)
        {
            AbandonThrow();
        }
        // A flying victim no longer touches the box, so this branch has to come before the overlap
        // test below.
        return;
    }
    if (!bHasOverlap || !Victim)
    {
        return;
    }
    if (Victim->IsInvincible() || (Victim->IsFloored() && !bOffTheGround))
    {
        return;
    }
    if (bThrowStarted)
    {
        if (Victim->DefensiveTransform)
        {
            Victim->bGrabbed = false;
            DestroyHitbox();
            return;
        }
    }
    else
    {
        StartThrow(*Victim);
    }
    // Also runs on the tick that started the throw, so the victim is placed without sweep or
    // interpolation from first contact on.
    GrabOpponent(false, false, DeltaTime, 0.f);
}

void UKVRHitbox_Grab::StartThrow(AKVRPawn& Victim)
{
    bThrowStarted = true;
    Victim.bGrabbed = true;
    Victim.SetFlightModeEnabled(false);
    // Stun without its animation: the held animation follows.
    Victim.SetPawnState(EKVRPawnState::KVRPS_Stun, true);
    SuspendPush(Victim);
    const bool bLaunches = Launch != EKVRLaunchType::KVRLT_None;
    if (UKVRMovementComponent* Movement = Victim.MovementComponent)
    {
        Movement->bIgnoreFloor = true;
        Movement->bOnGround = !bLaunches;
    }
    Victim.PlayAnim(bLaunches ? Victim.Grabbed : Victim.St_MidHeavy, true, HeldAnimationSeconds, 0.f, 0.f,
                    false, false);
    ThrowDirection = GetDirectionToOpponent();
    ThrowLaunch = Launch;
    // Fixed at first contact and used only when the hold ends: a LaunchSpeed of (8, 12) with
    // direction -1 gives (-8, 12).
    ThrowSpeed = FVector2D(LaunchSpeed.X * ThrowDirection, LaunchSpeed.Y);
    if (DirectionMode == EKVRDirectionMode::KVRDM_Gravitational && PushFactor > 0.f)
    {
        ThrowSpeed = OpponentDirection * PushFactor;
    }
    if (bLaunches)
    {
        Victim.ThrowCollisionDelegate.AddUObject(this, &UKVRHitbox_Grab::OnOpponentThrowCollided);
    }
}

void UKVRHitbox_Grab::ReleaseVictim(AKVRPawn& Victim) const
{
    Victim.bGrabbed = false;
    RestorePush(Victim);
    if (Victim.MovementComponent)
    {
        Victim.MovementComponent->bIgnoreFloor = false;
    }
}

void UKVRHitbox_Grab::AbandonThrow()
{
    if (AKVRPawn* Victim = GetOpponent())
    {
        Victim->ThrowCollisionDelegate.RemoveAll(this);
    }
    // The qualified call skips this class's override, which would come straight back here while
    // bThrown is set.
    UKVRHitbox::DestroyHitbox();
}

void UKVRHitbox_Grab::DestroyHitbox()
{
    if (bThrown)
    {
        AbandonThrow();
        return;
    }
    // A throw that never took its victim has nothing to release and nothing to deal.
    if (!bThrowStarted)
    {
        DestroyComponentOnly();
        return;
    }
    AKVRPawn* Victim = GetOpponent();
    if (OwnerPawn && Victim)
    {
        ReleaseVictim(*Victim);
    }
    if (!OwnerPawn || !Victim || bBrokeOut)
    {
        UKVRHitbox::DestroyHitbox();
        return;
    }
    if (ThrowLaunch == EKVRLaunchType::KVRLT_None)
    {
        TryHit(FirstOverlap);
        Victim->bGrabbed = false;
        UKVRHitbox::DestroyHitbox();
        Launch = EKVRLaunchType::KVRLT_None;
        return;
    }
    Victim->bGrabbed = false;
    Victim->Launch(ThrowSpeed, ThrowLaunch);
    // From here the component outlives the call, waiting for the collision report while its ticks
    // watch the victim's state.
    bThrown = true;
    if (UKVRMovementComponent* Movement = Victim->MovementComponent)
    {
        Movement->bIsFacingRight = Movement->bShouldFaceRight;
    }
    // ThrowLaunch has already served, and with Launch cleared the TryHit at the collision finds no
    // launch on this box.
    Launch = EKVRLaunchType::KVRLT_None;
}

void UKVRHitbox_Grab::ResetHitbox()
{
    if (AKVRPawn* Victim = GetOpponent(); Victim && bThrowStarted)
    {
        Victim->ThrowCollisionDelegate.RemoveAll(this);
        ReleaseVictim(*Victim);
    }
    Super::ResetHitbox();
    bThrowStarted = false;
    bThrown = false;
    bBrokeOut = false;
}

void UKVRHitbox_Grab::OnOpponentThrowCollided(bool bInBrokeOut, FVector InImpactPoint)
{
    bBrokeOut = bInBrokeOut;
    AKVRPawn* Victim = GetOpponent();
    if (Victim)
    {
        Victim->ThrowCollisionDelegate.Clear();
        // A report during the hold (a burst out of it) comes before the release of the throw's end.
        if (!bThrown)
        {
            ReleaseVictim(*Victim);
        }
    }
    if (!bBrokeOut)
    {
        // The hit is registered where the victim struck, not where the hold began.
        FirstOverlap.ImpactPoint = InImpactPoint;
        TryHit(FirstOverlap);
    }
    // Qualified again, because the override would launch a victim still in the hold or abandon a
    // throw that has just been dealt.
    UKVRHitbox::DestroyHitbox();
}
