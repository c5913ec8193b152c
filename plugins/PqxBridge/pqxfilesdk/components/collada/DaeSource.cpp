/*
 * Reads COLLADA sources, either value by value through a cursor or in bulk into a layer element's
 * direct array. Constructing a reader picks the value array, takes its text and limits the
 * accessor's count to what that text can hold; the fill functions then size the direct array from
 * that count. Filling the returned index array is left to the caller. Inputs are resolved to their
 * source elements separately, through a map keyed by id.
 */
#include "collada/DaeSource.h"

#include "collada/DaeAttributes.h"
#include "collada/DaeNavigation.h"
#include "collada/DaeParse.h"
#include "geometry/KPqxLayerElement.h"
#include "geometry/KPqxLayerElementArray.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace pqxsdk_2012_0 {

namespace {

// The value array the reader reads: none without accessor.
const xmlNode *DaeSourceValueArray(const xmlNode *pSource, const char *pArrayName)
{
    if (!DaeFindCommonAccessor(pSource))
        return nullptr;
    const xmlNode *lArray = DaeFindChild(pSource, pArrayName);
    // Only name sources fall back to IDREFs; a numeric source without its float array has no text,
    // and its count becomes 0.
    if (!lArray && std::strcmp(pArrayName, "Name_array") == 0)
        lArray = DaeFindChild(pSource, "IDREF_array");
    return lArray;
}

// One numeric fill of a layer element's direct array, locked as the value type whose items
// hold the element size in doubles.
template <typename T>
KPqxLayerElementArrayTemplate<int> *DaeFillElement(KPqxLayerElement *pElement, const xmlNode *pSource,
                                                   int pComponents, EPqxType pValueType, int pElementSize)
{
    if (!pElement)
        return nullptr;
    const DaeSource<T> lSource(pSource);
    pElement->SetMappingMode(KPqxLayerElement::eBY_POLYGON_VERTEX);
    pElement->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    KPqxLayerElementArray &lDirect = pElement->GetDirectArray();
    // Sizing comes before locking, so that the locked buffer already has room for the items.
    lDirect.SetCount(lSource.GetCount());
    // The items the array really holds bound the fill, also when it could not grow.
    const int64_t lItems = std::clamp(lDirect.GetCount(), 0, lSource.GetCount());
    void *lBuffer = lDirect.GetLocked(KPqxLayerElementArray::eLOCK_READ_WRITE, pValueType);
    if (lBuffer) {
        // The capacity is in doubles, not items: 10 colours of 4 doubles give 40. The product is
        // formed in 64 bits and capped to fit the int parameter.
        const int lCapacity = int(std::min<int64_t>(lItems * pElementSize, INT32_MAX));
        // Columns from pComponents up to the stride are skipped. With stride 3 and 2 components,
        // "1 2 0 3 4 0" gives the UVs (1, 2) and (3, 4); a colour read with 3 components gets 1.0
        // as its fourth double.
        DaeParseNumberList(lSource.GetText(), static_cast<double *>(lBuffer), lCapacity, 0, pComponents,
                           lSource.GetStride(), 0, pComponents, pElementSize, 1.0);
        // The release names the same value type as the lock, and happens only when a buffer was
        // obtained.
        lDirect.Release(&lBuffer, pValueType);
    }
    // The index array is returned even if the lock failed, so a non-null result does not prove
    // that values were written.
    return &pElement->GetIndexArray();
}

} // namespace

// The base class takes the array's text before this body runs, so the count can be checked against
// it here. ArrayName is static and therefore usable that early.
template <typename T>
DaeSource<T>::DaeSource(const xmlNode *pSource)
    : DaeText(DaeSourceValueArray(pSource, ArrayName()))
{
    const xmlNode *lAccessor = DaeFindCommonAccessor(pSource);
    if (!lAccessor)
        return;
    DaeGetIntAttribute(lAccessor, "count", mCount);
    DaeGetIntAttribute(lAccessor, "stride", mStride);
    DaeGetIntAttribute(lAccessor, "offset", mOffset);
    // Later code relies on these limits: the count is the upper bound of a clamp from 0, and the
    // stride is a divisor below.
    mCount = std::max(mCount, 0);
    mStride = std::max(mStride, 1);
    // Each value takes a byte and a blank at least: a count beyond that is no promise the
    // text can keep, and sizing buffers from it would let a tiny file ask for any amount.
    // Only as much of the text as the count needs is measured.
    const int64_t lWanted = int64_t(mCount) * mStride;
    // Measuring stops at twice the wanted values, which is enough to prove the count. For count
    // 1000 and stride 3, the text "1 2 3 4 5 6" measures 11 bytes, so at most 6 values fit and the
    // count becomes 2. No text gives 0.
    const int64_t lText = mText ? int64_t(strnlen(GetText(), size_t(2 * lWanted))) : 0;
    const int64_t lValues = (lText + 1) / 2;
    if (lWanted > lValues)
        mCount = int(lValues / mStride);
}

template <typename T>
const char *DaeSource<T>::ArrayName()
{
    return std::is_same_v<T, KString> ? "Name_array" : "float_array";
}

template <typename T>
bool DaeSource<T>::ReadToken(KString &outToken)
{
    // The cursor is both start and end of the parse, so successive calls walk the list, and a
    // failed parse moves it too. Without text the output is left untouched.
    return mCursor && DaeParseToken(outToken, mCursor, &mCursor);
}

template <typename T>
bool DaeSource<T>::ReadInt(int &outValue)
{
    return mCursor && DaeParseInt(outValue, mCursor, &mCursor);
}

template <typename T>
bool DaeSource<T>::ReadDouble(double &outValue)
{
    return mCursor && DaeParseNumber(outValue, mCursor, &mCursor);
}

template <typename T>
bool DaeSource<T>::ReadPoint(KPqxVector4 &outPoint)
{
    // A point takes three numbers whatever the stride, so any further values of the element must
    // be read by the caller before the next point.
    return mCursor && DaeParsePoint(outPoint, mCursor, &mCursor);
}

template <typename T>
bool DaeSource<T>::ReadMatrix(KPqxMatrix &outMatrix)
{
    return mCursor && DaeParseMatrix(outMatrix, mCursor, &mCursor);
}

template <typename T>
int DaeSource<T>::ReadValues(double *outBuffer, int pCapacity, int pFirst, int pTake, int pStride, int pPadBefore,
                             int pPerElement, int pElementSize, double pFill) const
{
    // The cursor is passed by value, so repeated calls can pick different columns from the same
    // starting position.
    return DaeParseNumberList(mCursor, outBuffer, pCapacity, pFirst, pTake, pStride, pPadBefore, pPerElement,
                              pElementSize, pFill);
}

// The member templates are defined only in this source file, so a new element type needs an
// instantiation here and a matching extern declaration in the header; otherwise its users fail to
// link.
template class DaeSource<KString>;
template class DaeSource<double>;
template class DaeSource<KPqxMatrix>;
template class DaeSource<KPqxVector2>;
template class DaeSource<KPqxColor>;
template class DaeSource<KPqxVector4>;

xmlNode *DaeFindInputSource(const xmlNode *pElement, const char *pSemantic, const DaeSourceMap &pSources)
{
    // A null semantic is treated as empty, which also keeps the comparisons below from
    // dereferencing null.
    const char *lSemantic = pSemantic ? pSemantic : "";
    for (xmlNode *lInput = DaeFindChild(pElement, "input"); lInput; lInput = DaeFindChild(pElement, "input", lInput)) {
        KString lInputSemantic;
        const bool lHas = DaeFindAttribute(lInput, "semantic", lInputSemantic);
        if (lHas ? lInputSemantic != lSemantic : *lSemantic != '\0')
            continue;
        const auto lFound = pSources.find(DaeGetSourceId(lInput));
        // The search ends at the first matching input even if its id is unknown; a later input
        // with the same semantic is not tried.
        return lFound == pSources.end() ? nullptr : lFound->second;
    }
    return nullptr;
}

KPqxLayerElementArrayTemplate<int> *DaeFillUVElement(KPqxLayerElement *pElement, const xmlNode *pSource,
                                                     int pComponents)
{
    // The value type and the element size must agree: here two doubles per item, in the colour and
    // vector fills four.
    return DaeFillElement<KPqxVector2>(pElement, pSource, pComponents, ePqxDouble2, 2);
}

KPqxLayerElementArrayTemplate<int> *DaeFillColorElement(KPqxLayerElement *pElement, const xmlNode *pSource,
                                                        int pComponents)
{
    return DaeFillElement<KPqxColor>(pElement, pSource, pComponents, ePqxDouble4, 4);
}

KPqxLayerElementArrayTemplate<int> *DaeFillVectorElement(KPqxLayerElement *pElement, const xmlNode *pSource,
                                                         int pComponents)
{
    return DaeFillElement<KPqxVector4>(pElement, pSource, pComponents, ePqxDouble4, 4);
}

} // namespace pqxsdk_2012_0
