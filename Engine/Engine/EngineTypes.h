// Shared enumerations and small rule structures of the world, actors and components.
#pragma once

#include "CoreUObject/CoreUObject.h"

/** How a move treats velocity and physics; only the tag is kept (nothing simulates physics). */
enum class ETeleportType : uint8
{
    None,
    TeleportPhysics,
    ResetPhysics,
};
DECLARE_UENUM(ETeleportType)

/** Options of USceneComponent::MoveComponent. */
enum EMoveComponentFlags : uint32
{
    MOVECOMP_NoFlags = 0,
    MOVECOMP_IgnoreBases = 1u << 0,
    MOVECOMP_SkipPhysicsMove = 1u << 1,
    MOVECOMP_NeverIgnoreBlockingOverlaps = 1u << 2,
    MOVECOMP_DisableBlockingOverlapDispatch = 1u << 3,
};
ENUM_CLASS_FLAGS(EMoveComponentFlags)

/** The space a socket transform is expressed in. */
enum ERelativeTransformSpace : uint8
{
    RTS_World,
    RTS_Actor,
    RTS_Component,
    RTS_ParentBoneSpace,
};

/** Why an actor or component stops playing. */
namespace EEndPlayReason
{
enum Type : uint8
{
    Destroyed,
    LevelTransition,
    EndPlayInEditor,
    RemovedFromWorld,
    Quit,
};
}

/** How attaching treats each part of the child's transform. */
enum class EAttachmentRule : uint8
{
    /** Keeps the relative value: the child moves to keep it relative to the parent. */
    KeepRelative,
    /** Keeps the world value: the relative value is recomputed. */
    KeepWorld,
    /** The relative value becomes the identity's, so the child takes the socket's value. */
    SnapToTarget,
};

struct FAttachmentTransformRules
{
    EAttachmentRule LocationRule;
    EAttachmentRule RotationRule;
    EAttachmentRule ScaleRule;
    bool bWeldSimulatedBodies;

    FAttachmentTransformRules(EAttachmentRule InRule, bool bInWeldSimulatedBodies)
        : LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule),
          bWeldSimulatedBodies(bInWeldSimulatedBodies)
    {
    }
    FAttachmentTransformRules(EAttachmentRule InLocationRule, EAttachmentRule InRotationRule,
                              EAttachmentRule InScaleRule, bool bInWeldSimulatedBodies)
        : LocationRule(InLocationRule), RotationRule(InRotationRule), ScaleRule(InScaleRule),
          bWeldSimulatedBodies(bInWeldSimulatedBodies)
    {
    }

    static const FAttachmentTransformRules KeepRelativeTransform;
    static const FAttachmentTransformRules KeepWorldTransform;
    static const FAttachmentTransformRules SnapToTargetNotIncludingScale;
    static const FAttachmentTransformRules SnapToTargetIncludingScale;
};

enum class EDetachmentRule : uint8
{
    KeepRelative,
    KeepWorld,
};

struct FDetachmentTransformRules
{
    EDetachmentRule LocationRule;
    EDetachmentRule RotationRule;
    EDetachmentRule ScaleRule;
    bool bCallModify;

    FDetachmentTransformRules(EDetachmentRule InRule, bool bInCallModify)
        : LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bCallModify(bInCallModify)
    {
    }

    static const FDetachmentTransformRules KeepRelativeTransform;
    static const FDetachmentTransformRules KeepWorldTransform;
};

/** What SpawnActor does when the new actor's root would start inside blocking geometry. */
enum class ESpawnActorCollisionHandlingMethod : uint8
{
    Undefined,
    AlwaysSpawn,
    AdjustIfPossibleButAlwaysSpawn,
    AdjustIfPossibleButDontSpawnIfColliding,
    DontSpawnIfColliding,
};
DECLARE_UENUM(ESpawnActorCollisionHandlingMethod)

/** When a pawn gets an AI controller of its AIControllerClass by itself. */
enum class EAutoPossessAI : uint8
{
    Disabled,
    PlacedInWorld,
    PlacedInWorldOrSpawned,
    Spawned,
};
DECLARE_UENUM(EAutoPossessAI)

/** The kind of tick a component receives; only LEVELTICK_All is used (nothing pauses). */
enum ELevelTick : uint8
{
    LEVELTICK_TimeOnly = 0,
    LEVELTICK_ViewportsOnly = 1,
    LEVELTICK_All = 2,
    LEVELTICK_PauseTick = 3,
};

/** How a canvas draw mixes with what is below it. */
enum EBlendMode : uint8
{
    BLEND_Opaque,
    BLEND_Masked,
    BLEND_Translucent,
    BLEND_Additive,
    BLEND_Modulate,
    BLEND_AlphaComposite,
};
DECLARE_UENUM(EBlendMode)
