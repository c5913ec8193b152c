/*
 * Creates the image's storage and serves row access, single channel values, fills, flips and
 * version steps from it. The pixels live in an `ImagePages`, while the descriptor, format and
 * tiled flag kept beside it tell how to read the bytes. `Create` builds new storage first and lets
 * `Adopt` swap it in. Reads take rows as they are, whereas writes ask for a writable row, which
 * may replace a page shared with another version. A row pointer fetched before such a write can
 * therefore still show the older version's page.
 */
#include "ImageStore/ImageStore.h"

#include "ChannelValues.h"
#include "ImagePages.h"

#include "Error.h"
#include "PixelConversion.h"

#include <QtCore/QCoreApplication>

#include <climits>
#include <cstring>
#include <vector>

namespace kalvex {

ClassDesc ImageStore::s_cMyClass(Image::StaticClass(), Image::StaticClass(), QStringLiteral("ImageStore"),
                                 QStringLiteral("ImageStore"), &ImageStore::CreateInstances, 0, 0);

namespace {

// The channel type an image of each format keeps in its descriptor. The integer and depth
// formats that no conversion handles carry reserved codes of their element size: 6 (4 bytes)
// for e32integer, 5 (2 bytes) for the two 16-bit depth formats, 7 (4 bytes) for the last.
PixelDescriptor::ChannelType ChannelTypeOf(enum Image::Format eFormat)
{
    // Indexed by the format's number, which must lie in 0 to 7; `Create` checks this before it
    // asks for a type.
    static constexpr int32_t s_aTypes[8] = {PixelDescriptor::eUChar, PixelDescriptor::eUShort, 6, PixelDescriptor::eHalf,
                                            PixelDescriptor::eFloat, 5, 5, 7};
    return PixelDescriptor::ChannelType(s_aTypes[eFormat]);
}

// True when ConvertPixelRun writes something for the pair.
bool Convertible(const PixelDescriptor &cTo, const PixelDescriptor &cFrom)
{
    // Equal layouts pass whatever they are, even 2 channels or a reserved code. A 2-channel half
    // image thus accepts a 2-channel half value but not a 4-channel one.
    if (cTo.type == cFrom.type && cTo.channels == cFrom.channels)
        return true;
    auto fHandled = [](const PixelDescriptor &c) {
        return c.type >= PixelDescriptor::eUChar && c.type <= PixelDescriptor::eFloat &&
               (c.channels == 1 || c.channels == 3 || c.channels == 4);
    };
    return fHandled(cTo) && fHandled(cFrom);
}

} // namespace

ImageStore::ImageStore()
{
    m_eType = eRowAccess;
}

// Defined here because the header only declares `ImagePages`, and the `unique_ptr` needs the
// complete type to delete it.
ImageStore::~ImageStore() = default;

enum Image::Format ImageStore::Format()
{
    return m_eFormat;
}

bool ImageStore::isAllocated() const
{
    return m_pPages != nullptr;
}

void ImageStore::Create(unsigned iWidth, unsigned iHeight, unsigned iChannels, enum Image::Format eFormat, bool bTiled,
                        PixelDescriptor::MemoryChannelOrder eOrder)
{
    // The cast to unsigned also turns a negative format into a large number, so one comparison
    // covers both ends.
    if (iChannels < 1 || iChannels > 4 || unsigned(eFormat) > 7)
        throw (new Error(QString(), Error::ecGeneral, "ImageStore::Create", "ImageStore", __LINE__))
            ->Format(QCoreApplication::translate("ImageStore", "Unsupported image layout: %1 channels, format %2")
                         .arg(iChannels)
                         .arg(int(eFormat)));
    if (iWidth == 0 || iHeight == 0)
    {
        // Both sides become 0 even if only one was: 100 × 0 is kept as 0 × 0, with the channels
        // and format still recorded.
        Adopt(nullptr, 0, 0, iChannels, eFormat, eOrder);
        m_bTiled = bTiled;
        return;
    }
    // Sizes in 64 bits: an image whose bytes do not fit the 32-bit totals is refused before
    // anything is allocated.
    const uint64_t iPixelBytes = uint64_t(iChannels) * uint64_t(PixelDescriptor::ElementSize(ChannelTypeOf(eFormat)));
    const uint64_t iTotal = uint64_t(iWidth) * iHeight * iPixelBytes;
    if (iTotal > UINT_MAX || iWidth > unsigned(INT_MAX) || iHeight > unsigned(INT_MAX))
        Error::ThrowBadAlloc();
    // Old and new storage exist side by side until `Adopt` runs, so a refused allocation throws
    // while the old pixels are still in place.
    auto pPages = std::make_unique<imagestore::ImagePages>(int64_t(iWidth * iPixelBytes), int(iHeight), bTiled);
    Adopt(std::move(pPages), iWidth, iHeight, iChannels, eFormat, eOrder);
    m_bTiled = bTiled;
}

// The previous storage goes together with all its versions. The tiled flag is left to the caller,
// and the modification flag keeps its value.
void ImageStore::Adopt(std::unique_ptr<imagestore::ImagePages> pPages, unsigned iWidth, unsigned iHeight,
                       unsigned iChannels, enum Image::Format eFormat, PixelDescriptor::MemoryChannelOrder eOrder)
{
    m_pPages = std::move(pPages);
    m_eFormat = eFormat;
    m_cDescriptor.pixel = PixelDescriptor(int8_t(iChannels), ChannelTypeOf(eFormat), eOrder, 1);
    m_cDescriptor.bounds = ImgTile(0, 0, int(iWidth), int(iHeight));
    markProxyDirty();
}

unsigned ImageStore::Width() const
{
    return unsigned(getBounds().width);
}

unsigned ImageStore::Height() const
{
    return unsigned(getBounds().height);
}

unsigned ImageStore::ChannelCount() const
{
    return unsigned(cSize());
}

unsigned ImageStore::BytesPerPixel() const
{
    return unsigned(m_cDescriptor.BytesPerPixel());
}

unsigned ImageStore::TotalBytes() const
{
    return Width() * Height() * BytesPerPixel();
}

bool ImageStore::Fragmented() const
{
    return false;
}

bool ImageStore::Tiled() const
{
    return m_bTiled;
}

// Untiled images report 128 rows too, although they hold one block. The last band may be shorter:
// 300 rows give 128, 128 and 44.
void ImageStore::getPageSize(int &outWidth, int &outHeight)
{
    outWidth = int(Width());
    outHeight = imagestore::ImagePages::s_iPageRows;
}

const void *ImageStore::Data(int iRow, bool) const
{
    if (!m_pPages)
        return nullptr;
    if (iRow == -1)
        return m_pPages->Block();
    if (iRow < 0 || iRow >= getBounds().height)
        return nullptr;
    return m_pPages->Row(iRow);
}

// A non-const image selects this form even for a mere read, which then copies a shared page. It
// does not call `setDirty`; that is left to whoever writes through the pointer.
void *ImageStore::Data(int iRow, bool)
{
    if (!m_pPages)
        return nullptr;
    // Nothing needs unsharing here: an untiled image refuses new versions, so its single page has
    // one holder.
    if (iRow == -1)
        return m_pPages->Block();
    if (iRow < 0 || iRow >= getBounds().height)
        return nullptr;
    return m_pPages->WritableRow(iRow);
}

float ImageStore::ValueAt(unsigned iX, unsigned iY, unsigned iChannel) const
{
    if (!m_pPages || iX >= Width() || iY >= Height() || iChannel >= ChannelCount())
        return 0.0f;
    const int iElement = m_cDescriptor.pixel.ElementSize();
    const unsigned char *pRow = m_pPages->Row(int(iY));
    // Channels are interleaved: with 4 channels of 2 bytes, channel 2 of pixel 10 starts at byte
    // (10 * 4 + 2) * 2 = 84.
    return imagestore::ReadChannel(pRow + (int64_t(iX) * cSize() + iChannel) * iElement, m_cDescriptor.pixel.type);
}

void ImageStore::SetValueAt(unsigned iX, unsigned iY, unsigned iChannel, float fValue)
{
    if (!m_pPages || iX >= Width() || iY >= Height() || iChannel >= ChannelCount())
        return;
    setDirty();
    const int iElement = m_cDescriptor.pixel.ElementSize();
    unsigned char *pRow = m_pPages->WritableRow(int(iY));
    // Integer types truncate, so a value may read back lower: 0.5 in 8 bits is stored as 127 and
    // reads as about 0.498.
    imagestore::WriteChannel(pRow + (int64_t(iX) * cSize() + iChannel) * iElement, m_cDescriptor.pixel.type, fValue);
}

void ImageStore::fillTile(const ImgTile &cRegion, const void *pValue, const PixelDescriptor *pFormat)
{
    const ImgTile cClipped(cRegion, getBounds());
    if (cClipped.isEmpty() || !m_pPages)
        return;
    const PixelDescriptor &cOwn = m_cDescriptor.pixel;
    // Leaving here keeps an unsupported pair from filling the region with the zeros that `aPixel`
    // starts with.
    if (pFormat && !Convertible(cOwn, *pFormat))
        return;
    setDirty();
    const int64_t iPixel = cOwn.PixelSize();
    // The largest pixel `Create` admits takes 16 bytes, 4 channels of 4 bytes.
    unsigned char aPixel[32] = {};
    ConvertPixelRun(aPixel, pValue, 1, cOwn, pFormat);
    // One row of the fill, copied into every row of the region.
    std::vector<unsigned char> aRow(size_t(cClipped.width * iPixel));
    for (int64_t i = 0; i < cClipped.width; ++i)
        std::memcpy(aRow.data() + i * iPixel, aPixel, size_t(iPixel));
    // Each row is fetched anew because rows 127 and 128 of a tiled image lie in separate
    // allocations.
    for (int iRow = cClipped.y; iRow < cClipped.y + cClipped.height; ++iRow)
        std::memcpy(m_pPages->WritableRow(iRow) + cClipped.x * iPixel, aRow.data(), aRow.size());
}

void ImageStore::VerticalFlip()
{
    if (!m_pPages)
        return;
    setDirty();
    const int iHeight = int(Height());
    const size_t iRowBytes = size_t(Width()) * BytesPerPixel();
    std::vector<unsigned char> aRow(iRowBytes);
    // Stops at the middle, as going on would swap the rows back; of 5 rows, 0 and 4 then 1 and 3
    // change places and row 2 stays.
    for (int i = 0; i < iHeight - 1 - i; ++i)
    {
        unsigned char *pTop = m_pPages->WritableRow(i);
        // `pTop` stays valid: if both rows share a page, the first call has already unshared it.
        unsigned char *pBottom = m_pPages->WritableRow(iHeight - 1 - i);
        std::memcpy(aRow.data(), pTop, iRowBytes);
        std::memcpy(pTop, pBottom, iRowBytes);
        std::memcpy(pBottom, aRow.data(), iRowBytes);
    }
}

// Versions: only tiled images keep them.

bool ImageStore::NewVersion()
{
    // Versions newer than the current one are discarded. The proxy stays, since the new version
    // starts with the same pages.
    return m_pPages && m_pPages->NewVersion();
}

bool ImageStore::PrevVersion()
{
    if (!m_pPages || !m_pPages->PrevVersion())
        return false;
    // Other pixels may show now, so the proxy is dropped, but stepping does not count as a
    // modification.
    markProxyDirty();
    return true;
}

bool ImageStore::NextVersion()
{
    if (!m_pPages || !m_pPages->NextVersion())
        return false;
    markProxyDirty();
    return true;
}

int ImageStore::NumVersions()
{
    // Without storage the count is 1, the same as for an image that has no history yet.
    return m_pPages ? m_pPages->VersionCount() : 1;
}

bool ImageStore::MergeOldestVersions()
{
    // The version shown survives, so the proxy still fits; with the third of three shown, the
    // first goes and two remain.
    return m_pPages && m_pPages->MergeOldestVersions();
}

bool ImageStore::PurgeNewerVersions()
{
    return m_pPages && m_pPages->PurgeNewerVersions();
}

bool ImageStore::PurgeAllButCurrentVersion()
{
    return m_pPages && m_pPages->PurgeAllButCurrentVersion();
}

bool ImageStore::isDirty() const
{
    return m_bDirty;
}

void ImageStore::setDirty()
{
    m_bDirty = true;
    markProxyDirty();
}

void ImageStore::setClean()
{
    // Leaves the proxy alone, as it depends on the pixels and not on this flag.
    m_bDirty = false;
}

} // namespace kalvex
