// Reflection of FHitResult.
#include "Engine/Collision/HitResult.h"

#include "Engine/Components/PrimitiveComponent.h"
#include "Engine/GameFramework/Actor.h"

// Lists the hit result's fields for the reflection system, including the weak references to the
// struck component and actor; a field added to the struct needs its own entry here to be
// reflected.
IMPLEMENT_STRUCT(FHitResult, "/Script/Engine")
{
    REFLECT_PROPERTY(bBlockingHit);
    REFLECT_PROPERTY(bStartPenetrating);
    REFLECT_PROPERTY(Time);
    REFLECT_PROPERTY(Distance);
    REFLECT_PROPERTY(Location);
    REFLECT_PROPERTY(ImpactPoint);
    REFLECT_PROPERTY(Normal);
    REFLECT_PROPERTY(ImpactNormal);
    REFLECT_PROPERTY(TraceStart);
    REFLECT_PROPERTY(TraceEnd);
    REFLECT_PROPERTY(PenetrationDepth);
    REFLECT_PROPERTY(Component);
    REFLECT_PROPERTY(Actor);
    REFLECT_PROPERTY(BoneName);
}
