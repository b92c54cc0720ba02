// The engine's part in loading content classes: components listed by a class join their actor's tree.
#include "Assets/AssetLoader.h"
#include "Engine/GameFramework/Actor.h"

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

/**
 * Hangs a component made from a class's "Components" list on the named component of its actor (the root when
 * unnamed, or it becomes the root of an actor without one), keeping the relative transform its values gave
 * it.
 */
bool AttachContentComponent(UObject* OwnerObject, UObject* ComponentObject, FName ParentName,
                            FName SocketName, FString& OutReason)
{
    AActor* Owner = Cast<AActor>(OwnerObject);
    UActorComponent* Component = Cast<UActorComponent>(ComponentObject);
    if (!Owner || !Component)
    {
        OutReason = "components belong to actor classes";
        return false;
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
        return true;
    }
    USceneComponent* Parent = nullptr;
    if (ParentName.IsNone())
    {
        Parent = Owner->GetRootComponent();
        if (!Parent)
        {
            Owner->SetRootComponent(Scene);
            return true;
        }
    }
    else
    {
        Parent = FindSceneComponentByName(*Owner, ParentName);
        if (!Parent)
        {
            OutReason = "component '" + Component->GetName() + "' names the parent '" +
                        ParentName.ToString() + "', which is no scene component of the actor made before it";
            return false;
        }
    }
    if (Parent && Parent != Scene &&
        !Scene->AttachToComponent(Parent, FAttachmentTransformRules::KeepRelativeTransform, SocketName))
    {
        OutReason = "component '" + Component->GetName() + "' cannot hang from '" + Parent->GetName() +
                    "' (it would hang from itself)";
        return false;
    }
    return true;
}

/** Set before any module starts, so that no content class can load without it. */
[[maybe_unused]] const bool GContentComponentHookInstalled = []
{
    FContentHooks::AttachComponent = &AttachContentComponent;
    return true;
}();
} // namespace
