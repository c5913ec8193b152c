// Reading layered documents: the handle, the document and layer settings, layer pixels and
// the merged image. Rows follow the image's order: the document's last row is row 0.
#include "ImageStore/ImageStore.h"

#include "PSDBlendModes.h"

#include "Error.h"
#include "libPSD.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <climits>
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

// Where a channel id goes among the image's four channels; −1 for masks and others.
int TargetChannel(int16_t iId)
{
    return iId >= 0 && iId <= 2 ? iId : iId == -1 ? 3 : -1;
}

// Copies the layer's planes into the rows of the image, clipped to the document; channels
// without a plane read 0, alpha without a plane reads opaque.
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

template <typename T>
bool ReadLayerPlanes(PSDFile *pFile, unsigned iLayer, const PSDLayerMeta &cLayer, std::vector<std::vector<T>> &outPlanes)
{
    outPlanes.assign(4, std::vector<T>());
    if (cLayer.area <= 0)
        return true;
    for (size_t i = 0; i < cLayer.channels.size(); ++i)
    {
        const int iTarget = TargetChannel(cLayer.channels[i].id);
        if (iTarget < 0)
            continue;
        std::vector<T> &aPlane = outPlanes[size_t(iTarget)];
        aPlane.resize(size_t(cLayer.area));
        if (!PSDReadChannelImageData(pFile, iLayer, unsigned(i), aPlane.data(), aPlane.size()))
            return false;
    }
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
    if (!pLayer || (iDepth != 8 && iDepth != 16) || iWidth == 0 || iHeight == 0 || iWidth > s_iLargestDocumentSide ||
        iHeight > s_iLargestDocumentSide)
        return false;
    // Decoded into an image of its own first, so that a failed read leaves this one as it was.
    ImageStore cLoaded;
    cLoaded.Create(iWidth, iHeight, 4, iDepth == 16 ? e16integer : e8integer, m_bTiled, PixelDescriptor::eRGBA);
    if (iDepth == 16)
    {
        std::vector<std::vector<uint16_t>> aPlanes;
        if (!ReadLayerPlanes(pHandle, unsigned(iLayer), *pLayer, aPlanes))
            return false;
        PlacePlanes<uint16_t>(cLoaded, *pLayer, aPlanes, 0xFFFF);
    }
    else
    {
        std::vector<std::vector<uint8_t>> aPlanes;
        if (!ReadLayerPlanes(pHandle, unsigned(iLayer), *pLayer, aPlanes))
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
    if (pMeta->header.depth != 8)
        ThrowPSDError("Unsupported PSD file %1 (depth %2)", sFileName, QString::number(pMeta->header.depth));
    const unsigned iWidth = pMeta->header.columns;
    const unsigned iHeight = pMeta->header.rows;
    if (iWidth == 0 || iHeight == 0 || iWidth > s_iLargestDocumentSide || iHeight > s_iLargestDocumentSide)
        ThrowPSDError("Unable to load image file %1", sFileName);
    const size_t iPlane = size_t(iWidth) * iHeight;
    std::unique_ptr<uint8_t[]> pPlanes(new (std::nothrow) uint8_t[3 * iPlane]());
    if (!pPlanes)
        Error::ThrowBadAlloc();
    if (!PSDReadCompositeImageData(pFile.get(), iWidth, iHeight, pPlanes.get(), 3 * iPlane))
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
        const size_t iStart = size_t(iY) * iWidth;
        for (unsigned iX = 0; iX < iWidth; ++iX)
            for (size_t c = 0; c < 3; ++c)
                pRow[iX * 3 + c] = pPlanes[c * iPlane + iStart + iX];
    }
    Adopt(std::move(cLoaded.m_pPages), iWidth, iHeight, 3, e8integer, PixelDescriptor::eRGBA);
}

} // namespace kalvex
