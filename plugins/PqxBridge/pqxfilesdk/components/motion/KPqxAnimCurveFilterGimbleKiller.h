#pragma once
/// \file KPqxAnimCurveFilterGimbleKiller.h
/// The gimbal killer over animation curves, "Gimble Killer": rewrites the three Euler curves of
/// one rotation so that each key is the equivalent triple closest to the key before it, and
/// inserts keys, halfway along the rotation each time, wherever two neighbours still differ by
/// a large rotation. The new keys replace the old ones within the filter's interval; the keys
/// after it are moved by the turns that keep the curves continuous. At most 100,000 keys are
/// inserted in one call; past that the keys are written as they come.

#include "animation/KPqxAnimCurveFilter.h"

#include <memory>

namespace pqxsdk_2012_0 {

class KPqxAnimCurveFilterGimbleKiller : public KPqxAnimCurveFilter
{
public:
    static constexpr int cMaxInsertedKeys = 100000;

    KPqxAnimCurveFilterGimbleKiller();
    ~KPqxAnimCurveFilterGimbleKiller() override;

    const char *GetName() const override;
    bool NeedsApplyToCurve(KPqxAnimCurve &pCurve) override;
    /// True for three curves.
    bool NeedsApplyToCurveArray(KPqxAnimCurve **pCurves, int pCount) override;
    /// An animated rotation curve node with a curve on each channel.
    bool NeedsApplyToCurveNode(KPqxAnimCurveNode &pNode) override;
    bool NeedsApplyToObject(KPqxObject *pObject, KPqxAnimStack *pStack) override;
    bool NeedsApplyToAnimStack(KPqxAnimStack *pStack) override;
    bool ApplyToCurve(KPqxAnimCurve &pCurve) override;
    /// Three curves (four of a four-curve rotation node) in the filter's rotation order; the
    /// curves are unchanged after a failure.
    bool ApplyToCurveArray(KPqxAnimCurve **pCurves, int pCount) override;
    /// The node's curves in the node's rotation order.
    bool ApplyToCurveNode(KPqxAnimCurveNode &pNode) override;
    bool ApplyToObject(KPqxObject *pObject, KPqxAnimStack *pStack) override;
    bool ApplyToAnimStack(KPqxAnimStack *pStack) override;
    /// Node type 0, key sync on, the whole interval; the rotation order stays.
    void Reset() override;

    bool GetKeySync() const { return mKeySync; }
    void SetKeySync(bool pOn) { mKeySync = pOn; }
    /// An ordered Euler code 0-11 of the curve library, or 12 for none.
    int GetRotationOrder() const { return *mRotationOrder; }
    void SetRotationOrder(int pOrder) { *mRotationOrder = pOrder; }
    /// 2 for an Euler rotation node, 4 for a four-curve one, 0 before a node was checked.
    int GetNodeType() const { return mNodeType; }

private:
    /// The node's curves and its type (and with the flag its rotation order); false with the
    /// reason recorded.
    bool CheckCurveNode(KPqxAnimCurveNode &pNode, bool pTakeOrder, KPqxAnimCurve **outCurves, int &outCount);

    std::unique_ptr<int> mRotationOrder;
    int mNodeType = 0;
    bool mKeySync = true;
};

} // namespace pqxsdk_2012_0
