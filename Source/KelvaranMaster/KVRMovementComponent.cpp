// UKVRMovementComponent: the per-frame step of a fighter on the plane, with facing, pushes and landing.
#include "KelvaranMaster/KVRMovementComponent.h"

#include "Animation/SkeletalMeshComponent.h"
#include "Engine/Collision/CollisionQueryParams.h"
#include "Engine/Components/CapsuleComponent.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/KVRPawn.h"

namespace
{
// Movement below this (per axis) is not worth a sweep.
constexpr float MinimumMoveComponent = 1e-4f;
// Below this the depth speed counts as none.
constexpr float DepthSpeedEpsilon = 1e-8f;
// A projected hit normal shorter than this has no direction in the plane.
constexpr float PlaneNormalMinimumLength = 1e-4f;
// Facing is re-evaluated only beyond this share of both radii, so stacked fighters do not flip.
constexpr float FacingThresholdShare = 0.2f;
// Widens the threshold downward: with radii of 40 and 40 it is 16, and facing is re-evaluated from
// a distance of 15 up.
constexpr float FacingThresholdTolerance = 1.f;
// Extra reach of the wall trace beyond the capsule.
constexpr float PushWallTraceMargin = 2.f;

constexpr EPropertyFlags EditVisible = CPF_Edit | CPF_BlueprintVisible;

/** Value moved toward 0 by at most Step. */
float MoveTowardZero(float Value, float Step)
{
    // Capping the amount at the value's own size keeps it from crossing 0: 3 or -3 with a step of
    // 5 both give 0.
    const float Amount = FMath::Min(FMath::Abs(Value), Step);
    return Value > 0.f ? Value - Amount : Value + Amount;
}
} // namespace

IMPLEMENT_DYNAMIC_DELEGATE(FLandDelegate, "/Script/KelvaranMaster")
IMPLEMENT_DYNAMIC_DELEGATE(FWallTouchDelegate, "/Script/KelvaranMaster")

IMPLEMENT_CLASS(UKVRMovementComponent, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(bShouldFaceRight, EditVisible);
    REFLECT_PROPERTY(bIsFacingRight, EditVisible);
    REFLECT_PROPERTY(bOnGround, EditVisible | CPF_EditConst);
    REFLECT_PROPERTY(DistanceToOpponent, EditVisible);
    REFLECT_PROPERTY(XSpeed, EditVisible);
    REFLECT_PROPERTY(YSpeed, EditVisible);
    REFLECT_PROPERTY(ZSpeed, EditVisible);
    REFLECT_PROPERTY(bUseGravity, EditVisible);
    REFLECT_PROPERTY(bDoNotPush, EditVisible);
    REFLECT_PROPERTY(bCanMove, EditVisible);
    REFLECT_PROPERTY(OverallMovementScale, EditVisible);
    REFLECT_PROPERTY(Gravity, EditVisible);
    REFLECT_PROPERTY(bFlightMode, EditVisible);
    REFLECT_PROPERTY(bUseXDecel, EditVisible);
    REFLECT_PROPERTY(bUseYDecel, EditVisible);
    REFLECT_PROPERTY(XDecel, EditVisible);
    REFLECT_PROPERTY(YDecel, EditVisible);
    REFLECT_PROPERTY(InitialPushSpeed, EditVisible);
    REFLECT_PROPERTY(PushScale, EditVisible);
    REFLECT_FUNCTION(FramesUntilApex, FUNC_BlueprintCallable | FUNC_BlueprintPure);
    REFLECT_FUNCTION(FramesUntilFloor, FUNC_BlueprintCallable | FUNC_BlueprintPure);
    REFLECT_FUNCTION(GetFuturePosition, FUNC_BlueprintCallable | FUNC_BlueprintPure, "Frames");
    REFLECT_FUNCTION(GetFutureDistance, FUNC_BlueprintCallable | FUNC_BlueprintPure, "Other", "Frames");
    Builder.SetConfig("Engine");
}

UKVRMovementComponent::UKVRMovementComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
}

void UKVRMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
    Super::SetUpdatedComponent(NewUpdatedComponent);
    if (!PawnOwner)
    {
        return;
    }
    OwnerPawn = Cast<AKVRPawn>(PawnOwner);
    OwnerCapsule = Cast<UCapsuleComponent>(PawnOwner->GetRootComponent());
    OwnerMesh = OwnerPawn ? OwnerPawn->SkeletalMesh : nullptr;
    // Starting grounded makes the first vertical step snap the fighter to the floor without going
    // through Land, so OnLanded is not raised for it.
    bOnGround = true;
}

void UKVRMovementComponent::TickComponent(float DeltaTime, ELevelTick TickType,
                                          FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    // The mesh is optional: a fighter without one moves all the same, only without root motion.
    if (!UpdatedComponent || !OwnerCapsule || !OwnerPawn || ShouldSkipUpdate(DeltaTime) ||
        OwnerPawn->IsFrozen())
    {
        return;
    }
    // A vetoed landing ends the tick before root motion and accelerations are consumed, so no
    // movement, push or distance limit is applied in it.
    if (!TickVertical(DeltaTime))
    {
        return;
    }
    const FVector RootMotion = ConsumeRootMotionOffset();
    AccumulateInput(DeltaTime);
    // Input is a speed and needs DeltaTime; root motion is already an offset, so it takes only the
    // actor's time dilation and ignores OverallMovementScale.
    const FVector Delta = ConsumeInputVector() * DeltaTime * OverallMovementScale +
                          RootMotion * OwnerPawn->GetActorTimeDilation();
    const float HeightBeforeMove = OwnerPawn->GetActorLocation().Z;
    // Facing is read once before and once after the move. A changed bShouldFaceRight between the
    // two readings is how PushApart learns that the fighters swapped sides.
    UpdateFacing();
    const bool bFacedRightBeforeMove = bShouldFaceRight;
    if (!MoveWithCollisions(Delta))
    {
        return;
    }
    UpdateFacing();
    if (!bDoNotPush && OwnerPawn->Opponent && IsAtSameHeight())
    {
        PushApart(HeightBeforeMove, bFacedRightBeforeMove);
    }
    ApplyPushStep(DeltaTime);
    // The limit comes last because both the separation and the push step can still change the
    // distance.
    EnforceDistanceLimit();
}

// Handles one of three cases: grounded fighters are held on the floor, falling ones within
// LandingHeight try to land, and the rest decelerate and take gravity. Requiring a negative YSpeed
// keeps a rising fighter from landing while still close to the floor. False means the landing was
// vetoed.
bool UKVRMovementComponent::TickVertical(float DeltaTime)
{
    const float Height = GetDistanceToFloor();
    if (bOnGround)
    {
        GoToFloor(DeltaTime);
    }
    else if (Height <= LandingHeight && YSpeed < 0.f && !bIgnoreFloor && !bFlightMode)
    {
        if (!TryLand())
        {
            return false;
        }
        GoToFloor(DeltaTime);
    }
    else
    {
        Decelerate(DeltaTime);
        if (bUseGravity && !bFlightMode)
        {
            YSpeed -= DeltaTime * Gravity;
        }
    }
    return true;
}

FVector UKVRMovementComponent::ConsumeRootMotionOffset()
{
    if (!OwnerMesh || !OwnerMesh->IsPlayingRootMotion())
    {
        return FVector::ZeroVector;
    }
    const FRootMotionMovementParams RootMotion = OwnerMesh->ConsumeRootMotion();
    // Only the yaw of the mesh is used, so a pitched or rolled mesh does not tilt the offset. The
    // rotation part of the root motion is not applied.
    const FRotator MeshYaw(0.f, OwnerMesh->GetForwardVector().ToOrientationRotator().Yaw, 0.f);
    return MeshYaw.RotateVector(RootMotion.GetRootMotionTransform().GetTranslation());
}

void UKVRMovementComponent::AccumulateInput(float DeltaTime)
{
    // Accelerations count for one tick and are cleared here. This must stay after TickVertical,
    // because Decelerate reads them to tell whether flight input arrived since the last tick.
    XSpeed += DeltaTime * XAccel;
    YSpeed += DeltaTime * YAccel;
    XAccel = 0.f;
    YAccel = 0.f;
    if (bFlightMode)
    {
        // Each axis is clamped separately, so a diagonal flight can be faster than the limit: 300
        // on both axes gives about 424.
        const float Limit = OwnerPawn->FlightMovementSpeed;
        XSpeed = FMath::Clamp(XSpeed, -Limit, Limit);
        YSpeed = FMath::Clamp(YSpeed, -Limit, Limit);
    }
    // The speeds follow the fighter and not the world axes: XSpeed runs along the actor's forward
    // vector, YSpeed is vertical and ZSpeed is depth along the right vector.
    AddInputVector(OwnerPawn->GetActorForwardVector() * XSpeed);
    AddInputVector(FVector::UpVector * YSpeed);
    // A positive depth speed fades by itself; a negative one is dropped at once.
    ZSpeed -= FMath::Min(DepthSpeedDecay * DeltaTime, ZSpeed);
    if (FMath::Abs(ZSpeed) > DepthSpeedEpsilon)
    {
        AddInputVector(OwnerPawn->GetActorRightVector() * ZSpeed);
    }
}

// Sweeps the fighter by Delta, then sorts a blocking hit into wall or floor contact and slides
// along it. False, from a vetoed wall touch or landing, makes the caller skip everything after the
// move.
bool UKVRMovementComponent::MoveWithCollisions(const FVector& Delta)
{
    if (FMath::Abs(Delta.X) <= MinimumMoveComponent && FMath::Abs(Delta.Y) <= MinimumMoveComponent &&
        FMath::Abs(Delta.Z) <= MinimumMoveComponent)
    {
        return true;
    }
    FHitResult Hit;
    SafeMoveUpdatedComponent(Delta, UpdatedComponent->GetComponentQuat(), true, Hit);
    // A hit that began in penetration gives no usable contact here, so it causes no wall touch,
    // slide or landing.
    if (!Hit.bBlockingHit || Hit.bStartPenetrating)
    {
        return true;
    }
    const FVector Forward = OwnerPawn->GetActorForwardVector();
    const FVector Right = OwnerPawn->GetActorRightVector();
    const float AlongForward =
        FMath::Abs((Hit.ImpactPoint - UpdatedComponent->GetComponentLocation()) | Forward);
    // Contact at least one radius out along the forward axis is on the capsule's side. With a
    // radius of 40, a hit 40 ahead is a wall and one under the feet, near 0, is not.
    const bool bWall = AlongForward >= GetScaledRadius();
    if (bWall)
    {
        if (IsVetoed(WallTouchVeto))
        {
            return false;
        }
        OwnerPawn->OnWallTouch();
    }
    const bool bBelowCentre = Hit.ImpactPoint.Z < Hit.Location.Z;
    // Taking the right-vector part out of the normal keeps the slide from pushing the fighter in
    // depth. What remains is normalized again, or zeroed when too short to divide by.
    FVector PlaneNormal = Hit.Normal - Right * (Hit.Normal | Right);
    const float PlaneNormalLength = PlaneNormal.Size();
    PlaneNormal =
        PlaneNormalLength < PlaneNormalMinimumLength ? FVector::ZeroVector : PlaneNormal / PlaneNormalLength;
    // Slides only for the unused share of the move: a hit at time 0.25 leaves 0.75 of Delta.
    SlideAlongSurface(Delta, 1.f - Hit.Time, PlaneNormal, Hit, false);
    // Landing by contact complements the height check in TickVertical. Land still places the
    // fighter at stage floor height, whatever surface was hit.
    if (!bWall && YSpeed < 0.f && bBelowCentre && !bIgnoreFloor && !bFlightMode)
    {
        return TryLand();
    }
    return true;
}

// Resolves overlap after this fighter's move: undoes a pass through the opponent first, then
// pushes the opponent out, giving way itself where the opponent is blocked. It relies on
// ToOpponent and DistanceToOpponent from the UpdateFacing call just before it.
void UKVRMovementComponent::PushApart(float HeightBeforeMove, bool bFacedRightBeforeMove)
{
    AKVRPawn* Opponent = OwnerPawn->Opponent;
    UKVRMovementComponent* OpponentMovement = GetOpponentMovement();
    if (!OpponentMovement || !OpponentMovement->UpdatedComponent)
    {
        return;
    }
    const FQuat OpponentRotation = OpponentMovement->UpdatedComponent->GetComponentQuat();
    // The height before the move must also have been level, so a fighter who came down on the
    // other side from above is not taken for one who ran through.
    const bool bCrossed =
        bShouldFaceRight != bFacedRightBeforeMove &&
        FMath::Abs(HeightBeforeMove - Opponent->GetActorLocation().Z) <= SameHeightTolerance;
    if (bCrossed)
    {
        // The fighter passed through the opponent: carry the opponent onto the fighter's position.
        OpponentMovement->MoveUpdatedComponent(FVector(-ToOpponent.X, -ToOpponent.Y, 0.f), OpponentRotation,
                                               true);
        // The old side is restored before measuring again. With the fighters now stacked, the
        // distance is normally under the facing threshold, so UpdateFacing keeps this side and the
        // push below goes the original way.
        bShouldFaceRight = bFacedRightBeforeMove;
        UpdateFacing();
    }
    // Radii of 40 and 40 at a distance of 60 overlap by 20; at 80 or more there is nothing to
    // push.
    const float Overlap = GetScaledRadius() + GetOpponentScaledRadius() - DistanceToOpponent;
    if (Overlap <= 0.f)
    {
        return;
    }
    const FVector Push =
        OwnerPawn->GetActorForwardVector() * Overlap * (bShouldFaceRight ? PushApartShare : -PushApartShare);
    // The sweep time tells how much of the push the opponent managed: at 0.3, this fighter moves
    // back by the other 0.7.
    FHitResult OpponentHit;
    OpponentMovement->MoveUpdatedComponent(Push, OpponentRotation, true, &OpponentHit);
    if (OpponentHit.bBlockingHit && !OpponentHit.bStartPenetrating)
    {
        // The opponent is against something: this fighter gives way for what the opponent could not.
        MoveUpdatedComponent(-Push * (1.f - OpponentHit.Time), UpdatedComponent->GetComponentQuat(), true);
    }
}

// Moves by the current push speed, then lowers it. PushSpeed is signed along the forward vector,
// and the move is swept, so obstacles can stop it.
void UKVRMovementComponent::ApplyPushStep(float DeltaTime)
{
    if (PushSpeed == 0.f)
    {
        return;
    }
    MoveUpdatedComponent(OwnerPawn->GetActorForwardVector() * PushSpeed * DeltaTime * OverallMovementScale,
                         UpdatedComponent->GetComponentQuat(), true);
    const float Magnitude = FMath::Abs(PushSpeed);
    // PushDistance slows the decay instead of capping the travel. If rate times DeltaTime is 600,
    // PushScale 1 and PushDistance 6, a speed of 100 loses 1 while a speed of 10 loses all 10. A
    // denominator of 0 ends the push after this step.
    const float Denominator = Magnitude * PushScale * PushDistance;
    // The decay grows as the push runs out, so it stops exactly at 0.
    const float Decay =
        Denominator > 0.f ? FMath::Min(PushDecayRate * DeltaTime / Denominator, Magnitude) : Magnitude;
    PushSpeed = PushSpeed > 0.f ? Magnitude - Decay : Decay - Magnitude;
}

void UKVRMovementComponent::EnforceDistanceLimit()
{
    if (!OwnerPawn->Opponent)
    {
        return;
    }
    // Measured again because the pushes may have moved either fighter since UpdateFacing.
    UpdateDistanceToOpponent();
    if (DistanceToOpponent < MaxFighterDistance)
    {
        return;
    }
    const float Excess = DistanceToOpponent - MaxFighterDistance;
    // Moves toward the opponent by exactly the excess, without a sweep. At exactly the limit the
    // excess is 0, yet the wall touch below is still raised.
    OwnerPawn->AddActorWorldOffset(OwnerPawn->GetActorForwardVector() * Excess *
                                       (bShouldFaceRight ? 1.f : -1.f),
                                   false, nullptr, ETeleportType::TeleportPhysics);
    // Here the veto only silences the notification; the position is already corrected and the tick
    // is not cut short.
    if (!IsVetoed(WallTouchVeto))
    {
        OwnerPawn->OnWallTouch();
    }
}

void UKVRMovementComponent::Decelerate(float DeltaTime)
{
    // Flight drift applies only when no movement notify is active and neither explicit
    // deceleration is on; otherwise those flags decide.
    const bool bFlightDeceleration =
        bFlightMode && OwnerPawn && !OwnerPawn->ActiveMovementNotify && !bUseXDecel && !bUseYDecel;
    if (bFlightDeceleration)
    {
        // Without flight input since the last tick the fighter drifts to a stop.
        const float Step = DeltaTime * OwnerPawn->FlightAccel;
        if (FMath::Abs(XAccel) <= SMALL_NUMBER)
        {
            XSpeed = MoveTowardZero(XSpeed, Step);
        }
        if (FMath::Abs(YAccel) <= SMALL_NUMBER)
        {
            YSpeed = MoveTowardZero(YSpeed, Step);
        }
        return;
    }
    if (bUseXDecel)
    {
        XSpeed = MoveTowardZero(XSpeed, DeltaTime * XDecel);
        // The flag clears itself once the speed reaches 0, so a speed set later is not slowed
        // unless deceleration is requested again.
        bUseXDecel = XSpeed != 0.f;
    }
    if (bUseYDecel)
    {
        YSpeed = MoveTowardZero(YSpeed, DeltaTime * YDecel);
        bUseYDecel = YSpeed != 0.f;
    }
}

void UKVRMovementComponent::PlaceOnFloor()
{
    if (!OwnerPawn)
    {
        return;
    }
    const FVector Location = OwnerPawn->GetActorLocation();
    // Leaves the capsule LandingHeight above the stage: with a floor at 0, half height 90 and
    // LandingHeight 2, the centre sits at 92 and GetDistanceToFloor gives 2.
    OwnerPawn->SetActorLocation(
        FVector(Location.X, Location.Y, StageOrigin.Z + GetScaledHalfHeight() + LandingHeight), false,
        nullptr, ETeleportType::None);
}

void UKVRMovementComponent::GoToFloor(float DeltaTime)
{
    Decelerate(DeltaTime);
    PlaceOnFloor();
}

void UKVRMovementComponent::Land()
{
    // A flying character in the middle of a move does not land: its ground state and vertical
    // speed stay as they are.
    if (!OwnerPawn || (OwnerPawn->FlyingCharacter && OwnerPawn->bIsPerformingMove))
    {
        return;
    }
    PlaceOnFloor();
    bOnGround = true;
    YSpeed = 0.f;
    // Raised last, so the handler sees a grounded fighter at rest vertically and its own changes
    // are not overwritten. XSpeed is kept through the landing.
    OwnerPawn->OnLanded();
}

// False means a veto and nothing else; when Land itself declines, the result is still true and the
// tick goes on.
bool UKVRMovementComponent::TryLand()
{
    if (IsVetoed(LandVeto))
    {
        return false;
    }
    Land();
    return true;
}

bool UKVRMovementComponent::IsVetoed(const FLandDelegate& Veto)
{
    // An unbound delegate never vetoes; a bound one does so by returning true.
    return Veto.IsBound() && Veto.Execute();
}

bool UKVRMovementComponent::IsVetoed(const FWallTouchDelegate& Veto)
{
    return Veto.IsBound() && Veto.Execute();
}

void UKVRMovementComponent::UpdateDistanceToOpponent()
{
    const AKVRPawn* Opponent = OwnerPawn ? OwnerPawn->Opponent : nullptr;
    if (!Opponent || !UpdatedComponent)
    {
        return;
    }
    ToOpponent = Opponent->GetActorLocation() - UpdatedComponent->GetComponentLocation();
    // The distance counts only along the forward axis, so height and depth differences do not add
    // to it. Without an opponent the last values stay.
    DistanceToOpponent = FMath::Abs(ToOpponent | OwnerPawn->GetActorForwardVector());
}

// Keeps two flags apart: bShouldFaceRight tells on which side the opponent stands, while
// bIsFacingRight is the side shown and follows only when the fighter may turn.
void UKVRMovementComponent::UpdateFacing()
{
    if (!OwnerPawn || !OwnerPawn->Opponent)
    {
        return;
    }
    UpdateDistanceToOpponent();
    const float Threshold = FacingThresholdShare * (GetScaledRadius() + GetOpponentScaledRadius());
    if (DistanceToOpponent > Threshold ||
        FMath::Abs(DistanceToOpponent - Threshold) <= FacingThresholdTolerance)
    {
        bShouldFaceRight = (OwnerPawn->GetActorForwardVector() | ToOpponent.GetSafeNormal()) > 0.f;
    }
    if (bIsFacingRight == bShouldFaceRight)
    {
        return;
    }
    const bool bDefeatedForGood = OwnerPawn->bDefeated && !OwnerPawn->bDefeatWaitForIdle;
    const bool bMayTurnNow = OwnerPawn->IsNeutral() ||
                             (OwnerPawn->CrouchLoop && OwnerPawn->CurrentAnimation == OwnerPawn->CrouchLoop);
    // A refused turn is not lost: the flags stay different, and a later call, two per full tick,
    // makes it once the fighter is neutral or in its crouch loop, and grounded or flying.
    if (bDefeatedForGood || !bMayTurnNow || !(bOnGround || bFlightMode))
    {
        return;
    }
    UKVRMovementComponent* Movement = OwnerPawn->MovementComponent;
    if (Movement)
    {
        Movement->bIsFacingRight = bShouldFaceRight;
    }
    OwnerPawn->RefreshFacing();
    OwnerPawn->OnTurnaround();
}

// Starts a push along the forward vector, backward for a negative distance. Zero cancels a running
// push and counts as success.
bool UKVRMovementComponent::ApplyPush(float Distance)
{
    if (!OwnerPawn)
    {
        return false;
    }
    if (Distance == 0.f)
    {
        PushSpeed = 0.f;
        return true;
    }
    UWorld* World = GetWorld();
    const float Direction = Distance > 0.f ? 1.f : -1.f;
    const FVector Start = OwnerPawn->GetActorLocation();
    // The trace reaches just past the capsule, 42 for a radius of 40. Static geometry there
    // refuses the new push and leaves an earlier one running.
    const FVector End =
        Start + OwnerPawn->GetActorForwardVector() * Direction * (GetScaledRadius() + PushWallTraceMargin);
    FHitResult WallHit;
    if (World &&
        World->LineTraceSingleByObjectType(WallHit, Start, End, FCollisionObjectQueryParams(ECC_WorldStatic),
                                           FCollisionQueryParams()))
    {
        return false;
    }
    PushDistance = FMath::Abs(Distance);
    // Every push starts at the same speed; a longer distance makes it fade more slowly in
    // ApplyPushStep.
    PushSpeed = Direction * InitialPushSpeed;
    return true;
}

float UKVRMovementComponent::GetDistanceToFloor() const
{
    const float Z = UpdatedComponent ? UpdatedComponent->GetComponentLocation().Z : 0.f;
    // Measures from the capsule's bottom to the flat height of StageOrigin, without a trace; it is
    // negative below the floor.
    return Z - GetScaledHalfHeight() - StageOrigin.Z;
}

bool UKVRMovementComponent::IsAtSameHeight() const
{
    const AKVRPawn* Opponent = OwnerPawn ? OwnerPawn->Opponent : nullptr;
    if (!Opponent || !UpdatedComponent)
    {
        // Without an opponent the answer is false, so no separation is attempted.
        return false;
    }
    return FMath::Abs(UpdatedComponent->GetComponentLocation().Z - Opponent->GetActorLocation().Z) <=
           SameHeightTolerance;
}

float UKVRMovementComponent::GetScaledRadius() const
{
    return OwnerCapsule ? OwnerCapsule->GetScaledCapsuleRadius() : 0.f;
}

float UKVRMovementComponent::GetScaledHalfHeight() const
{
    return OwnerCapsule ? OwnerCapsule->GetScaledCapsuleHalfHeight() : 0.f;
}

UKVRMovementComponent* UKVRMovementComponent::GetOpponentMovement() const
{
    return OwnerPawn && OwnerPawn->Opponent ? OwnerPawn->Opponent->MovementComponent : nullptr;
}

float UKVRMovementComponent::GetOpponentScaledRadius() const
{
    const AKVRPawn* Opponent = OwnerPawn ? OwnerPawn->Opponent : nullptr;
    // A missing opponent or capsule counts as radius 0, which shrinks the overlap and the facing
    // threshold instead of failing.
    return Opponent && Opponent->Capsule ? Opponent->Capsule->GetScaledCapsuleRadius() : 0.f;
}
