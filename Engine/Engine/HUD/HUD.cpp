// AHUD, UCanvas and UTexture2D: recorded drawing of the heads-up display.
#include "Engine/HUD/HUD.h"

#include "Engine/GameFramework/PlayerController.h"
#include "Engine/HUD/Canvas.h"
#include "Engine/HUD/Texture2D.h"

// Turns the HUD's draw calls into records on a canvas and registers the reflected fields of the
// texture, canvas and HUD classes. PostRender lends the canvas to the HUD for one DrawHUD call,
// and the HUD's drawing helpers forward to it, doing nothing while it is null. Each canvas call
// appends one record, so the order of the records is the order of drawing.
IMPLEMENT_CLASS(UTexture2D, "/Script/Engine")
{
    REFLECT_PROPERTY(SizeX);
    REFLECT_PROPERTY(SizeY);
    REFLECT_PROPERTY(SourceFile);
}

IMPLEMENT_CLASS(UCanvas, "/Script/Engine")
{
    REFLECT_PROPERTY(SizeX, CPF_Transient);
    REFLECT_PROPERTY(SizeY, CPF_Transient);
}

void UCanvas::DrawTile(const UTexture2D* Texture, float X, float Y, float Width, float Height, float U,
                       float V, float UL, float VL, const FLinearColor& Tint, EBlendMode BlendMode)
{
    // The reference points into the array, so the record is filled at once, before another append
    // can move it.
    FCanvasDrawRecord& Record = DrawRecords.Emplace_GetRef();
    Record.Kind = FCanvasDrawRecord::EKind::Texture;
    Record.Texture = Texture;
    Record.X = X;
    Record.Y = Y;
    Record.Width = Width;
    Record.Height = Height;
    Record.U = U;
    Record.V = V;
    Record.UL = UL;
    Record.VL = VL;
    Record.Tint = Tint;
    Record.BlendMode = BlendMode;
}

void UCanvas::DrawRect(const FLinearColor& Color, float X, float Y, float Width, float Height)
{
    // Texture stays null and the UVs keep their defaults; a reader must go by Kind.
    FCanvasDrawRecord& Record = DrawRecords.Emplace_GetRef();
    Record.Kind = FCanvasDrawRecord::EKind::Rect;
    Record.X = X;
    Record.Y = Y;
    Record.Width = Width;
    Record.Height = Height;
    Record.Tint = Color;
    Record.BlendMode = BLEND_Translucent;
}

void UCanvas::DrawText(const FString& Text, const FLinearColor& Color, float X, float Y)
{
    // Width and Height stay 0, as the text is not measured here.
    FCanvasDrawRecord& Record = DrawRecords.Emplace_GetRef();
    Record.Kind = FCanvasDrawRecord::EKind::Text;
    Record.X = X;
    Record.Y = Y;
    Record.Tint = Color;
    Record.Text = Text;
}

IMPLEMENT_CLASS(AHUD, "/Script/Engine")
{
    REFLECT_PROPERTY(bShowHUD);
    REFLECT_PROPERTY(PlayerOwner, CPF_Transient);
}

AHUD::AHUD()
{
    // Drawing is driven by PostRender, so the actor needs no tick.
    PrimaryActorTick.bCanEverTick = false;
}

void AHUD::DrawHUD() {}

void AHUD::DrawTexture(UTexture2D* Texture, float ScreenX, float ScreenY, float ScreenW, float ScreenH,
                       float TextureU, float TextureV, float TextureUWidth, float TextureVHeight,
                       FLinearColor TintColor, EBlendMode BlendMode, float Scale, bool bScalePosition,
                       float Rotation, FVector2D RotPivot)
{
    (void)Rotation;
    (void)RotPivot;
    if (!Texture || !Canvas)
    {
        return;
    }
    // Scale always applies to the size, but to the position only on request. A 20 by 10 quad at
    // (100, 50) with Scale 2 becomes 40 by 20, placed at (100, 50), or at (200, 100) with
    // bScalePosition.
    const float PositionScale = bScalePosition ? Scale : 1.f;
    Canvas->DrawTile(Texture, ScreenX * PositionScale, ScreenY * PositionScale, ScreenW * Scale,
                     ScreenH * Scale, TextureU, TextureV, TextureUWidth, TextureVHeight, TintColor,
                     BlendMode);
}

void AHUD::DrawRect(FLinearColor RectColor, float ScreenX, float ScreenY, float ScreenW, float ScreenH)
{
    if (Canvas)
    {
        Canvas->DrawRect(RectColor, ScreenX, ScreenY, ScreenW, ScreenH);
    }
}

void AHUD::DrawText(const FString& Text, FLinearColor TextColor, float ScreenX, float ScreenY)
{
    if (Canvas)
    {
        Canvas->DrawText(Text, TextColor, ScreenX, ScreenY);
    }
}

void AHUD::PostRender(UCanvas* InCanvas)
{
    Canvas = InCanvas;
    if (bShowHUD && Canvas)
    {
        DrawHUD();
    }
    // Cleared even when the HUD is hidden, so a later draw call meets the null checks instead of a
    // stale canvas.
    Canvas = nullptr;
}
