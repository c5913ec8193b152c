// Page iterators: which pages of an image meet a region, where their rows lie, and how the
// access mode chooses between reading and writing the image's rows.
#include "ImgPageIterator.h"

#include "Image.h"

#include "RowImage.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

using namespace kalvex;
using kalvex::test::RowImage;

namespace {

// A copy of one step of the walk. The iterator is itself the current tile and changes with each
// next(), so its state has to be saved before moving on.
struct PageSeen
{
    ImgTile m_cPage;
    void *m_pData;
};

std::vector<PageSeen> Walk(ImgPageIterator &cPages)
{
    std::vector<PageSeen> aPages;
    // next() has to come before the first read, because it is what moves the iterator onto the
    // first page.
    while (cPages.next())
        aPages.push_back({cPages, cPages.dataPtr()});
    // After the last page the iterator must hold an empty tile and no pointer, so that stale page
    // data can't be used after the loop.
    EXPECT_EQ(static_cast<const ImgTile &>(cPages), ImgTile());
    EXPECT_EQ(cPages.dataPtr(), nullptr);
    return aPages;
}

} // namespace

TEST(ImgPageIterator, PagesAreBandsOf128RowsAcrossTheImage)
{
    RowImage cImage(7, 300);
    struct Case
    {
        ImgTile m_cRegion;
        std::vector<int> m_aRows;
        std::vector<int> m_aHeights;
    };
    // 300 rows split into bands of 128, 128 and 44. The region (3, 127, 1, 2) covers rows 127 and
    // 128, on either side of a band edge, and so needs two pages. The region at -500 ends at 1 and
    // still reaches pixel (0, 0).
    const Case aCases[] = {
        {ImgTile(0, 0, 7, 300), {0, 128, 256}, {128, 128, 44}},
        {ImgTile(0, 129, 10, 1), {128}, {128}},
        {ImgTile(0, 0, 1, 1), {0}, {128}},
        {ImgTile(3, 127, 1, 2), {0, 128}, {128, 128}},
        {ImgTile(-500, -500, 501, 501), {0}, {128}},
        {ImgTile(0, 299, INT_MAX, INT_MAX), {256}, {44}}, // region ends past INT_MAX: no wrap
        {ImgTile(0, 300, 7, 5), {256}, {44}}, // widened to whole pages before clipping
    };
    for (const Case &c : aCases)
    {
        ImgPageIterator cPages(&cImage, &c.m_cRegion, false);
        const std::vector<PageSeen> aPages = Walk(cPages);
        ASSERT_EQ(aPages.size(), c.m_aRows.size());
        for (size_t i = 0; i < aPages.size(); ++i)
        {
            // A page spans the full width of 7 whatever columns the region asks for; the region
            // selects bands only.
            EXPECT_EQ(aPages[i].m_cPage, ImgTile(0, c.m_aRows[i], 7, c.m_aHeights[i]));
            EXPECT_EQ(aPages[i].m_pData, cImage.RowAddress(c.m_aRows[i]));
        }
    }
    // Without a region the iterator walks the image's bounds.
    ImgPageIterator cAll(&cImage, nullptr, false);
    EXPECT_EQ(Walk(cAll).size(), 3u);
}

TEST(ImgPageIterator, FragmentedImagesHaveOnePagePerRow)
{
    RowImage cImage(4, 300, PixelDescriptor(), true);
    const ImgTile cRegion(0, 129, 10, 1);
    ImgPageIterator cPages(&cImage, &cRegion, false);
    const std::vector<PageSeen> aPages = Walk(cPages);
    // The region widens to the rows 128 to 255, one page each.
    ASSERT_EQ(aPages.size(), 128u);
    // Page i is row 128 + i, one row high and clipped to the image width of 4, although the region
    // is 10 wide.
    for (size_t i = 0; i < aPages.size(); ++i)
    {
        EXPECT_EQ(aPages[i].m_cPage, ImgTile(0, 128 + int(i), 4, 1));
        EXPECT_EQ(aPages[i].m_pData, cImage.RowAddress(128 + int(i)));
    }
}

TEST(ImgPageIterator, OnlyImagesWithRowAccessHavePages)
{
    RowImage cImage(4, 10);
    // The type has to change before the iterator is built. The image still has its 10 rows, but
    // the walk must end at the first next().
    cImage.SetType(Image::eUnknownType);
    ImgPageIterator cPages(&cImage, nullptr, false);
    EXPECT_FALSE(cPages.next());
    EXPECT_EQ(cPages.dataPtr(), nullptr);
}

TEST(ImgPageIterator, ImageHandsOutIteratorsForRegionsThatMeetIt)
{
    RowImage cImage(10, 10);
    // A region that misses the image gives a null pointer and not an iterator without pages, so
    // callers must test the result before using it.
    EXPECT_EQ(cImage.getPageIterator(-10, -10, 5, 5), nullptr);
    EXPECT_EQ(cImage.lockPageSet(10, 0, 5, 5, ImgLockPageIterator::eRead), nullptr);
    // The caller owns the returned iterator, hence the unique_ptr here and in the test of the
    // access modes.
    std::unique_ptr<ImgPageIterator> pPages(cImage.getPageIterator(ImgTile(-3, 2, 5, 5)));
    ASSERT_NE(pPages, nullptr);
    EXPECT_FALSE(pPages->writeAccess());
    ASSERT_TRUE(pPages->next());
    // The region covers only columns -3 to 1 and rows 2 to 6, yet the page is the whole image,
    // since its 10 rows fit in one band.
    EXPECT_EQ(static_cast<const ImgTile &>(*pPages), ImgTile(0, 0, 10, 10));
    EXPECT_FALSE(pPages->next());
}

TEST(ImgLockPageIterator, ModeChoosesTheReadOrWriteRows)
{
    RowImage cImage(4, 200);
    struct Case
    {
        ImgLockPageIterator::AccessMode m_eMode;
        bool m_bWrite;
    };
    for (const Case &c : {Case{ImgLockPageIterator::eRead, false}, Case{ImgLockPageIterator::eWrite, true},
                          Case{ImgLockPageIterator::eLuminanceDestination, true}})
    {
        // The image is shared by the three modes, so the counter restarts before the lock; rows
        // requested while locking or while walking are both counted.
        cImage.m_iWritableRows = 0;
        std::unique_ptr<ImgLockPageIterator> pPages(cImage.lockPageSet(0, 0, 4, 200, c.m_eMode));
        ASSERT_NE(pPages, nullptr);
        EXPECT_EQ(pPages->accessMode(), c.m_eMode);
        EXPECT_EQ(pPages->writeAccess(), c.m_bWrite);
        EXPECT_EQ(Walk(*pPages).size(), 2u);
        // Reading reaches the rows through the const Data, which never copies a shared page.
        EXPECT_EQ(cImage.m_iWritableRows, c.m_bWrite ? 2 : 0);
    }
}
