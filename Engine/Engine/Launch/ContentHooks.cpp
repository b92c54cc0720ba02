// The engine's part in loading content classes: components listed by a class join their actor's tree.
#include "Assets/AssetLoader.h"
#include "Engine/GameFramework/Actor.h"

DEFINE_LOG_CATEGORY_STATIC(LogContentComponents, Log, All)

namespace
{
USceneComponent* FindSceneComponentByName(const AActor& Owner, FName Name)
{
    for (UActorComponent* Component : Owner.GetOwnedComponentsUnsafe())
    {
        if (IsValid(Component) && Component->GetFName() == Name)
        {
            return Cast<USceneComponent>(Component);
        }
    }
    return nullptr;
}

void ReportAttachError(const AActor& Owner, const FString& Reason)
{
    // The class is the content file's asset, so its path leads to the file.
    const UClass* Class = Owner.GetClass();
    FString File = FContentLoader::Get().AssetPathToFile(Class->GetPathName());
    if (File.IsEmpty())
    {
        File = Class->GetPathName();
    }
    const FLoadError Error{File, "Components", Reason};
    FContentLoader::Get().AddError(Error);
    UE_LOG(LogContentComponents, Error, "%s", *Error.ToString());
}

/**
 * Hangs a component made from a class's "Components" list on the named component of its actor (the root when
 * unnamed, or it becomes the root of an actor without one), keeping the relative transform its values gave
 * it.
 */
void AttachContentComponent(UObject* OwnerObject, UObject* ComponentObject, FName ParentName,
                            FName SocketName)
{
    AActor* Owner = Cast<AActor>(OwnerObject);
    UActorComponent* Component = Cast<UActorComponent>(ComponentObject);
    if (!Owner || !Component)
    {
        return;
    }
    const bool bTemplate = Owner->HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject);
    if (bTemplate)
    {
        // A template's components are templates too: object iteration and registration leave them alone.
        Component->SetFlags(RF_ArchetypeObject);
    }
    USceneComponent* Scene = Cast<USceneComponent>(Component);
    if (!Scene)
    {
        return;
    }
    USceneComponent* Parent = nullptr;
    if (ParentName.IsNone())
    {
        Parent = Owner->GetRootComponent();
        if (!Parent)
        {
            Owner->SetRootComponent(Scene);
            return;
        }
    }
    else
    {
        Parent = FindSceneComponentByName(*Owner, ParentName);
        if (!Parent && bTemplate)
        {
            // Reported once, as the class loads; its instances quietly take the root.
            ReportAttachError(*Owner, "component '" + Component->GetName() + "' names the parent '" +
                                          ParentName.ToString() +
                                          "', which is no scene component of the actor made before it");
        }
        if (!Parent)
        {
            Parent = Owner->GetRootComponent();
        }
    }
    if (Parent && Parent != Scene &&
        !Scene->AttachToComponent(Parent, FAttachmentTransformRules::KeepRelativeTransform, SocketName) &&
        bTemplate)
    {
        ReportAttachError(*Owner, "component '" + Component->GetName() + "' cannot hang from '" +
                                      Parent->GetName() + "' (it would hang from itself)");
    }
}

/** Set before any module starts, so that no content class can load without it. */
[[maybe_unused]] const bool GContentComponentHookInstalled = []
{
    FContentHooks::AttachComponent = &AttachContentComponent;
    return true;
}();
} // namespace
