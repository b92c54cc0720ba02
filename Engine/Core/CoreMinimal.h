// The common core: types, checks, containers, strings, names, math, time and logging.
#pragma once

#include "Core/Containers/Array.h"
#include "Core/Containers/Map.h"
#include "Core/Containers/NameTypes.h"
#include "Core/Containers/Text.h"
#include "Core/Containers/UnrealString.h"
#include "Core/CoreTypes.h"
#include "Core/HAL/PlatformTime.h"
#include "Core/Logging/LogMacros.h"
#include "Core/Math/MathCore.h"
#include "Core/Misc/AssertionMacros.h"
#include "Core/Templates/SharedPointer.h"
