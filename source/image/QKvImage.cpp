/*
 * Loads a picture through the registered image class, keeps its samples and derives a 32-bit
 * display image from them. Loading flips the rows, makes sure the pixels lie in one block,
 * converts, and only then swaps the new pair in for the old one. Changes of exposure or flat
 * colour convert again from the kept samples, so rounding does not build up, and pixel queries
 * read those samples rather than the display.
 */
#include "image/QKvImage.h"

#include "Error.h"
#include "Image.h"
#include "Kernel.h"

#include <QtGui/QImage>

#include <memory>

namespace kalvex {

namespace {

/// An image of the registered implementation; the registry's error passes on.
std::unique_ptr<Image> NewImage()
{
    std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(Image::StaticClass()));
    auto *pImage = dynamic_cast<Image *>(pNode.get());
    if (!pImage)
        throw (new Error(QString(), Error::ecGeneral, "QKvImage::load", "utils/kvimage", __LINE__))
            ->Format(Kernel::tr("No preferred descendant class found for %1").arg(Image::StaticClass()->Name()));
    // Ownership passes from the node pointer to the image pointer. On the error path above the
    // node is still owned, and is deleted as the exception leaves.
    pNode.release();
    return std::unique_ptr<Image>(pImage);
}

/// The conversion reads the whole pixel block at once; an image kept in tiles is copied
/// into one block first.
std::unique_ptr<Image> UntiledCopy(Image &cTiled)
{
    std::unique_ptr<Image> pCopy = NewImage();
    pCopy->Create(cTiled.Width(), cTiled.Height(), cTiled.ChannelCount(), cTiled.Format(), false, cTiled.channelOrder());
    pCopy->copyTile(cTiled.getBounds(), cTiled, 0, 0);
    return pCopy;
}

} // namespace

QKvImage::QKvImage() = default;

// The header only declares QImage and Image; deleting them needs the full types included here.
QKvImage::~QKvImage()
{
    delete m_pDisplay;
    delete m_pSource;
}

bool QKvImage::load(const QString &sPath)
{
    // Everything is built beside the current picture, which is replaced only at the end.
    std::unique_ptr<Image> pSource = NewImage();
    pSource->Load(sPath, 0);
    pSource->VerticalFlip();
    // The const form of Data is tested because the conversion uses that form, and a null block
    // would make it clear the display. The copy is complete before the assignment destroys the
    // original.
    if (pSource->Tiled() || !static_cast<const Image &>(*pSource).Data(-1, true))
        pSource = UntiledCopy(*pSource);
    const enum Image::Format eFormat = pSource->Format();
    const int iChannels = int(pSource->ChannelCount());
    Kernel()->Log(QStringLiteral("Image loaded size nx=%1, ny=%2, nc=%3, dType=%4\n")
                      .arg(pSource->Width())
                      .arg(pSource->Height())
                      .arg(iChannels)
                      .arg(int(eFormat)));
    auto pDisplay = std::make_unique<QImage>(int(pSource->Width()), int(pSource->Height()),
                                             iChannels == 3 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    // A QImage is null when its memory cannot be had, and also when a side is 0.
    if (pDisplay->isNull())
        throw (new Error(QString(), Error::ecGeneral, "QKvImage::load", "utils/kvimage", __LINE__))
            ->Format(tr("Unable to allocate a QT Image"));
    const uint16_t iBitsPerPixel =
        detail::ConvertForDisplay(*pSource, iChannels, *pDisplay, m_fExposure, m_bFlatColor, m_iBitsPerPixel);
    // An unsupported channel count has already thrown above; the steps from here on just swap
    // pointers and plain values.
    delete m_pSource;
    m_pSource = pSource.release();
    delete m_pDisplay;
    m_pDisplay = pDisplay.release();
    m_iChannelCount = iChannels;
    m_bFloat = eFormat == Image::e16float || eFormat == Image::e32float;
    m_iBitsPerPixel = iBitsPerPixel;
    return true;
}

void QKvImage::setExposure(float fStops)
{
    // Stored even without a picture, since the next load converts with it.
    m_fExposure = fStops;
    if (m_pDisplay)
        updateImage();
}

void QKvImage::changeExposure(float fDelta)
{
    setExposure(m_fExposure + fDelta);
}

void QKvImage::toggleFlatColor()
{
    m_bFlatColor = !m_bFlatColor;
    updateImage();
}

void QKvImage::updateImage()
{
    if (!m_pDisplay || !m_pSource)
        return;
    m_iBitsPerPixel =
        detail::ConvertForDisplay(*m_pSource, m_iChannelCount, *m_pDisplay, m_fExposure, m_bFlatColor, m_iBitsPerPixel);
}

void QKvImage::pixelValue(int iX, int iY, float &outR, float &outG, float &outB, float &outA) const
{
    // Negative coordinates must be refused before the casts below, which would turn −1 into a huge
    // unsigned value.
    if (!m_pSource || !m_pDisplay || iX < 0 || iY < 0 || iX >= m_pDisplay->width() || iY >= m_pDisplay->height())
        return;
    const unsigned x = unsigned(iX);
    const unsigned y = unsigned(iY);
    if (m_iChannelCount == 3 || m_iChannelCount == 4)
    {
        outR = m_pSource->ValueAt(x, y, 0u);
        outG = m_pSource->ValueAt(x, y, 1u);
        outB = m_pSource->ValueAt(x, y, 2u);
        if (m_iChannelCount == 4)
            outA = m_pSource->ValueAt(x, y, 3u);
        return;
    }
    outR = outG = outB = outA = m_pSource->ValueAt(x, y, 0u);
}

} // namespace kalvex
