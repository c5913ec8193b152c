#pragma once
/// \file ImgPageIterator.h
/// Walking the storage of an image page by page.

#include "ImgTile.h"

namespace kalvex {

class Image;

namespace detail {
struct ImgPageWalker;
}

/// Visits the pages of an image that meet a region, top to bottom. A page is a band of rows
/// spanning the image's full width: 128 rows starting at a multiple of 128, or one row when
/// the image is fragmented. After each `next` that returns true, the base tile holds the
/// page's rectangle (not clipped to the region) and `dataPtr` the address of its first
/// pixel; the rows of a page follow each other without gaps. Only images of type 1 (rows
/// reachable through `Image::Data`) yield pages.
/// An iterator taken for writing reaches pages through the non-const `Image::Data`, one for
/// reading through the const form, so an image that shares pages between versions copies
/// none for a read. The image must outlive the iterator and keep its size meanwhile.
/// Thread-safety: an iterator belongs to one thread; iterators over disjoint regions of one
/// image may run on different threads when the image's `Data` allows it. Not copyable: the
/// page walker has one owner.
class ImgPageIterator : public ImgTile
{
public:
    /// Iterates the pages of the image that meet the region (null: the image's bounds).
    /// bWrite tells that the pages will be written.
    ImgPageIterator(Image *pImage, const ImgTile *pRegion, bool bWrite);
    virtual ~ImgPageIterator();
    ImgPageIterator(const ImgPageIterator &) = delete;
    ImgPageIterator &operator=(const ImgPageIterator &) = delete;

    /// Advances to the next page; false (and the empty tile) when there is none.
    virtual bool next();

    void *dataPtr() const { return m_pData; }
    /// True when the pages are reached for writing.
    bool writeAccess() const { return m_bWrite; }

protected:
    detail::ImgPageWalker *m_pWalker = nullptr; ///< owned; null for images without row access
    Image *m_pImage;
    int m_iMode;            ///< 1 when a page walker exists, else 0
    void *m_pData = nullptr; ///< the current page's first pixel
    ImgTile m_cRegion;
    bool m_bWrite;
};

/// A page iterator that also carries an access mode for the concrete image: 0 reading,
/// 1 writing, 2 the destination of the luminance copies. Every mode other than 0 reaches the
/// pages for writing.
class ImgLockPageIterator : public ImgPageIterator
{
public:
    enum AccessMode : int32_t
    {
        eRead = 0,
        eWrite = 1,
        eLuminanceDestination = 2
    };

    ImgLockPageIterator(Image *pImage, const ImgTile *pRegion, AccessMode eMode);
    ~ImgLockPageIterator() override;

    bool next() override;
    void *dataPtr() const { return m_pData; }
    AccessMode accessMode() const { return m_eMode; }

private:
    [[maybe_unused]] int32_t m_iReserved = 0; ///< left to the concrete image
    AccessMode m_eMode;
};

} // namespace kalvex
