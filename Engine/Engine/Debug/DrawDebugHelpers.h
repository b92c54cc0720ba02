// Debug drawing: lines, boxes, capsules and spheres recorded in the world's debug sink.
#pragma once

#include "Core/CoreMinimal.h"

// Declares free functions that record a shape in the given world's sink. With the default
// arguments a shape lasts one frame; a positive LifeTime keeps it for that many seconds of world
// time, and bPersistentLines overrides LifeTime.
class UWorld;

void DrawDebugLine(const UWorld* InWorld, const FVector& LineStart, const FVector& LineEnd,
                   const FColor& Color, bool bPersistentLines = false, float LifeTime = -1.f,
                   uint8 DepthPriority = 0, float Thickness = 0.f);
void DrawDebugBox(const UWorld* InWorld, const FVector& Center, const FVector& Extent, const FColor& Color,
                  bool bPersistentLines = false, float LifeTime = -1.f, uint8 DepthPriority = 0,
                  float Thickness = 0.f);
// The fourth argument picks the overload: a colour gives an unrotated box, a quaternion a turned
// one.
void DrawDebugBox(const UWorld* InWorld, const FVector& Center, const FVector& Extent, const FQuat& Rotation,
                  const FColor& Color, bool bPersistentLines = false, float LifeTime = -1.f,
                  uint8 DepthPriority = 0, float Thickness = 0.f);
void DrawDebugCapsule(const UWorld* InWorld, const FVector& Center, float HalfHeight, float Radius,
                      const FQuat& Rotation, const FColor& Color, bool bPersistentLines = false,
                      float LifeTime = -1.f, uint8 DepthPriority = 0, float Thickness = 0.f);
// Segments is stored as given and left to whoever draws the record.
void DrawDebugSphere(const UWorld* InWorld, const FVector& Center, float Radius, int32 Segments,
                     const FColor& Color, bool bPersistentLines = false, float LifeTime = -1.f,
                     uint8 DepthPriority = 0, float Thickness = 0.f);
