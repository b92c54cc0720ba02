// The input configuration's axis mappings and their per-axis index.
#include "Engine/Input/InputSettings.h"

// Registers the mapping struct and the settings class for reflection, and answers axis lookups
// from an index by axis name. Changes only raise Version; the next GetAxisMappings notices the
// difference and rebuilds ByAxis from AxisMappings.
IMPLEMENT_STRUCT(FInputAxisKeyMapping, "/Script/Engine")
{
    REFLECT_PROPERTY(AxisName);
    REFLECT_PROPERTY(Key);
    REFLECT_PROPERTY(Scale);
    REFLECT_PROPERTY(DeadZone);
}

IMPLEMENT_CLASS(UInputSettings, "/Script/Engine")
{
    REFLECT_PROPERTY(AxisMappings);
    Builder.SetConfig("Input");
}

UInputSettings* UInputSettings::Get()
{
    return GetMutableDefault<UInputSettings>();
}

void UInputSettings::AddAxisMapping(const FInputAxisKeyMapping& Mapping)
{
    AxisMappings.Add(Mapping);
    ForceRebuildKeymaps();
}

void UInputSettings::RemoveAllAxisMappings()
{
    AxisMappings.Reset();
    ForceRebuildKeymaps();
}

void UInputSettings::ForceRebuildKeymaps()
{
    ++Version;
}

void UInputSettings::RebuildIfNeeded() const
{
    // BuiltVersion starts at 0 and Version at 1, so the first lookup builds the index.
    if (BuiltVersion == Version)
    {
        return;
    }
    ByAxis.Reset();
    for (const FInputAxisKeyMapping& Mapping : AxisMappings)
    {
        ByAxis.FindOrAdd(Mapping.AxisName).Add(Mapping);
    }
    BuiltVersion = Version;
}

const TArray<FInputAxisKeyMapping>& UInputSettings::GetAxisMappings(FName AxisName) const
{
    static const TArray<FInputAxisKeyMapping> None;
    RebuildIfNeeded();
    const TArray<FInputAxisKeyMapping>* Found = ByAxis.Find(AxisName);
    // The reference points into ByAxis, so do not keep it across a change of the mappings.
    return Found ? *Found : None;
}

float UInputSettings::GetDeadZone(const FKey& Key) const
{
    // Reads the list itself and not the index, so the listed order decides when several mappings
    // name the same key.
    for (const FInputAxisKeyMapping& Mapping : AxisMappings)
    {
        if (Mapping.Key == Key)
        {
            return Mapping.DeadZone;
        }
    }
    return DefaultDeadZone;
}
