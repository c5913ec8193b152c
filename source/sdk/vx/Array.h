#pragma once
/// \file Array.h
/// A growable array whose element handling is described at run time by a type record.

#include <cstdint>

namespace vx {

/// How an array handles its elements. The destroy entries may be null for elements that need
/// no clean-up.
struct ArrayType
{
    void (*construct)(void *pElement, const void *pSource);                  ///< one element from a value
    void (*copyN)(void *pDestination, const void *pSource, int32_t iCount);  ///< n elements into raw memory
    void (*destroy)(void *pElement);                                         ///< optional
    void (*destroyN)(void *pFirst, int32_t iCount);                          ///< optional
    int32_t (*distance)(const void *pLast, const void *pFirst);              ///< elements from first to last
    int32_t elementSize;                                                     ///< bytes per element
};

/// The record of arrays of pointers (any 8-byte values): copies of 8 bytes, nothing to destroy.
extern const ArrayType PointerArrayType;

/// A plain record, placed anywhere by its user and initialised with one of the Init functions;
/// Destroy releases it. Positions are element addresses and are not validated. Capacity grows
/// by 8 while it is below 32 and doubles from then on when an append or a single insertion finds
/// the array full. A failed allocation leaves the array as it was and raises the shared
/// out-of-memory error. Not thread-safe: one thread at a time.
struct Array
{
    using SlotFunction = void (*)(void *pSlot);
    using FillFunction = void (*)(void *pFirst, int32_t iCount);
    using ConstructFunction = void (*)(void *pElement, const void *pSource);

    void *m_pData;
    int32_t m_iCount;
    int32_t m_iCapacity;
    const ArrayType *m_pType;

    void Init(const ArrayType *pType);
    /// n elements, each constructed from the value.
    void Init(const ArrayType *pType, int32_t iCount, const void *pValue);
    /// n elements filled by the callback in one call.
    void Init(const ArrayType *pType, int32_t iCount, FillFunction pFill);
    /// A copy of another array, storage of exactly its count.
    void InitCopy(const Array &cOther);
    void Destroy();

    void Clear();
    /// Grows the storage to exactly n elements when n exceeds the capacity.
    void Reserve(int32_t iCapacity);
    /// Storage of exactly n elements, n not below the count; 0 destroys every element and frees it.
    void SetCapacity(int32_t iCapacity);
    /// Growing fills the new tail with the callback or with copies of the value; shrinking
    /// destroys the tail.
    void Resize(int32_t iCount, FillFunction pFill);
    void Resize(int32_t iCount, const void *pValue);

    /// Appends at the end: the new slot handed to the callback (null leaves it as it is),
    /// constructed from a value by the type or by a given function, an 8-byte value stored
    /// directly, or the slot returned for the caller to fill. Each answers the new element.
    void *Append(SlotFunction pFill);
    void *AppendCopy(const void *pValue);
    void *AppendWith(ConstructFunction pConstruct, const void *pValue);
    void *AppendValue(uint64_t iValue);
    void *AppendSlot();

    /// The same before a position; the answer is the new element (the storage may have moved).
    void *Insert(void *pPosition, SlotFunction pFill);
    void *InsertCopy(void *pPosition, const void *pValue);
    void *InsertWith(void *pPosition, ConstructFunction pConstruct, const void *pValue);
    void *InsertValue(void *pPosition, uint64_t iValue);
    void *InsertSlot(void *pPosition);
    /// n copies of the value before the position; answers the first of them.
    void *Insert(void *pPosition, int32_t iCount, const void *pValue);
    /// Copies of the elements from pFirst up to pLast, which lie outside this array.
    void *InsertRange(void *pPosition, const void *pFirst, const void *pLast);

    /// Replaces the elements by copies of the range, storage of exactly its length.
    void Assign(const void *pFirst, const void *pLast);
    /// Replaces the elements by copies of another array's; nothing happens for the array itself.
    void Assign(const Array &cOther);
    /// Appends copies of another array's elements, storage of exactly the sum of the counts.
    void Concatenate(const Array &cOther);

    /// Each answers the position after the removed elements.
    void *Erase(void *pPosition);
    void *Erase(void *pFirst, void *pLast);
    void RemoveLast();

    /// Exchanges the elements with another array; the type records stay where they are.
    void Swap(Array &cOther);

    void *At(int32_t iIndex) const { return static_cast<char *>(m_pData) + int64_t(iIndex) * m_pType->elementSize; }
    void *Begin() const { return m_pData; }
    void *End() const { return At(m_iCount); }
    int32_t Count() const { return m_iCount; }
    int32_t Capacity() const { return m_iCapacity; }
};

} // namespace vx
