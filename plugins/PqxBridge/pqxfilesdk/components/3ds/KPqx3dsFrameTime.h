#pragma once
/// \file KPqx3dsFrameTime.h
/// The times of the keyframer's frames, which run at 30 frames a second.

#include "system/KTime.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

/// The time mode of the keyframer's frames: 30 frames a second.
inline constexpr int kPqx3dsFrameTimeMode = 6;

/// The time of the frame: the frame times the ticks of one frame, which is the time setting the
/// frame in that mode gives (no frame count of 32 bits can overflow it), without that setting's
/// look-ups and checks on every key.
KTime KPqx3dsFrameTime(int32_t pFrame);

} // namespace pqxsdk_2012_0
