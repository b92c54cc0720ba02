// Reflection of the move definition, the cancel list and the player bindings.
#include "Animation/AnimationAsset.h"
#include "FrameDataRuntime/FrameData.h"
#include "MoveNetworkRuntime/KVRMove.h"
#include "MoveNetworkRuntime/KVRPlayerBindings.h"
#include "MoveNetworkRuntime/MNNode.h"

// Registers the fields of three plain structs with the reflection system under the
// MoveNetworkRuntime script path, where code that works by property name can find them. Nothing
// here runs as game logic, and the three blocks do not depend on each other.
IMPLEMENT_STRUCT(FKVRMove, "/Script/MoveNetworkRuntime")
{
    REFLECT_PROPERTY(bJumpCancel);
    REFLECT_PROPERTY(bDashCancel);
    REFLECT_PROPERTY(bBlockMoveWithActorTag);
    REFLECT_PROPERTY(BlockActorTag);
    REFLECT_PROPERTY(AttackFrameData);
    REFLECT_PROPERTY(Animation);
    REFLECT_PROPERTY(LandingAnim);
    REFLECT_PROPERTY(bAllowLandingBuffer);
    REFLECT_PROPERTY(bDontBreakOnLanding);
    REFLECT_PROPERTY(bCantStartSeries);
    REFLECT_PROPERTY(bAir);
    REFLECT_PROPERTY(MoveType);
    // The one field of the move registered with the NonNegative marker.
    REFLECT_PROPERTY(RequiredBars, NonNegative);
    REFLECT_PROPERTY(PatternType);
    REFLECT_PROPERTY(DirPattern);
    REFLECT_PROPERTY(Direction);
    REFLECT_PROPERTY(Attack);
    REFLECT_PROPERTY(AllowedNextMoves);
}

IMPLEMENT_STRUCT(FKVRMoveCancels, "/Script/MoveNetworkRuntime")
{
    // UMNComboSet uses this struct as the value type of its CancelMap, so this entry describes the
    // stored cancel lists to reflection.
    REFLECT_PROPERTY(Nodes);
}

IMPLEMENT_STRUCT(FKVRPlayerBindings, "/Script/MoveNetworkRuntime")
{
    REFLECT_PROPERTY(Directions);
    REFLECT_PROPERTY(Attacks);
}
