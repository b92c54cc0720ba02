// FHitResult: what a sweep or trace struck, and where.
#pragma once

#include "CoreUObject/CoreUObject.h"

class AActor;
class UPrimitiveComponent;

struct FHitResult
{
    USTRUCT_BODY(FHitResult)

    FHitResult() = default;
    /** A result for a move of the given fraction with no hit. */
    explicit FHitResult(float InTime) : Time(InTime) {}

    /** The move was stopped by a blocking shape. */
    bool bBlockingHit = false;
    /** The shapes overlapped at the start: Time is 0, PenetrationDepth and Normal say how to get out. */
    bool bStartPenetrating = false;
    /** Fraction of the move or trace at the contact (1 when nothing was hit). */
    float Time = 1.f;
    /** Distance moved or traced up to the contact. */
    float Distance = 0.f;
    /** The moving shape's centre at the stop (the point of contact for traces). */
    FVector Location;
    /** The contact point on the struck surface. */
    FVector ImpactPoint;
    /** Toward the moving shape's centre; the way out when penetrating. */
    FVector Normal;
    /** The struck surface's normal. */
    FVector ImpactNormal;
    FVector TraceStart;
    FVector TraceEnd;
    float PenetrationDepth = 0.f;
    /** The struck component and its owner. */
    TWeakObjectPtr<UPrimitiveComponent> Component;
    TWeakObjectPtr<AActor> Actor;
    FName BoneName;

    // Templates so that the actor and component types need only be complete where these are called.
    template <typename T = AActor>
    T* GetActor() const
    {
        return Actor.Get();
    }
    template <typename T = UPrimitiveComponent>
    T* GetComponent() const
    {
        return Component.Get();
    }
    bool IsValidBlockingHit() const { return bBlockingHit && !bStartPenetrating; }
    void Reset(float InTime = 1.f) { *this = FHitResult(InTime); }
};
