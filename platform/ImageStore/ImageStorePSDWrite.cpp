// Writing layered documents: a temporary sibling of the target, the document and layer
// records, layer pixels and the merged image, and the replacement of the target once the
// document is complete. Rows follow the image's order: row 0 is the document's last row.
#include "ImageStore/ImageStore.h"

#include "PSDBlendModes.h"
#include "PSDWriteState.h"

#include "Error.h"
#include "PixelConversion.h"
#include "libPSD.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryFile>

#include <cstdio>
#include <map>
#include <mutex>

namespace kalvex {

using namespace orvt::libPSD;
using imagestore::PSDWriteState;

namespace {

// Writes a PSD in stages keyed by the file handle: OpenPSDFile registers a PSDWriteState,
// SetPSDFileInfo must succeed before any layer call, SavePSDLayerMeta must precede SavePSDLayer
// for the same layer, and ClosePSDFile ends the write. The state carries the canvas size, a
// running composite of the visible layers and a failure flag that makes ClosePSDFile discard the
// temporary. A handle opened for reading has no state, so the writing calls refuse it and closing
// takes a shorter path. SaveLayeredPSD runs the whole sequence for one image.
PSDFile *WriteHandle(void *pFile)
{
    return static_cast<PSDFile *>(pFile);
}

// Which plane of red, green, blue, alpha a channel id takes.
int PlaneOfChannel(int16_t iId)
{
    // Other ids come back unchanged, so -2 stays -2 and fails the range check in SavePSDLayer.
    return iId == -1 ? 3 : iId;
}

// The permissions the target keeps, or those of a new file.
QFileDevice::Permissions TargetPermissions(const QString &sTarget)
{
    if (QFile::exists(sTarget))
        return QFile::permissions(sTarget);
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser |
           QFileDevice::ReadGroup | QFileDevice::ReadOther;
}

// Guards the map alone. A state returned by Find is used after the lock is released and lives
// until Take removes it, so calls for one handle must not overlap its closing.
std::mutex s_cPSDWritesLock;
std::map<void *, std::unique_ptr<PSDWriteState>> s_aPSDWrites;

} // namespace

void imagestore::PSDWrites::Add(void *pFile, std::unique_ptr<PSDWriteState> pState)
{
    const std::lock_guard<std::mutex> cLock(s_cPSDWritesLock);
    s_aPSDWrites[pFile] = std::move(pState);
}

PSDWriteState *imagestore::PSDWrites::Find(void *pFile)
{
    const std::lock_guard<std::mutex> cLock(s_cPSDWritesLock);
    const auto it = s_aPSDWrites.find(pFile);
    return it == s_aPSDWrites.end() ? nullptr : it->second.get();
}

std::unique_ptr<PSDWriteState> imagestore::PSDWrites::Take(void *pFile)
{
    const std::lock_guard<std::mutex> cLock(s_cPSDWritesLock);
    const auto it = s_aPSDWrites.find(pFile);
    if (it == s_aPSDWrites.end())
        return nullptr;
    std::unique_ptr<PSDWriteState> pState = std::move(it->second);
    s_aPSDWrites.erase(it);
    return pState;
}

// Gives back a handle that ClosePSDFile has to release, or null. Only a write handle gets an entry
// in the map.
void *ImageStore::OpenPSDFile(const QString &sFileName, bool bWrite)
{
    if (!bWrite)
    {
        PSDFile *pFile = PSDOpen(sFileName, false);
        // An open failure still comes with a handle, which has to be closed here; with any other
        // error the handle goes to the caller.
        if (pFile && PSDGetLastError(pFile) == PSDErrCannotOpen)
        {
            PSDClose(pFile);
            return nullptr;
        }
        return pFile;
    }
    // Being in the target's directory keeps the final rename within one file system.
    QTemporaryFile cTemporary(sFileName + QStringLiteral(".XXXXXX"));
    // Without this the destructor would delete the file when the function returns, while the PSD
    // handle still needs it.
    cTemporary.setAutoRemove(false);
    if (!cTemporary.open())
        return nullptr;
    auto pState = std::make_unique<PSDWriteState>();
    pState->m_sTarget = sFileName;
    // The unique name exists only once the temporary has been opened.
    pState->m_sTemporary = cTemporary.fileName();
    cTemporary.close();
    PSDFile *pFile = PSDOpen(pState->m_sTemporary, true);
    if (!pFile || PSDGetLastError(pFile) == PSDErrCannotOpen)
    {
        PSDClose(pFile);
        QFile::remove(pState->m_sTemporary);
        return nullptr;
    }
    imagestore::PSDWrites::Add(pFile, std::move(pState));
    return pFile;
}

// Accepts 3 or 4 channels of 8 bits and at most 65535 layers. A refused value also marks the write
// as failed, so the target stays as it was even if the caller ignores the result.
bool ImageStore::SetPSDFileInfo(void *pFile, int iWidth, int iHeight, int iChannels, int iDepth, int iLayers,
                                int iTargetLayer)
{
    PSDWriteState *pState = imagestore::PSDWrites::Find(pFile);
    if (!pState)
        return false;
    PSDWriteState &cState = *pState;
    if (iWidth <= 0 || iHeight <= 0 || (iChannels != 3 && iChannels != 4) || iDepth != 8 || iLayers < 0 ||
        iLayers > 0xFFFF)
    {
        cState.m_bFailed = true;
        return false;
    }
    PSDFileMeta cMeta;
    cMeta.SetFileHeaderStruct(unsigned(iWidth), unsigned(iHeight), 8, uint16_t(iChannels));
    cMeta.SetXResolution(72.0f);
    cMeta.SetYResolution(72.0f);
    cMeta.SetResUnit(1);
    // Clamped before narrowing to 16 bits, so -1 becomes 0 rather than 65535.
    cMeta.SetLayerState(uint16_t(std::clamp(iTargetLayer, 0, 0xFFFF)));
    cMeta.SetNbLayers(unsigned(iLayers));
    cMeta.Synch();
    if (!PSDSetFileMeta(WriteHandle(pFile), cMeta))
    {
        cState.m_bFailed = true;
        return false;
    }
    cState.m_iWidth = unsigned(iWidth);
    cState.m_iHeight = unsigned(iHeight);
    cState.m_iChannels = unsigned(iChannels);
    cState.m_bHeaderWritten = true;
    // Four planes in a row, red, green, blue, alpha, starting fully transparent; 100 by 50 pixels
    // take 20000 bytes. The size_t casts keep the product from overflowing int.
    cState.m_aComposite.assign(size_t(iWidth) * size_t(iHeight) * 4, 0);
    return true;
}

bool ImageStore::SavePSDLayerMeta(void *pFile, int iLayer, const QString &sName, float fOpacity, bool bVisible,
                                  bool bLocked, int, int, int iBlendMode)
{
    PSDWriteState *pState = imagestore::PSDWrites::Find(pFile);
    if (!pState || !pState->m_bHeaderWritten || iLayer < 0)
        return false;
    PSDWriteState &cState = *pState;
    PSDLayerMeta cLayer;
    cLayer.setName(sName);
    // The layer covers the whole canvas. Height comes before width here, unlike in the LRect that
    // SavePSDLayer passes.
    cLayer.setLayerRect(0, 0, int(cState.m_iHeight), int(cState.m_iWidth));
    // Layers carry alpha even when the document itself has 3 channels.
    cLayer.setNbChannel(4);
    cLayer.setChannelInfo(CompressionRLE, 4);
    cLayer.setOpacity(fOpacity);
    cLayer.setVisibility(bVisible);
    cLayer.setLocked(bLocked);
    cLayer.blendKey = imagestore::BlendKeyOfMixerIndex(iBlendMode);
    PSDSetLayerMeta(WriteHandle(pFile), unsigned(iLayer), cLayer);
    if (PSDGetLastError(WriteHandle(pFile)) == PSDErrWriteFailed)
        cState.m_bFailed = true;
    // Also false when an earlier step failed, even if this record was written.
    return !cState.m_bFailed;
}

bool ImageStore::PSDPlanes(std::vector<uint8_t> &outPlanes) const
{
    const PixelDescriptor &cOwn = m_cDescriptor.pixel;
    // Relies on the order of the type enumerators from eUChar to eFloat; two-channel images are
    // refused.
    const bool bConvertible = cOwn.type >= PixelDescriptor::eUChar && cOwn.type <= PixelDescriptor::eFloat &&
                              (cOwn.channels == 1 || cOwn.channels == 3 || cOwn.channels == 4);
    if (!m_pPages || !bConvertible)
        return false;
    const size_t iWidth = Width();
    const size_t iHeight = Height();
    const size_t iPlane = iWidth * iHeight;
    outPlanes.assign(iPlane * 4, 0);
    std::vector<uint8_t> aRow(iWidth * 4);
    const PixelDescriptor cRgba(4, PixelDescriptor::eUChar);
    // Blue-first images give their first channel to the blue plane.
    const bool bBlueFirst = cOwn.channels >= 3 && cOwn.order == PixelDescriptor::eBGRA;
    for (size_t iY = 0; iY < iHeight; ++iY)
    {
        // Reads the image from its last row up, so the planes are top row first: with 50 rows, iY
        // 0 takes row 49.
        ConvertPixelRun(aRow.data(), Data(int(iHeight - 1 - iY), true), int(iWidth), cRgba, &cOwn);
        for (size_t iX = 0; iX < iWidth; ++iX)
            for (size_t c = 0; c < 4; ++c)
                outPlanes[(bBlueFirst && c != 3 ? 2 - c : c) * iPlane + iY * iWidth + iX] = aRow[iX * 4 + c];
    }
    return true;
}

bool ImageStore::SavePSDLayer(void *pFile, int iLayer, const QString &, float fOpacity, bool bVisible, bool, bool, int,
                              int)
{
    PSDWriteState *pState = imagestore::PSDWrites::Find(pFile);
    if (!pState || !pState->m_bHeaderWritten)
        return false;
    PSDWriteState &cState = *pState;
    PSDFile *pHandle = WriteHandle(pFile);
    std::vector<uint8_t> aPlanes;
    const size_t iPlane = size_t(cState.m_iWidth) * cState.m_iHeight;
    // The record stored by SavePSDLayerMeta supplies the channel list and blend mode; layer -1
    // stands for the merged image and has none.
    const PSDLayerMeta *pLayer = iLayer >= 0 ? orvt::libPSD::PSDGetLayerMeta(pHandle, unsigned(iLayer)) : nullptr;
    // The sizes must match because every plane offset below is computed from the canvas size. The
    // conversion comes last, so it is skipped when a cheaper check fails.
    if ((iLayer >= 0 && !pLayer) || iLayer < -1 || Width() != cState.m_iWidth || Height() != cState.m_iHeight ||
        !PSDPlanes(aPlanes))
    {
        cState.m_bFailed = true;
        return false;
    }
    const uint8_t *aPlane[4] = {aPlanes.data(), aPlanes.data() + iPlane, aPlanes.data() + 2 * iPlane,
                                aPlanes.data() + 3 * iPlane};
    bool bWritten = true;
    if (iLayer == -1)
    {
        // With 3 channels the first three planes are passed as one block, which leaves out the
        // alpha plane behind them.
        bWritten = cState.m_iChannels == 4
                       ? PSDWrite4ChanCompositeImageData(pHandle, cState.m_iWidth, cState.m_iHeight, CompressionRLE, aPlane)
                       : PSDWriteCompositeImageData(pHandle, cState.m_iWidth, cState.m_iHeight, CompressionRLE,
                                                    aPlanes.data(), 3 * iPlane);
        cState.m_bMergedWritten = true;
    }
    else
    {
        for (size_t i = 0; i < pLayer->channels.size() && bWritten; ++i)
        {
            const int iPlaneIndex = PlaneOfChannel(pLayer->channels[i].id);
            bWritten = iPlaneIndex >= 0 && iPlaneIndex < 4 &&
                       PSDWriteChannelImageData(pHandle, unsigned(iLayer), unsigned(i), aPlane[iPlaneIndex], iPlane);
        }
        // Hidden layers are stored in the file but left out of the composite. Visible ones are
        // blended in call order, so that order affects the merged image.
        if (bVisible && bWritten)
        {
            uint8_t *pRed = cState.m_aComposite.data();
            uint8_t *pGreen = pRed + iPlane;
            uint8_t *pBlue = pGreen + iPlane;
            uint8_t *pAlpha = pBlue + iPlane;
            PSDBlendLayers(aPlane[0], aPlane[1], aPlane[2], aPlanes.data() + 3 * iPlane, fOpacity,
                           LRect(0, 0, int(cState.m_iWidth), int(cState.m_iHeight)), pLayer->getBlendingType(),
                           cState.m_iWidth, cState.m_iHeight, pRed, pGreen, pBlue, pAlpha);
        }
    }
    if (!bWritten)
        cState.m_bFailed = true;
    return bWritten;
}

bool ImageStore::ClosePSDFile(void *pFile)
{
    PSDFile *pHandle = WriteHandle(pFile);
    // Taking the state out of the map first means no later call can find it under this handle.
    const std::unique_ptr<PSDWriteState> pState = imagestore::PSDWrites::Take(pFile);
    if (!pState)
    {
        // The error has to be read before PSDClose ends the handle.
        const bool bWriteFailed = PSDGetLastError(pHandle) == PSDErrWriteFailed;
        PSDClose(pHandle);
        return !bWriteFailed;
    }
    bool bComplete = pState->m_bHeaderWritten && !pState->m_bFailed;
    // No merged image was supplied through layer -1, so the composite built up by SavePSDLayer is
    // written instead.
    if (bComplete && !pState->m_bMergedWritten)
    {
        const size_t iPlane = size_t(pState->m_iWidth) * pState->m_iHeight;
        const uint8_t *pComposite = pState->m_aComposite.data();
        const uint8_t *aPlanes[4] = {pComposite, pComposite + iPlane, pComposite + 2 * iPlane, pComposite + 3 * iPlane};
        bComplete = pState->m_iChannels == 4
                        ? PSDWrite4ChanCompositeImageData(pHandle, pState->m_iWidth, pState->m_iHeight, CompressionRLE,
                                                          aPlanes)
                        : PSDWriteCompositeImageData(pHandle, pState->m_iWidth, pState->m_iHeight, CompressionRLE,
                                                     pComposite, 3 * iPlane);
    }
    // PSDFlush stands first so that it runs even when the document is already known to be
    // incomplete.
    bComplete = PSDFlush(pHandle) && bComplete;
    PSDClose(pHandle);
    if (bComplete)
    {
        // QTemporaryFile creates files for the owner only. Permissions are set before the rename,
        // while the old target can still be asked for its own.
        QFile::setPermissions(pState->m_sTemporary, TargetPermissions(pState->m_sTarget));
        bComplete = std::rename(QFile::encodeName(pState->m_sTemporary).constData(),
                                QFile::encodeName(pState->m_sTarget).constData()) == 0;
    }
    // The target has not been replaced at this point, so only the temporary goes.
    if (!bComplete)
        QFile::remove(pState->m_sTemporary);
    return bComplete;
}

void ImageStore::SaveLayeredPSD(const QString &sFileName)
{
    // Throws, so nothing after a call to it runs.
    auto fFail = [&] {
        throw (new Error(QString(), Error::ecGeneral, "ImageStore::Save", "ImageStore", __LINE__))
            ->Format(QCoreApplication::translate("ImageStore", "Unable to save image file %1").arg(sFileName));
    };
    void *pFile = m_pPages ? OpenPSDFile(sFileName, true) : nullptr;
    if (!pFile)
        fFail();
    const QString sLayer = QStringLiteral("Layer 1");
    // The chain stops at the first failure. The same pixels serve as layer 0 and as the merged
    // image, so ClosePSDFile does not write the composite.
    bool bWritten = SetPSDFileInfo(pFile, int(Width()), int(Height()), 4, 8, 1, 0) &&
                    SavePSDLayerMeta(pFile, 0, sLayer, 1.0f, true, false, 0, 0, 0) &&
                    SavePSDLayer(pFile, 0, sLayer, 1.0f, true, false, true, 0, 0) &&
                    SavePSDLayer(pFile, -1, sLayer, 1.0f, true, false, true, 0, 0);
    // Some steps return false without setting the flag, and ClosePSDFile would then go by the flag
    // alone. The state is still there because only ClosePSDFile takes it.
    if (!bWritten)
        imagestore::PSDWrites::Find(pFile)->m_bFailed = true;
    // Runs after a failure too, so the handle and the temporary are gone before the error is
    // thrown.
    if (!ClosePSDFile(pFile))
        fFail();
}

} // namespace kalvex
