// The project configuration: loading, checking, and what it hands to the input settings and the game engine.
#include "Engine/Settings/ProjectSettings.h"

#include "Assets/AssetLoader.h"
#include "Engine/GameFramework/GameInstance.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameFramework/WorldSettings.h"
#include "Engine/HUD/HUD.h"
#include "Engine/Launch/GameEngine.h"
#include "Engine/World/World.h"

// Turns a configuration asset into a validated settings object and hands its values on in two
// parts. Load fetches the asset through the content loader and confirms its class, while PostLoad
// runs Validate on the loaded object and passes each problem to the loader. ApplyInputSettings
// then writes the axis mappings into the shared input settings, and MakeStartParameters copies the
// remaining values into the struct the game engine starts from. Neither of these two checks
// anything itself, so both rely on the checks made at load.
DEFINE_LOG_CATEGORY_STATIC(LogProjectSettings, Log, All)

IMPLEMENT_CLASS(UProjectSettings, "/Script/Engine")
{
    REFLECT_PROPERTY(GameInstanceClass);
    REFLECT_PROPERTY(GameModeClass);
    REFLECT_PROPERTY(HUDClass);
    REFLECT_PROPERTY(WorldSettingsClass);
    REFLECT_PROPERTY(StartStage);
    REFLECT_PROPERTY(StageDirectory, EContentPath::Directory);
    REFLECT_PROPERTY(AxisMappings);
    REFLECT_PROPERTY(MaxLocalPlayers);
    REFLECT_PROPERTY(ViewportSizeX);
    REFLECT_PROPERTY(ViewportSizeY);
    REFLECT_PROPERTY(HeadlessSeed);
    Builder.SetConfig("Game");
}

UProjectSettings::UProjectSettings()
{
    // HUDClass gets no default here: null is a valid value for it, meaning that no HUD class is
    // imposed on the stages' game modes.
    GameInstanceClass = UGameInstance::StaticClass();
    GameModeClass = AGameModeBase::StaticClass();
    WorldSettingsClass = AWorldSettings::StaticClass();
}

namespace
{
// A null class passes, so an unset class is not reported as a problem.
void CheckInstantiable(const UClass* Class, const FString& File, const FString& Key,
                       TArray<FLoadError>& OutErrors)
{
    if (Class && Class->HasAnyClassFlags(CLASS_Abstract))
    {
        OutErrors.Add(FLoadError{File, Key, "class " + Class->GetName() + " is abstract"});
    }
}
} // namespace

UProjectSettings* UProjectSettings::Load(const FString& Path)
{
    FContentLoader& Loader = FContentLoader::Get();
    // Asks for any UObject rather than a UProjectSettings, so an asset of another class gets as
    // far as the cast below and is reported with its actual class name.
    UObject* Asset = Loader.LoadObject(UObject::StaticClass(), Path);
    const FString File = Loader.AssetPathToFile(Path);
    if (!Asset)
    {
        // The general error is added only when the loader has recorded none for this path, so a
        // more specific reason is not followed by a vague one.
        if (Loader.GetErrorsFor(Path).IsEmpty())
        {
            Loader.AddError(
                FLoadError{File.IsEmpty() ? Path : File, "", "the project configuration cannot be loaded"});
        }
        return nullptr;
    }
    UProjectSettings* Settings = Cast<UProjectSettings>(Asset);
    if (!Settings)
    {
        Loader.AddError(FLoadError{File, "Class",
                                   "the project configuration is a ProjectSettings, not a " +
                                       Asset->GetClass()->GetName()});
    }
    return Settings;
}

void UProjectSettings::PostLoad()
{
    Super::PostLoad();
    // Checked as it loads, so that a configuration the engine cannot start with fails like any broken asset.
    TArray<FLoadError> Problems;
    // The file name can stay empty because only Key and Reason are read from each problem; the
    // loader is given this object instead.
    Validate(FString(), Problems);
    for (const FLoadError& Problem : Problems)
    {
        FContentLoader::Get().ReportAssetError(this, Problem.Key, Problem.Reason);
        UE_LOG(LogProjectSettings, Error, "%s: %s", *Problem.Key, *Problem.Reason);
    }
}

// Appends to OutErrors and never stops at the first problem, so one load reports them all.
void UProjectSettings::Validate(const FString& File, TArray<FLoadError>& OutErrors) const
{
    CheckInstantiable(GameInstanceClass.Get(), File, "GameInstanceClass", OutErrors);
    CheckInstantiable(GameModeClass.Get(), File, "GameModeClass", OutErrors);
    CheckInstantiable(HUDClass.Get(), File, "HUDClass", OutErrors);
    CheckInstantiable(WorldSettingsClass.Get(), File, "WorldSettingsClass", OutErrors);
    if (StartStage.IsNone())
    {
        OutErrors.Add(
            FLoadError{File, "StartStage", "the configuration names the stage a program starts with"});
    }
    // The bare root is compared whole and anything longer needs the slash, so "/Game/Stages"
    // passes while "/GameStages" and "/game/Stages" fail.
    if (!StageDirectory.Equals("/Game", ESearchCase::CaseSensitive) &&
        !StageDirectory.StartsWith("/Game/", ESearchCase::CaseSensitive))
    {
        OutErrors.Add(
            FLoadError{File, "StageDirectory", "'" + StageDirectory + "' is not a content path (/Game/...)"});
    }
    if (MaxLocalPlayers < 1 || MaxLocalPlayers > MaxLocalPlayerLimit)
    {
        OutErrors.Add(
            FLoadError{File, "MaxLocalPlayers",
                       FString::Printf("%d is outside 1 to %d", MaxLocalPlayers, MaxLocalPlayerLimit)});
    }
    if (ViewportSizeX <= 0 || ViewportSizeY <= 0)
    {
        // One error covers both sizes and names X first: 0 by 0 reports ViewportSizeX, 1920 by 0
        // reports ViewportSizeY.
        OutErrors.Add(FLoadError{File, ViewportSizeX <= 0 ? "ViewportSizeX" : "ViewportSizeY",
                                 "the viewport needs a positive size"});
    }
    for (int32 Index = 0; Index < AxisMappings.Num(); ++Index)
    {
        const FInputAxisKeyMapping& Mapping = AxisMappings[Index];
        const FString Key = FString::Printf("AxisMappings[%d]", Index);
        if (Mapping.AxisName.IsNone())
        {
            OutErrors.Add(FLoadError{File, Key + ".AxisName", "an axis mapping names its axis"});
        }
        if (!Mapping.Key.IsValid())
        {
            OutErrors.Add(FLoadError{File, Key + ".Key", "an axis mapping names its key"});
        }
        // Negating the accepted range also rejects NaN, for which both comparisons are false; 0
        // passes and 1 does not.
        if (!(Mapping.DeadZone >= 0.f && Mapping.DeadZone < 1.f))
        {
            OutErrors.Add(FLoadError{File, Key + ".DeadZone", "a dead zone lies in [0, 1)"});
        }
    }
}

void UProjectSettings::ApplyInputSettings() const
{
    UInputSettings* Input = UInputSettings::Get();
    // Replaces the whole list instead of adding to it, and must come before the rebuild so that
    // the keymaps are built from the new mappings.
    Input->AxisMappings = AxisMappings;
    Input->ForceRebuildKeymaps();
}

// StageBuilder stays unset, so a program started from these parameters loads its stages as assets.
FGameStartParameters UProjectSettings::MakeStartParameters() const
{
    FGameStartParameters Parameters;
    Parameters.GameInstanceClass = GameInstanceClass.Get();
    Parameters.GameModeClass = GameModeClass.Get();
    Parameters.HUDClass = HUDClass.Get();
    Parameters.WorldSettingsClass = WorldSettingsClass.Get();
    Parameters.StartStage = StartStage;
    Parameters.StageDirectory = StageDirectory;
    Parameters.MaxLocalPlayers = MaxLocalPlayers;
    Parameters.ViewportSizeX = ViewportSizeX;
    Parameters.ViewportSizeY = ViewportSizeY;
    Parameters.Seed = HeadlessSeed;
    return Parameters;
}
