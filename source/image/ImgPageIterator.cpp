/*
 * Walks an image region as a series of pages, each with its tile and the address of its pixels.
 * The iterator is itself the current tile: next has the walker write the page's position and size
 * into it, and clears it when no data comes back. Call next before using the tile or its data, and
 * stop when it returns false. The locking iterator adds an access mode, which it reduces to
 * reading or writing.
 */
#include "ImgPageIterator.h"

#include "Image.h"
#include "image/ImgPageWalker.h"

#include <algorithm>
#include <climits>

namespace kalvex {

namespace detail {

namespace {

constexpr int64_t s_iPageRows = 128;

int64_t FloorToPage(int64_t iValue)
{
    // Division truncates towards zero, so negative values are shifted first: -1 becomes -128 / 128
    // * 128 = -128 instead of 0.
    return (iValue >= 0 ? iValue : iValue - (s_iPageRows - 1)) / s_iPageRows * s_iPageRows;
}

int64_t CeilToPage(int64_t iValue)
{
    return FloorToPage(iValue + s_iPageRows - 1);
}

int32_t ToInt(int64_t iValue)
{
    return int32_t(std::clamp<int64_t>(iValue, INT_MIN, INT_MAX));
}

} // namespace

ImgPageWalker::ImgPageWalker(Image &cImage, const ImgTile &cRegion)
    : m_pImage(&cImage), m_iRow(0), m_iHeight(ToInt(cImage.Height())), m_iWidth(ToInt(cImage.Width())),
      m_bFragmented(cImage.Fragmented()), m_bTiled(cImage.Tiled()), m_iEndRow(0)
{
    // Outward to whole pages, then into the image's bounds (which start at row 0).
    const int64_t iFirstColumn = FloorToPage(cRegion.x);
    const int64_t iFirstRow = FloorToPage(cRegion.y);
    const int64_t iEndColumn = CeilToPage(int64_t(cRegion.x) + cRegion.width);
    const int64_t iEndRow = CeilToPage(int64_t(cRegion.y) + cRegion.height);
    const ImgTile cAligned(ToInt(iFirstColumn), ToInt(iFirstRow), ToInt(iEndColumn - iFirstColumn),
                           ToInt(iEndRow - iFirstRow));
    m_cAligned = ImgTile(cAligned, cImage.getBounds());
    if (m_cAligned.y < 0)
    {
        // Rows above the image are cut from the height before the start moves to 0, so the end row
        // stays put: y -10 with height 30 becomes y 0 with height 20.
        m_cAligned.height = ToInt(int64_t(m_cAligned.y) + m_cAligned.height);
        m_cAligned.y = 0;
    }
    m_iRow = m_cAligned.y;
    m_iEndRow = std::min<int64_t>(int64_t(m_cAligned.y) + m_cAligned.height, m_iHeight);
}

bool ImgPageWalker::Step(bool bWrite, ImgTile &outPage, void *&outData)
{
    const int64_t iRemaining = m_iEndRow - m_iRow;
    // The last page is cut short: 300 rows give pages of 128, 128 and 44.
    const int64_t iRows = m_bFragmented ? 1 : std::min(s_iPageRows, iRemaining);
    outPage = ImgTile(0, ToInt(m_iRow), m_iWidth, ToInt(iRows));
    outData = nullptr;
    if (m_iRow < m_iEndRow)
    {
        const int iRow = int(m_iRow);
        // Reading goes through the const overload of Data, so it does not call the writing one;
        // the cast merely fits the shared output pointer.
        outData = bWrite ? m_pImage->Data(iRow, true)
                         : const_cast<void *>(static_cast<const Image *>(m_pImage)->Data(iRow, true));
        m_iRow += m_bFragmented ? 1 : s_iPageRows;
    }
    return outData != nullptr;
}

} // namespace detail

ImgPageIterator::ImgPageIterator(Image *pImage, const ImgTile *pRegion, bool bWrite)
    : m_pImage(pImage), m_iMode(0), m_cRegion(pRegion ? *pRegion : pImage->getBounds()), m_bWrite(bWrite)
{
    if (pImage->getType() == Image::eRowAccess)
    {
        // The iterator owns the walker and deletes it in its destructor.
        m_pWalker = new detail::ImgPageWalker(*pImage, m_cRegion);
        m_iMode = 1;
    }
}

ImgPageIterator::~ImgPageIterator()
{
    delete m_pWalker;
}

bool ImgPageIterator::next()
{
    if (m_pWalker)
        m_pWalker->Step(m_bWrite, *this, m_pData);
    if (isEmpty())
        m_pData = nullptr;
    // A null address ends the walk, even if rows remain.
    if (!m_pData)
    {
        setEmpty();
        return false;
    }
    return true;
}

ImgLockPageIterator::ImgLockPageIterator(Image *pImage, const ImgTile *pRegion, AccessMode eMode)
    : ImgPageIterator(pImage, pRegion, eMode != eRead), m_eMode(eMode)
{
}

ImgLockPageIterator::~ImgLockPageIterator() = default;

bool ImgLockPageIterator::next()
{
    return ImgPageIterator::next();
}

} // namespace kalvex
