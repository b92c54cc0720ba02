// AKVRStageBounds: the playing field of a stage (walls, floor, ceiling) and where the fighters start.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/GameFramework/Actor.h"

class UBoxComponent;

/** One per fighting stage, at the world origin with its forward axis along world X. */
class AKVRStageBounds : public AActor
{
    UCLASS_BODY(AKVRStageBounds, AActor)

    AKVRStageBounds();

    /** Half the width of the playing field along X. */
    float HorizontalBoundsHalfExtent = 2000.f;
    /** Height of the playing field above the origin. */
    float CeilingHeight = 2000.f;
    /** Thickness of each blocking box. */
    float VolumeThickness = 2000.f;
    /** Greatest distance between the fighters. */
    float MaxDistance = 800.f;
    /** Distance of each fighter's start from the origin. */
    float SpawnDistance = 200.f;

    USceneComponent* Root = nullptr;
    UBoxComponent* LeftBound = nullptr;
    UBoxComponent* RightBound = nullptr;
    UBoxComponent* FloorBound = nullptr;
    UBoxComponent* CeilingBound = nullptr;

    /** Shapes the boxes from the fields (placing, editing, spawning). */
    void OnConstruction(const FTransform& Transform) override;
    /** Shapes the boxes again as play begins. */
    void BeginPlay() override;

private:
    /** Extent and relative location of each box, in the order left, right, floor, ceiling. */
    void ApplyBounds();
};
