// Stage assets: loading and checking them, and spawning their placed actors into a new world.
#include "Engine/World/Stage.h"

#include "Assets/AssetLoader.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameFramework/WorldSettings.h"
#include "Engine/World/World.h"

// Takes a stage asset from its file to actors in a world. Loading runs PostLoad, which flags the
// embedded templates as archetypes and reports every problem that can be found without
// configuration. Load then runs the same Validate with a world-settings class in hand and returns
// the stage only if nothing is reported. SpawnActors is a separate, later step that uses the
// templates as they are and checks them only for null.
DEFINE_LOG_CATEGORY_STATIC(LogStage, Log, All)

IMPLEMENT_STRUCT(FStageActor, "/Script/Engine")
{
    REFLECT_PROPERTY(Name);
    REFLECT_PROPERTY(Location);
    REFLECT_PROPERTY(Rotation);
    REFLECT_PROPERTY(Scale3D);
    REFLECT_PROPERTY(Template, CPF_Edit | CPF_InstancedReference);
}

IMPLEMENT_CLASS(UStage, "/Script/Engine")
{
    REFLECT_PROPERTY(WorldSettings, CPF_Edit | CPF_InstancedReference);
    REFLECT_PROPERTY(GameMode);
    REFLECT_PROPERTY(Actors);
}

namespace
{
/** The name the world settings always take, so no placed actor may have it. */
const FName WorldSettingsName("WorldSettings");

// The flag is held per object, so it is set on the whole tree of inner objects, a template's
// components included.
void MarkArchetype(UObject* Object)
{
    if (!Object)
    {
        return;
    }
    Object->SetFlags(RF_ArchetypeObject);
    for (UObject* Inner : Object->GetInnerObjects())
    {
        MarkArchetype(Inner);
    }
}

void Report(TArray<FLoadError>& OutErrors, const FString& File, const FString& Key, const FString& Reason)
{
    OutErrors.Add(FLoadError{File, Key, Reason});
}
} // namespace

// With the directory "/Game/Stages" or "/Game/Stages/", "Arena" becomes "/Game/Stages/Arena"; a
// name that starts with a slash ignores the directory.
FString UStage::GetStagePath(FName StageName, const FString& StageDirectory)
{
    const FString Name = StageName.ToString();
    if (Name.StartsWith("/"))
    {
        return Name;
    }
    return StageDirectory.EndsWith("/") ? StageDirectory + Name : StageDirectory + "/" + Name;
}

UStage* UStage::Load(FName StageName, const FString& StageDirectory, const UClass* WorldSettingsClass)
{
    FContentLoader& Loader = FContentLoader::Get();
    if (StageName.IsNone())
    {
        Loader.AddError(FLoadError{"", "", "no stage was named"});
        return nullptr;
    }
    const FString Path = GetStagePath(StageName, StageDirectory);
    // The stage's own checks ran as it loaded (PostLoad): a stage that failed them is not loaded.
    UObject* Asset = Loader.LoadObject(UObject::StaticClass(), Path);
    // The load asks for a plain UObject, so an asset of another class still arrives here and gets
    // an error naming its real class.
    UStage* Stage = Cast<UStage>(Asset);
    const FString File = Loader.AssetPathToFile(Path);
    if (!Asset)
    {
        // A general error is added only when the loader has no more exact one for this path, so a
        // failure is neither silent nor reported twice.
        if (Loader.GetErrorsFor(Path).IsEmpty())
        {
            Loader.AddError(FLoadError{File.IsEmpty() ? Path : File, "", "the stage cannot be loaded"});
        }
        return nullptr;
    }
    if (!Stage)
    {
        Loader.AddError(FLoadError{File, "Class",
                                   "'" + Path + "' is a " + Asset->GetClass()->GetName() + ", not a Stage"});
        return nullptr;
    }
    TArray<FLoadError> Problems;
    // PostLoad had no settings class to check against; the fallback here means that check now runs
    // whenever the stage has settings values.
    Stage->Validate(File, WorldSettingsClass ? WorldSettingsClass : AWorldSettings::StaticClass(), Problems);
    for (const FLoadError& Problem : Problems)
    {
        Loader.AddError(Problem);
        UE_LOG(LogStage, Error, "%s", *Problem.ToString());
    }
    return Problems.IsEmpty() ? Stage : nullptr;
}

void UStage::Validate(const FString& File, const UClass* WorldSettingsClass,
                      TArray<FLoadError>& OutErrors) const
{
    const AWorldSettings* Settings = WorldSettings.Get();
    // The configured class must be the values' class or a child of it, since CreateWorld ignores a
    // template of any other class. Plain AWorldSettings values suit every subclass; a subclass's
    // values do not suit plain AWorldSettings.
    if (Settings && WorldSettingsClass && !WorldSettingsClass->IsChildOf(Settings->GetClass()))
    {
        Report(OutErrors, File, "WorldSettings.Class",
               "the world settings are of class " + WorldSettingsClass->GetName() +
                   ", so their values cannot be a " + Settings->GetClass()->GetName());
    }
    // SpawnActor refuses abstract classes, so such a stage would get no game mode. An unset mode
    // passes.
    if (const UClass* Mode = GameMode.Get(); Mode && Mode->HasAnyClassFlags(CLASS_Abstract))
    {
        Report(OutErrors, File, "GameMode", "the game-mode class " + Mode->GetName() + " is abstract");
    }
    TArray<FName> Names;
    for (int32 Index = 0; Index < Actors.Num(); ++Index)
    {
        const FStageActor& Entry = Actors[Index];
        const FString Key = FString::Printf("Actors[%d]", Index);
        const AActor* Template = Entry.Template.Get();
        if (!Template)
        {
            // The entry's name is still checked below, so one pass can report both problems.
            Report(OutErrors, File, Key + ".Template", "a placed actor needs its class and values");
        }
        else if (Template->IsA(AWorldSettings::StaticClass()) || Template->IsA(AGameModeBase::StaticClass()))
        {
            Report(OutErrors, File, Key + ".Template.Class",
                   "a stage names its world settings in \"WorldSettings\" and its game mode in \"GameMode\"");
        }
        // Unnamed entries may repeat, as the world names each one.
        if (Entry.Name.IsNone())
        {
            continue;
        }
        // The first holder keeps the name: if entries 0, 2 and 5 share one, Actors[2].Name and
        // Actors[5].Name are reported.
        if (Entry.Name == WorldSettingsName || Names.Contains(Entry.Name))
        {
            Report(OutErrors, File, Key + ".Name", "the name '" + Entry.Name.ToString() + "' is taken");
        }
        Names.Add(Entry.Name);
    }
}

void UStage::SpawnActors(UWorld* World) const
{
    if (!World)
    {
        return;
    }
    for (const FStageActor& Entry : Actors)
    {
        AActor* Template = Entry.Template.Get();
        if (!Template)
        {
            continue;
        }
        FActorSpawnParameters Parameters;
        Parameters.Name = Entry.Name;
        // A spawn with a template is never served by a recycled actor, so each entry gets a new
        // object.
        Parameters.Template = Template;
        if (AActor* Actor = World->SpawnActor(Template->GetClass(), Entry.GetTransform(), Parameters))
        {
            // UWorld::BeginPlay starts the actors listed here after the world settings and before
            // the game mode.
            World->AddStageActor(Actor);
        }
        else
        {
            // One failed spawn is logged and the remaining entries still go in.
            UE_LOG(LogStage, Error, "%s: actor '%s' of class %s could not be spawned", *GetPathName(),
                   *Entry.Name.ToString(), *Template->GetClass()->GetName());
        }
    }
}

void UStage::PostLoad()
{
    Super::PostLoad();
    MarkArchetype(WorldSettings.Get());
    for (const FStageActor& Entry : Actors)
    {
        MarkArchetype(Entry.Template.Get());
    }
    // What needs no configuration is checked now, so that a broken stage fails to load like any asset.
    TArray<FLoadError> Problems;
    // The null class skips just the world-settings check, and the file stays empty because the
    // errors are reported against this asset, by key and reason.
    Validate(FString(), nullptr, Problems);
    for (const FLoadError& Problem : Problems)
    {
        FContentLoader::Get().ReportAssetError(this, Problem.Key, Problem.Reason);
    }
}
