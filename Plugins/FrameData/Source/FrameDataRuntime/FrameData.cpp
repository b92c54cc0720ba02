// Reflection of the frame-data asset.
#include "FrameDataRuntime/FrameData.h"

IMPLEMENT_CLASS(UFrameData, "/Script/FrameDataRuntime") {}
