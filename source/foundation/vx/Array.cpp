// Elements are moved as raw bytes (realloc and memmove): the containers of this library hold
// values that may be relocated, as C code expects of them.
#include "vx/Array.h"

#include "Error.h"

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace vx {
namespace {

void CopyPointerArrayElements(void *pDestination, const void *pSource, int32_t iCount)
{
    std::memcpy(pDestination, pSource, size_t(iCount) * 8);
}

void ConstructPointerArrayElement(void *pElement, const void *pSource)
{
    std::memcpy(pElement, pSource, 8);
}

int32_t PointerArrayDistance(const void *pLast, const void *pFirst)
{
    return int32_t((static_cast<const char *>(pLast) - static_cast<const char *>(pFirst)) / 8);
}

// The capacity after an append or single insertion found the array full.
int32_t GrownArrayCapacity(int32_t iCapacity)
{
    const int64_t iGrown = iCapacity < 32 ? int64_t(iCapacity) + 8 : int64_t(iCapacity) * 2;
    if (iGrown > INT32_MAX)
        kalvex::Error::ThrowBadAlloc();
    return int32_t(iGrown);
}

} // namespace

const ArrayType PointerArrayType = {ConstructPointerArrayElement, CopyPointerArrayElements, nullptr, nullptr, PointerArrayDistance, 8};

namespace {

void DestroyArrayElements(const ArrayType *pType, void *pFirst, int32_t iCount)
{
    if (iCount <= 0)
        return;
    if (pType->destroyN)
        pType->destroyN(pFirst, iCount);
    else if (pType->destroy)
        for (int32_t i = 0; i < iCount; ++i)
            pType->destroy(static_cast<char *>(pFirst) + int64_t(i) * pType->elementSize);
}

// Storage of exactly iCapacity elements; on failure the old storage is untouched.
void ReallocateArray(Array &cArray, int32_t iCapacity)
{
    if (iCapacity == 0)
    {
        std::free(cArray.m_pData);
        cArray.m_pData = nullptr;
        cArray.m_iCapacity = 0;
        return;
    }
    void *pData = std::realloc(cArray.m_pData, size_t(iCapacity) * size_t(cArray.m_pType->elementSize));
    if (!pData)
        kalvex::Error::ThrowBadAlloc();
    cArray.m_pData = pData;
    cArray.m_iCapacity = iCapacity;
}

int32_t ArrayIndexOf(const Array &cArray, const void *pPosition)
{
    return int32_t((static_cast<const char *>(pPosition) - static_cast<const char *>(cArray.m_pData))
                   / cArray.m_pType->elementSize);
}

// Opens a gap of iCount elements at the index (storage already large enough) and answers it.
void *OpenArrayGap(Array &cArray, int32_t iIndex, int32_t iCount)
{
    void *pGap = cArray.At(iIndex);
    const size_t iTail = size_t(cArray.m_iCount - iIndex) * size_t(cArray.m_pType->elementSize);
    if (iTail)
        std::memmove(cArray.At(iIndex + iCount), pGap, iTail);
    return pGap;
}

// Makes room for one element before the index, growing by the growth rule; answers the slot.
// The count is not yet raised: the caller fills the slot first.
void *OpenArraySlot(Array &cArray, int32_t iIndex)
{
    if (cArray.m_iCount == cArray.m_iCapacity)
        ReallocateArray(cArray, GrownArrayCapacity(cArray.m_iCapacity));
    return OpenArrayGap(cArray, iIndex, 1);
}

// Storage for iMore further elements, grown to exactly count + iMore when needed.
void ReserveArrayTail(Array &cArray, int32_t iMore)
{
    const int64_t iNeeded = int64_t(cArray.m_iCount) + iMore;
    if (iNeeded > INT32_MAX)
        kalvex::Error::ThrowBadAlloc();
    if (iNeeded > cArray.m_iCapacity)
        ReallocateArray(cArray, int32_t(iNeeded));
}

// Resizing to no more than the count destroys the tail (a negative count empties the array);
// false when the array must grow instead.
bool ShrinkArrayTo(Array &cArray, int32_t iCount)
{
    if (iCount < 0)
        iCount = 0;
    if (iCount > cArray.m_iCount)
        return false;
    DestroyArrayElements(cArray.m_pType, cArray.At(iCount), cArray.m_iCount - iCount);
    cArray.m_iCount = iCount;
    return true;
}

} // namespace

void Array::Init(const ArrayType *pType)
{
    m_pData = nullptr;
    m_iCount = 0;
    m_iCapacity = 0;
    m_pType = pType;
}

void Array::Init(const ArrayType *pType, int32_t iCount, const void *pValue)
{
    Init(pType);
    if (iCount <= 0)
        return;
    ReallocateArray(*this, iCount);
    for (int32_t i = 0; i < iCount; ++i)
        m_pType->construct(At(i), pValue);
    m_iCount = iCount;
}

void Array::Init(const ArrayType *pType, int32_t iCount, FillFunction pFill)
{
    Init(pType);
    if (iCount <= 0)
        return;
    ReallocateArray(*this, iCount);
    pFill(m_pData, iCount);
    m_iCount = iCount;
}

void Array::InitCopy(const Array &cOther)
{
    Init(cOther.m_pType);
    if (cOther.m_iCount <= 0)
        return;
    ReallocateArray(*this, cOther.m_iCount);
    m_pType->copyN(m_pData, cOther.m_pData, cOther.m_iCount);
    m_iCount = cOther.m_iCount;
}

void Array::Destroy()
{
    DestroyArrayElements(m_pType, m_pData, m_iCount);
    std::free(m_pData);
    m_pData = nullptr;
    m_iCount = 0;
    m_iCapacity = 0;
}

void Array::Clear()
{
    DestroyArrayElements(m_pType, m_pData, m_iCount);
    m_iCount = 0;
}

void Array::Reserve(int32_t iCapacity)
{
    if (iCapacity > m_iCapacity)
        ReallocateArray(*this, iCapacity);
}

void Array::SetCapacity(int32_t iCapacity)
{
    if (iCapacity <= 0)
    {
        Destroy();
        return;
    }
    assert(iCapacity >= m_iCount && "capacity below the element count");
    ReallocateArray(*this, iCapacity < m_iCount ? m_iCount : iCapacity);
}

void Array::Resize(int32_t iCount, FillFunction pFill)
{
    if (ShrinkArrayTo(*this, iCount))
        return;
    Reserve(iCount);
    pFill(At(m_iCount), iCount - m_iCount);
    m_iCount = iCount;
}

void Array::Resize(int32_t iCount, const void *pValue)
{
    if (ShrinkArrayTo(*this, iCount))
        return;
    Reserve(iCount);
    for (; m_iCount < iCount; ++m_iCount)
        m_pType->construct(At(m_iCount), pValue);
}

void *Array::Append(SlotFunction pFill)
{
    return Insert(End(), pFill);
}

void *Array::AppendCopy(const void *pValue)
{
    return InsertWith(End(), m_pType->construct, pValue);
}

void *Array::AppendWith(ConstructFunction pConstruct, const void *pValue)
{
    return InsertWith(End(), pConstruct, pValue);
}

void *Array::AppendValue(uint64_t iValue)
{
    // The common case of arrays of pointers, kept free of the general path's moves.
    if (m_iCount == m_iCapacity)
        ReallocateArray(*this, GrownArrayCapacity(m_iCapacity));
    void *pSlot = At(m_iCount);
    std::memcpy(pSlot, &iValue, 8);
    ++m_iCount;
    return pSlot;
}

void *Array::AppendSlot()
{
    return InsertSlot(End());
}

void *Array::Insert(void *pPosition, SlotFunction pFill)
{
    void *pSlot = OpenArraySlot(*this, ArrayIndexOf(*this, pPosition));
    if (pFill)
        pFill(pSlot);
    ++m_iCount;
    return pSlot;
}

void *Array::InsertCopy(void *pPosition, const void *pValue)
{
    return InsertWith(pPosition, m_pType->construct, pValue);
}

void *Array::InsertWith(void *pPosition, ConstructFunction pConstruct, const void *pValue)
{
    void *pSlot = OpenArraySlot(*this, ArrayIndexOf(*this, pPosition));
    pConstruct(pSlot, pValue);
    ++m_iCount;
    return pSlot;
}

void *Array::InsertValue(void *pPosition, uint64_t iValue)
{
    void *pSlot = OpenArraySlot(*this, ArrayIndexOf(*this, pPosition));
    std::memcpy(pSlot, &iValue, 8);
    ++m_iCount;
    return pSlot;
}

void *Array::InsertSlot(void *pPosition)
{
    void *pSlot = OpenArraySlot(*this, ArrayIndexOf(*this, pPosition));
    ++m_iCount;
    return pSlot;
}

void *Array::Insert(void *pPosition, int32_t iCount, const void *pValue)
{
    const int32_t iIndex = ArrayIndexOf(*this, pPosition);
    if (iCount <= 0)
        return At(iIndex);
    ReserveArrayTail(*this, iCount);
    OpenArrayGap(*this, iIndex, iCount);
    for (int32_t i = 0; i < iCount; ++i)
        m_pType->construct(At(iIndex + i), pValue);
    m_iCount += iCount;
    return At(iIndex);
}

void *Array::InsertRange(void *pPosition, const void *pFirst, const void *pLast)
{
    const int32_t iIndex = ArrayIndexOf(*this, pPosition);
    const int32_t iCount = m_pType->distance(pLast, pFirst);
    if (iCount <= 0)
        return At(iIndex);
    ReserveArrayTail(*this, iCount);
    void *pGap = OpenArrayGap(*this, iIndex, iCount);
    m_pType->copyN(pGap, pFirst, iCount);
    m_iCount += iCount;
    return pGap;
}

void Array::Assign(const void *pFirst, const void *pLast)
{
    const int32_t iCount = m_pType->distance(pLast, pFirst);
    // Reserved before the old elements go, so that a failure leaves them in place.
    Reserve(iCount);
    Clear();
    if (iCount <= 0)
        return;
    m_pType->copyN(m_pData, pFirst, iCount);
    m_iCount = iCount;
}

void Array::Assign(const Array &cOther)
{
    if (&cOther == this)
        return;
    Array cCopy;
    cCopy.InitCopy(cOther);
    cCopy.m_pType = m_pType;
    Swap(cCopy);
    cCopy.Destroy();
}

void Array::Concatenate(const Array &cOther)
{
    const int32_t iOtherCount = cOther.m_iCount;
    const int64_t iTotal = int64_t(m_iCount) + iOtherCount;
    if (iTotal > INT32_MAX)
        kalvex::Error::ThrowBadAlloc();
    if (iTotal == 0)
        return;
    ReallocateArray(*this, int32_t(iTotal));
    // Read after the reallocation: the other array may be this one.
    if (iOtherCount > 0)
        m_pType->copyN(At(m_iCount), cOther.m_pData, iOtherCount);
    m_iCount = int32_t(iTotal);
}

void *Array::Erase(void *pPosition)
{
    return Erase(pPosition, static_cast<char *>(pPosition) + m_pType->elementSize);
}

void *Array::Erase(void *pFirst, void *pLast)
{
    const int32_t iFirst = ArrayIndexOf(*this, pFirst);
    const int32_t iLast = ArrayIndexOf(*this, pLast);
    if (iLast <= iFirst)
        return pFirst;
    if (iLast - iFirst == 1 && m_pType->destroy)
        m_pType->destroy(pFirst);
    else
        DestroyArrayElements(m_pType, pFirst, iLast - iFirst);
    const size_t iTail = size_t(m_iCount - iLast) * size_t(m_pType->elementSize);
    if (iTail)
        std::memmove(pFirst, pLast, iTail);
    m_iCount -= iLast - iFirst;
    return pFirst;
}

void Array::RemoveLast()
{
    if (m_iCount > 0)
        Erase(At(m_iCount - 1));
}

void Array::Swap(Array &cOther)
{
    std::swap(m_pData, cOther.m_pData);
    std::swap(m_iCount, cOther.m_iCount);
    std::swap(m_iCapacity, cOther.m_iCapacity);
}

} // namespace vx
