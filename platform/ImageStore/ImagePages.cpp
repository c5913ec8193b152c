#include "ImagePages.h"

#include "Block.h"
#include "Error.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace kalvex::imagestore {

namespace {

// Large pages come straight from the kernel: fresh mappings are zero without being touched,
// and freeing them returns the memory at once. The C allocator would serve them from its
// heap after a free raised its mapping threshold, and then clear every byte by hand.
constexpr int64_t s_iMappedPageBytes = 256 * 1024;

// A few large pages freed lately, kept mapped for the next copy of a page of their size. A
// copy overwrites every byte, so memory already touched serves it without the page fault
// per 4 KiB that a fresh mapping costs on first write; undo versions copy a page on every
// first write into it, and drop old versions as new ones come. Zeroed pages still come fresh
// from the kernel, and what is kept is bounded, so freeing still returns all but a few
// megabytes at once.
class RecentPages
{
public:
    static RecentPages &Shared()
    {
        // Never destroyed: pages may still be freed while the program ends.
        static RecentPages *s_pShared = new RecentPages();
        return *s_pShared;
    }
    /// A kept mapping of exactly the size, or null.
    void *Take(int64_t iBytes)
    {
        std::lock_guard cLock(m_cMutex);
        for (size_t i = 0; i < m_aPages.size(); ++i)
            if (m_aPages[i].second == iBytes)
            {
                void *pData = m_aPages[i].first;
                m_aPages.erase(m_aPages.begin() + std::ptrdiff_t(i));
                m_iBytes -= iBytes;
                return pData;
            }
        return nullptr;
    }
    /// Keeps the mapping, unmapping the oldest kept ones to make room; false when it is too
    /// large to keep and the caller must unmap it.
    bool Keep(void *pData, int64_t iBytes)
    {
        if (iBytes > s_iKeptBytes)
            return false;
        std::lock_guard cLock(m_cMutex);
        while (m_iBytes + iBytes > s_iKeptBytes)
        {
            munmap(m_aPages.front().first, size_t(m_aPages.front().second));
            m_iBytes -= m_aPages.front().second;
            m_aPages.erase(m_aPages.begin());
        }
        m_aPages.emplace_back(pData, iBytes);
        m_iBytes += iBytes;
        return true;
    }

private:
    static constexpr int64_t s_iKeptBytes = 16 * 1024 * 1024;
    std::mutex m_cMutex;
    std::vector<std::pair<void *, int64_t>> m_aPages;
    int64_t m_iBytes = 0;
};

void *AllocateBytes(int64_t iBytes, bool bZeroed)
{
    if (iBytes >= s_iMappedPageBytes)
    {
        if (!bZeroed)
            if (void *pKept = RecentPages::Shared().Take(iBytes))
                return pKept;
        void *pData = mmap(nullptr, size_t(iBytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return pData == MAP_FAILED ? nullptr : pData;
    }
    return bZeroed ? std::calloc(size_t(iBytes), 1) : std::malloc(size_t(iBytes));
}

void FreeBytes(void *pData, int64_t iBytes)
{
    if (iBytes >= s_iMappedPageBytes)
    {
        if (!RecentPages::Shared().Keep(pData, iBytes))
            munmap(pData, size_t(iBytes));
    }
    else
        std::free(pData);
}

// A page of the given size, zeroed or copied from the source; the bytes are registered
// first, so a refusal allocates nothing.
Page *NewPage(int64_t iBytes, const unsigned char *pCopyFrom)
{
    if (!kalvex::Block::RegisterMemoryBlock(iBytes))
    {
        kalvex::Block::LogAll(0.01f, false);
        Error::ThrowBadAlloc();
    }
    void *pData = AllocateBytes(iBytes, !pCopyFrom);
    if (!pData)
    {
        kalvex::Block::UnregisterMemoryBlock(iBytes);
        kalvex::Block::LogAll(0.01f, false);
        Error::ThrowBadAlloc();
    }
    if (pCopyFrom)
        std::memcpy(pData, pCopyFrom, size_t(iBytes));
    Page *pPage = new (std::nothrow) Page;
    if (!pPage)
    {
        FreeBytes(pData, iBytes);
        kalvex::Block::UnregisterMemoryBlock(iBytes);
        Error::ThrowBadAlloc();
    }
    pPage->m_iBytes = iBytes;
    pPage->m_pData = static_cast<unsigned char *>(pData);
    return pPage;
}

void ReleasePage(Page *pPage)
{
    if (!pPage || pPage->m_iUses.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    FreeBytes(pPage->m_pData, pPage->m_iBytes);
    kalvex::Block::UnregisterMemoryBlock(pPage->m_iBytes);
    delete pPage;
}

void ReleaseTable(PageTable &cTable)
{
    for (size_t i = 0; i < cTable.Count(); ++i)
    {
        ReleasePage(cTable.Get(i));
        cTable.Set(i, nullptr);
    }
}

} // namespace

ImagePages::ImagePages(int64_t iRowBytes, int iHeight, bool bTiled)
    : m_iRowBytes(iRowBytes), m_iHeight(iHeight), m_iPageRows(bTiled ? s_iPageRows : iHeight), m_bTiled(bTiled)
{
    const size_t iPages = size_t((int64_t(iHeight) + m_iPageRows - 1) / m_iPageRows);
    auto pTable = std::make_unique<PageTable>(iPages);
    for (size_t i = 0; i < iPages; ++i)
        pTable->Set(i, nullptr);
    try
    {
        for (size_t i = 0; i < iPages; ++i)
        {
            const int64_t iFirstRow = int64_t(i) * m_iPageRows;
            const int64_t iRows = std::min<int64_t>(m_iPageRows, iHeight - iFirstRow);
            pTable->Set(i, NewPage(iRows * iRowBytes, nullptr));
        }
    }
    catch (Error *)
    {
        ReleaseTable(*pTable);
        throw;
    }
    m_aVersions.push_back(std::move(pTable));
}

ImagePages::~ImagePages()
{
    for (auto &pTable : m_aVersions)
        ReleaseTable(*pTable);
}

const unsigned char *ImagePages::Row(int iRow) const
{
    const Page *pPage = Current().Get(size_t(iRow / m_iPageRows));
    return pPage->m_pData + int64_t(iRow % m_iPageRows) * m_iRowBytes;
}

unsigned char *ImagePages::WritableRow(int iRow)
{
    Page *pPage = Unshare(size_t(iRow / m_iPageRows));
    return pPage->m_pData + int64_t(iRow % m_iPageRows) * m_iRowBytes;
}

unsigned char *ImagePages::Block() const
{
    return m_bTiled ? nullptr : Current().Get(0)->m_pData;
}

Page *ImagePages::Unshare(size_t iPage)
{
    PageTable &cTable = *m_aVersions[size_t(m_iCurrent)];
    Page *pPage = cTable.Get(iPage);
    if (pPage->m_iUses.load(std::memory_order_acquire) == 1)
        return pPage;
    // Two writers of one shared page: the second finds the first one's copy.
    std::lock_guard cLock(m_cUnshare);
    pPage = cTable.Get(iPage);
    if (pPage->m_iUses.load(std::memory_order_acquire) == 1)
        return pPage;
    Page *pCopy = NewPage(pPage->m_iBytes, pPage->m_pData);
    cTable.Set(iPage, pCopy);
    ReleasePage(pPage);
    return pCopy;
}

void ImagePages::DropVersion(size_t iIndex)
{
    ReleaseTable(*m_aVersions[iIndex]);
    m_aVersions.erase(m_aVersions.begin() + std::ptrdiff_t(iIndex));
}

bool ImagePages::NewVersion()
{
    if (!m_bTiled)
        return false;
    PurgeNewerVersions();
    const PageTable &cCurrent = Current();
    auto pTable = std::make_unique<PageTable>(cCurrent.Count());
    for (size_t i = 0; i < cCurrent.Count(); ++i)
    {
        Page *pPage = cCurrent.Get(i);
        pPage->m_iUses.fetch_add(1, std::memory_order_relaxed);
        pTable->Set(i, pPage);
    }
    m_aVersions.push_back(std::move(pTable));
    m_iCurrent = int(m_aVersions.size()) - 1;
    return true;
}

bool ImagePages::PrevVersion()
{
    if (!m_bTiled || m_iCurrent == 0)
        return false;
    --m_iCurrent;
    return true;
}

bool ImagePages::NextVersion()
{
    if (!m_bTiled || m_iCurrent + 1 >= VersionCount())
        return false;
    ++m_iCurrent;
    return true;
}

bool ImagePages::MergeOldestVersions()
{
    if (!m_bTiled || VersionCount() < 2)
        return false;
    // The two oldest become one: the older goes unless it is the one shown.
    if (m_iCurrent == 0)
        DropVersion(1);
    else
    {
        DropVersion(0);
        --m_iCurrent;
    }
    return true;
}

bool ImagePages::PurgeNewerVersions()
{
    if (!m_bTiled)
        return false;
    while (VersionCount() > m_iCurrent + 1)
        DropVersion(size_t(VersionCount() - 1));
    return true;
}

bool ImagePages::PurgeAllButCurrentVersion()
{
    if (!m_bTiled)
        return false;
    PurgeNewerVersions();
    while (m_iCurrent > 0)
    {
        DropVersion(0);
        --m_iCurrent;
    }
    return true;
}

} // namespace kalvex::imagestore
