#pragma once
// The caches behind the static quad index tables of SubdivisionLevel: one list per table
// family (quad index, inverted, vertex), each indexed by the subdivision depth L.
//
// Plug-ins request tables from parallel loops, so a list is read without a lock: it has a
// fixed capacity, allocated once by the first build and never moved while tables are
// published, and an atomic length. A builder appends under the family's mutex and stores each
// table pointer before it publishes the new length (release); a reader loads the length
// (acquire) and only then the pointer. Tables never change once built and live until
// `ReleaseQuadIndexTables`; a reference must not be used after that (the release happens on
// the GUI thread, with no parallel loop running).

#include "Store.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace kalvex::detail {

/// The deepest table: 4^15 four-byte entries are 4 GiB, and 4^16 entries no longer fit the
/// 32-bit counts and indices of a table.
inline constexpr unsigned s_iMaxQuadTableLevel = 15;

/// One quad index table: grid size n = 2^L and its n × n entries.
struct QuadIndexTable
{
    unsigned m_iSize = 0;
    Store<unsigned int> m_aIndices{"quadindextable indices"};
};

/// An inverted or vertex table: a plain store, final so that it is deleted as what it is.
class QuadEntryTable final : public Store<unsigned int>
{
public:
    QuadEntryTable() : Store<unsigned int>("unknown") {}
};

/// The tables of one family, by L. Thread-safety: see the file comment.
template <class T>
class QuadTableList
{
public:
    /// A builder makes the table for one L, or raises the shared out-of-memory error.
    using Builder = std::unique_ptr<T> (*)(unsigned iLevel);

    explicit QuadTableList(const char *pName) : m_aTables(pName) {}
    ~QuadTableList() { Release(); }
    QuadTableList(const QuadTableList &) = delete;
    QuadTableList &operator=(const QuadTableList &) = delete;

    /// The table for L, building the missing ones from the current length up to L in
    /// increasing order. When a build fails the tables completed before stay.
    const T &Get(unsigned iLevel, Builder pBuild)
    {
        if (iLevel < m_iLength.load(std::memory_order_acquire))
            return *m_aTables[iLevel];
        if (iLevel > s_iMaxQuadTableLevel)
            Error::ThrowBadAlloc();
        std::lock_guard<std::mutex> cLock(m_cLock);
        uint32_t iLength = m_iLength.load(std::memory_order_relaxed);
        if (m_aTables.Capacity() == 0 && !m_aTables.Resize(s_iMaxQuadTableLevel + 1))
            Error::ThrowBadAlloc();
        for (; iLength <= iLevel; ++iLength)
        {
            m_aTables[iLength] = pBuild(iLength).release();
            m_iLength.store(iLength + 1, std::memory_order_release);
        }
        return *m_aTables[iLevel];
    }

    /// Frees every table and the list itself.
    void Release()
    {
        std::lock_guard<std::mutex> cLock(m_cLock);
        const uint32_t iLength = m_iLength.exchange(0, std::memory_order_acq_rel);
        for (uint32_t i = 0; i < iLength; ++i)
            delete m_aTables[i];
        m_aTables.Clear();
    }

    /// The number of levels built, for tests and reports.
    uint32_t Length() const { return m_iLength.load(std::memory_order_acquire); }

private:
    std::mutex m_cLock;
    std::atomic<uint32_t> m_iLength{0};
    Array<T *> m_aTables; ///< capacity s_iMaxQuadTableLevel + 1 once anything was built; never moved
};

/// The three lists, load-time objects of the framework (defined with the registrations).
extern QuadTableList<QuadIndexTable> s_aQuadIndexTables;
extern QuadTableList<QuadEntryTable> s_aInvertedQuadIndexTables;
extern QuadTableList<QuadEntryTable> s_aQuadVertexIndexTables;

/// Frees every table of the three families (vertex tables first, then quad index tables,
/// then inverted tables) and empties the lists; the next request builds from L = 0 again.
void ReleaseQuadIndexTables();

} // namespace kalvex::detail
