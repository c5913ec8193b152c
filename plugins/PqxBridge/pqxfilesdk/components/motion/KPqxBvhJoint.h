#pragma once
/// \file KPqxBvhJoint.h
/// One joint (or end site) of a BVH hierarchy as read, with the state of the frame being keyed.

#include "core/math/KPqxVector.h"

#include <vector>

namespace pqxsdk_2012_0 {

class KFCurve;
class KPqxNode;

struct KPqxBvhJoint
{
    /// Channel codes in the order of the "CHANNELS" keywords.
    enum EChannel
    {
        eXPosition,
        eYPosition,
        eZPosition,
        eXRotation,
        eYRotation,
        eZRotation
    };
    static constexpr int cNameSize = 128;
    static constexpr int cMaxChannels = 6;

    KPqxBvhJoint *mParent = nullptr;
    /// Not owned: the file's joint list owns every record.
    std::vector<KPqxBvhJoint *> mChildren;
    char mName[cNameSize] = {};
    int mChannelCount = 0;
    int mChannels[cMaxChannels] = {};
    bool mEndSite = false;
    KPqxVector4 mOffset{0.0, 0.0, 0.0, 1.0};
    KPqxVector4 mTranslation{0.0, 0.0, 0.0, 1.0};
    double mRotation[3] = {};
    double mPreviousRotation[3] = {};
    KPqxNode *mNode = nullptr;
    KFCurve *mTranslationCurves[3] = {};
    KFCurve *mRotationCurves[3] = {};
};

} // namespace pqxsdk_2012_0
