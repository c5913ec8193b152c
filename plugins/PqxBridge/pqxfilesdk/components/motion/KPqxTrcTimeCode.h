#pragma once
/// \file KPqxTrcTimeCode.h
/// The time-code file that may accompany a TRC file: three lines, the time "h:m:s:f", the
/// standard ("SMPTE", "EBU" or "System Clock") and the frame rate.

#include "system/KTime.h"

namespace pqxsdk_2012_0 {

class KPqxIOSettings;

/// The start time the file gives; false for a missing or invalid file. A valid time also
/// becomes the import start of the settings, when given; the time mode is the rate's.
bool KPqxTrcReadTimeCodeFile(const char *pPath, KPqxIOSettings *pSettings, KTime &outStart,
                             int *outTimeMode = nullptr);

} // namespace pqxsdk_2012_0
