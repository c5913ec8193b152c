#include "subdivision/QuadIndexTables.h"

#include "Error.h"
#include "SubdivisionLevel.h"

namespace kalvex {

namespace detail {

namespace {

// Sizes a table's store for its entries; the memory limit's refusal becomes the shared
// out-of-memory error (the store has logged the block list already).
void SizeEntries(Store<unsigned int> &aEntries, uint32_t iCount)
{
    if (!aEntries.SetItemCount(iCount, false))
        Error::ThrowBadAlloc();
}

// Fills the table by halving: the table of n / 2 sits in the top-left block with the same row
// stride, and the other three blocks repeat it shifted by h², 2h² and 3h² (x + h; y + h;
// both). This is the Morton code of (x, y) with the bits of x in the even positions.
std::unique_ptr<QuadIndexTable> BuildQuadIndexTable(unsigned iLevel)
{
    auto pTable = std::make_unique<QuadIndexTable>();
    const uint32_t n = uint32_t(1) << iLevel;
    pTable->m_iSize = n;
    SizeEntries(pTable->m_aIndices, n * n);
    unsigned int *pEntries = pTable->m_aIndices.Items();
    pEntries[0] = 0;
    for (uint32_t h = 1; h < n; h *= 2)
    {
        const uint32_t iSquare = h * h;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < h; ++x)
            {
                const unsigned int iValue = pEntries[x + n * y];
                pEntries[x + h + n * y] = iSquare + iValue;
                pEntries[x + n * (y + h)] = 2 * iSquare + iValue;
                pEntries[x + h + n * (y + h)] = 3 * iSquare + iValue;
            }
    }
    return pTable;
}

std::unique_ptr<QuadEntryTable> BuildInvertedQuadIndexTable(unsigned iLevel)
{
    const Store<unsigned int> &aTable = SubdivisionLevel::QuadIndexTable(iLevel);
    auto pInverted = std::make_unique<QuadEntryTable>();
    const uint32_t iCount = aTable.ItemCount();
    SizeEntries(*pInverted, iCount);
    for (uint32_t i = 0; i < iCount; ++i)
        (*pInverted)[aTable[i]] = i;
    return pInverted;
}

std::unique_ptr<QuadEntryTable> BuildQuadVertexIndexTable(unsigned iLevel)
{
    const Store<unsigned int> &aTable = SubdivisionLevel::QuadIndexTable(iLevel);
    const uint32_t n = uint32_t(1) << iLevel;
    const uint32_t iRow = n + 1;
    auto pVertices = std::make_unique<QuadEntryTable>();
    SizeEntries(*pVertices, iRow * iRow);
    // Corner k of the descendant in cell (x, y): 4 × its offset + k.
    auto Corner = [&](uint32_t x, uint32_t y, unsigned int k) { return 4 * aTable[x + n * y] + k; };
    for (uint32_t y = 0; y <= n; ++y)
        for (uint32_t x = 0; x <= n; ++x)
        {
            unsigned int iEntry;
            if (x < n && y < n)
                iEntry = Corner(x, y, 0);
            else if (x < n)
                iEntry = Corner(x, n - 1, 3);
            else if (y < n)
                iEntry = Corner(n - 1, y, 1);
            else
                iEntry = Corner(n - 1, n - 1, 2);
            (*pVertices)[x + iRow * y] = iEntry;
        }
    return pVertices;
}

} // namespace

void ReleaseQuadIndexTables()
{
    s_aQuadVertexIndexTables.Release();
    s_aQuadIndexTables.Release();
    s_aInvertedQuadIndexTables.Release();
}

} // namespace detail

const Store<unsigned int> &SubdivisionLevel::QuadIndexTable(unsigned iLevel)
{
    return detail::s_aQuadIndexTables.Get(iLevel, &detail::BuildQuadIndexTable).m_aIndices;
}

const Store<unsigned int> &SubdivisionLevel::InvertedQuadIndexTable(unsigned iLevel)
{
    return detail::s_aInvertedQuadIndexTables.Get(iLevel, &detail::BuildInvertedQuadIndexTable);
}

const Store<unsigned int> &SubdivisionLevel::QuadVertexIndexTable(unsigned iLevel)
{
    return detail::s_aQuadVertexIndexTables.Get(iLevel, &detail::BuildQuadVertexIndexTable);
}

} // namespace kalvex
