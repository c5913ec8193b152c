#pragma once
/// \file KFCurveFileFields.h
/// Curves read from the fields of a native file.

#include "animation/KFCurve.h"

namespace pqxsdk_2012_0 {

class KPqxFile;

/// Null without a "Default" field in the current block; else the curve given (cleared) or a new
/// one (null without memory), read.
KFCurve *KFCurveReadInto(KPqxFile *pFile, KFCurve *pCurve, bool pOnlyDefault = false, bool pColor = false);
KFCurve *KFCurveReadNew(KPqxFile *pFile, bool pOnlyDefault = false, bool pColor = false);

} // namespace pqxsdk_2012_0
