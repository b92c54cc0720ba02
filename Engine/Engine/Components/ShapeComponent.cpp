// UShapeComponent: the collision defaults every simple shape starts with.
#include "Engine/Components/ShapeComponent.h"

#include "Engine/Collision/CollisionProfile.h"

IMPLEMENT_CLASS(UShapeComponent, "/Script/Engine")
{
    REFLECT_PROPERTY(ShapeColor, CPF_Edit);
    Builder.SetClassFlags(CLASS_Abstract);
}

UShapeComponent::UShapeComponent()
{
    SetCollisionProfileName(UCollisionProfile::BlockAllDynamic_ProfileName, false);
    bGenerateOverlapEvents = true;
    bHiddenInGame = true;
}
