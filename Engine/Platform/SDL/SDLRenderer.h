// Draws a draw list with an SDL renderer, scaled from the viewport to the output, and saves screenshots.
#pragma once

#include "Platform/SDL/WorldDrawList.h"

#include <SDL.h>

class FSDLRenderer
{
public:
    /** Draws with Renderer, which stays the caller's. */
    explicit FSDLRenderer(SDL_Renderer* InRenderer) : Renderer(InRenderer) {}

    /** Clears to the list's background and draws its items in order (text in the built-in font). */
    void Draw(const FDrawList& List);
    /** Writes what was last drawn as a BMP; false with the reason. */
    bool SaveScreenshot(const FString& Path, FString& OutError) const;

private:
    void DrawText(const FDrawItem& Item, float Scale);

    SDL_Renderer* Renderer;
};
