// The keys of an SDK curve as a COLLADA animation: its sources, sampler and channel.
#include "collada/DaeAnimationElement.h"

#include "animation/KPqxAnimCurves.h"
#include "collada/DaeBuild.h"
#include "collada/DaeSourceBuild.h"
#include "core/memory/KPqxMemory.h"

#include <new>

namespace pqxsdk_2012_0 {

namespace {

// Interpolation codes as GetKeyInterpolation hands them out. They are compared as whole values, so
// a code with further bits set matches none of them.
constexpr uint32_t cDaeWriteConstant = 2;
constexpr uint32_t cDaeWriteLinear = 4;
constexpr uint32_t cDaeWriteCubic = 8;

// Room for that many doubles, released with KPqxMemFree. The count must not be negative, since the
// cast to size_t would turn it into a huge size.
double *DaeNewNumbers(int pCount)
{
    return static_cast<double *>(KPqxMemAlloc(sizeof(double) * size_t(pCount)));
}

} // namespace

const char *DaeInterpolationName(uint32_t pInterpolation)
{
    switch (pInterpolation) {
    case cDaeWriteConstant:
        return "STEP";
    case cDaeWriteLinear:
        return "LINEAR";
    case cDaeWriteCubic:
        return "BEZIER";
    // An unknown code gives an empty literal instead of null, so the result can go straight into a
    // KString.
    default:
        return "";
    }
}

// Works in two passes: times, values and names first, then the tangents if a cubic key was met.
// The factor divides values and slopes, so it must not be 0.
void DaeAnimationElement::SetFromCurve(const KPqxAnimCurve *pCurve, double pFactor)
{
    FreeArrays();
    const int n = pCurve ? pCurve->GetKeyCount() : 0;
    if (n <= 0)
        return;
    mKeyTimes = DaeNewNumbers(n);
    mOutputs.mArray = DaeNewNumbers(n);
    mInterpolations.mArray = static_cast<KString *>(KPqxMemAlloc(sizeof(KString) * size_t(n)));
    // The counts are set after the loop below has filled the arrays; here the name array is still
    // raw memory in which no KString has been constructed.
    if (!mKeyTimes || !mOutputs.mArray || !mInterpolations.mArray) {
        FreeArrays();
        return;
    }
    mOutputs.mValuesPerKey = mInterpolations.mValuesPerKey = 1;
    bool lCubic = false;
    for (int k = 0; k < n; ++k) {
        mKeyTimes[k] = pCurve->GetKeyTime(k).ToSeconds();
        mOutputs.mArray[k] = pCurve->GetKeyValue(k) / pFactor;
        const uint32_t lInterpolation = pCurve->GetKeyInterpolation(k);
        // One cubic key is enough to give all keys tangents, because a per-key array has to cover
        // the whole key count.
        lCubic = lCubic || lInterpolation == cDaeWriteCubic;
        ::new (&mInterpolations.mArray[k]) KString(DaeInterpolationName(lInterpolation));
    }
    mOutputs.mCount = mInterpolations.mCount = n;
    mKeyCount = n;
    if (!lCubic)
        return;
    mInTangents.mArray = DaeNewNumbers(2 * n);
    mOutTangents.mArray = DaeNewNumbers(2 * n);
    // The tangents are kept as a pair or not at all. Losing them does not lose the keys, which are
    // complete by now.
    if (!mInTangents.mArray || !mOutTangents.mArray) {
        KPqxMemFree(mInTangents.mArray);
        KPqxMemFree(mOutTangents.mArray);
        mInTangents = mOutTangents = DaeAnimationValues<double>();
        return;
    }
    mInTangents.mValuesPerKey = mOutTangents.mValuesPerKey = 2;
    mInTangents.mCount = mOutTangents.mCount = 2 * n;
    const double *t = mKeyTimes;
    const double *v = mOutputs.mArray;
    for (int k = 0; k < n; ++k) {
        double *lIn = mInTangents.mArray + 2 * k;
        double *lOut = mOutTangents.mArray + 2 * k;
        // The first key has no segment on its left and the last none on its right, so those pairs
        // stay 0 0.
        lIn[0] = lIn[1] = lOut[0] = lOut[1] = 0.0;
        if (k > 0) {
            const double d = t[k] - t[k - 1];
            const double w = pCurve->GetKeyLeftWeight(k);
            // The control point lies the weighted part of the segment before the key, on the line
            // of its slope. With keys at 1 s and 3 s, weight 0.5, value 10, slope 4 and factor 1,
            // it is (3 - 0.5 * 2, 10 - 4 * 2 * 0.5) = (2, 6).
            lIn[0] = t[k] - w * d;
            lIn[1] = v[k] - pCurve->GetKeyLeftDerivative(k) / pFactor * d * w;
        }
        if (k + 1 < n) {
            const double d = t[k + 1] - t[k];
            const double w = pCurve->GetKeyRightWeight(k);
            lOut[0] = t[k] + w * d;
            lOut[1] = v[k] + pCurve->GetKeyRightDerivative(k) / pFactor * d * w;
        }
    }
}

void DaeAnimationElement::Write(xmlNode *pParent, const KString &pNode, const KString &pTarget,
                                const KString &pElementId) const
{
    xmlNode *lAnimation = DaeAddElement(pParent, "animation");
    if (!lAnimation)
        return;
    // For node "Cube" and target "visibility" the sampler's id is "Cube-visibility" and the key
    // times' id "Cube-visibility-input"; the channel refers to the sampler as "#Cube-visibility".
    const KString lBase = pNode + "-" + pTarget;
    const KString lInput = lBase + "-input";
    const KString lOutput = lBase + "-output";
    const KString lInterpolation = lBase + "-interpolation";
    const KString lInTangent = lBase + "-intan";
    const KString lOutTangent = lBase + "-outtan";
    // The strides 1 and 2 are fixed and match what SetFromCurve leaves: one time, value and name a
    // key, and a pair for each tangent.
    DaeAddFloatValuesSource(lAnimation, lInput.BufferConst(), mKeyTimes, mKeyCount, 1);
    DaeAddFloatValuesSource(lAnimation, lOutput.BufferConst(), mOutputs.mArray, mKeyCount, 1);
    DaeAddNameValuesSource(lAnimation, lInterpolation.BufferConst(), mInterpolations.mArray, mKeyCount, 1);
    const bool lTangents = mInTangents.mArray && mOutTangents.mArray;
    if (lTangents) {
        DaeAddFloatValuesSource(lAnimation, lInTangent.BufferConst(), mInTangents.mArray, mKeyCount, 2);
        DaeAddFloatValuesSource(lAnimation, lOutTangent.BufferConst(), mOutTangents.mArray, mKeyCount, 2);
    }
    xmlNode *lSampler = DaeAddElement(lAnimation, "sampler");
    DaeSetAttribute(lSampler, "id", lBase.BufferConst());
    // The two -1 arguments leave "offset" and "set" out of the input.
    DaeAddInput(lSampler, "INPUT", lInput.BufferConst(), -1, -1);
    DaeAddInput(lSampler, "OUTPUT", lOutput.BufferConst(), -1, -1);
    DaeAddInput(lSampler, "INTERPOLATION", lInterpolation.BufferConst(), -1, -1);
    if (lTangents) {
        DaeAddInput(lSampler, "IN_TANGENT", lInTangent.BufferConst(), -1, -1);
        DaeAddInput(lSampler, "OUT_TANGENT", lOutTangent.BufferConst(), -1, -1);
    }
    xmlNode *lChannel = DaeAddElement(lAnimation, "channel");
    DaeSetAttribute(lChannel, "source", (KString("#") + lBase).BufferConst());
    DaeSetAttribute(lChannel, "target", (pElementId + "/" + pTarget).BufferConst());
}

} // namespace pqxsdk_2012_0
