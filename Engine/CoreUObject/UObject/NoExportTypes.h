// Reflection of the core library's value types: vectors, rotators, quaternions, transforms, colours, boxes.
#pragma once

#include "Core/Math/MathCore.h"
#include "CoreUObject/UObject/Reflection.h"

DECLARE_BASE_STRUCTURE(FVector)
DECLARE_BASE_STRUCTURE(FVector2D)
DECLARE_BASE_STRUCTURE(FRotator)
DECLARE_BASE_STRUCTURE(FQuat)
DECLARE_BASE_STRUCTURE(FTransform)
DECLARE_BASE_STRUCTURE(FColor)
DECLARE_BASE_STRUCTURE(FLinearColor)
DECLARE_BASE_STRUCTURE(FBox)
DECLARE_BASE_STRUCTURE(FBoxSphereBounds)
