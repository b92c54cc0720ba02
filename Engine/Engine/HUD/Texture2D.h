// UTexture2D: a texture asset's size; drawing is recorded by reference to it.
#pragma once

#include "CoreUObject/CoreUObject.h"

class UTexture2D : public UObject
{
    UCLASS_BODY(UTexture2D, UObject)

    int32 SizeX = 0;
    int32 SizeY = 0;
    /** Where the image file is (drawn by the windowed platform). */
    FString SourceFile;

    int32 GetSizeX() const { return SizeX; }
    int32 GetSizeY() const { return SizeY; }
};
