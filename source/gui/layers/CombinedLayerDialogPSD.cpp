// The paint channel's exchange with an outside image editor: each UV tile of the channel
// becomes one layered document (background, the channel's other layers with the checksum
// of their exported pixels in their names, the UV layout, the composite as merged image),
// and on the way back only the layers whose pixels changed are written into the channel.
#include "gui/layers/CombinedLayerDialog.h"

#include "Error.h"
#include "Geometry.h"
#include "Image.h"
#include "Kernel.h"
#include "Layer.h"
#include "Preferences.h"
#include "ScriptWriter.h"
#include "SubdivisionLevel.h"
#include "Texture.h"
#include "brush/Operations/PaintLayerOperation.h"
#include "gui/layers/LayerModel.h"
#include "gui/layers/LayerPanelSupport.h"
#include "gui/layers/LayerView.h"
#include "gui/dialogs/PSDWatcherDialog.h"
#include "gui/layers/PSDChannelImages.h"
#include "gui/layers/PSDLaunch.h"
#include "interaction/PSDExchange.h"
#include "objectmodel/SceneServices.h"

#include <QtCore/QFileInfo>

#include <algorithm>
#include <memory>
#include <vector>

namespace GUI {
namespace {

using LayerPanel::PanelServices;
using LayerPanel::Status;
using Operations::LayerOperation;
using Operations::PaintLayerOperation;

const char *const s_pExportFunction = "GUI::CombinedLayerDialog::DoExportPaintChannelToPSD";
const char *const s_pImportFunction = "GUI::CombinedLayerDialog::DoImportPaintChannelFromPSD";
// Starts the name of every layer the export adds for its own use. The import tells by it whether a
// document came from here and which layers it must not read back.
const QLatin1String s_sOwnPrefix("<Kalvex ");
/// The largest side of a layer the import creates.
constexpr int s_iLargestNewLayer = 8192;

void ExchangeLog(const QString &sText)
{
    kalvex::Kernel()->Log(sText);
}

// The error is thrown as a pointer, so a handler has to catch kalvex::Error *. Because the
// function is marked noreturn, callers can go on using a pointer after the null check that ends
// here.
[[noreturn]] void RaiseExchangeError(const QString &sText, const char *pFunction)
{
    throw new kalvex::Error(sText, kalvex::Error::ecGeneral, pFunction, "CombinedLayerDialog", __LINE__);
}

/// Text as it survives the local 8-bit encoding.
QString Local8Bit(const QString &sText)
{
    // Characters the local encoding lacks are replaced on the way, so the result can differ from
    // the input.
    return QString::fromLocal8Bit(sText.toLocal8Bit());
}

/// A document name as a node name: characters that separate fields of a texture description,
/// a file name or a recorded line become "_", a trailing dot goes, nothing becomes "Layer".
QString NodeNameFromDocument(QString sName)
{
    // "Skin/Dirt:2." becomes "Skin_Dirt_2". The comma matters because the name goes into a texture
    // description whose fields are separated by commas.
    for (const QChar c : {u'/', u'\\', u'?', u'*', u'"', u'|', u':', u'<', u'>', u','})
        sName.replace(c, QLatin1Char('_'));
    if (sName.endsWith(QLatin1Char('.')))
        sName.chop(1);
    return sName.isEmpty() ? QStringLiteral("Layer") : sName;
}

/// The name read from a document without the blanks its writer pads names with.
QString WithoutTrailingBlanks(QString sName)
{
    while (sName.endsWith(QLatin1Char(' ')))
        sName.chop(1);
    return sName;
}

QString AreaLine(unsigned iTile, const kalvex::AxisAlignedBoundingBox &cArea)
{
    return QStringLiteral("Tile %1, Area: %2, %3, %4,  %5, %6%%, %7\n")
        .arg(iTile)
        .arg(double(cArea.low.x))
        .arg(double(cArea.low.y))
        .arg(double(cArea.low.z))
        .arg(double(cArea.high.x))
        .arg(double(cArea.high.y))
        .arg(double(cArea.high.z));
}

// The result is never a null pointer: without a tile it is an image that nothing was copied into.
// The caller owns the copy and can convert it without touching the channel's tile.
std::unique_ptr<kalvex::Image> CopyOfTile(kalvex::Texture *pTile)
{
    std::unique_ptr<kalvex::Image> pImage = NewExchangeImage();
    if (pTile)
        pTile->CopyTo(pImage.get(), false, nullptr, kalvex::PixelDescriptor::eRGBA);
    return pImage;
}

/// Closes a document handle on every way out.
class OpenDocument
{
public:
    // Takes over the handle but only borrows the image, which must outlive this object. Both users
    // declare the image first, so it is destroyed last.
    OpenDocument(kalvex::Image &cImage, void *pHandle) : m_cImage(cImage), m_pHandle(pHandle) {}
    // The result of closing is lost here. A caller that must know whether the document was
    // completed calls Close() itself first.
    ~OpenDocument() { Close(); }
    OpenDocument(const OpenDocument &) = delete;
    OpenDocument &operator=(const OpenDocument &) = delete;
    void *Handle() const { return m_pHandle; }
    /// False when the document could not be completed.
    bool Close()
    {
        void *pHandle = m_pHandle;
        // The handle is forgotten before it is closed, so a second Close(), including the one in
        // the destructor, does nothing and returns true. A handle that was null from the start
        // also returns true, so a failed opening has to be detected through Handle().
        m_pHandle = nullptr;
        return !pHandle || m_cImage.ClosePSDFile(pHandle);
    }

private:
    kalvex::Image &m_cImage;
    void *m_pHandle;
};

/// One layer of an exported document.
struct ExportedLayer
{
    // The export fills this with brace lists, so the order of the fields is part of its use. The
    // background and the UV layout give only image and name and take the remaining values from the
    // defaults: opaque, visible, locked and blend mode -1.
    std::unique_ptr<kalvex::Image> m_pImage;
    QString m_sName;
    float m_fOpacity = 1.0f;
    bool m_bVisible = true;
    bool m_bLocked = true;
    int m_iBlendMode = -1;
};

} // namespace

// ---------------------------------------------------------------------------------------
// Export

void CombinedLayerDialog::OnExportChannelToPSD()
{
    ExchangeLog(QStringLiteral("CombinedLayerDialog::OnExportChannelToPSD"));
    const QModelIndex cCurrent = paintView->currentIndex();
    // Only a row with a layer attached starts an export; on a channel's row the command does
    // nothing.
    if (!cCurrent.isValid() || !paintModel->layer(cCurrent))
        return;
    kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    QString sSelectedFilter;
    const QString sFile = kalvex::Kernel()->SaveFileDialog(tr("Export Paint Channel to PSD"),
                                                           pPreferences ? pPreferences->texturepath.Value() : QString(),
                                                           tr("Photoshop [8 bit, RGBA]  ") + QStringLiteral("(*.psd)"),
                                                           true, &sSelectedFilter);
    if (sFile.isEmpty())
        return;
    // The script line is written before the work, so it is recorded even when the export then
    // raises an error.
    kalvex::ScriptWriter::ExportPaintChannelToPSD(sFile);
    const bool bWritten = DoExportPaintChannelToPSD(sFile);
    // The path is remembered even if no tile was written, but not after a failed write, because
    // that leaves through an exception.
    if (pPreferences)
        pPreferences->texturepath.SetValue(sFile, kalvex::Attribute::tfSilent);
    // The tests run from left to right, so the editor is started only once a document exists and
    // its name ends in "psd", in upper or lower case.
    if (!bWritten || QFileInfo(sFile).suffix().toLower() != QLatin1String("psd") || !LaunchPSDApplication(sFile))
        return;
    // The current row is read again because the export and the start of the editor lie between
    // this use and the first check. Only the layer's direct container counts as the channel here;
    // if that is no texture pool, no watcher is opened.
    kalvex::Layer *pLayer = paintModel->layer(paintView->currentIndex());
    auto *pPool = pLayer ? dynamic_cast<kalvex::TexturePool *>(pLayer->Container()) : nullptr;
    if (!pPool)
        return;
    // The watcher hands the channel's name back with the file: one re-import per press, into
    // this panel while it exists.
    if (PSDWatcherDialog *pWatcher =
            PSDExchangeSeams::Current().ShowWatcher(QFileInfo(sFile).absoluteFilePath(), pPool->Name(), nullptr))
        connect(pWatcher, &PSDWatcherDialog::ReloadRequested, this, &CombinedLayerDialog::OnReimportChannel);
}

// Returns true when at least one tile's document was written and false for an empty path or when
// every tile was skipped. A missing channel or an incomplete document raises an error instead.
bool CombinedLayerDialog::DoExportPaintChannelToPSD(const QString &path)
{
    ExchangeLog(QStringLiteral("ExportPaintChannelToPSD: %1\n").arg(path));
    if (path.isEmpty())
        return false;
    // The active layer is only logged here; the export works on paintChannel, whatever this finds.
    if (kalvex::Layer *pActive = PanelServices().ActivePaintLayer())
        ExchangeLog(QStringLiteral("Active Layer Name: %1\n").arg(pActive->Name()));
    else
        ExchangeLog(QStringLiteral("PSD Export: No Active TextureLayer\n"));
    kalvex::LayerContainer *pChannel = paintChannel.Value();
    auto *pChannelPool = dynamic_cast<kalvex::TexturePool *>(pChannel);
    if (!pChannelPool)
    {
        ExchangeLog(QStringLiteral("PSD Export: Error getting channelPool\n"));
        RaiseExchangeError(tr("PSD Export: Error getting channelPool\n"), s_pExportFunction);
    }
    const unsigned iTiles = pChannelPool->TileCount();
    const unsigned n = pChannel->LayerCount();
    const QString sChannelName = pChannelPool->Name().trimmed();
    ExchangeLog(QStringLiteral("ChName: %1, lyrCount: %2, tileCount: %3\n").arg(sChannelName).arg(n).arg(iTiles));

    bool bWrote = false;
    for (unsigned t = 0; t < iTiles; ++t)
    {
        // Tiles are matched between pools by their area and not by their index, because a layer's
        // pool need not hold the same tiles as the channel's.
        const kalvex::AxisAlignedBoundingBox cArea = pChannelPool->TileArea(t);
        ExchangeLog(AreaLine(t, cArea));
        kalvex::Texture *pChannelTile = pChannelPool->Tile(cArea, false);
        // The channel's own tile supplies the merged image, so without it there is no document for
        // this area.
        if (!pChannelTile)
            continue;
        const QString sFile = PSDTileFileName(path, int(cArea.low.x), int(cArea.low.y));

        unsigned iWidth = 0;
        unsigned iHeight = 0;
        int iWithTile = 0;
        for (unsigned i = 0; i < n; ++i)
        {
            auto *pPool = dynamic_cast<kalvex::TexturePool *>(pChannel->Layer(i));
            if (!pPool)
            {
                ExchangeLog(QStringLiteral("PSD Export: Error getting layerPool\n"));
                continue;
            }
            kalvex::Texture *pTile = pPool->Tile(cArea, false);
            if (!pTile)
            {
                ExchangeLog(QStringLiteral("PSD Export: Error getting layer Texture\n"));
                continue;
            }
            ++iWithTile;
            // Width and height are maximised separately: tiles of 1024 x 2048 and 2048 x 512 give
            // a document of 2048 x 2048, and every layer is converted to that size.
            iWidth = std::max(iWidth, pTile->Width());
            iHeight = std::max(iHeight, pTile->Height());
        }
        ExchangeLog(QStringLiteral("UV PSD Export %1 (%2, %3)\n").arg(sFile).arg(iWidth).arg(iHeight));
        // An area that no layer covers gets no file and does not count as written.
        if (iWithTile == 0 || iWidth == 0 || iHeight == 0)
            continue;

        // The layers in document order: background, the further layers, the UV layout.
        std::vector<ExportedLayer> aLayers;
        auto *pBasePool = dynamic_cast<kalvex::TexturePool *>(n ? pChannel->Layer(0) : nullptr);
        if (pBasePool)
        {
            if (kalvex::Texture *pTile = pBasePool->Tile(cArea, false))
            {
                // No checksum is asked for, since the import skips this layer by its name and
                // never compares it.
                std::unique_ptr<kalvex::Image> pCopy = CopyOfTile(pTile);
                aLayers.push_back({ConvertAndChecksum(pCopy.get(), nullptr, iWidth, iHeight),
                                   QStringLiteral("<Kalvex %1 Background>").arg(Local8Bit(sChannelName))});
            }
            else
                ExchangeLog(QStringLiteral("PSD Export: Error getting layer Texture\n"));
        }
        // A layer without a tile here is left out, so its position in the document can be lower
        // than its index in the channel.
        for (unsigned i = 1; i < n; ++i)
        {
            kalvex::Layer *pLayer = pChannel->Layer(i);
            auto *pPool = dynamic_cast<kalvex::TexturePool *>(pLayer);
            kalvex::Texture *pTile = pPool ? pPool->Tile(cArea, false) : nullptr;
            if (!pTile)
                continue;
            std::unique_ptr<kalvex::Image> pCopy = CopyOfTile(pTile);
            uint32_t iChecksum = 0;
            // The values in braces are evaluated from left to right, so iChecksum is filled by the
            // conversion before the name that contains it is put together. Moving the name ahead
            // of the image would write a checksum of 0.
            ExportedLayer cLayer{ConvertAndChecksum(pCopy.get(), &iChecksum, iWidth, iHeight),
                                 QStringLiteral("%1 <%2>").arg(Local8Bit(pLayer->Name().trimmed()), ChecksumText(iChecksum)),
                                 pLayer->Transparency(),
                                 pLayer->Visible(),
                                 pLayer->Locked(),
                                 pPool->BlendMode()};
            ExchangeLog(QStringLiteral("LayerName: %1, %2, nx: %3, ny: %4, nc: %5 nb: %6 ")
                            .arg(i)
                            .arg(cLayer.m_sName)
                            .arg(pTile->Width())
                            .arg(pTile->Height())
                            .arg(pCopy->ChannelCount())
                            .arg(pTile->BitDepth()) +
                        QStringLiteral("fmt: %1, vis %2, trans %3, lck %4, blend %5, tileCount %6\n")
                            .arg(int(pTile->Format()))
                            .arg(int(cLayer.m_bVisible))
                            .arg(double(cLayer.m_fOpacity))
                            .arg(int(cLayer.m_bLocked))
                            .arg(cLayer.m_iBlendMode)
                            .arg(pPool->TileCount()));
            aLayers.push_back(std::move(cLayer));
        }
        std::unique_ptr<kalvex::Image> pLayout = NewExchangeImage();
        // The layout is a layer of its own above the others, so it is cleared first and carries
        // nothing but the drawn UV lines.
        pLayout->Create(iWidth, iHeight, 4, kalvex::Image::e8integer, false, kalvex::PixelDescriptor::eRGBA);
        pLayout->Clear();
        // The base layer's material is preferred, then the channel's, then the panel's, so that
        // the layout can still be drawn when the pools have none.
        kalvex::Material *pLayoutMaterial = pBasePool ? pBasePool->GetMaterial() : pChannelPool->GetMaterial();
        pLayout->DrawUVs(pLayoutMaterial ? pLayoutMaterial : material.Value(), cArea.low.x, cArea.low.y, true);
        aLayers.push_back({std::move(pLayout), QStringLiteral("<Kalvex Base Mesh>")});

        std::unique_ptr<kalvex::Image> pComposite = ConvertAndChecksum(CopyOfTile(pChannelTile).get(), nullptr, iWidth, iHeight);

        std::unique_ptr<kalvex::Image> pWriter = NewExchangeImage();
        // The document is opened only after all images are ready. cDocument is declared after
        // pWriter and therefore closes its handle while the image still exists.
        OpenDocument cDocument(*pWriter, pWriter->OpenPSDFile(sFile, true));
        bool bComplete = cDocument.Handle() != nullptr;
        if (bComplete)
        {
            const unsigned iActive = pChannel->LayerIndex(pChannel->ActiveLayer());
            // The background and an index outside the stack both fall back to the topmost paint
            // layer. With 3 layers that all have a tile, an active index of 1 stays 1, while 0
            // becomes 2.
            const int iTarget = iActive == 0 || iActive >= n ? iWithTile - 1 : int(iActive);
            // The layer count is the number of layers with a tile plus the UV layout, which is the
            // length of aLayers. The merged image is not counted.
            bComplete = pWriter->SetPSDFileInfo(cDocument.Handle(), int(iWidth), int(iHeight), 4, 8, iWithTile + 1, iTarget);
            // Names and settings of all layers are written before the pixels of the first one.
            // Both loops test bComplete, so the first failure ends the writing.
            for (size_t k = 0; bComplete && k < aLayers.size(); ++k)
            {
                const ExportedLayer &cLayer = aLayers[k];
                bComplete = pWriter->SavePSDLayerMeta(cDocument.Handle(), int(k), cLayer.m_sName, cLayer.m_fOpacity,
                                                      cLayer.m_bVisible, cLayer.m_bLocked, 0, 0, cLayer.m_iBlendMode);
            }
            for (size_t k = 0; bComplete && k < aLayers.size(); ++k)
            {
                const ExportedLayer &cLayer = aLayers[k];
                bComplete = cLayer.m_pImage->SavePSDLayer(cDocument.Handle(), int(k), cLayer.m_sName, cLayer.m_fOpacity,
                                                          cLayer.m_bVisible, cLayer.m_bLocked, true, 0, 0);
            }
            // The index -1 marks the merged image, which is not one of the numbered layers.
            bComplete = bComplete && pComposite->SavePSDLayer(cDocument.Handle(), -1, QStringLiteral("<Kalvex Texture Composite>"),
                                                              1.0f, true, false, true, 0, 0);
            // Close() stands on the left so that it runs even after an earlier failure; its own
            // result counts too, because a document can still fail while being finished.
            bComplete = cDocument.Close() && bComplete;
        }
        if (!bComplete)
        {
            ExchangeLog(QStringLiteral("PSD Export: Unable to write %1\n").arg(sFile));
            // The error ends the whole export. Documents written for earlier tiles stay on disk.
            RaiseExchangeError(tr("Unable to write PSD file %1").arg(sFile), s_pExportFunction);
        }
        bWrote = true;
    }
    return bWrote;
}

// ---------------------------------------------------------------------------------------
// Import

void CombinedLayerDialog::OnImportChannelFromPSD()
{
    ExchangeLog(QStringLiteral("CombinedLayerDialog::OnImportChannelFromPSD"));
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    const QString sFile = kalvex::Kernel()->LoadFileDialog(
        tr("Open"), pPreferences ? pPreferences->defaulttexturelayerdir.Value() : QString(),
        tr("Photoshop [8 bit, RGBA]") + QStringLiteral(" (*.psd)"));
    if (sFile.isEmpty())
        return;
    auto *pChannel = dynamic_cast<kalvex::TexturePool *>(paintChannel.Value());
    // Without a current channel the name is empty, which DoImportPaintChannelFromPSD takes as a
    // request for whatever channel is current.
    const QString sChannel = pChannel ? pChannel->Name() : QString();
    kalvex::ScriptWriter::ImportPaintChannelFromPSD(sFile, sChannel);
    DoImportPaintChannelFromPSD(sFile, sChannel);
}

void CombinedLayerDialog::OnReimportChannel(const QString &path, const QString &channel)
{
    // Unlike the menu command, this records no script line. The name comes from the watcher, so
    // the pixels return to the exported channel even if another one has been selected since.
    DoImportPaintChannelFromPSD(path, channel);
}

void CombinedLayerDialog::DoImportPaintChannelFromPSD(const QString &path, const QString &channel)
{
    ExchangeLog(QStringLiteral("DoImportChannelFromPSD"));
    if (path.isEmpty())
        return;
    ExchangeLog(QStringLiteral("ImportPaintChannelToPSD: %1\n").arg(path));

    // The documents go into the channel they were exported from, whichever is current now.
    bool bNamed = channel.isEmpty();
    // The first layer stack with the wanted name wins and becomes the panel's current channel.
    // With an empty name the search is skipped and paintChannel stays as it is.
    if (kalvex::Material *pMaterial = material.Value(); pMaterial && !channel.isEmpty())
        for (unsigned i = 0; i < pMaterial->TextureCount() && !bNamed; ++i)
            if (kalvex::TexturePool *pPool = pMaterial->Texture(i); pPool && pPool->Name() == channel)
                if (auto *pContainer = dynamic_cast<kalvex::LayerContainer *>(pPool))
                {
                    paintChannel = pContainer;
                    bNamed = true;
                }
    if (!paintChannel.Value() || !material.Value())
    {
        Status(tr("This material has no paintable texture channels."), 2);
        return;
    }
    // Without this check a document whose channel was renamed or removed would be written into the
    // channel that happens to be current.
    if (!bNamed)
    {
        Status(tr("This material has no paint channel named \"%1\".").arg(channel), 2);
        return;
    }

    if (kalvex::Geometry *pGeometry = geometry.Value())
        if (kalvex::SubdivisionLevel *pLevel = pGeometry->ActiveLevel(); pLevel && pLevel->TCCount() == 0)
        {
            // Coordinates are recreated only when the active level has none. If there are still
            // none afterwards, the user is told and nothing is imported.
            pLevel->RecreateUVs(false);
            if (pLevel->TCCount() == 0)
            {
                kalvex::Kernel()->MessageBox(
                    kalvex::Kernel::mtWarning, tr("No UV coordinates"),
                    tr("This model must have UV texture coordinates in order to be painted. For more information, see "
                       "\"Prepare a model for painting\" in the Kalvex Help."),
                    0, 0);
                return;
            }
        }

    if (kalvex::Layer *pActive = PanelServices().ActivePaintLayer())
        ExchangeLog(QStringLiteral("Import Active Layer Name: %1\n").arg(pActive->Name()));
    else
        ExchangeLog(QStringLiteral("PSD Import: No Active TextureLayer\n"));
    kalvex::LayerContainer *pChannel = paintChannel.Value();
    auto *pChannelPool = dynamic_cast<kalvex::TexturePool *>(pChannel);
    if (!pChannelPool)
    {
        ExchangeLog(QStringLiteral("PSD Import: Error getting channelPool\n"));
        RaiseExchangeError(tr("PSD Import: Error getting channelPool\n"), s_pImportFunction);
    }
    const unsigned iTiles = pChannelPool->TileCount();
    // Not constant, because it grows with every layer the import inserts and bounds the loop over
    // the layers for the following tiles.
    unsigned n = pChannel->LayerCount();
    const QString sChannelName = pChannelPool->Name().trimmed();
    ExchangeLog(QStringLiteral("ChName: %1, lyrCount: %2, tileCount: %3\n").arg(sChannelName).arg(n).arg(iTiles));

    bool bChanged = false;
    bool bFirst = true;
    // What was changed is shown on every way out, also when a later document fails; the
    // records stored so far stay one undo step.
    struct ClosingRefresh
    {
        // A reference, so that the destructor sees the value at the moment of leaving and not the
        // false it had when the object was made.
        const bool &m_bChanged;
        kalvex::LayerContainer *m_pChannel;
        kalvex::TexturePool *m_pPool;
        // Also runs while an error from a later tile passes through. If nothing was written, panel
        // and scene are left alone.
        ~ClosingRefresh()
        {
            if (!m_bChanged)
                return;
            m_pChannel->ContentChanged();
            m_pPool->SetDirty(true);
            RefreshAll(1);
            kalvex::Kernel()->Redraw();
            kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
        }
    } cRefresh{bChanged, pChannel, pChannelPool};

    // The second argument is false until one record has been stored and true from then on. If the
    // first attempt fails and two succeed, the calls pass false, false, true, so a failed record
    // does not count as the start of the step.
    const auto fStore = [&](PaintLayerOperation &cRecord) {
        const bool bStored = StoreQuiet(cRecord, !bFirst);
        bFirst = bFirst && !bStored;
        return bStored;
    };
    const auto fNames = [&] {
        QStringList aNames;
        // A missing layer adds an empty name instead of being left out. The position of a name
        // must equal the layer's index, because the match below is used directly as an index.
        for (unsigned i = 0; i < pChannel->LayerCount(); ++i)
            aNames << (pChannel->Layer(i) ? pChannel->Layer(i)->Name().trimmed() : QString());
        return aNames;
    };

    for (unsigned t = 0; t < iTiles; ++t)
    {
        const kalvex::AxisAlignedBoundingBox cArea = pChannelPool->TileArea(t);
        ExchangeLog(AreaLine(t, cArea));
        // Only areas the channel already has are imported; a document does not add tiles to the
        // channel.
        if (!pChannelPool->Tile(cArea, false))
            continue;
        const int u = int(cArea.low.x);
        const int v = int(cArea.low.y);
        const QString sFile = PSDTileFileName(path, u, v);
        const QString sSuffix = PSDTileSuffix(u, v);

        QStringList aNames = fNames();
        unsigned iWidth = 0;
        unsigned iHeight = 0;
        for (unsigned i = 0; i < n; ++i)
        {
            auto *pPool = dynamic_cast<kalvex::TexturePool *>(pChannel->Layer(i));
            if (!pPool)
            {
                ExchangeLog(QStringLiteral("PSD Import: Error getting layerPool\n"));
                continue;
            }
            kalvex::Texture *pTile = pPool->Tile(cArea, false);
            if (!pTile)
            {
                ExchangeLog(QStringLiteral("PSD Import: Error getting layer Texture\n"));
                continue;
            }
            // The largest tile size only goes into the log here. New layers take their size from
            // the document, existing ones keep that of their tile.
            iWidth = std::max(iWidth, pTile->Width());
            iHeight = std::max(iHeight, pTile->Height());
        }
        ExchangeLog(QStringLiteral("UV PSD Import %1 (%2, %3)\n").arg(sFile).arg(iWidth).arg(iHeight));

        std::unique_ptr<kalvex::Image> pReader = NewExchangeImage();
        OpenDocument cDocument(*pReader, pReader->OpenPSDFile(sFile, false));
        if (!cDocument.Handle())
        {
            // The document of the tile at 0, 0 must exist. For the other tiles a file that cannot
            // be opened only means that there is nothing to import there.
            if (u == 0 && v == 0)
                RaiseExchangeError(tr("Unable to open PSD file"), s_pImportFunction);
            continue;
        }
        int iFileWidth = 0;
        int iFileHeight = 0;
        int iFileLayers = 0;
        if (!pReader->GetPSDFileInfo(cDocument.Handle(), &iFileWidth, &iFileHeight, nullptr, nullptr, &iFileLayers, nullptr))
        {
            cDocument.Close();
            RaiseExchangeError(tr("Unable to read PSD File metadata"), s_pImportFunction);
        }
        if (iFileLayers <= 0)
        {
            cDocument.Close();
            RaiseExchangeError(tr("Unable to Import PSD File -- No layers found."), s_pImportFunction);
        }
        // A new layer is square with the longer side of the document, so 2048 x 1024 asks for
        // 2048. The limit is tested before any layer is loaded, and a document outside it is
        // skipped while the other tiles go on.
        const int iNewSize = std::max(iFileWidth, iFileHeight);
        if (iNewSize < 1 || iNewSize > s_iLargestNewLayer)
        {
            ExchangeLog(QStringLiteral("Import PSD: unsupported document size %1 x %2 in %3\n")
                            .arg(iFileWidth)
                            .arg(iFileHeight)
                            .arg(sFile));
            continue;
        }

        QString sName;
        int iBlendMode = 0;
        float fOpacity = 1.0f;
        bool bVisible = true;
        bool bLocked = false;
        bool bProtected = false;
        if (!pReader->GetPSDLayerMeta(cDocument.Handle(), 0, sName, iBlendMode, fOpacity, bVisible, bLocked, bProtected))
        {
            ExchangeLog(QStringLiteral("Import PSD: Unable to load layer 0 metadata\n"));
            continue;
        }
        // The export writes the background first, so the name of layer 0 tells where the document
        // comes from. Only for our own documents are layers matched by name and pixel checksums
        // computed.
        const bool bOurs = WithoutTrailingBlanks(sName).startsWith(s_sOwnPrefix);
        ExchangeLog(bOurs ? QStringLiteral("PSDImport channel -- file is ours\n")
                          : QStringLiteral("PSDImport channel -- file is NOT ours\n"));
        // The place for the first inserted layer. Each new layer then takes this role for the next
        // one.
        kalvex::Layer *pPlace = n ? pChannel->Layer(0) : nullptr;

        for (int i = 0; i < iFileLayers; ++i)
        {
            if (!pReader->GetPSDLayerMeta(cDocument.Handle(), i, sName, iBlendMode, fOpacity, bVisible, bLocked, bProtected))
            {
                ExchangeLog(QStringLiteral("Import PSD: Unable to load layer metadata\n"));
                continue;
            }
            sName = WithoutTrailingBlanks(sName);
            // The background and the UV layout are never read back, so changes made to them in the
            // editor do not reach the channel.
            if (sName.startsWith(s_sOwnPrefix))
            {
                ExchangeLog(QStringLiteral("PSDImportChannel: skipping layer %1\n").arg(i));
                continue;
            }
            // A layer with a negative mode is left out altogether, even when a layer of its name
            // exists in the channel.
            if (iBlendMode < 0)
            {
                ExchangeLog(QStringLiteral("Import PSD: Unsupported blend mode for layer %1\n").arg(i));
                continue;
            }
            // The signed 64 bit type holds every 32 bit checksum and also values that no checksum
            // can equal, so the comparisons below widen the pixel checksum instead of cutting this
            // one down.
            const int64_t iNameChecksum = LayerNameChecksum(sName);
            const QString sReduced = LayerNameWithoutChecksum(sName);

            kalvex::Layer *pTarget = nullptr;
            if (bOurs)
            {
                // Of several layers with the same name the first is taken. In a foreign document
                // pTarget stays null, so its layers become new ones even where the names agree.
                const qsizetype iMatch = aNames.indexOf(sReduced);
                if (iMatch >= 0)
                    pTarget = pChannel->Layer(unsigned(iMatch));
                else
                    ExchangeLog(QStringLiteral("Import PSD: Unable to find matching layer for PSD layer %1\n").arg(i));
            }

            std::unique_ptr<kalvex::Image> pLoaded = NewExchangeImage();
            if (!pLoaded->LoadPSDLayer(cDocument.Handle(), i, false, true))
            {
                ExchangeLog(QStringLiteral("Import PSD: Unable to load layer image for PSD layer %1\n").arg(i));
                continue;
            }
            // An editor that stores the colour straight and premultiplies it again on reading
            // gives the round trip's pixels; a reader that keeps the stored bytes gives the
            // exported pixels themselves. Either way the layer is unchanged.
            uint32_t iPixelChecksum = bOurs ? ImageChecksum(*pLoaded, false) : 0;
            // The second checksum is computed only when the first one differs. If it matches, its
            // value is carried over, so that the one comparison below covers both cases.
            if (bOurs && int64_t(iPixelChecksum) != iNameChecksum && int64_t(ImageChecksum(*pLoaded, true)) == iNameChecksum)
                iPixelChecksum = uint32_t(iNameChecksum);
            // An unchanged layer is left before any record is stored, so it costs no undo entry
            // and its tile is not rewritten.
            if (int64_t(iPixelChecksum) == iNameChecksum)
            {
                ExchangeLog(QStringLiteral("PSD Import: ignoring unchanged layer %1 (%2, %3)\n")
                                .arg(i)
                                .arg(ChecksumText(iPixelChecksum), ChecksumText(uint32_t(iNameChecksum))));
                continue;
            }

            if (!pTarget)
            {
                const QString sNodeName = NodeNameFromDocument(sReduced);
                // For a 2048 x 1024 document, a layer called "Dirt/old" becomes a node "Dirt_old"
                // with the texture "Dirt_old.tif", size 2048 and 8 bits.
                PaintLayerOperation cInsert(material.Value(), pChannel, pPlace, sNodeName,
                                            NewLayerTextureDescription(iNewSize, 8, sNodeName + QStringLiteral(".tif")),
                                            nullptr);
                cInsert.m_iBlendMode = iBlendMode;
                // The new layer is used only if the record was stored and the layer really ended
                // up in this channel; otherwise this layer is logged and the next one is tried.
                if (!fStore(cInsert) || !cInsert.m_pLayer || cInsert.m_pLayer->Container() != pChannel)
                {
                    ExchangeLog(QStringLiteral("Import PSD: Unable to find matching layer for PSD layer %1\n").arg(i));
                    continue;
                }
                bChanged = true;
                // The pixels go into the layer just made, even when an older layer has its name.
                pTarget = cInsert.m_pLayer;
                // The new layer starts at 1, which the panel lists as 100. The mode read from the
                // document was already handed to the record above.
                pTarget->SetTransparency(1.0f);
                pPlace = pTarget;
                // Count and names have to follow the insertion at once: the new layer may have
                // shifted the indexes, and the next match turns a position in aNames into a layer.
                ++n;
                aNames = fNames();
            }

            auto *pTargetPool = dynamic_cast<kalvex::TexturePool *>(pTarget);
            if (!pTargetPool)
            {
                ExchangeLog(QStringLiteral("PSD Import: Error getting layer Texture pool\n"));
                continue;
            }
            // The layer needs a tile for this area to receive pixels. Without one it is skipped,
            // and a layer that was just inserted stays in the channel.
            kalvex::Texture *pTile = pTargetPool->Tile(cArea, false);
            if (!pTile)
            {
                ExchangeLog(QStringLiteral("PSD Import: Error getting layer Texture\n"));
                continue;
            }
            ExchangeLog(QStringLiteral("PSD Import: importing changed layer %1 (%2, %3)\n")
                            .arg(i)
                            .arg(ChecksumText(iPixelChecksum), ChecksumText(uint32_t(iNameChecksum))));
            // The record keeps the tile as it is now, so it must be stored before ReplaceWith
            // overwrites the pixels; afterwards undo would bring back the imported ones.
            PaintLayerOperation cSave(material.Value(), pChannel, pTarget, sSuffix, PaintLayerOperation::kindSaveTile, cArea);
            fStore(cSave);
            // Equal size and format allow the loaded image to go in directly. Otherwise it is
            // first brought to the tile's own size and format, so that a 2048 document leaves a
            // 1024 tile at 1024.
            if (pTile->Width() == pLoaded->Width() && pTile->Height() == pLoaded->Height() &&
                pTile->Format() == pLoaded->Format())
                pTile->ReplaceWith(pLoaded.get());
            else
            {
                std::unique_ptr<kalvex::Image> pFitted = NewExchangeImage();
                pFitted->Create(pTile->Width(), pTile->Height(), 4, pTile->Format(), false, kalvex::PixelDescriptor::eRGBA);
                FitImageInto(*pFitted, *pLoaded);
                pTile->ReplaceWith(pFitted.get());
            }
            // The change is reported from the inside out: the tile, its layer, the pool that
            // contains the layer and the layer's own pool.
            pTile->ContentChanged();
            pTarget->ContentChanged();
            if (auto *pContainerPool = dynamic_cast<kalvex::TexturePool *>(pTarget->Container()))
                pContainerPool->SetDirty(true);
            pTargetPool->SetDirty(true);
            // Set only once pixels have been replaced or, further up, a layer was inserted; it is
            // what makes cRefresh update the panel and the view.
            bChanged = true;
        }
    }
}

} // namespace GUI
