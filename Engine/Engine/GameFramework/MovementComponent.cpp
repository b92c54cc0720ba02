// UMovementComponent: the updated component, safe moves out of penetration, and sliding along surfaces.
#include "Engine/GameFramework/MovementComponent.h"

#include "Engine/Components/PrimitiveComponent.h"
#include "Engine/GameFramework/Actor.h"

// Moves one scene component with sweeps and lets it glide along what it hits.
// SafeMoveUpdatedComponent builds on MoveUpdatedComponent, which hands the move to the component
// itself, and SlideAlongSurface builds on the safe move, adding a second step along the crease
// when another surface blocks the first. Results travel in an FHitResult whose Time is the
// fraction of the move that was completed, 1 being the whole of it. A move or an impact handler
// may leave the component destroyed, so its validity is checked again between steps.
IMPLEMENT_CLASS(UMovementComponent, "/Script/Engine")
{
    REFLECT_PROPERTY(UpdatedComponent, CPF_Transient);
    REFLECT_PROPERTY(UpdatedPrimitive, CPF_Transient);
    REFLECT_PROPERTY(Velocity, CPF_Edit);
    REFLECT_PROPERTY(bAutoRegisterUpdatedComponent, CPF_Edit);
}

namespace
{
// Extra distance a move out of penetration goes past the reported depth, so the retry starts clear.
constexpr float PenetrationPullOut = 0.125f;
// Slides shorter than this (units) are not worth a sweep.
constexpr float MinimumSlideLength = 1e-3f;
} // namespace

UMovementComponent::UMovementComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    PrimaryComponentTick.TickGroup = TG_PrePhysics;
}

void UMovementComponent::OnRegister()
{
    Super::OnRegister();
    if (!UpdatedComponent && bAutoRegisterUpdatedComponent)
    {
        if (AActor* Owner = GetOwner())
        {
            // Goes through the virtual setter so that a subclass updates its own links too, as
            // UPawnMovementComponent does with its pawn.
            SetUpdatedComponent(Owner->GetRootComponent());
        }
    }
}

void UMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
    // A component already being destroyed counts as none. The cast below then yields null as well,
    // so the two pointers always change together.
    UpdatedComponent = IsValid(NewUpdatedComponent) ? NewUpdatedComponent : nullptr;
    UpdatedPrimitive = Cast<UPrimitiveComponent>(UpdatedComponent);
}

bool UMovementComponent::ShouldSkipUpdate(float DeltaTime) const
{
    (void)DeltaTime;
    if (!IsValid(UpdatedComponent))
    {
        return true;
    }
    const AActor* Owner = UpdatedComponent->GetOwner();
    // A component with no owner at all is still updated; only an owner being destroyed stops it.
    return Owner && !IsValid(Owner);
}

bool UMovementComponent::MoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation,
                                              const bool bSweep, FHitResult* OutHit,
                                              const ETeleportType Teleport)
{
    if (!IsValid(UpdatedComponent))
    {
        // Time 1 with no block keeps a caller that ignores the return value from reading a stale
        // hit.
        if (OutHit)
        {
            *OutHit = FHitResult(1.f);
        }
        return false;
    }
    return UpdatedComponent->MoveComponent(Delta, NewRotation, bSweep, OutHit, MOVECOMP_NoFlags, Teleport);
}

bool UMovementComponent::MoveUpdatedComponent(const FVector& Delta, const FRotator& NewRotation,
                                              const bool bSweep, FHitResult* OutHit,
                                              const ETeleportType Teleport)
{
    return MoveUpdatedComponent(Delta, NewRotation.Quaternion(), bSweep, OutHit, Teleport);
}

bool UMovementComponent::SafeMoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation,
                                                  const bool bSweep, FHitResult& OutHit,
                                                  const ETeleportType Teleport)
{
    if (!IsValid(UpdatedComponent))
    {
        OutHit = FHitResult(1.f);
        return false;
    }
    bool bMoved = MoveUpdatedComponent(Delta, NewRotation, bSweep, &OutHit, Teleport);
    if (OutHit.bStartPenetrating && IsValid(UpdatedComponent))
    {
        // A depth of 2 with an upward normal lifts the component by 2.125.
        const FVector Adjustment = OutHit.Normal * (OutHit.PenetrationDepth + PenetrationPullOut);
        FHitResult OutOfPenetration;
        // Swept even when bSweep is false, so leaving one body does not push the component through
        // another. The current rotation is kept, and the outcome is not examined: the retry
        // follows even if this step was cut short.
        MoveUpdatedComponent(Adjustment, UpdatedComponent->GetComponentQuat(), true, &OutOfPenetration,
                             Teleport);
        // Overwrites OutHit, so the caller sees the retry's hit. There is no further attempt, and
        // that hit may itself start in penetration.
        bMoved = MoveUpdatedComponent(Delta, NewRotation, bSweep, &OutHit, Teleport);
    }
    return bMoved;
}

bool UMovementComponent::SafeMoveUpdatedComponent(const FVector& Delta, const FRotator& NewRotation,
                                                  const bool bSweep, FHitResult& OutHit,
                                                  const ETeleportType Teleport)
{
    return SafeMoveUpdatedComponent(Delta, NewRotation.Quaternion(), bSweep, OutHit, Teleport);
}

FVector UMovementComponent::ComputeSlideVector(const FVector& Delta, const float Time, const FVector& Normal,
                                               const FHitResult& Hit) const
{
    (void)Hit;
    // Normal must have unit length. Delta (10, 0, -10) on a floor with normal (0, 0, 1) and Time
    // 0.5 loses its downward part and gives (5, 0, 0).
    return (Delta - Normal * (Delta | Normal)) * Time;
}

void UMovementComponent::HandleImpact(const FHitResult& Hit, float TimeSlice, const FVector& MoveDelta)
{
    (void)Hit;
    (void)TimeSlice;
    (void)MoveDelta;
}

FVector UMovementComponent::CreaseSlide(const FVector& Remaining, const FVector& FirstNormal,
                                        const FVector& SecondNormal) const
{
    // The cross product runs along both surfaces at once; for parallel normals it is zero and the
    // cases below decide.
    const FVector Crease = (FirstNormal ^ SecondNormal).GetSafeNormal();
    if (!Crease.IsZero())
    {
        // Crease appears twice, so its sign does not matter. Normals (0, 0, 1) and (0, -1, 0) give
        // crease (1, 0, 0), and a remaining (3, 4, 0) becomes (3, 0, 0).
        return Crease * (Remaining | Crease);
    }
    // Parallel normals: the same surface again (slide along it), or two facing ones (nowhere to go).
    if ((FirstNormal | SecondNormal) > 0.f)
    {
        return Remaining - SecondNormal * (Remaining | SecondNormal);
    }
    return FVector::ZeroVector;
}

float UMovementComponent::SlideAlongSurface(const FVector& Delta, const float Time, const FVector& Normal,
                                            FHitResult& Hit, const bool bHandleImpact)
{
    if (!Hit.bBlockingHit || !IsValid(UpdatedComponent))
    {
        return 0.f;
    }
    const FVector SlideDelta = ComputeSlideVector(Delta, Time, Normal, Hit);
    // A head-on hit leaves nothing to slide, and an override of ComputeSlideVector could point
    // backwards; both stop here with Hit unchanged.
    if ((SlideDelta | Delta) <= 0.f)
    {
        return 0.f;
    }
    const FQuat Rotation = UpdatedComponent->GetComponentQuat();
    SafeMoveUpdatedComponent(SlideDelta, Rotation, true, Hit);
    const float FirstFraction = Hit.Time;
    float Applied = FirstFraction;
    if (Hit.IsValidBlockingHit())
    {
        if (bHandleImpact)
        {
            // The time slice is scaled by Time, making it a share of the original move rather than
            // of the slide.
            HandleImpact(Hit, FirstFraction * Time, SlideDelta);
        }
        // Must read Hit.Normal before the second move overwrites Hit. Only the part of the slide
        // not yet done is redirected.
        const FVector CreaseDelta = CreaseSlide(SlideDelta * (1.f - FirstFraction), Normal, Hit.Normal);
        // Requiring progress along Delta keeps the component from being sent back out of a corner.
        // Validity is tested again because HandleImpact may have destroyed it.
        if (!CreaseDelta.IsNearlyZero(MinimumSlideLength) && (CreaseDelta | Delta) > 0.f &&
            IsValid(UpdatedComponent))
        {
            SafeMoveUpdatedComponent(CreaseDelta, Rotation, true, Hit);
            // Hit.Time now refers to the second step alone, so it is scaled to what the first left
            // over: 0.4 done, then half of the remaining 0.6, adds 0.3 for a total of 0.7.
            const float SecondFraction = Hit.Time * (1.f - FirstFraction);
            Applied += SecondFraction;
            if (bHandleImpact && Hit.bBlockingHit)
            {
                HandleImpact(Hit, SecondFraction * Time, CreaseDelta);
            }
        }
    }
    return FMath::Clamp(Applied, 0.f, 1.f);
}
