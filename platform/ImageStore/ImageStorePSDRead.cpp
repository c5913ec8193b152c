// Reading layered documents: the handle, the document and layer settings, layer pixels and
// the merged image. Rows follow the image's order: the document's last row is row 0.
#include "ImageStore/ImageStore.h"

#include "PSDBlendModes.h"

#include "Error.h"
#include "libPSD.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <climits>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace kalvex {

using namespace orvt::libPSD;

namespace {

// Documents of the format's version 1 are at most this many pixels wide and high.
constexpr uint32_t s_iLargestDocumentSide = 30000;

PSDFile *Handle(void *pFile)
{
    return static_cast<PSDFile *>(pFile);
}

[[noreturn]] void ThrowPSDError(const char *pText, const QString &sArgument1, const QString &sArgument2 = QString())
{
    QString sMessage = QCoreApplication::translate("ImageStore", pText).arg(sArgument1);
    if (!sArgument2.isNull())
        sMessage = sMessage.arg(sArgument2);
    throw (new Error(QString(), Error::ecGeneral, "ImageStore::Load", "ImageStore", __LINE__))->Format(sMessage);
}

// The document's colour modes.
enum ColourMode : uint16_t
{
    eBitmap = 0,
    eGreyScale = 1,
    eIndexed = 2,
    eRGB = 3,
    eCMYK = 4,
    eMultichannel = 7,
    eDuotone = 8,
    eLab = 9
};

QString ColourModeName(uint16_t iMode)
{
    switch (iMode)
    {
    case eBitmap:
        return QStringLiteral("bitmap");
    case eGreyScale:
        return QStringLiteral("grey-scale");
    case eIndexed:
        return QStringLiteral("indexed colour");
    case eRGB:
        return QStringLiteral("RGB");
    case eCMYK:
        return QStringLiteral("CMYK");
    case eMultichannel:
        return QStringLiteral("multichannel");
    case eDuotone:
        return QStringLiteral("duotone");
    case eLab:
        return QStringLiteral("Lab");
    default:
        return QStringLiteral("colour mode %1").arg(iMode);
    }
}

// The colour planes the image is made from: grey, RGB, or CMYK.
unsigned ColourPlanes(uint16_t iMode)
{
    return iMode == eGreyScale ? 1 : iMode == eRGB ? 3 : iMode == eCMYK ? 4 : 0;
}

// Documents store CMYK inverted (the maximum is no ink); red is the stored cyan darkened by
// the stored black, and so on, rounded down as other readers of untagged CMYK convert it.
template <typename T>
T CMYKToRGB(T iStoredColour, T iStoredBlack)
{
    constexpr uint64_t iMaximum = std::numeric_limits<T>::max();
    return T(uint64_t(iStoredColour) * iStoredBlack / iMaximum);
}

// Turns the colour planes of a mode (grey; red, green, blue; cyan, magenta, yellow, black)
// into red, green and blue, in place; the alpha plane stays. An absent plane stays absent.
template <typename T>
void ToRGBPlanes(uint16_t iMode, std::vector<std::vector<T>> &ioPlanes)
{
    if (iMode == eGreyScale)
    {
        ioPlanes[1] = ioPlanes[0];
        ioPlanes[2] = ioPlanes[0];
    }
    else if (iMode == eCMYK && !ioPlanes[3].empty())
    {
        const std::vector<T> &aBlack = ioPlanes[3];
        for (size_t c = 0; c < 3; ++c)
            for (size_t i = 0; i < ioPlanes[c].size(); ++i)
                ioPlanes[c][i] = CMYKToRGB(ioPlanes[c][i], aBlack[i]);
    }
    ioPlanes[3] = std::move(ioPlanes[4]);
    ioPlanes.resize(4);
}

// Where a channel id goes among the planes read: colour channels 0 to 3 by id, alpha as 4;
// −1 for masks and colour channels the mode does not have.
int SourcePlane(int16_t iId, uint16_t iMode)
{
    return iId >= 0 && unsigned(iId) < ColourPlanes(iMode) ? iId : iId == -1 ? 4 : -1;
}

// Copies the layer's red, green, blue and alpha planes into the rows of the image, clipped
// to the document; channels without a plane read 0, alpha without a plane reads opaque.
template <typename T>
void PlacePlanes(Image &cImage, const PSDLayerMeta &cLayer, const std::vector<std::vector<T>> &aPlanes, T iOpaque)
{
    const int iWidth = int(cImage.Width());
    const int iHeight = int(cImage.Height());
    const int iFirstColumn = std::max(cLayer.rect.left, 0);
    const int iEndColumn = std::min(cLayer.rect.right, iWidth);
    const int iFirstRow = std::max(cLayer.rect.top, 0);
    const int iEndRow = std::min(cLayer.rect.bottom, iHeight);
    for (int iY = iFirstRow; iY < iEndRow; ++iY)
    {
        T *pRow = static_cast<T *>(cImage.Data(iHeight - 1 - iY, true));
        const size_t iSourceRow = size_t(iY - cLayer.rect.top) * size_t(cLayer.width);
        for (int iX = iFirstColumn; iX < iEndColumn; ++iX)
        {
            const size_t iSource = iSourceRow + size_t(iX - cLayer.rect.left);
            for (int c = 0; c < 4; ++c)
                pRow[iX * 4 + c] = aPlanes[size_t(c)].empty() ? (c == 3 ? iOpaque : T(0)) : aPlanes[size_t(c)][iSource];
        }
    }
}

// Reads the layer's colour and alpha channels and gives them as red, green, blue and alpha.
template <typename T>
bool ReadLayerPlanes(PSDFile *pFile, unsigned iLayer, const PSDLayerMeta &cLayer, uint16_t iMode,
                     std::vector<std::vector<T>> &outPlanes)
{
    outPlanes.assign(5, std::vector<T>());
    if (cLayer.area > 0)
        for (size_t i = 0; i < cLayer.channels.size(); ++i)
        {
            const int iTarget = SourcePlane(cLayer.channels[i].id, iMode);
            if (iTarget < 0)
                continue;
            std::vector<T> &aPlane = outPlanes[size_t(iTarget)];
            aPlane.resize(size_t(cLayer.area));
            if (!PSDReadChannelImageData(pFile, iLayer, unsigned(i), aPlane.data(), aPlane.size()))
                return false;
        }
    ToRGBPlanes(iMode, outPlanes);
    return true;
}

} // namespace

bool ImageStore::GetPSDFileInfo(void *pFile, int *outWidth, int *outHeight, int *outChannels, int *outDepth,
                                int *outLayers, int *outTargetLayer)
{
    const PSDFileMeta *pMeta = PSDGetFileMeta(Handle(pFile));
    const PSDError eError = PSDGetLastError(Handle(pFile));
    if (!pMeta || eError == PSDErrNotPSD || eError == PSDErrCorrupt || pMeta->header.signature != FourCC("8BPS"))
        return false;
    const int aValues[6] = {int(std::min<uint32_t>(pMeta->header.columns, INT_MAX)),
                            int(std::min<uint32_t>(pMeta->header.rows, INT_MAX)),
                            pMeta->header.channels,
                            pMeta->header.depth,
                            int(pMeta->GetNbLayers()),
                            pMeta->GetLayerState()};
    int *aTargets[6] = {outWidth, outHeight, outChannels, outDepth, outLayers, outTargetLayer};
    for (int i = 0; i < 6; ++i)
        if (aTargets[i])
            *aTargets[i] = aValues[i];
    return true;
}

bool ImageStore::GetPSDLayerMeta(void *pFile, int iLayer, QString &outName, int &outBlendMode, float &outOpacity,
                                 bool &outVisible, bool &outLocked, bool &outTransparencyProtected)
{
    const PSDLayerMeta *pLayer = iLayer < 0 ? nullptr : orvt::libPSD::PSDGetLayerMeta(Handle(pFile), unsigned(iLayer));
    if (!pLayer)
        return false;
    outName = pLayer->getName();
    outBlendMode = imagestore::MixerIndexOfBlendKey(pLayer->blendKey);
    outOpacity = pLayer->getOpacity();
    outVisible = pLayer->getVisibility();
    outLocked = pLayer->getLocked();
    outTransparencyProtected = pLayer->getTransparencyProtected();
    return true;
}

bool ImageStore::LoadPSDLayer(void *pFile, int iLayer, bool, bool)
{
    PSDFile *pHandle = Handle(pFile);
    const PSDFileMeta *pMeta = PSDGetFileMeta(pHandle);
    if (!pMeta || iLayer < 0)
        return false;
    const PSDLayerMeta *pLayer = orvt::libPSD::PSDGetLayerMeta(pHandle, unsigned(iLayer));
    const unsigned iWidth = pMeta->header.columns;
    const unsigned iHeight = pMeta->header.rows;
    const unsigned iDepth = pMeta->header.depth;
    const uint16_t iMode = pMeta->header.colorMode;
    if (!pLayer || (iDepth != 8 && iDepth != 16) || ColourPlanes(iMode) == 0 || iWidth == 0 || iHeight == 0 ||
        iWidth > s_iLargestDocumentSide || iHeight > s_iLargestDocumentSide)
        return false;
    // Decoded into an image of its own first, so that a failed read leaves this one as it was.
    ImageStore cLoaded;
    cLoaded.Create(iWidth, iHeight, 4, iDepth == 16 ? e16integer : e8integer, m_bTiled, PixelDescriptor::eRGBA);
    if (iDepth == 16)
    {
        std::vector<std::vector<uint16_t>> aPlanes;
        if (!ReadLayerPlanes(pHandle, unsigned(iLayer), *pLayer, iMode, aPlanes))
            return false;
        PlacePlanes<uint16_t>(cLoaded, *pLayer, aPlanes, 0xFFFF);
    }
    else
    {
        std::vector<std::vector<uint8_t>> aPlanes;
        if (!ReadLayerPlanes(pHandle, unsigned(iLayer), *pLayer, iMode, aPlanes))
            return false;
        PlacePlanes<uint8_t>(cLoaded, *pLayer, aPlanes, 0xFF);
    }
    Adopt(std::move(cLoaded.m_pPages), iWidth, iHeight, 4, cLoaded.m_eFormat, PixelDescriptor::eRGBA);
    return true;
}

void ImageStore::LoadMergedPSD(const QString &sFileName)
{
    const std::unique_ptr<PSDFile, void (*)(PSDFile *)> pFile(PSDOpen(sFileName, false), &PSDClose);
    const PSDFileMeta *pMeta = PSDGetFileMeta(pFile.get());
    auto fCorrupt = [&] {
        ThrowPSDError("Corrupt PSD file %1 at %2", sFileName, QString::number(PSDGetErrorOffset(pFile.get())));
    };
    if (PSDGetLastError(pFile.get()) == PSDErrCorrupt)
        fCorrupt();
    if (!pMeta || PSDGetLastError(pFile.get()) != PSDErrNone)
        ThrowPSDError("Unable to load image file %1", sFileName);
    // Grey-scale, RGB and CMYK documents of 8 bits, and bitmaps of 1 bit, are read; others
    // are refused rather than shown with the wrong colours.
    const uint16_t iMode = pMeta->header.colorMode;
    const bool bBitmap = iMode == eBitmap;
    const unsigned iPlanes = bBitmap ? 1 : ColourPlanes(iMode);
    if (iPlanes == 0)
        ThrowPSDError("Unsupported PSD file %1 (%2)", sFileName, ColourModeName(iMode));
    if (pMeta->header.depth != (bBitmap ? 1 : 8))
        ThrowPSDError("Unsupported PSD file %1 (depth %2)", sFileName, QString::number(pMeta->header.depth));
    const unsigned iWidth = pMeta->header.columns;
    const unsigned iHeight = pMeta->header.rows;
    if (iWidth == 0 || iHeight == 0 || iWidth > s_iLargestDocumentSide || iHeight > s_iLargestDocumentSide)
        ThrowPSDError("Unable to load image file %1", sFileName);
    // A document with fewer channels than its mode has colours: the header's channel count
    // (at byte 12) is wrong.
    if (pMeta->header.channels < iPlanes)
        ThrowPSDError("Corrupt PSD file %1 at %2", sFileName, QStringLiteral("12"));
    // Bitmap rows hold 8 pixels a byte, the first in the high bit.
    const unsigned iRowBytes = bBitmap ? (iWidth + 7) / 8 : iWidth;
    const size_t iPlane = size_t(iRowBytes) * iHeight;
    std::unique_ptr<uint8_t[]> pPlanes(new (std::nothrow) uint8_t[iPlanes * iPlane]());
    if (!pPlanes)
        Error::ThrowBadAlloc();
    if (!PSDReadCompositePlanes(pFile.get(), iRowBytes, iHeight, iPlanes, pPlanes.get(), iPlanes * iPlane))
    {
        if (PSDGetLastError(pFile.get()) == PSDErrCorrupt)
            fCorrupt();
        ThrowPSDError("Unable to load image file %1", sFileName);
    }
    ImageStore cLoaded;
    cLoaded.Create(iWidth, iHeight, 3, e8integer, m_bTiled, PixelDescriptor::eRGBA);
    for (unsigned iY = 0; iY < iHeight; ++iY)
    {
        auto *pRow = static_cast<uint8_t *>(cLoaded.Data(int(iHeight - 1 - iY), true));
        const uint8_t *pSource = pPlanes.get() + size_t(iY) * iRowBytes;
        for (unsigned iX = 0; iX < iWidth; ++iX)
        {
            uint8_t *pPixel = pRow + iX * 3;
            switch (iMode)
            {
            case eBitmap:
                // A set bit is black.
                pPixel[0] = pPixel[1] = pPixel[2] = (pSource[iX / 8] >> (7 - iX % 8) & 1) ? 0 : 255;
                break;
            case eGreyScale:
                pPixel[0] = pPixel[1] = pPixel[2] = pSource[iX];
                break;
            case eCMYK:
                for (size_t c = 0; c < 3; ++c)
                    pPixel[c] = CMYKToRGB(pSource[c * iPlane + iX], pSource[3 * iPlane + iX]);
                break;
            default:
                for (size_t c = 0; c < 3; ++c)
                    pPixel[c] = pSource[c * iPlane + iX];
                break;
            }
        }
    }
    Adopt(std::move(cLoaded.m_pPages), iWidth, iHeight, 3, e8integer, PixelDescriptor::eRGBA);
}

} // namespace kalvex
