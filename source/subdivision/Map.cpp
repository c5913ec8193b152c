/*
 * Holds an array of pairs that can be sorted by either member and is stored in one of two stream
 * layouts, chosen by the stream's version. The sort mode is shared state: Sort skips its work when
 * the mode is already set, and Serialize carries it along with the pairs.
 */
#include "Map.h"

#include "Stream.h"

namespace kalvex {

template class Array<General::IntPair>;
template class Store<General::IntPair>;

namespace General {

namespace {

int CompareFirst(const void *pA, const void *pB)
{
    const IntPair &a = *static_cast<const IntPair *>(pA);
    const IntPair &b = *static_cast<const IntPair *>(pB);
    // Subtracts two comparison results instead of the members, which avoids overflow: 3 against 5
    // gives 0 − 1 = −1, and equal members give 0.
    return (b.first < a.first) - (a.first < b.first);
}

int CompareSecond(const void *pA, const void *pB)
{
    const IntPair &a = *static_cast<const IntPair *>(pA);
    const IntPair &b = *static_cast<const IntPair *>(pB);
    return (b.second < a.second) - (a.second < b.second);
}

} // namespace

Map::Map(uint32_t iCount, const char *pName) : Store<IntPair>(pName)
{
    if (iCount)
        SetItemCount(iCount);
}

void Map::Sort(int32_t iMode)
{
    if (iMode == m_iSortMode)
        return;
    m_iSortMode = iMode;
    // Any mode other than smFirst sorts by the second member.
    QuickSort(Items(), ItemCount(), sizeof(IntPair), iMode == smFirst ? &CompareFirst : &CompareSecond);
}

void Map::Serialize(Stream &cStream)
{
    // Streams older than 102 hold the count, the mode and then the raw pairs, so the branches
    // below must keep that order for both storing and loading.
    if (!cStream.IsOlderThan(102))
    {
        cStream == static_cast<Store<IntPair> &>(*this);
        cStream == m_iSortMode;
        return;
    }
    if (cStream.IsStoring())
    {
        const uint32_t iCount = ItemCount();
        cStream << iCount << m_iSortMode;
        if (iCount)
            cStream.Write(Items(), uint64_t(iCount) * sizeof(IntPair));
        return;
    }
    uint32_t iCount = 0;
    cStream >> iCount;
    // The mode and the pairs follow the count: all of it must be in the stream.
    cStream.RequireBytes(sizeof(m_iSortMode) + uint64_t(iCount) * sizeof(IntPair));
    cStream >> m_iSortMode;
    if (!SetItemCount(iCount, false))
        return;
    if (iCount)
        cStream.Read(Items(), uint64_t(iCount) * sizeof(IntPair));
}

} // namespace General

} // namespace kalvex
