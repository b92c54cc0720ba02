// Forward declarations of the math value types, for headers that only pass them around.
#pragma once

struct FVector;
struct FVector2D;
struct FRotator;
struct FQuat;
struct FMatrix;
struct FTransform;
struct FColor;
struct FLinearColor;
struct FBox;
struct FBoxSphereBounds;
