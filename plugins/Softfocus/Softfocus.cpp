/*
 * Connects the blur routines to the filter interface: it takes the radius, creates the
 * destination, makes sure the source is one contiguous buffer and picks the routine for its
 * channel count and format. The radius is held twice, as the raw float behind the parameter block
 * and as the attribute; processing reads the attribute, so setting a block has to update both.
 */
#include "Softfocus.h"

#include "BlurRoutines.h"
#include "BoxRadii.h"
#include "Error.h"
#include "Image.h"
#include "Kernel.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace kalvex;

namespace {

// The text serves as translation key and as template, with %1 replaced by the channel count. As
// this never returns, the branches of ProcessFilter that end in it cannot run on into the next
// one.
[[noreturn]] void ThrowUnsupported(const char *pText, unsigned iChannels)
{
    throw (new Error(QString(), Error::ecGeneral, "Softfocus::ProcessFilter", __FILE__, __LINE__))
        ->Format(QCoreApplication::translate("CCSurfaceSmoother", pText).arg(iChannels));
}

} // namespace

// The attribute is given the radius in the body, not in the initialiser list, because m_fRadius is
// declared after it and has no value until both members are constructed.
Softfocus::Softfocus() : m_fRadiusAttribute(this, QStringLiteral("Radius"), 1.f, 64.f, 1.f, 2)
{
    // The radius starts at 1, so that a filter processed before any parameter block blurs
    // by a defined amount.
    m_fRadiusAttribute.SetValue(m_fRadius, Attribute::tfSilent);
    Kernel()->Log(QStringLiteral("Creating blur filter object\n"));
    m_sName = QStringLiteral("Gaussian Blur");
    m_eLocationSupported = loGraphicsCard;
    m_eType = FilterType(1);
}

Softfocus::~Softfocus()
{
    Kernel()->Log(QStringLiteral("Deleting blur filter object\n"));
}

void Softfocus::setParameterBlock(void *pBlock, int iSize)
{
    if (iSize != int(sizeof(m_fRadius)) || !pBlock)
        return;
    // Copied bytewise, so the caller's block needs no particular alignment.
    std::memcpy(&m_fRadius, pBlock, sizeof(m_fRadius));
    m_fRadiusAttribute.SetValue(m_fRadius, Attribute::tfSilent);
}

int Softfocus::getParameterBlockSize() const
{
    return int(sizeof(m_fRadius));
}

// The pointer refers to the member itself: it is valid only while the filter lives, and its
// content changes with the next accepted block.
const void *Softfocus::getParameterBlockPtr() const
{
    return &m_fRadius;
}

void Softfocus::ProcessFilter(Image *pSource, Image *pDestination)
{
    const float fRadius = m_fRadiusAttribute.Value();
    const unsigned iWidth = pSource->Width();
    const unsigned iHeight = pSource->Height();
    Kernel()->Log(QStringLiteral("Softfocus::ProcessFilter - Blurring Image (%1, %2), radius = %3\n")
                      .arg(iWidth)
                      .arg(iHeight)
                      .arg(fRadius));
    // An empty source returns before the destination is created, which leaves that untouched.
    if (iWidth == 0 || iHeight == 0)
        return;
    const unsigned iChannels = pSource->ChannelCount();
    const enum Image::Format eFormat = pSource->Format();
    // Layouts are checked only further down, so an unsupported one throws after the destination
    // has been created.
    pDestination->Create(iWidth, iHeight, iChannels, eFormat, false, PixelDescriptor::eRGBA);

    // Owns the temporary image until the function ends; pFrom and pIn merely borrow from it, so it
    // must stay in this outer scope.
    std::unique_ptr<Node> pUntiledNode(Kernel()->CreateClassInstance(Image::StaticClass()));
    Image *pFrom = pSource;
    // A null data pointer is taken to mean a tiled source. The routines address pixels as packed
    // rows, so the whole image is first copied into an untiled one.
    if (!static_cast<const Image *>(pSource)->Data(-1, true))
    {
        Kernel()->Log(QStringLiteral("BlurImage -- making non tiled source\n"));
        auto *pUntiled = dynamic_cast<Image *>(pUntiledNode.get());
        pUntiled->Create(iWidth, iHeight, iChannels, eFormat, false, PixelDescriptor::eRGBA);
        pUntiled->copyTile(0, 0, int(iWidth), int(iHeight), *pSource, 0, 0);
        pFrom = pUntiled;
    }
    const void *pIn = static_cast<const Image *>(pFrom)->Data(-1, true);
    void *pOut = pDestination->Data(-1, true);
    const int w = int(iWidth), h = int(iHeight);
    // One set of radii serves both rows and columns, so the cap follows the longer side.
    const softfocus::BoxRadii cRadii = softfocus::MakeBoxRadii(fRadius, std::max(w, h));
    if (iChannels == 1)
    {
        switch (eFormat)
        {
        case Image::e8integer:
            return softfocus::BlurGray8(static_cast<const uint8_t *>(pIn), static_cast<uint8_t *>(pOut), w, h, cRadii);
        case Image::e16integer:
            return softfocus::BlurGray16(static_cast<const uint16_t *>(pIn), static_cast<uint16_t *>(pOut), w, h,
                                         cRadii);
        case Image::e16float:
            return softfocus::BlurGrayHalf(static_cast<const half_ *>(pIn), static_cast<half_ *>(pOut), w, h, cRadii);
        case Image::e32float:
            return softfocus::BlurGrayFloat(static_cast<const float *>(pIn), static_cast<float *>(pOut), w, h, cRadii);
        default:
            break;
        }
        ThrowUnsupported("BlurImage: Unsupported channel count & dataType %1\n", iChannels);
    }
    if (iChannels == 4)
    {
        if (eFormat == Image::e8integer)
        {
            Kernel()->Log(QStringLiteral("Softfocus::Using fixed point threaded blur\n"));
            return softfocus::BlurRGBA8(static_cast<const uint8_t *>(pIn), static_cast<uint8_t *>(pOut), w, h, cRadii);
        }
        if (eFormat == Image::e32float)
            return softfocus::BlurRGBAFloat(static_cast<const float *>(pIn), static_cast<float *>(pOut), w, h, cRadii);
        ThrowUnsupported("BlurImage: Unsupported channel count & dataType %1\n", iChannels);
    }
    // Reached for channel counts other than 1 and 4, whatever the format.
    ThrowUnsupported("BlurImage: Unsupported channel count %1\n", iChannels);
}
