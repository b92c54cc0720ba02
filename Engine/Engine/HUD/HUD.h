// AHUD: a player controller's heads-up display, drawn once per rendered frame on the world's canvas.
#pragma once

#include "Engine/GameFramework/Actor.h"

class APlayerController;
class UCanvas;
class UTexture2D;

class AHUD : public AActor
{
    UCLASS_BODY(AHUD, AActor)

    AHUD();

    TObjectPtr<APlayerController> PlayerOwner;
    bool bShowHUD = true;
    /** Valid only inside DrawHUD. */
    UCanvas* Canvas = nullptr;

    /** Draws the HUD; called once per rendered frame for the primary controller's HUD. */
    virtual void DrawHUD();
    /**
     * A textured quad at (X, Y) (× Scale when bScalePosition) of size (Width, Height) × Scale with the UVs
     * given; nothing for a null texture or outside DrawHUD.
     */
    void DrawTexture(UTexture2D* Texture, float ScreenX, float ScreenY, float ScreenW, float ScreenH,
                     float TextureU, float TextureV, float TextureUWidth, float TextureVHeight,
                     FLinearColor TintColor = FLinearColor::White, EBlendMode BlendMode = BLEND_Translucent,
                     float Scale = 1.f, bool bScalePosition = false, float Rotation = 0.f,
                     FVector2D RotPivot = FVector2D::ZeroVector);
    void DrawRect(FLinearColor RectColor, float ScreenX, float ScreenY, float ScreenW, float ScreenH);
    void DrawText(const FString& Text, FLinearColor TextColor, float ScreenX, float ScreenY);

    /** Sets Canvas, runs DrawHUD when shown, clears Canvas (the render step calls it). */
    void PostRender(UCanvas* InCanvas);
    APlayerController* GetOwningPlayerController() const { return PlayerOwner.Get(); }
};
