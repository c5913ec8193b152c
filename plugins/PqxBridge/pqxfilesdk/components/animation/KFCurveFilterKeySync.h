#pragma once
/// \file KFCurveFilterKeySync.h
/// The key synchroniser, "FCurve Key Synchronizer": gives every curve of a group a key at every
/// time where any of them has one, so that the group can be processed key by key.
///
/// The synchronisation itself is not available in this build: a group that could be
/// synchronised is left unchanged and the filter answers false with a text that says so. The
/// question whether a group needs it is answered.

#include "animation/KFCurveFilter.h"

namespace pqxsdk_2012_0 {

class KFCurveFilterKeySync : public KFCurveFilter
{
public:
    /// The interval open; the filter has no settings.
    KFCurveFilterKeySync();

    /// A single curve has nothing to be synchronised with: false.
    bool NeedsApply(KFCurve &pCurve) override;
    /// True when the curves' key counts or key times differ (with that text in the error
    /// holder); false for fewer than two curves, a first curve without keys, or curves keyed
    /// alike.
    bool NeedsApply(KFCurve **pCurves, int pCount) override;
    /// The array form on the curves of the node's children, in child order; false for a node of
    /// more than 20 children.
    bool NeedsApply(KFCurveNode &pNode, bool pRecursive) override;

    /// False.
    bool Apply(KFCurve &pCurve) override;
    bool Apply(KFCurve **pCurves, int pCount) override;
    bool Apply(KFCurveNode &pNode, bool pRecursive) override;
};

} // namespace pqxsdk_2012_0
