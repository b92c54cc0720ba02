// UCanvas: the full-screen drawing surface of the HUD; headless, it records every draw.
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/EngineTypes.h"

class UTexture2D;

/** One draw on the canvas, in pixels from the top left. */
struct FCanvasDrawRecord
{
    enum class EKind : uint8
    {
        Texture,
        Rect,
        Text,
    };

    EKind Kind = EKind::Texture;
    const UTexture2D* Texture = nullptr;
    float X = 0.f;
    float Y = 0.f;
    float Width = 0.f;
    float Height = 0.f;
    float U = 0.f;
    float V = 0.f;
    float UL = 1.f;
    float VL = 1.f;
    FLinearColor Tint = FLinearColor::White;
    EBlendMode BlendMode = BLEND_Translucent;
    FString Text;
};

class UCanvas : public UObject
{
    UCLASS_BODY(UCanvas, UObject)

    int32 SizeX = 0;
    int32 SizeY = 0;

    void DrawTile(const UTexture2D* Texture, float X, float Y, float Width, float Height, float U, float V,
                  float UL, float VL, const FLinearColor& Tint, EBlendMode BlendMode);
    void DrawRect(const FLinearColor& Color, float X, float Y, float Width, float Height);
    void DrawText(const FString& Text, const FLinearColor& Color, float X, float Y);

    /** The draws since the last Reset, in order. */
    const TArray<FCanvasDrawRecord>& GetDrawRecords() const { return DrawRecords; }
    /** Starts a frame's drawing (keeps the storage). */
    void Reset() { DrawRecords.Reset(); }

private:
    TArray<FCanvasDrawRecord> DrawRecords;
};
