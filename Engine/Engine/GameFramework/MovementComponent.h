// UMovementComponent: moves one scene component (the updated component) with sweeps, sliding on what it hits.
#pragma once

#include "Engine/Collision/HitResult.h"
#include "Engine/Components/ActorComponent.h"

class UPrimitiveComponent;
class USceneComponent;

/** Ticks in TG_PrePhysics after the controllers (phase 2 of the group, by class). */
class UMovementComponent : public UActorComponent
{
    UCLASS_BODY(UMovementComponent, UActorComponent)

    UMovementComponent();

    /** The component this one moves; the owner's root when none was set at registration. */
    USceneComponent* UpdatedComponent = nullptr;
    /** UpdatedComponent when it is a primitive, else null. */
    UPrimitiveComponent* UpdatedPrimitive = nullptr;
    /** Units per second; kept for the subclasses that integrate it. */
    FVector Velocity = FVector::ZeroVector;
    /** Take the owner's root as the updated component at registration when none was set. */
    bool bAutoRegisterUpdatedComponent = true;

    /** Sets the component to move (null clears it). */
    virtual void SetUpdatedComponent(USceneComponent* NewUpdatedComponent);
    /** True without an updated component, or when it or its owner is pending kill. */
    virtual bool ShouldSkipUpdate(float DeltaTime) const;

    /** Moves the updated component by Delta and turns it to NewRotation (swept with bSweep). */
    bool MoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep,
                              FHitResult* OutHit = nullptr, ETeleportType Teleport = ETeleportType::None);
    bool MoveUpdatedComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep,
                              FHitResult* OutHit = nullptr, ETeleportType Teleport = ETeleportType::None);
    /**
     * As MoveUpdatedComponent, getting out first when the move starts in penetration: the component moves out
     * along the hit's Normal by PenetrationDepth + 0.125 and the move is tried once more.
     */
    bool SafeMoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep,
                                  FHitResult& OutHit, ETeleportType Teleport = ETeleportType::None);
    bool SafeMoveUpdatedComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep,
                                  FHitResult& OutHit, ETeleportType Teleport = ETeleportType::None);
    /**
     * Moves along the surface of Hit: by (Delta - (Delta . Normal) Normal) * Time, swept. On a second block
     * it slides once along the crease of the two surfaces, or stops when they face each other. Returns the
     * fraction of the slide applied (0 when there was nothing to slide on).
     */
    virtual float SlideAlongSurface(const FVector& Delta, float Time, const FVector& Normal, FHitResult& Hit,
                                    bool bHandleImpact = false);
    /** Delta without its part into the surface, scaled by Time. */
    virtual FVector ComputeSlideVector(const FVector& Delta, float Time, const FVector& Normal,
                                       const FHitResult& Hit) const;
    /** Called for each blocking hit of a slide with bHandleImpact; the base does nothing. */
    virtual void HandleImpact(const FHitResult& Hit, float TimeSlice = 0.f,
                              const FVector& MoveDelta = FVector::ZeroVector);

protected:
    void OnRegister() override;

private:
    /** The move along the crease after a second block, or zero where the surfaces face each other. */
    FVector CreaseSlide(const FVector& Remaining, const FVector& FirstNormal,
                        const FVector& SecondNormal) const;
};
