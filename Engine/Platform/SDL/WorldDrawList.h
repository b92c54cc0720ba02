// The draw list: the world seen through the primary player's camera and the HUD canvas, as flat 2D shapes
// in viewport pixels, built without SDL so that tests can read it.
#pragma once

#include "Core/CoreMinimal.h"

class AActor;
class APlayerController;
class UWorld;

/** One shape of the draw list, in viewport pixels from the top left. */
struct FDrawItem
{
    enum class EKind : uint8
    {
        Line,
        /** A filled rectangle at A of size B. */
        Rect,
        /** Text with its top left at A, in the built-in font at a scale of B.X. */
        Text,
    };

    EKind Kind = EKind::Line;
    FVector2D A;
    FVector2D B;
    FColor Color = FColor::White;
    FString Text;
};

class FDrawList
{
public:
    /** The colour behind everything. */
    FColor Background = FColor(28, 30, 40);
    /** The viewport the items are placed in (the renderer scales it to the window). */
    int32 Width = 0;
    int32 Height = 0;

    void AddLine(const FVector2D& From, const FVector2D& To, const FColor& Color);
    void AddRect(float X, float Y, float W, float H, const FColor& Color);
    void AddRectOutline(float X, float Y, float W, float H, const FColor& Color);
    void AddText(const FString& Text, float X, float Y, const FColor& Color, float Scale = 1.f);
    /** Lines between consecutive points, and back to the first when bClosed. */
    void AddPolyline(const TArray<FVector2D>& Points, const FColor& Color, bool bClosed);

    const TArray<FDrawItem>& GetItems() const { return Items; }
    /** Empties the list, keeping its storage. */
    void Reset() { Items.Reset(); }

private:
    TArray<FDrawItem> Items;
};

struct FWorldDrawOptions
{
    /** Hitboxes, hurtboxes and the other debug shapes and scene-proxy elements. */
    bool bShowDebugShapes = false;
    /** An actor's colour for its bones and capsule; null draws every actor in ActorDefaultColor. */
    TFunction<FColor(const AActor&)> ActorColor;
    FColor ActorDefaultColor = FColor(200, 200, 200);
};

/**
 * The world as the first player controller's camera sees it, then its canvas on top: the floor, every
 * visible actor's skeleton (from the component-space bone transforms) and root capsule, the debug shapes
 * when shown, the HUD canvas's rectangles, icons and text, and the on-screen messages. Changes no game state;
 * without a player controller only the canvas and messages are drawn.
 */
void BuildWorldDrawList(UWorld& World, const FWorldDrawOptions& Options, FDrawList& Out);

/** The world point's place on the viewport through Controller's camera; false behind it. */
bool ProjectToViewport(const APlayerController& Controller, const FVector& WorldLocation,
                       FVector2D& OutScreen);
