/// \file KPqxC3dValue.cpp
#include "motion/KPqxC3dValue.h"

#include "core/memory/KPqxMemory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace pqxsdk_2012_0 {

namespace {

/// A float into an integer type without leaving the type's range (NaN gives 0).
template <typename T> T ClampFloat(double pValue)
{
    // NaN fails both comparisons below and would reach the cast, whose result is then undefined.
    if (std::isnan(pValue))
        return 0;
    if (pValue <= double(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    // For 64-bit types the largest value rounds up to a power of two as a double, so equality has
    // to be caught too: 2^63 itself does not fit an int64_t.
    if (pValue >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return T(pValue);
}

uint64_t FloatToUInt64(double pValue)
{
    constexpr double cTop = 9223372036854775808.0;
    // For example, 2^63 + 2048 leaves 2048, and setting bit 63 restores the full value. Negative
    // values and NaN take the other path and give 0.
    if (pValue >= cTop)
        return ClampFloat<uint64_t>(pValue - cTop) | (uint64_t(1) << 63);
    return ClampFloat<uint64_t>(pValue);
}

} // namespace

// Null comes back only when the object itself cannot be allocated. If one of its arrays fails, the
// object is still returned, so callers have to check GetData as well.
KPqxC3dValue *KPqxC3dValue::Create(uint32_t pType, const int *pHeldDims, int pDimCount)
{
    void *lMemory = KPqxMemAlloc(sizeof(KPqxC3dValue));
    if (!lMemory)
        return nullptr;
    KPqxC3dValue *lValue = new (lMemory) KPqxC3dValue();
    lValue->mType = pType;
    const int lHeld = pDimCount > 0 ? pDimCount : 1;
    lValue->mDims = static_cast<int *>(KPqxMemAlloc(sizeof(int) * size_t(lHeld + 1)));
    if (lValue->mDims) {
        lValue->mOwns |= eOwnsDims;
        lValue->mDimCount = lHeld;
        for (int i = 0; i < lHeld; ++i)
            lValue->mDims[i] = pDimCount > 0 ? pHeldDims[i] : 1;
        // GetRow uses this extra entry as the dimension of a row of a one-dimensional array; [5]
        // is stored as 5, 1.
        lValue->mDims[lHeld] = 1;
        const size_t lBytes = size_t(lValue->GetElementCount()) * size_t(ElementSize(pType));
        // An empty array still asks for one byte, so null data means a failed allocation and not
        // zero elements.
        lValue->mData = KPqxMemCalloc(lBytes ? lBytes : 1, 1);
        if (lValue->mData)
            lValue->mOwns |= eOwnsData;
    }
    return lValue;
}

void KPqxC3dValue::Destroy(KPqxC3dValue *pValue)
{
    if (!pValue)
        return;
    // Create placed the object in SDK memory, so the destructor is run by hand before that memory
    // is returned. A view from GetRow was not allocated this way and must not be passed here.
    pValue->~KPqxC3dValue();
    KPqxMemFree(pValue);
}

KPqxC3dValue::KPqxC3dValue(KPqxC3dValue &&pOther) noexcept
    : mData(pOther.mData), mDims(pOther.mDims), mType(pOther.mType), mDimCount(pOther.mDimCount),
      mOwns(pOther.mOwns)
{
    // The source gives up its ownership bits; otherwise both destructors would free the same
    // arrays.
    pOther.mData = nullptr;
    pOther.mDims = nullptr;
    pOther.mOwns = 0;
    pOther.mDimCount = 0;
}

KPqxC3dValue::~KPqxC3dValue()
{
    if (mOwns & eOwnsData)
        KPqxMemFree(mData);
    if (mOwns & eOwnsDims)
        KPqxMemFree(mDims);
}

int KPqxC3dValue::GetDim(int pIndex) const
{
    return pIndex >= 0 && pIndex < mDimCount && mDims ? mDims[pIndex] : 0;
}

int64_t KPqxC3dValue::GetElementCount() const
{
    if (!mDims)
        return 0;
    // Saturates instead of overflowing: many large dimensions are possible in a file, and a
    // zero anywhere makes the array empty.
    constexpr int64_t cCap = int64_t(1) << 40;
    int64_t lCount = 1;
    for (int i = 0; i < mDimCount; ++i) {
        // The loop runs on after the cap is reached, so a later zero still empties the array.
        if (mDims[i] <= 0)
            return 0;
        lCount = std::min<int64_t>(lCount * mDims[i], cCap);
    }
    return lCount;
}

int64_t KPqxC3dValue::GetInt64() const
{
    if (!mData || GetElementCount() < 1)
        return 0;
    switch (mType) {
    case eUInt8:
        return *static_cast<const uint8_t *>(mData);
    case eUInt16:
        return *static_cast<const uint16_t *>(mData);
    case eUInt32:
        return *static_cast<const uint32_t *>(mData);
    case eUInt64:
        return int64_t(*static_cast<const uint64_t *>(mData));
    case eChar:
        return *static_cast<const char *>(mData);
    case eInt8:
        return *static_cast<const int8_t *>(mData);
    case eInt16:
        return *static_cast<const int16_t *>(mData);
    case eInt32:
        return *static_cast<const int32_t *>(mData);
    case eInt64:
        return *static_cast<const int64_t *>(mData);
    case eFloat:
    case eDouble:
        // GetDouble reads both float types itself and calls back here only for integers, so the
        // two cannot loop.
        return ClampFloat<int64_t>(GetDouble());
    default:
        return 0;
    }
}

uint64_t KPqxC3dValue::GetUInt64() const
{
    if (mType == eFloat || mType == eDouble)
        return FloatToUInt64(GetDouble());
    if (mType == eUInt64 && mData && GetElementCount() >= 1)
        return *static_cast<const uint64_t *>(mData);
    return uint64_t(GetInt64());
}

double KPqxC3dValue::GetDouble() const
{
    if (!mData || GetElementCount() < 1)
        return 0.0;
    if (mType == eFloat)
        return *static_cast<const float *>(mData);
    if (mType == eDouble)
        return *static_cast<const double *>(mData);
    // Read directly because GetInt64 would turn values from 2^63 up negative.
    if (mType == eUInt64)
        return double(*static_cast<const uint64_t *>(mData));
    return double(GetInt64());
}

int64_t KPqxC3dValue::SetInt64(int64_t pValue)
{
    if (mType == eFloat || mType == eDouble)
        return ClampFloat<int64_t>(SetDouble(double(pValue)));
    // Storing keeps the low bytes: -1 in an eInt8 becomes 0xFF and reads back as -1, while 300
    // becomes 44 and 44 is returned.
    return int64_t(SetUInt64(uint64_t(pValue))) == pValue ? pValue : GetInt64();
}

uint64_t KPqxC3dValue::SetUInt64(uint64_t pValue)
{
    if (!mData || GetElementCount() < 1)
        return 0;
    switch (mType) {
    case eFloat:
    case eDouble:
        return FloatToUInt64(SetDouble(double(pValue)));
    case eUInt64:
    case eInt64:
        std::memcpy(mData, &pValue, 8);
        break;
    case eUInt32:
    case eInt32: {
        const uint32_t l = uint32_t(pValue);
        std::memcpy(mData, &l, 4);
        break;
    }
    case eUInt16:
    case eInt16: {
        const uint16_t l = uint16_t(pValue);
        std::memcpy(mData, &l, 2);
        break;
    }
    default:
        *static_cast<uint8_t *>(mData) = uint8_t(pValue);
        break;
    }
    return GetUInt64();
}

// Bit 31 of the type code marks the signed types; eChar lacks it and is tested by name. So -3.7 is
// stored in an eInt16 as -3, but in an eUInt16 as 0.
double KPqxC3dValue::SetDouble(double pValue)
{
    if (!mData || GetElementCount() < 1)
        return 0.0;
    if (mType == eFloat)
        *static_cast<float *>(mData) = float(pValue);
    else if (mType == eDouble)
        *static_cast<double *>(mData) = pValue;
    else if ((mType & 0x80000000u) || mType == eChar)
        SetInt64(ClampFloat<int64_t>(pValue));
    else
        SetUInt64(FloatToUInt64(pValue));
    return GetDouble();
}

// The view borrows the data and dimensions and owns neither, so it must not outlive the array it
// came from, and writes through it change that array.
KPqxC3dValue KPqxC3dValue::GetRow(int pRow) const
{
    KPqxC3dValue lRow;
    lRow.mType = mType;
    if (!mData || !mDims || pRow < 0 || pRow >= mDims[0] || GetElementCount() < 1)
        return lRow;
    // A row holds the product of the dimensions from the second on; for more than two
    // dimensions a stride of the second alone would let the last rows reach past the data.
    int64_t lStride = 1;
    for (int i = 1; i < mDimCount; ++i)
        lStride = std::min<int64_t>(lStride * mDims[i], GetElementCount());
    // With eInt16 data held as [4, 3, 2] the stride is 6 elements, so row 2 starts at byte 2 x 6 x
    // 2 = 24 and has dimensions [3, 2].
    lRow.mData = static_cast<char *>(mData) + int64_t(ElementSize(mType)) * lStride * pRow;
    lRow.mDims = mDimCount >= 2 ? mDims + 1 : mDims + mDimCount;
    lRow.mDimCount = mDimCount >= 2 ? mDimCount - 1 : 1;
    return lRow;
}

KPqxC3dParameter *KPqxC3dNewRecord()
{
    void *lMemory = KPqxMemAlloc(sizeof(KPqxC3dParameter));
    return lMemory ? new (lMemory) KPqxC3dParameter() : nullptr;
}

void KPqxC3dFreeRecord(KPqxC3dParameter *pRecord)
{
    if (!pRecord)
        return;
    // The value and description are released only where their flags are set, and before the
    // record's own memory, which holds the pointers.
    if (pRecord->mOwnsValue)
        KPqxC3dValue::Destroy(pRecord->mValue);
    if (pRecord->mOwnsDescription)
        KPqxMemFree(pRecord->mDescription);
    pRecord->~KPqxC3dParameter();
    KPqxMemFree(pRecord);
}

} // namespace pqxsdk_2012_0
