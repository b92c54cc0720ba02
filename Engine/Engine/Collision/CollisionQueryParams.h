// Parameters of traces and sweeps: which object types they look for and which actors they pass through.
#pragma once

#include "Engine/Collision/CollisionTypes.h"

class AActor;
class UPrimitiveComponent;

/** The object types a query looks for, as a mask of channels. */
struct FCollisionObjectQueryParams
{
    enum InitType
    {
        AllObjects,
        AllStaticObjects,
        AllDynamicObjects,
    };

    /** Looks for nothing until types are added. */
    FCollisionObjectQueryParams() = default;
    /** Looks for one object type. */
    explicit FCollisionObjectQueryParams(const ECollisionChannel Channel) { AddObjectTypesToQuery(Channel); }
    /** Looks for the types whose bits (ECC_TO_BITFIELD) are set. */
    explicit FCollisionObjectQueryParams(const int32 InObjectTypesToQuery)
        : ObjectTypesToQuery(static_cast<uint32>(InObjectTypesToQuery))
    {
    }
    explicit FCollisionObjectQueryParams(InitType Type);

    void AddObjectTypesToQuery(const ECollisionChannel Channel)
    {
        ObjectTypesToQuery |= ECC_TO_BITFIELD(Channel);
    }
    void RemoveObjectTypesToQuery(const ECollisionChannel Channel)
    {
        ObjectTypesToQuery &= ~ECC_TO_BITFIELD(Channel);
    }
    bool IsValid() const { return ObjectTypesToQuery != 0; }
    bool HasObjectType(const ECollisionChannel Channel) const
    {
        return (ObjectTypesToQuery & ECC_TO_BITFIELD(Channel)) != 0;
    }

    uint32 ObjectTypesToQuery = 0;

    static const FCollisionObjectQueryParams DefaultObjectQueryParam;
};

/** What a query ignores. No actor is ignored unless added. */
struct FCollisionQueryParams
{
    FCollisionQueryParams() = default;
    explicit FCollisionQueryParams(const FName InTraceTag, const bool bInTraceComplex = false,
                                   const AActor* InIgnoreActor = nullptr)
        : TraceTag(InTraceTag), bTraceComplex(bInTraceComplex)
    {
        AddIgnoredActor(InIgnoreActor);
    }

    /** Null is ignored; an actor already listed is not listed twice. */
    void AddIgnoredActor(const AActor* Actor);
    void AddIgnoredActors(const TArray<AActor*>& Actors);
    void AddIgnoredComponent(const UPrimitiveComponent* Component);
    void ClearIgnoredActors() { IgnoredActors.Reset(); }
    const TArray<const AActor*>& GetIgnoredActors() const { return IgnoredActors; }
    const TArray<const UPrimitiveComponent*>& GetIgnoredComponents() const { return IgnoredComponents; }
    bool IsIgnored(const AActor* Actor) const { return Actor && IgnoredActors.Contains(Actor); }
    bool IsIgnored(const UPrimitiveComponent* Component) const
    {
        return Component && IgnoredComponents.Contains(Component);
    }

    /** A label for the query; kept, read by nothing here. */
    FName TraceTag;
    /** Kept for callers; every shape here is simple. */
    bool bTraceComplex = false;

    static const FCollisionQueryParams DefaultQueryParam;

private:
    TArray<const AActor*> IgnoredActors;
    TArray<const UPrimitiveComponent*> IgnoredComponents;
};
