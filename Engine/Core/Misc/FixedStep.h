// The game's fixed simulation step: every world frame is one step of 1/60 s.
#pragma once

#include "Core/CoreTypes.h"

/** Frames in one second of game time; animation and stun lengths count these. */
inline constexpr int32 FixedFramesPerSecond = 60;
/** One frame of game time in seconds (1/60 in single precision). */
inline constexpr float FixedStepSeconds = 1.f / static_cast<float>(FixedFramesPerSecond);
