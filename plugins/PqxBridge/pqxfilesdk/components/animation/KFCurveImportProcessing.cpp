/*
 * Applies curve filters to an imported node's tree between two times. Both entry points read their
 * settings anew on each call, set up a filter that lives only for that call, and pass it to one
 * shared helper that sets the range and runs it.
 */
#include "animation/KFCurveImportProcessing.h"

#include "animation/KFCurveFilterConstantKeyReducer.h"
#include "animation/KFCurveFilterGimbleKiller.h"
#include "animation/KFCurveFilterUnroll.h"
#include "animation/KFCurveSettings.h"

namespace pqxsdk_2012_0 {

namespace {

void ApplyWithin(KFCurveFilter &pFilter, KFCurveNode &pNode, KTime pStart, KTime pStop)
{
    // The range has to be on the filter before Apply, which gets only the node and the flag.
    pFilter.SetStartTime(pStart);
    pFilter.SetStopTime(pStop);
    pFilter.Apply(pNode, true);
}

} // namespace

void ApplyImportRotationFilter(KFCurveNode &pNode, KTime pStart, KTime pStop)
{
    switch (GetRotationFilterMode()) {
    case 1: {
        KFCurveFilterGimbleKiller lFilter;
        ApplyWithin(lFilter, pNode, pStart, pStop);
        break;
    }
    case 2: {
        KFCurveFilterUnroll lFilter;
        ApplyWithin(lFilter, pNode, pStart, pStop);
        break;
    }
    default:
        break;
    }
}

void ApplyImportConstantKeyReducer(KFCurveNode &pNode, KTime pStart, KTime pStop)
{
    KFCurveFilterConstantKeyReducer lFilter;
    // The filter is new on each call, so every setting is put on it before the helper applies it.
    lFilter.SetKeepOneKey(GetImportKeepOneKey());
    lFilter.SetTranslationTolerance(GetImportTranslationTolerance());
    lFilter.SetRotationTolerance(GetImportRotationTolerance());
    lFilter.SetScalingTolerance(GetImportScalingTolerance());
    lFilter.SetDefaultTolerance(GetImportDefaultTolerance());
    ApplyWithin(lFilter, pNode, pStart, pStop);
}

} // namespace pqxsdk_2012_0
