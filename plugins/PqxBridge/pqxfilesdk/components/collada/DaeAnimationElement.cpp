/*
 * Reads the sampler of a COLLADA animation element into arrays and writes those arrays as keys on
 * SDK animation curves. ReadSampler has to run first: it finds the sources, fills the member
 * arrays and settles mKeyCount, the number of keys for which times, values and any interpolation
 * names are all present. FillCurve then writes one component of the output to one curve, while
 * FillTransformCurves splits 4x4 matrices over nine curves. Both fill methods are const and leave
 * the arrays alone, so one reading can serve several curves. The arrays belong to the element and
 * are released by the next reading or the destructor.
 */
#include "collada/DaeAnimationElement.h"

#include "animation/KPqxAnimCurves.h"
#include "collada/DaeAttributes.h"
#include "collada/DaeMessages.h"
#include "collada/DaeNavigation.h"
#include "core/math/KPqxAffineMatrix.h"
#include "core/memory/KPqxMemory.h"
#include "scene/KPqxNode.h"
#include "system/KTime.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <new>

namespace pqxsdk_2012_0 {

namespace {

// These values go to SetKeyFull: the first three as interpolation, the next two as tangent mode,
// and the weighted pair as bits that can be combined. A key stores its own right side and the left
// side of the key after it, hence the NextLeft name.
constexpr uint32_t cDaeConstant = 2;
constexpr uint32_t cDaeLinear = 4;
constexpr uint32_t cDaeCubic = 8;
constexpr uint32_t cDaeAutoTangent = 0x100;
constexpr uint32_t cDaeUserTangent = 0x400;
constexpr uint32_t cDaeRightWeighted = 0x1000000;
constexpr uint32_t cDaeNextLeftWeighted = 0x2000000;
// The handle length, as a fraction of the segment, for a side that has no weight of its own.
constexpr float cDaeThird = float(1.0 / 3.0);
// A tangent closer than this to its key in time gives no slope.
constexpr double cDaeTinyTime = 2.220446049250313e-16;

// A float of the double, held to the float range (a conversion beyond it is undefined).
float DaeToFloat(double pValue)
{
    // NaN is passed on as NaN. Other values are clamped, so 1e300 becomes FLT_MAX and negative
    // infinity becomes -FLT_MAX.
    if (std::isnan(pValue))
        return float(pValue);
    return float(std::clamp(pValue, -double(FLT_MAX), double(FLT_MAX)));
}

KTime DaeSeconds(double pSeconds)
{
    KTime lTime;
    lTime.SetSeconds(pSeconds);
    return lTime;
}

// The numbers of a source, stride per element for its count of elements, into SDK memory.
void DaeReadSourceNumbers(const xmlNode *pSource, DaeAnimationValues<double> &outValues)
{
    if (!pSource)
        return;
    const DaeSource<double> lSource(pSource);
    // Multiplied in 64 bits, because count times stride can exceed an int; the capacity is then
    // capped at INT32_MAX.
    const int64_t lWanted = int64_t(lSource.GetCount()) * lSource.GetStride();
    const int lCapacity = int(std::min<int64_t>(lWanted, INT32_MAX));
    // The stride is recorded before the early returns, so it is known even when no number could be
    // stored.
    outValues.mValuesPerKey = lSource.GetStride();
    if (lCapacity <= 0)
        return;
    outValues.mArray = static_cast<double *>(KPqxMemAlloc(sizeof(double) * size_t(lCapacity)));
    if (!outValues.mArray)
        return;
    const int lStride = lSource.GetStride();
    outValues.mCount = lSource.ReadValues(outValues.mArray, lCapacity, 0, lStride, lStride, 0, lStride, lStride, 0.0);
}

// The first count numbers of a source's array, whatever its stride.
void DaeReadFirstNumbers(const xmlNode *pSource, int pCount, DaeAnimationValues<double> &outValues)
{
    const DaeSource<double> lSource(pSource);
    outValues.mValuesPerKey = 1;
    if (pCount <= 0)
        return;
    outValues.mArray = static_cast<double *>(KPqxMemAlloc(sizeof(double) * size_t(pCount)));
    if (outValues.mArray)
        outValues.mCount = lSource.ReadValues(outValues.mArray, pCount, 0, 1, 1, 0, 1, 1, 0.0);
}

void DaeReadNames(const xmlNode *pSource, DaeAnimationValues<KString> &outNames)
{
    DaeSource<KString> lSource(pSource);
    const int lCapacity = int(std::min<int64_t>(int64_t(lSource.GetCount()) * lSource.GetStride(), INT32_MAX));
    outNames.mValuesPerKey = lSource.GetStride();
    if (lCapacity <= 0)
        return;
    // This is raw memory with no strings in it yet. Each name is constructed in place as it is
    // read, so mCount is also the number of strings that FreeArrays has to destroy.
    outNames.mArray = static_cast<KString *>(KPqxMemAlloc(sizeof(KString) * size_t(lCapacity)));
    if (!outNames.mArray)
        return;
    KString lName;
    while (outNames.mCount < lCapacity && lSource.ReadToken(lName))
        ::new (&outNames.mArray[outNames.mCount++]) KString(lName);
}

void DaeFreeValues(DaeAnimationValues<double> &ioValues)
{
    KPqxMemFree(ioValues.mArray);
    // The struct returns to its default state, so the freed pointer is not kept.
    ioValues = DaeAnimationValues<double>();
}

// Sets key i of the sampled keys at its time and answers its index on the curve.
int DaeSetKey(KPqxAnimCurve &pCurve, KTime pTime, float pValue, uint32_t pInterpolation, uint32_t pTangentMode,
              float pRight, float pNextLeft, uint32_t pWeighted, float pRightWeight, float pNextLeftWeight)
{
    // A negative index means that no key was added; nothing is set then, and the caller gets the
    // negative index to test.
    const int lIndex = pCurve.AddKeyAtTime(pTime);
    if (lIndex >= 0)
        pCurve.SetKeyFull(lIndex, pTime, pValue, pInterpolation, pTangentMode, pRight, pNextLeft, pWeighted,
                          pRightWeight, pNextLeftWeight, 0.0f, 0.0f);
    return lIndex;
}

// The slope and weight of one side of a cubic key from its tangent: a single value of the
// tangent array is a slope over a third of the segment, a (time, value) pair is a control
// point. Without the values the tangent array would need, the side keeps slope 0.
struct DaeTangentSide
{
    float mSlope = 0.0f;
    float mWeight = cDaeThird;
    bool mWeighted = false;
};

} // namespace

DaeAnimationElement::~DaeAnimationElement()
{
    FreeArrays();
}

void DaeAnimationElement::FreeArrays()
{
    KPqxMemFree(mKeyTimes);
    mKeyTimes = nullptr;
    mKeyCount = 0;
    DaeFreeValues(mOutputs);
    DaeFreeValues(mInTangents);
    DaeFreeValues(mOutTangents);
    // The strings were constructed in place, so each is destroyed by hand before its memory is
    // freed. Freeing alone would not run their destructors.
    for (int i = 0; i < mInterpolations.mCount; ++i)
        mInterpolations.mArray[i].~KString();
    KPqxMemFree(mInterpolations.mArray);
    mInterpolations = DaeAnimationValues<KString>();
}

void DaeAnimationElement::ReadSampler(xmlNode *pAnimation, const DaeSourceMap &pSources)
{
    // Clearing first lets one element be read again, and it means that each early return below
    // leaves mKeyCount at 0, which makes the fill methods write nothing.
    FreeArrays();
    SetElement(pAnimation);
    const KString lSamplerId = DaeGetSourceId(DaeFindChild(pAnimation, "channel"));
    if (lSamplerId.IsEmpty())
        return;
    const xmlNode *lSampler = DaeFindChildByAttribute(pAnimation, "id", lSamplerId.BufferConst(), "");
    const xmlNode *lInput = DaeFindInputSource(lSampler, "INPUT", pSources);
    const xmlNode *lOutput = DaeFindInputSource(lSampler, "OUTPUT", pSources);
    if (!lInput || !lOutput)
        return;
    DaeAnimationValues<double> lTimes;
    DaeReadFirstNumbers(lInput, DaeSource<double>(lInput).GetCount(), lTimes);
    // The member takes over the array that the local struct points to, and FreeArrays releases it
    // later.
    mKeyTimes = lTimes.mArray;
    DaeReadSourceNumbers(lOutput, mOutputs);
    // The shortest array decides. With 10 times, 27 output numbers at stride 3 and 8 interpolation
    // names, the counts are 10, 9 and 8, so 8 keys are used.
    int lKeys = std::min(lTimes.mCount, mOutputs.mValuesPerKey > 0 ? mOutputs.mCount / mOutputs.mValuesPerKey : 0);
    if (const xmlNode *lNames = DaeFindInputSource(lSampler, "INTERPOLATION", pSources)) {
        DaeReadNames(lNames, mInterpolations);
        // A source that is present but yields no names brings the count to 0, whereas a sampler
        // without that source keeps its keys and they are treated as LINEAR.
        lKeys = std::min(lKeys, mInterpolations.mCount);
    }
    // Missing or short tangent arrays do not lower the key count; FillCurve checks their bounds
    // for each key instead.
    DaeReadSourceNumbers(DaeFindInputSource(lSampler, "IN_TANGENT", pSources), mInTangents);
    DaeReadSourceNumbers(DaeFindInputSource(lSampler, "OUT_TANGENT", pSources), mOutTangents);
    mKeyCount = mKeyTimes && mOutputs.mArray ? std::max(lKeys, 0) : 0;
}

// Each pass of the loop writes one key together with the segment that follows it: its out tangent,
// and the in tangent of the next key. pFactor scales the values and the slopes but not the times.
void DaeAnimationElement::FillCurve(KPqxAnimCurve *pCurve, int pComponent, double pFactor,
                                    KPqxSdkManager *pManager) const
{
    const int s = mOutputs.mValuesPerKey;
    // Passing the test of pComponent against s also proves that s is at least 1, which the
    // divisions by s below rely on.
    if (!pCurve || mKeyCount <= 0 || !mKeyTimes || !mOutputs.mArray || pComponent < 0 || pComponent >= s)
        return;
    const int n = mKeyCount;
    const double *t = mKeyTimes;
    const double *v = mOutputs.mArray;
    const int c = pComponent;
    const int m = mInTangents.mValuesPerKey;
    const int k = mOutTangents.mValuesPerKey;
    // Offset of this component within one key's tangent numbers. A stride of 1 is shared by all
    // components. With s = 3, m = 6 and c = 1 the offset is 2, so the in tangent of key 4 starts
    // at 6 * 4 + 2 = 26, with its time there and its value at 27.
    const int64_t a = m == 1 ? 0 : int64_t(m / s) * c;
    const int64_t b = k == 1 ? 0 : int64_t(k / s) * c;
    const auto lValue = [&](int i) { return pFactor * v[int64_t(s) * i + c]; };
    const auto lName = [&](int i) -> KString { return mInterpolations.mArray ? mInterpolations.mArray[i] : "LINEAR"; };
    // One side from the tangent array at j: a slope over a third of the segment, or a (time,
    // value) pair whose time distance from the key over the segment is the side's weight.
    const auto lSide = [&](const DaeAnimationValues<double> &pTangents, int pStride, int64_t j, double pKeyTime,
                           double pKeyValue, bool pIn, double pDt) {
        DaeTangentSide lSideOut;
        // A stride equal to the output stride holds one slope number per component; a stride that
        // is neither 1 nor s is read as pairs.
        const bool lPair = pStride != 1 && pStride != s;
        // A pair needs both of its numbers inside the array. If they are missing, the side keeps
        // slope 0, a third as weight, and no weighted flag.
        if (!pTangents.mArray || j < 0 || j + (lPair ? 1 : 0) >= pTangents.mCount)
            return lSideOut;
        lSideOut.mWeighted = true;
        if (!lPair) {
            // A number 2 with factor 1 over a segment of 0.5 seconds gives 2 / (0.5 / 3) = 12.
            lSideOut.mSlope = DaeToFloat(pFactor * pTangents.mArray[j] / (pDt * (1.0 / 3.0)));
            return lSideOut;
        }
        // The distance is measured from the key into the segment on either side, so it is positive
        // for a control point inside it. For an out side with the key at time 1 and value 10,
        // control point (1.25, 12), factor 1 and a segment of 1 second, the distance is 0.25, the
        // rise 2, the slope 8 and the weight 0.25.
        const double lDx = pIn ? pKeyTime - pTangents.mArray[j] : pTangents.mArray[j] - pKeyTime;
        if (std::fabs(lDx) >= cDaeTinyTime) {
            const double lRise = pIn ? pKeyValue - pFactor * pTangents.mArray[j + 1]
                                     : pFactor * pTangents.mArray[j + 1] - pKeyValue;
            lSideOut.mSlope = DaeToFloat(lRise / lDx);
            lSideOut.mWeight = DaeToFloat(lDx / pDt);
        } else {
            // Dividing by so small a distance would give a meaningless slope, so the slope stays 0
            // and the handle gets no length. The side still counts as weighted.
            lSideOut.mWeight = 0.0f;
        }
        return lSideOut;
    };

    // The loop leaves a key early only with continue, so EndKeyModify after it is reached for each
    // BeginKeyModify here.
    pCurve->BeginKeyModify();
    pCurve->ReserveKeys(n);
    for (int i = 0; i < n; ++i) {
        const KTime lTime = DaeSeconds(t[i]);
        const float lKeyValue = DaeToFloat(lValue(i));
        const KString lInterpolation = lName(i);
        // A key whose next key is not later has no segment to take slopes from.
        const bool lSegment = i + 1 < n && t[i + 1] - t[i] > 0.0;
        // The 0 is only a placeholder: the divisions by lDt below run only when lSegment is true.
        const double lDt = lSegment ? t[i + 1] - t[i] : 0.0;
        if (lInterpolation == "LINEAR") {
            DaeSetKey(*pCurve, lTime, lKeyValue, cDaeLinear, cDaeAutoTangent, 0, 0, 0, cDaeThird, cDaeThird);
            continue;
        }
        if (lInterpolation == "STEP") {
            const int lIndex =
                DaeSetKey(*pCurve, lTime, lKeyValue, cDaeConstant, cDaeAutoTangent, 0, 0, 0, cDaeThird, cDaeThird);
            // The constant mode is set in a separate call that needs the key's index, so it is
            // skipped when the key could not be added.
            if (lIndex >= 0)
                pCurve->SetKeyConstantMode(lIndex, 0);
            continue;
        }
        const bool lHermite = lInterpolation == "HERMITE";
        // An unknown name only causes a warning, given for each key that has it, and the key then
        // continues on the BEZIER path.
        if (!lHermite && lInterpolation != "BEZIER")
            DaeReportWarning(pManager, KString("This interpolation type is not supported: ") + lInterpolation +
                                           " It will be interpreted as BEZIER.");
        // With neither tangent array there is nothing to take slopes from, so the key stays cubic
        // with automatic tangents.
        if (!mInTangents.mArray && !mOutTangents.mArray) {
            DaeSetKey(*pCurve, lTime, lKeyValue, cDaeCubic, cDaeAutoTangent, 0, 0, 0, cDaeThird, cDaeThird);
            continue;
        }
        // For the last key, or one whose successor is not later, both sides keep these defaults:
        // flat slopes, a third as weight, no weighted flags.
        DaeTangentSide lRight, lNextLeft;
        if (lSegment) {
            // The in tangent is taken at i + 1 because it belongs to the far end of this segment;
            // the out tangent is taken at i.
            const int64_t jIn = int64_t(m) * (i + 1) + a;
            const int64_t jOut = int64_t(k) * i + b;
            // Slope of the straight line to the next key: from 10 to 14 over 2 seconds it is 2.
            // lValue has already applied pFactor, so the HERMITE branch does not apply it again.
            const double lChord = (lValue(i + 1) - lValue(i)) / lDt;
            if (lHermite) {
                if (mInTangents.mArray && jIn < mInTangents.mCount)
                    lNextLeft = {DaeToFloat(mInTangents.mArray[jIn] * lChord), cDaeThird, true};
                if (mOutTangents.mArray && jOut < mOutTangents.mCount)
                    lRight = {DaeToFloat(mOutTangents.mArray[jOut] * lChord), cDaeThird, true};
            } else {
                // When the next key is LINEAR its in tangent is not read; the segment arrives
                // along the chord with the default weight.
                if (lName(i + 1) == "LINEAR")
                    lNextLeft.mSlope = DaeToFloat(lChord);
                else
                    lNextLeft = lSide(mInTangents, m, jIn, t[i + 1], lValue(i + 1), true, lDt);
                lRight = lSide(mOutTangents, k, jOut, t[i], lValue(i), false, lDt);
            }
        }
        // Only sides that were filled from a tangent array set their bit; the others pass the
        // default third without being flagged.
        const uint32_t lWeighted =
            (lRight.mWeighted ? cDaeRightWeighted : 0u) | (lNextLeft.mWeighted ? cDaeNextLeftWeighted : 0u);
        DaeSetKey(*pCurve, lTime, lKeyValue, cDaeCubic, cDaeUserTangent, lRight.mSlope, lNextLeft.mSlope, lWeighted,
                  lRight.mWeight, lNextLeft.mWeight);
    }
    pCurve->EndKeyModify();
}

// Each matrix is split into translation, rotation and scaling, and each of the nine numbers
// becomes a key on its own curve. The sampler's interpolation names and tangents are not
// consulted: all these keys are linear.
bool DaeAnimationElement::FillTransformCurves(KPqxNode *pNode, KPqxAnimLayer *pLayer, double pFactor) const
{
    // False means only that the output is not made of 16 numbers per key. A null node or layer, or
    // an element without keys, still answers true although nothing is written.
    if (mOutputs.mValuesPerKey != 16)
        return false;
    if (!pNode || !pLayer || mKeyCount <= 0)
        return true;
    static const char *const cChannels[3] = {"X", "Y", "Z"};
    KPqxAnimCurve *lCurves[3][3] = {};
    KPqxNode::VectorProperty *const lProperties[3] = {&pNode->LclTranslation, &pNode->LclRotation,
                                                       &pNode->LclScaling};
    for (int p = 0; p < 3; ++p)
        for (int c = 0; c < 3; ++c) {
            // A curve that comes back null is skipped in each later loop, so the remaining
            // channels are still filled.
            lCurves[p][c] = lProperties[p]->GetCurve(pLayer, lProperties[p]->GetName().BufferConst(), cChannels[c], true);
            if (lCurves[p][c]) {
                lCurves[p][c]->BeginKeyModify();
                lCurves[p][c]->ReserveKeys(mKeyCount);
            }
        }
    for (int i = 0; i < mKeyCount; ++i) {
        const double *lValues = mOutputs.mArray + int64_t(16) * i;
        KPqxAffineMatrix lMatrix;
        // Row after row in the file: transposed into the SDK's row-vector layout.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                lMatrix[c][r] = lValues[4 * r + c];
        // pFactor applies to the translation alone; rotation and scaling are used as the matrix
        // gives them.
        const KPqxVector4 lParts[3] = {lMatrix.GetT() * pFactor, lMatrix.GetR(), lMatrix.GetS()};
        const KTime lTime = DaeSeconds(mKeyTimes[i]);
        for (int p = 0; p < 3; ++p)
            for (int c = 0; c < 3; ++c)
                if (lCurves[p][c])
                    DaeSetKey(*lCurves[p][c], lTime, DaeToFloat(lParts[p][c]), cDaeLinear, cDaeAutoTangent, 0, 0, 0,
                              cDaeThird, cDaeThird);
    }
    // Closes the modification opened above on each curve that was obtained, once all keys are in.
    for (auto &lRow : lCurves)
        for (KPqxAnimCurve *lCurve : lRow)
            if (lCurve)
                lCurve->EndKeyModify();
    return true;
}

} // namespace pqxsdk_2012_0
