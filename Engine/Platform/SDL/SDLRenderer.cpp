// Lines, rectangles and 8x8 bitmap text on the SDL renderer.
#include "Platform/SDL/SDLRenderer.h"

#include <SDL_test_font.h>

namespace
{
/** Canvas text is meant for a 1080-line screen at twice the font's own size. */
constexpr float TextScaleAtViewport = 2.f;

void SetColor(SDL_Renderer* Renderer, const FColor& Color)
{
    SDL_SetRenderDrawColor(Renderer, Color.R, Color.G, Color.B, Color.A);
}
} // namespace

void FSDLRenderer::Draw(const FDrawList& List)
{
    int OutputW = 0;
    int OutputH = 0;
    SDL_GetRendererOutputSize(Renderer, &OutputW, &OutputH);
    // The smaller ratio keeps the whole viewport visible and in proportion. A 1920x1080 list on a
    // 1280x800 output takes min(0.667, 0.741) = 0.667 and leaves the bottom 80 pixels as
    // background. A list without a size is drawn unscaled.
    const float Scale = List.Width > 0 && List.Height > 0
                            ? FMath::Min(static_cast<float>(OutputW) / static_cast<float>(List.Width),
                                         static_cast<float>(OutputH) / static_cast<float>(List.Height))
                            : 1.f;
    // Without blending, half-transparent items such as the debug shapes would cover what lies
    // beneath them.
    SDL_SetRenderDrawBlendMode(Renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderSetScale(Renderer, 1.f, 1.f);
    SetColor(Renderer, List.Background);
    SDL_RenderClear(Renderer);
    for (const FDrawItem& Item : List.GetItems())
    {
        SetColor(Renderer, Item.Color);
        switch (Item.Kind)
        {
        case FDrawItem::EKind::Line:
            SDL_RenderDrawLineF(Renderer, Item.A.X * Scale, Item.A.Y * Scale, Item.B.X * Scale,
                                Item.B.Y * Scale);
            break;
        case FDrawItem::EKind::Rect:
        {
            // For a rectangle B holds the width and height, not the opposite corner.
            const SDL_FRect Rect{Item.A.X * Scale, Item.A.Y * Scale, Item.B.X * Scale, Item.B.Y * Scale};
            SDL_RenderFillRectF(Renderer, &Rect);
            break;
        }
        case FDrawItem::EKind::Text:
            DrawText(Item, Scale);
            break;
        }
    }
    SDL_RenderSetScale(Renderer, 1.f, 1.f);
}

void FSDLRenderer::DrawText(const FDrawItem& Item, float Scale)
{
    // Rounds to a whole factor of at least 1, so each font pixel covers a full square. Text of
    // scale 1 gets factor 2 at full viewport size, and at 0.667 the 1.33 becomes 1.
    const float TextScale =
        FMath::Max(1.f, static_cast<float>(FMath::RoundToInt(Item.B.X * TextScaleAtViewport * Scale)));
    SDL_RenderSetScale(Renderer, TextScale, TextScale);
    // SDL multiplies the position by the render scale again, hence the division. The cast drops
    // fractions, so with factor 2 an x of 101 lands on 100.
    SDLTest_DrawString(Renderer, static_cast<int>(Item.A.X * Scale / TextScale),
                       static_cast<int>(Item.A.Y * Scale / TextScale), *Item.Text);
    // Draw multiplies line and rectangle coordinates itself, so a scale left set here would
    // enlarge the items that follow.
    SDL_RenderSetScale(Renderer, 1.f, 1.f);
}

bool FSDLRenderer::SaveScreenshot(const FString& Path, FString& OutError) const
{
    int Width = 0;
    int Height = 0;
    if (SDL_GetRendererOutputSize(Renderer, &Width, &Height) != 0 || Width <= 0 || Height <= 0)
    {
        OutError = FString::Printf("the renderer has no output to read (%s)", SDL_GetError());
        return false;
    }
    SDL_Surface* Surface = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!Surface)
    {
        OutError = FString::Printf("no memory for the screenshot (%s)", SDL_GetError());
        return false;
    }
    // The format asked for is the one the surface was created with, so the pixels can be written
    // straight into it.
    bool bSaved = SDL_RenderReadPixels(Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, Surface->pixels,
                                       Surface->pitch) == 0;
    if (!bSaved)
    {
        OutError = FString::Printf("the frame cannot be read back (%s)", SDL_GetError());
    }
    else if (SDL_SaveBMP(Surface, *Path) != 0)
    {
        OutError = FString::Printf("%s cannot be written (%s)", *Path, SDL_GetError());
        bSaved = false;
    }
    // Both failures and success come through here, so the surface is freed exactly once.
    SDL_FreeSurface(Surface);
    return bSaved;
}
