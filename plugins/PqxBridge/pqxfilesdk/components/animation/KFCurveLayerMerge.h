#pragma once
/// \file KFCurveLayerMerge.h
/// Merging (baking) the layers of a curve node's chain into the curves of one layer by sampling
/// the composite value, and the split of a chain around a target layer.

#include "system/KTime.h"

#include <cstdint>
#include <vector>

namespace pqxsdk_2012_0 {

class KFCurve;
class KFCurveNode;

/// How a smart merge builds its sparse result.
struct KFCurveLayerMergeOptions
{
    bool mSmart = false;
    bool mMatchTangents = true;
    double mTangentTolerance = 1.0;
    /// Offset of the extra samples around key times and of the tangent differences.
    KTime mStep = KTime(KTime::kTicksPerSecond / 120);
    bool mRefine = true;
    double mRefineTolerance = 0.25;
    int32_t mMatchInsertedTangents = 1;
    int32_t mSubdivisions = 2;
    bool mDenseResult = false;
};

/// The span and period of a merge, with its options.
struct KFCurveLayerMergeSettings
{
    KTime mStart = KTime(KTime::kMinusInfinite);
    KTime mStop = KTime(KTime::kInfinite);
    KTime mPeriod = KTime(KTime::kTicksPerSecond / 30);
    KFCurveLayerMergeOptions mOptions;
};

void InitLayerMergeOptions(KFCurveLayerMergeOptions &pOptions);
void InitLayerMergeSettings(KFCurveLayerMergeSettings &pSettings);

/// Flags of `MergeLayers`.
enum : uint32_t
{
    /// The listed layers (other than the target with 0x08) leave the chain; layer 0 is emptied.
    eLayerMergeRemoveLayers = 0x02,
    /// The merged layers lose their keys in the span.
    eLayerMergeClearSpan = 0x04,
    /// The target layer's keys in the span are replaced by the merged keys.
    eLayerMergeReplaceSpan = 0x08,
    /// The target layer's curves are replaced by the merged curves.
    eLayerMergeReplaceCurves = 0x10
};

/// The most samples one merge takes per node; 10 million at start, held to [1, 2^30]. A merge
/// needing more leaves the layers as they are.
int64_t GetLayerMergeSampleCap();
void SetLayerMergeSampleCap(int64_t pCap);

/// Splits the chain from the node (only the listed ids when a list is given) around the target
/// id: nodes below it go below (layer 0 included), nodes of the id are skipped, the following
/// ones go above until a node of id 0 or the chain's end.
void PartitionLayers(KFCurveNode *pNode, const std::vector<int> *pLayerIds, int pTargetId,
                     std::vector<KFCurveNode *> &pOutBelow, std::vector<KFCurveNode *> &pOutAbove);

/// Samples the composite value of the chain (or, with a wanted-value node, the value the target
/// layer needs) every period from start to the first sample after stop, and applies the flags.
/// A period below one tick or a sample count above the cap merges nothing. The curves the
/// caller now owns (none once they went to the destination or the target layer).
std::vector<KFCurve *> MergeLayers(KFCurveNode *pNode, const std::vector<int> *pLayerIds, int pTargetId,
                                   uint32_t pFlags, KTime pStart, KTime pStop, KTime pPeriod,
                                   KFCurveNode *pDestination = nullptr, KFCurveNode *pWanted = nullptr,
                                   bool pApplyTimeWarp = false, const KFCurveLayerMergeOptions *pOptions = nullptr);

} // namespace pqxsdk_2012_0
