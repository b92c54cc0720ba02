// FKVRPlayerBindings: one player's key map, a key per direction and per attack input.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/Input/InputCoreTypes.h"
#include "MoveNetworkRuntime/KVRInputTypes.h"

struct FKVRPlayerBindings
{
    USTRUCT_BODY(FKVRPlayerBindings)

    TMap<EKVRInputDir, FKey> Directions;
    /** Single buttons, combinations such as MediumHeavy, and Transform. */
    TMap<EKVRInputAttack, FKey> Attacks;

    FKVRPlayerBindings() = default;
    FKVRPlayerBindings(const FKVRPlayerBindings&) = default;
    FKVRPlayerBindings& operator=(const FKVRPlayerBindings&) = default;
    /** Moves both maps; the source's maps are left empty. */
    FKVRPlayerBindings(FKVRPlayerBindings&&) noexcept = default;
    FKVRPlayerBindings& operator=(FKVRPlayerBindings&&) noexcept = default;

    bool operator==(const FKVRPlayerBindings&) const = default;
};
