#pragma once
/// \file KPqxAsfBone.h
/// One bone of an ASF skeleton: its channels and their limits, its local axis, its vector from
/// the parent's joint, the frames the scene conversion derives, and the curves an AMC read keys.
/// A bone owns its children and its curves.

#include "core/math/KPqxMatrix.h"
#include "core/math/KPqxVector.h"
#include "core/memory/KPqxArray.h"

namespace pqxsdk_2012_0 {

class KPqxAnimCurve;
class KPqxAnimCurveNode;
class KPqxObject;

class KPqxAsfBone
{
public:
    static constexpr int cNameSize = 256;
    static constexpr int cMaxChannels = 6;
    /// Channel codes, which index the limits.
    enum EChannel
    {
        eTx,
        eTy,
        eTz,
        eRz,
        eRy,
        eRx
    };

    /// Made in SDK memory; `Destroy` ends it.
    static KPqxAsfBone *Create();
    /// Destroys the bone's curves, then its children, then the bone. Null is accepted.
    static void Destroy(KPqxAsfBone *pBone);

    KPqxAsfBone();
    KPqxAsfBone(const KPqxAsfBone &) = delete;
    KPqxAsfBone &operator=(const KPqxAsfBone &) = delete;
    ~KPqxAsfBone();

    /// This bone or the first of its descendants, depth first, with exactly this name.
    KPqxAsfBone *FindBone(const char *pName);
    void AddChild(KPqxAsfBone *pBone);
    void RemoveChild(KPqxAsfBone *pBone);
    /// The number of bones from this one down to its deepest descendant.
    int GetDepth() const;
    bool IsAncestorOf(const KPqxAsfBone *pBone) const;

    char mName[cNameSize] = {};
    int mChannelCount = 0;
    int mChannels[cMaxChannels] = {};
    /// {minimum, maximum} per channel code.
    double mLimits[cMaxChannels][2] = {};
    /// At 2c whether the minimum of channel code c is set, at 2c + 1 the maximum.
    bool mLimitFlags[2 * cMaxChannels] = {};
    /// An Euler code of `KPqxMatrix::SetEulerOrdered`.
    int mAxisOrder = 0;
    double mAxis[3] = {};
    KPqxVector4 mOffset{0.0, 0.0, 0.0, 1.0};
    KPqxVector4 mDirection{0.0, 0.0, 0.0, 1.0};
    double mLength = 0.0;
    KPqxAsfBone *mParent = nullptr;
    KPqxArray<KPqxAsfBone *> mChildren;
    KPqxMatrix mAxisMatrix;
    KPqxMatrix mAxisMatrixT;
    KPqxMatrix mParentAxis;
    KPqxMatrix mParentAxisT;
    KPqxVector4 mParentOffset{0.0, 0.0, 0.0, 0.0};
    KPqxVector4 mBaseTranslation{0.0, 0.0, 0.0, 0.0};
    double mBaseRotation[3] = {};
    KPqxAnimCurveNode *mTranslationNode = nullptr;
    KPqxAnimCurveNode *mRotationNode = nullptr;
    KPqxAnimCurveNode *mScalingNode = nullptr;
    KPqxVector4 mRotationOffset;
    KPqxVector4 mPreRotation;
    KPqxVector4 mPostRotation;
    /// tx, ty, tz, rx, ry, rz: animation curves of the curve container, held until a node
    /// takes them.
    KPqxAnimCurve *mCurves[6] = {};
    /// When set the printer writes the limits as unbounded.
    bool mUnlimited = false;
    KPqxObject *mCurveContainer = nullptr;
};

} // namespace pqxsdk_2012_0
