// UFrameData: an attack's per-frame data asset.
#pragma once

#include "CoreUObject/CoreUObject.h"

class UFrameData : public UObject
{
    UCLASS_BODY(UFrameData, UObject)
};
