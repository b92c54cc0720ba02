// Reflection of the shared engine enumerations and the attachment rule presets.
#include "Engine/EngineTypes.h"

// Registers the shared enumerations with reflection and defines the constant rule presets that
// callers pass when attaching and detaching. The presets are set during static initialisation, so
// a static initialiser in another source file may run before they hold their values.
IMPLEMENT_UENUM(ETeleportType, "/Script/Engine", None, TeleportPhysics, ResetPhysics)
IMPLEMENT_UENUM(ESpawnActorCollisionHandlingMethod, "/Script/Engine", Undefined, AlwaysSpawn,
                AdjustIfPossibleButAlwaysSpawn, AdjustIfPossibleButDontSpawnIfColliding, DontSpawnIfColliding)
IMPLEMENT_UENUM(EAutoPossessAI, "/Script/Engine", Disabled, PlacedInWorld, PlacedInWorldOrSpawned, Spawned)
IMPLEMENT_UENUM(EBlendMode, "/Script/Engine", BLEND_Opaque, BLEND_Masked, BLEND_Translucent, BLEND_Additive,
                BLEND_Modulate, BLEND_AlphaComposite)

const FAttachmentTransformRules
    FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
const FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld,
                                                                              false);
// Only the scale keeps its world value: a child of world scale 2 snapped to a parent of scale 4
// gets a relative scale of 0.5.
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale(
    EAttachmentRule::SnapToTarget, EAttachmentRule::SnapToTarget, EAttachmentRule::KeepWorld, false);
const FAttachmentTransformRules
    FAttachmentTransformRules::SnapToTargetIncludingScale(EAttachmentRule::SnapToTarget, false);

// The second argument is bCallModify here, not the welding flag of the attachment presets.
const FDetachmentTransformRules
    FDetachmentTransformRules::KeepRelativeTransform(EDetachmentRule::KeepRelative, true);
const FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform(EDetachmentRule::KeepWorld,
                                                                              true);
