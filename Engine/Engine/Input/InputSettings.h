// UInputSettings: the axis mappings (key, scale, dead zone) of the input configuration.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/Input/InputCoreTypes.h"

/** One key's part in an axis: Σ (value × Scale) over an axis's keys gives the axis value. */
struct FInputAxisKeyMapping
{
    USTRUCT_BODY(FInputAxisKeyMapping)

    FName AxisName;
    FKey Key;
    float Scale = 1.f;
    /** An analog key counts only past this magnitude; for the left stick it is also the virtual keys'
     * threshold. */
    float DeadZone = 0.25f;
};

class UInputSettings : public UObject
{
    UCLASS_BODY(UInputSettings, UObject)

    /** The dead zone of an analog key that no mapping names. */
    static constexpr float DefaultDeadZone = 0.25f;

    TArray<FInputAxisKeyMapping> AxisMappings;

    /** The settings in force: the class default object. */
    static UInputSettings* Get();

    void AddAxisMapping(const FInputAxisKeyMapping& Mapping);
    void RemoveAllAxisMappings();
    /** Call after writing AxisMappings directly: bindings resolve their axes again. */
    void ForceRebuildKeymaps();
    /** The mappings of one axis, in their listed order (empty for an unknown axis). */
    const TArray<FInputAxisKeyMapping>& GetAxisMappings(FName AxisName) const;
    /** The dead zone of the first mapping of Key, else DefaultDeadZone. */
    float GetDeadZone(const FKey& Key) const;
    /** Grows with every change, so cached lookups know to resolve again. */
    uint32 GetVersion() const { return Version; }

    void PostLoad() override { ForceRebuildKeymaps(); }

private:
    void RebuildIfNeeded() const;

    mutable TMap<FName, TArray<FInputAxisKeyMapping>> ByAxis;
    mutable uint32 BuiltVersion = 0;
    uint32 Version = 1;
};
