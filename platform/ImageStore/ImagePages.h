#pragma once
// The pixel storage of ImageStore: tables of reference-counted pages of 128 rows, one table
// per version, pages shared between versions and copied only when written while shared.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace kalvex::imagestore {

/// One band of rows. Its bytes are registered with the memory-block registry while it lives.
struct Page
{
    std::atomic<int> m_iUses{1}; ///< page tables holding it
    int64_t m_iBytes = 0;
    unsigned char *m_pData = nullptr;
};

/// The pages of one version, one slot per band of rows. Slots are atomic, so a thread may
/// replace its page (unsharing it) while other threads read or replace other slots.
class PageTable
{
public:
    explicit PageTable(size_t iCount) : m_iCount(iCount), m_pSlots(new std::atomic<Page *>[iCount]) {}
    size_t Count() const { return m_iCount; }
    Page *Get(size_t i) const { return m_pSlots[i].load(std::memory_order_acquire); }
    void Set(size_t i, Page *pPage) { m_pSlots[i].store(pPage, std::memory_order_release); }

private:
    size_t m_iCount;
    std::unique_ptr<std::atomic<Page *>[]> m_pSlots;
};

/// The rows of one image and the versions that undo steps through. A tiled image holds a
/// page per 128 rows, allocated apart; an untiled one a single page holding every row (one
/// block). A new version shares every page of the current one; writing a row through
/// `WritableRow` first copies its page when another version still holds it, so history
/// costs memory in proportion to the painted area. Reading never copies.
/// Thread-safety: `Row` and `WritableRow` may run on many threads at once (also for rows of
/// one page: unsharing is serialised); the version operations need the image to themselves.
class ImagePages
{
public:
    /// Zeroed storage for the rows; raises the shared out-of-memory error when the registry
    /// or the allocator refuses, leaving nothing allocated.
    ImagePages(int64_t iRowBytes, int iHeight, bool bTiled);
    ~ImagePages();
    ImagePages(const ImagePages &) = delete;
    ImagePages &operator=(const ImagePages &) = delete;

    static constexpr int s_iPageRows = 128;

    const unsigned char *Row(int iRow) const;
    unsigned char *WritableRow(int iRow);
    /// The one block of an untiled image; null for a tiled one.
    unsigned char *Block() const;
    bool Tiled() const { return m_bTiled; }

    bool NewVersion();
    bool PrevVersion();
    bool NextVersion();
    int VersionCount() const { return int(m_aVersions.size()); }
    bool MergeOldestVersions();
    bool PurgeNewerVersions();
    bool PurgeAllButCurrentVersion();

private:
    const PageTable &Current() const { return *m_aVersions[size_t(m_iCurrent)]; }
    Page *Unshare(size_t iPage);
    void DropVersion(size_t iIndex);

    int64_t m_iRowBytes;
    int m_iHeight;
    int m_iPageRows; ///< 128 for a tiled image, the whole height for an untiled one
    bool m_bTiled;
    std::vector<std::unique_ptr<PageTable>> m_aVersions;
    int m_iCurrent = 0;
    std::mutex m_cUnshare;
};

} // namespace kalvex::imagestore
