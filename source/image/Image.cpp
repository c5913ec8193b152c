// Identity, proxy bookkeeping, page iterators, convenience forms and the extension list of
// the image interface.
#include "Image.h"

#include "AttributeWidgetFactories.h"

#include <memory>

namespace kalvex {

template class AttributePointer<Image>;

// Image attributes are edited through the image widget factory, which receives the attribute
// itself.
template <>
AttributeWidget *AttributePointer<Image>::CreateEditorWidget(QWidget *pParent, int iWidth)
{
    return CreateNewImageWidget(pParent, iWidth, this);
}

// Constant initialisation makes the counter ready before any image that a static object of another
// source file constructs.
constinit std::atomic<uint32_t> Image::s_iConstructed{0};

// `fetch_add` returns the old count, so one constructor alone sees 0 even when threads create
// images at once. The count rises before `UnitTest` runs, so images made during the test do not
// start it again.
Image::Image() : Node(QString(), QString())
{
    // Only the process's first image asks the environment.
    if (s_iConstructed.fetch_add(1, std::memory_order_relaxed) == 0 && qEnvironmentVariableIsSet("KALVEX_IMAGE_TEST"))
        UnitTest(100);
}

// The image owns its proxy; deleting a null one does nothing.
Image::~Image()
{
    delete m_pProxyImage;
    m_pProxyImage = nullptr;
    m_iProxyLevel = 0;
    m_bProxyDirty = false;
}

const ClassDesc *Image::RuntimeClass() const
{
    return &s_cMyClass;
}

// Counts 0 and 1 both give a single object from plain `new`; larger counts give an array from
// `new[]`, which must not be released with a plain `delete`. Each object is initialised before it
// is handed out.
Node *Image::CreateInstances(unsigned iCount)
{
    if (iCount < 2)
    {
        Image *pImage = new Image();
        pImage->Initialize();
        return pImage;
    }
    Image *pImages = new Image[iCount];
    for (unsigned i = 0; i < iCount; ++i)
        pImages[i].Initialize();
    return pImages;
}

// Proxy.

bool Image::setProxyLevel(uint8_t iLevel)
{
    // The test uses the requested level, before it is limited to 3.
    const unsigned iShift = iLevel;
    // Non-positive extents count as 0, and so do shifts of 32 or more, which C++ leaves undefined
    // for a 32-bit value.
    const auto fShrunk = [iShift](int iExtent) { return iExtent <= 0 || iShift >= 32 ? 0u : unsigned(iExtent) >> iShift; };
    // A 20 pixel wide image refuses level 5, as 20 >> 5 is 0, although the limited level 3 would
    // leave 2 pixels. A 40 pixel wide and high one passes with 1 and is then set to level 3.
    if (fShrunk(getBounds().width) == 0 || fShrunk(getBounds().height) == 0)
        return false;
    const uint8_t iLimited = iLevel > 3 ? 3 : iLevel;
    if (iLimited == m_iProxyLevel)
        return true;
    // The reported sizes follow the new level at once; the proxy's pixels are rebuilt only when
    // `getProxyImage` is next called.
    m_iProxyLevel = iLimited;
    markProxyDirty();
    return true;
}

// At level 0 the image stands for itself, so callers must not delete the result. Otherwise the
// image keeps ownership, and the pointer dies with the next `markProxyDirty` that finds a proxy.
Image *Image::getProxyImage()
{
    if (m_iProxyLevel == 0)
        return this;
    if (m_bProxyDirty || !m_pProxyImage)
        regenerateProxy();
    return m_pProxyImage;
}

void Image::markProxyDirty()
{
    // Without a proxy there is nothing to drop; `getProxyImage` builds one whenever the pointer is
    // null.
    if (!m_pProxyImage)
        return;
    delete m_pProxyImage;
    m_pProxyImage = nullptr;
    m_bProxyDirty = true;
}

// The shift rounds down: 100 pixels at level 3 give 12.
int Image::curWidth() const
{
    return int(Width() >> m_iProxyLevel);
}

int Image::curHeight() const
{
    return int(Height() >> m_iProxyLevel);
}

unsigned Image::curBytesPerPixel() const
{
    // A proxy is counted with one byte for each channel, whatever the depth of the full image.
    return m_iProxyLevel != 0 ? ChannelCount() : BytesPerPixel();
}

// With 100 by 50 pixels and 3 channels, level 1 gives 50 * 25 * 3 = 3750 bytes.
unsigned Image::curTotalBytes() const
{
    return unsigned(curWidth()) * unsigned(curHeight()) * curBytesPerPixel();
}

// Page iterators.

ImgPageIterator *Image::getPageIterator(const ImgTile &cRegion)
{
    const ImgTile cClipped(cRegion, getBounds());
    // A region without any pixel in the image yields null, so callers must check before iterating.
    if (cClipped.isEmpty())
        return nullptr;
    return new ImgPageIterator(this, &cClipped, false);
}

ImgLockPageIterator *Image::lockPageSet(const ImgTile &cRegion, ImgLockPageIterator::AccessMode eMode)
{
    const ImgTile cClipped(cRegion, getBounds());
    if (cClipped.isEmpty())
        return nullptr;
    return new ImgLockPageIterator(this, &cClipped, eMode);
}

// Convenience forms.

void Image::getTile(const ImgTile &cTile, void *pBuffer, const PixelDescriptor *pFormat)
{
    // The tile also serves as the buffer's rectangle, so the buffer must hold the whole tile.
    getSubTile(cTile, pBuffer, cTile, pFormat);
}

void Image::getTile(int iX, int iY, int iWidth, int iHeight, void *pBuffer, const PixelDescriptor *pFormat)
{
    getTile(ImgTile(iX, iY, iWidth, iHeight), pBuffer, pFormat);
}

void Image::setTile(const ImgTile &cTile, const void *pBuffer, const PixelDescriptor *pFormat)
{
    setSubTile(cTile, pBuffer, cTile, pFormat);
}

void Image::setTile(int iX, int iY, int iWidth, int iHeight, const void *pBuffer, const PixelDescriptor *pFormat)
{
    setTile(ImgTile(iX, iY, iWidth, iHeight), pBuffer, pFormat);
}

void Image::getSubTile(int iX, int iY, int iWidth, int iHeight, void *pBuffer, int iBufferX, int iBufferY,
                       int iBufferWidth, int iBufferHeight, const PixelDescriptor *pFormat)
{
    getSubTile(ImgTile(iX, iY, iWidth, iHeight), pBuffer, ImgTile(iBufferX, iBufferY, iBufferWidth, iBufferHeight),
               pFormat);
}

void Image::setSubTile(int iX, int iY, int iWidth, int iHeight, const void *pBuffer, int iBufferX, int iBufferY,
                       int iBufferWidth, int iBufferHeight, const PixelDescriptor *pFormat)
{
    setSubTile(ImgTile(iX, iY, iWidth, iHeight), pBuffer, ImgTile(iBufferX, iBufferY, iBufferWidth, iBufferHeight),
               pFormat);
}

void Image::copyTile(int iX, int iY, int iWidth, int iHeight, Image &cSource, int iArgument1, int iArgument2)
{
    copyTile(ImgTile(iX, iY, iWidth, iHeight), cSource, iArgument1, iArgument2);
}

ImgPageIterator *Image::getPageIterator(int iX, int iY, int iWidth, int iHeight)
{
    return getPageIterator(ImgTile(iX, iY, iWidth, iHeight));
}

ImgLockPageIterator *Image::lockPageSet(int iX, int iY, int iWidth, int iHeight, ImgLockPageIterator::AccessMode eMode)
{
    return lockPageSet(ImgTile(iX, iY, iWidth, iHeight), eMode);
}

void Image::fillTile(int iX, int iY, int iWidth, int iHeight, const void *pValue, const PixelDescriptor *pFormat,
                     const ImgTile *pLeaveOut)
{
    fillTile(ImgTile(iX, iY, iWidth, iHeight), pValue, pFormat, pLeaveOut);
}

// Files.

QString Image::SupportedExtensions(bool, bool, bool, bool, QString)
{
    // A class that does not override this adds nothing to the combined list.
    return QString();
}

QString Image::AllSupportedExtensions(bool b1, bool b2, bool b3, bool b4, const QString &sSeparator)
{
    QString sAll;
    for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
    {
        if (!pClass->IsDerivedFrom(StaticClass()))
            continue;
        // Asking for one instance matters: `unique_ptr` releases it with plain `delete`, which
        // would be wrong for an array.
        std::unique_ptr<Node> pInstance(pClass->CreateInstances(1));
        // The texts are joined as they come; the separator is only passed on to each class.
        if (auto *pImage = dynamic_cast<Image *>(pInstance.get()))
            sAll += pImage->SupportedExtensions(b1, b2, b3, b4, sSeparator);
    }
    return sAll;
}

} // namespace kalvex
