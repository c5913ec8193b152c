#pragma once
/// \file KFCurveFilterKeySync.h
/// The key synchroniser, "FCurve Key Synchronizer": gives every curve of a group a key at every
/// time where any of them has one, so that the group can be processed key by key. Each curve
/// keeps its shape: a key it gains takes the value the curve had there.

#include "animation/KFCurveFilter.h"

namespace pqxsdk_2012_0 {

class KFCurveFilterKeySync : public KFCurveFilter
{
public:
    enum EError
    {
        eNoKey,
        eLeftUnchanged,
        eKeyCountDiffers,
        eUnsynchedKeys,
        eTooManyCurves
    };
    /// The most children a node may have for its curves to be synchronised.
    static constexpr int kMostCurves = 20;

    /// The interval open; the filter has no settings.
    KFCurveFilterKeySync();

    /// A single curve has nothing to be synchronised with: false.
    bool NeedsApply(KFCurve &pCurve) override;
    /// True when the curves' key counts or key times differ (with that text in the error
    /// holder); false for fewer than two curves, a first curve without keys, or curves keyed
    /// alike.
    bool NeedsApply(KFCurve **pCurves, int pCount) override;
    /// The array form on the curves of the node's children, in child order (children without a
    /// curve are skipped); false for a node of more than 20 children.
    bool NeedsApply(KFCurveNode &pNode, bool pRecursive) override;

    /// False.
    bool Apply(KFCurve &pCurve) override;
    /// Every curve gains a key at every key time of the others inside (start − 1 tick, stop].
    /// False for fewer than two curves.
    bool Apply(KFCurve **pCurves, int pCount) override;
    /// The array form on the curves of the node's children, as the needs-apply form.
    bool Apply(KFCurveNode &pNode, bool pRecursive) override;
};

// What both filter levels run on the curves of keys.
/// Whether the curves need synchronising: true, with the difference's code and text in the
/// error holder, when their key counts or key times differ; false when they are keyed alike or
/// when fewer than two curves, a null curve or a first curve without keys leave nothing to do.
bool KFCurveKeySyncNeeded(KFCurve *const *pCurves, int pCount, KPqxError &pError);
/// Gives every curve a key at every key time of any of them inside (start − 1 tick, stop], valued
/// from a copy of the curve taken before. False, with error 1 and nothing changed, for fewer
/// than two curves, a null curve or no memory for the copies.
bool KFCurveKeySyncApply(KFCurve *const *pCurves, int pCount, KTime pStart, KTime pStop, KPqxError &pError);

} // namespace pqxsdk_2012_0
