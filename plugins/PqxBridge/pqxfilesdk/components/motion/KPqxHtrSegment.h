#pragma once
/// \file KPqxHtrSegment.h
/// One segment of an HTR skeleton as read: its name and parent's name, its base position and the
/// node and curves the reader builds for it.

#include "core/math/KPqxMatrix.h"

namespace pqxsdk_2012_0 {

class KFCurve;
class KPqxNode;

struct KPqxHtrSegment
{
    static constexpr int cNameSize = 256;
    /// Curve slots: translation X, Y, Z, rotation X, Y, Z, scaling X, Y, Z.
    static constexpr int cCurveCount = 9;

    char mName[cNameSize] = {};
    char mParentName[cNameSize] = {};
    double mBaseTranslation[3] = {};
    KPqxMatrix mBaseRotation;
    double mLength = 0.0;
    KPqxNode *mNode = nullptr;
    KFCurve *mCurves[cCurveCount] = {};
};

} // namespace pqxsdk_2012_0
