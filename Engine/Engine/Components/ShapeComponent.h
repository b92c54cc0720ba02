// UShapeComponent: the base of the simple collision shapes (capsule, box, sphere).
#pragma once

#include "Engine/Components/PrimitiveComponent.h"

/** Starts as a dynamic object that blocks every channel and generates overlap events; hidden in game. */
class UShapeComponent : public UPrimitiveComponent
{
    UCLASS_BODY(UShapeComponent, UPrimitiveComponent)

    UShapeComponent();

    /** The colour debug drawing uses for the shape. */
    FColor ShapeColor = FColor(223, 149, 157, 255);
};
