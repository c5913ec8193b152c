// Single paint layers to and from image files: the export in a type chosen among the image
// class's writable types and the registered paint layer exporters, the import of a file (and
// its sibling UV tiles) as a new layer of a chosen channel or as a mask of the active layer.
#include "gui/layers/CombinedLayerDialog.h"

#include "ClassDesc.h"
#include "Error.h"
#include "Image.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerFileNames.h"
#include "PaintLayerExporter.h"
#include "Preferences.h"
#include "Scene.h"
#include "ScriptWriter.h"
#include "SubdivisionLevel.h"
#include "Texture.h"
#include "ViewPort.h"
#include "brush/Operations/PaintLayerOperation.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "gui/layers/LayerModel.h"
#include "gui/layers/LayerPanelSupport.h"
#include "gui/layers/LayerView.h"
#include "gui/layers/PSDChannelImages.h"
#include "gui/layers/PSDLaunch.h"
#include "gui/layers/PaintLayerFileTypes.h"
#include "mesh/XGeometry.h"
#include "render/ViewContextScope.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QInputDialog>

#include <memory>

namespace GUI {
namespace {

using LayerPanel::PanelServices;
using LayerPanel::Status;
using Operations::LayerOperation;
using Operations::PaintLayerOperation;

/// Calls the function with a fresh instance of every registered paint layer exporter class
/// (the base itself left out), in registry order, until it answers true.
void ForEachPaintLayerExporter(const std::function<bool(const kalvex::ClassDesc &, kalvex::PaintLayerExporter &)> &fVisit)
{
    for (const kalvex::ClassDesc *pClass = kalvex::ClassDesc::First(); pClass; pClass = pClass->Next())
    {
        if (pClass == kalvex::PaintLayerExporter::StaticClass() ||
            !pClass->IsDerivedFrom(kalvex::PaintLayerExporter::StaticClass()))
            continue;
        // The instance is destroyed at the end of each turn, so a visitor must not keep a
        // reference to the exporter. A class that yields no instance is passed over.
        std::unique_ptr<kalvex::Node> pNode(pClass->CreateInstances(1));
        auto *pExporter = dynamic_cast<kalvex::PaintLayerExporter *>(pNode.get());
        if (pExporter && fVisit(*pClass, *pExporter))
            return;
    }
}

/// Appends "description *.ext" for each of the exporter's types, each after a ";" unless
/// the list is empty.
void AppendExporterTypes(kalvex::PaintLayerExporter &cExporter, QString &ioTypes)
{
    for (const kalvex::FileExtension &cType : cExporter.SupportedExtensions())
    {
        // Two types come out as "First *.a;Second *.b", the same separator the image class is
        // asked to use in OnExportItemPaint, so both lists can be joined.
        if (!ioTypes.isEmpty())
            ioTypes += QLatin1Char(';');
        ioTypes += cType.Description() + QStringLiteral(" *.") + cType.Extension();
    }
}

// The caller owns the image and has to allow for null.
std::unique_ptr<kalvex::Image> ScratchImage()
{
    return NewExchangeImage();
}

/// Whether the image class reads the file: a readable pattern matches its name and the
/// file loads.
bool ImageClassReads(const QString &sFile)
{
    std::unique_ptr<kalvex::Image> pImage = ScratchImage();
    if (!pImage || !QFileInfo(sFile).isFile())
        return false;
    const QString sName = QFileInfo(sFile).fileName().toLower();
    bool bMatches = false;
    // Dropping only the star keeps the dot in the comparison: "*.png" becomes ".png", which
    // "Skin.PNG" matches once lowered and "skinpng" does not. Entries that do not begin with "*."
    // are ignored.
    for (const QString &sPattern : pImage->SupportedExtensions(false, true, false, true, QStringLiteral(" ")).split(QLatin1Char(' ')))
        bMatches = bMatches || (sPattern.startsWith(QLatin1String("*.")) && sName.endsWith(sPattern.mid(1).toLower()));
    if (!bMatches)
        return false;
    try
    {
        // The name alone proves nothing, so the whole file is loaded into the scratch image, which
        // is then thrown away. The cost is a full read for each check.
        pImage->Load(sFile, 0);
    }
    catch (kalvex::Error *pError)
    {
        // Errors are thrown as pointers and have to be disposed of by whoever catches them; here
        // the failure just becomes a false answer, and the callers show their own message.
        pError->Discard();
        return false;
    }
    // A load that raises no error but leaves an image without extent also counts as unreadable.
    return pImage->Width() > 0 && pImage->Height() > 0;
}

// Asks for the extensions with the same arguments as ImageClassReads, so the dialog offers the
// patterns which that check later accepts. The two calls have to change together.
QString ReadableImagesFilter()
{
    std::unique_ptr<kalvex::Image> pImage = ScratchImage();
    return QCoreApplication::translate("GUI::CombinedLayerDialog", "All image formats (%1)")
        .arg(pImage ? pImage->SupportedExtensions(false, true, false, true, QStringLiteral(" ")) : QString());
}

/// The view redrawn as a whole and every tile of the new layer marked for upload.
void ShowNewLayer(kalvex::Layer &cLayer)
{
    if (kalvex::ViewPort *pView = kalvex::Kernel()->ViewPort())
        pView->Redraw(kalvex::ViewPort::RedrawNow, 0.0f, 0.0f, 0.0f, 0.0f);
    if (auto *pPool = dynamic_cast<kalvex::TexturePool *>(&cLayer))
        for (unsigned t = 0; t < pPool->TileCount(); ++t)
            if (kalvex::Texture *pTile = pPool->Tile(t))
                pTile->SetDirty(true);
}

// The member pointer picks the preference, so one helper serves both the texture path and the
// layer directory. Without a preferences object the value is dropped, and Preference then answers
// with an empty string.
void SetPreference(kalvex::AttributeInstance<QString> kalvex::Preferences::*pKey, const QString &sValue)
{
    if (kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences())
        (pPreferences->*pKey).SetValue(sValue, kalvex::Attribute::tfSilent);
}

QString Preference(kalvex::AttributeInstance<QString> kalvex::Preferences::*pKey)
{
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    return pPreferences ? (pPreferences->*pKey).Value() : QString();
}

/// Inserts the layer as one undo step with its selection; null, after the memory-shortage
/// box, when the insert could not be stored.
kalvex::Layer *InsertAndSelect(kalvex::Material *pMaterial, kalvex::LayerContainer *pChannel, kalvex::Layer *pPlace,
                               const QString &sName, const QString &sFile, kalvex::Layer *pParent)
{
    PaintLayerOperation cInsert(pMaterial, pChannel, pPlace, sName, sFile, pParent);
    cInsert.m_bAnnounce = false;
    const bool bStored = PanelServices().StoreOperation(&cInsert, true, false, true);
    // The record's layer is used only when the store succeeded; callers need only test for null,
    // as the user has been told by then.
    kalvex::Layer *pLayer = bStored ? cInsert.m_pLayer : nullptr;
    if (!pLayer)
    {
        kalvex::Error::s_cBadAlloc.Report();
        return nullptr;
    }
    // Chained to the insert by the second flag, so a single undo takes back both the new layer and
    // its selection.
    PaintLayerOperation cSelect(pMaterial, pLayer->Container(), pLayer, LayerOperation::kindSelect, QString(), true, 1.0f);
    cSelect.m_bAnnounce = false;
    PanelServices().StoreOperation(&cSelect, true, true, true);
    return pLayer;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Export

void CombinedLayerDialog::OnExportItemPaint()
{
    // Gathers the types on offer, asks for a file, then lets a matching plug-in exporter write it
    // or falls back to the image class. Nothing happens without a current layer, a scratch image
    // and a lowest subdivision level, the last being needed to choose the type list.
    const QModelIndex cCurrent = paintView->currentIndex();
    if (!cCurrent.isValid() || !paintModel->layer(cCurrent))
        return;
    std::unique_ptr<kalvex::Image> pScratch = ScratchImage();
    auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(geometry.Value());
    kalvex::SubdivisionLevel *pLowest = pGeometry ? pGeometry->LowestLevel() : nullptr;
    if (!pScratch || !pLowest)
        return;

    QString sTypes;
    // For such a level only the types of PtexPaintExporter are offered and the image types are
    // left out, so finding no such exporter is an error rather than an empty list.
    if (pLowest->PtexcanvasStatus() > 1)
    {
        ForEachPaintLayerExporter([&](const kalvex::ClassDesc &cClass, kalvex::PaintLayerExporter &cExporter) {
            if (cClass.Name() == QLatin1String("PtexPaintExporter"))
                AppendExporterTypes(cExporter, sTypes);
            // False keeps the walk going, so the types of further matching classes are added as
            // well.
            return false;
        });
        if (sTypes.isEmpty())
            throw new kalvex::Error(tr("Can't find PtexExtractor plugin!"), kalvex::Error::ecGeneral,
                                    "GUI::CombinedLayerDialog::OnExportItemPaint", "CombinedLayerDialog", __LINE__);
    }
    else
    {
        sTypes = pScratch->SupportedExtensions(false, false, true, true, QStringLiteral(";"));
        ForEachPaintLayerExporter([&](const kalvex::ClassDesc &, kalvex::PaintLayerExporter &cExporter) {
            AppendExporterTypes(cExporter, sTypes);
            return false;
        });
    }

    // exportFilter is handed over by address and read again below: it tells which description the
    // user chose, which the file's suffix alone cannot when several types share an extension.
    const QString sFile = kalvex::Kernel()->SaveFileDialog(tr("Export Paint Layer"), Preference(&kalvex::Preferences::texturepath),
                                                           PaintLayerFilterString(sTypes), true, &exportFilter);
    if (sFile.isEmpty())
        return;
    SetPreference(&kalvex::Preferences::texturepath, sFile);
    const QString sSuffix = QFileInfo(sFile).suffix().toLower();

    // A plug-in exporter whose type the user chose writes the layer itself.
    bool bTaken = false;
    ForEachPaintLayerExporter([&](const kalvex::ClassDesc &, kalvex::PaintLayerExporter &cExporter) {
        const QList<kalvex::FileExtension> aTypes = cExporter.SupportedExtensions();
        for (qsizetype k = 0; k < aTypes.size(); ++k)
        {
            // Suffix and description must both fit. If a plug-in and the image class both offer
            // "tif", the description in the chosen filter decides which of them writes the file.
            if (aTypes[k].Extension() != sSuffix || !exportFilter.contains(aTypes[k].Description()))
                continue;
            // Set before the pool is looked up, so a type claimed by a plug-in never falls through
            // to the image class, even when there is no pool to export.
            bTaken = true;
            auto *pPool = dynamic_cast<kalvex::TexturePool *>(paintModel->layer(paintView->currentIndex()));
            if (pPool)
            {
                kalvex::Geometry *pActive = PanelServices().ActiveGeometry();
                kalvex::SubdivisionLevel *pLevel = pActive ? pActive->ActiveLevel() : nullptr;
                // k is the position in this exporter's own list of types, which is how it learns
                // the chosen one. The level is null when there is no active geometry.
                cExporter.Export(sFile, int(k), pLevel, pPool);
            }
            return true;
        }
        return false;
    });
    if (bTaken)
        return;

    const QString sFormat = PaintLayerExportFormat(exportFilter);
    // The script line carries the same two arguments as the call after it, so both describe the
    // same export.
    kalvex::ScriptWriter::ExportPaintLayer(sFile, sFormat);
    ExportPaintLayer(sFile, sFormat);
    if (sSuffix == QLatin1String("psd"))
        LaunchPSDApplication(sFile);
}

// Writes the layer at the view's current row without any dialog, so the caller must have the right
// row current. An empty file name or a row without a texture pool leaves everything untouched, the
// stored path included.
void CombinedLayerDialog::ExportPaintLayer(const QString &file, const QString &format)
{
    if (file.isEmpty())
        return;
    const QModelIndex cCurrent = paintView->currentIndex();
    auto *pPool = cCurrent.isValid() ? dynamic_cast<kalvex::TexturePool *>(paintModel->layer(cCurrent)) : nullptr;
    if (!pPool)
        return;
    SetPreference(&kalvex::Preferences::texturepath, file);
    // The layer's tiles may live on the graphics card, and a played script runs with no
    // context current to read them back through.
    kalvex::detail::ViewContextScope cContext;
    pPool->Export(file, format, pPool->GetMaterial());
}

// ---------------------------------------------------------------------------------------
// Import

void CombinedLayerDialog::OnImportPaint()
{
    UnsoloPaintLayers(currentModel, false);
    const QString sFile =
        kalvex::Kernel()->LoadFileDialog(tr("Open"), Preference(&kalvex::Preferences::defaulttexturelayerdir), ReadableImagesFilter());
    if (sFile.isEmpty())
        return;
    kalvex::Material *pMaterial = material.Value();
    if (!pMaterial)
    {
        Status(tr("ERROR: An active object is needed for this operation!"), 2);
        return;
    }
    QStringList aChannels;
    int iCurrent = 0;
    for (unsigned i = 0; i < pMaterial->TextureCount(); ++i)
        if (kalvex::TexturePool *pPool = pMaterial->Texture(i))
        {
            // The second test matters when no channel is current: a pool that is not a layer
            // container casts to null and would otherwise equal the null channel.
            if (dynamic_cast<kalvex::LayerContainer *>(pPool) == paintChannel.Value() && paintChannel.Value())
                iCurrent = int(aChannels.size());
            // iCurrent counts entries of this list, not textures, because empty texture slots are
            // skipped. With slots null, A, B and B current it is 1, not 2.
            aChannels << pPool->Name();
        }
    QInputDialog cChoice(this);
    cChoice.setWindowTitle(tr("Select Channel"));
    cChoice.setLabelText(tr("Select a channel for the imported layer"));
    cChoice.setComboBoxItems(aChannels);
    cChoice.setComboBoxEditable(false);
    // Guards the index below, as a material without textures leaves the list empty.
    if (!aChannels.isEmpty())
        cChoice.setTextValue(aChannels[iCurrent]);
    if (RunModalDialog(cChoice) != QDialog::Accepted)
        return;
    const QString sChannel = cChoice.textValue();
    // A file the image class cannot read would make an empty layer that looks imported.
    if (!ImageClassReads(sFile))
    {
        Status(tr("ERROR: Unable to read %1").arg(sFile), 2);
        return;
    }
    // Written only after the dialogs are accepted and the file has proved readable, so a cancelled
    // import leaves no script line.
    kalvex::ScriptWriter::ImportPaintLayer(sFile, sChannel);
    ImportPaintLayer(sFile, sChannel);
}

// Does the import without dialogs, from a file and a channel name. It repeats the material and
// file checks of OnImportPaint because it can be called without them having been made.
void CombinedLayerDialog::ImportPaintLayer(const QString &file, const QString &channel)
{
    if (file.isEmpty())
        return;
    SetPreference(&kalvex::Preferences::defaulttexturelayerdir, file);
    kalvex::Material *pMaterial = material.Value();
    if (!pMaterial)
    {
        Status(tr("ERROR: An active object is needed for this operation!"), 2);
        return;
    }
    // The name search below needs a current channel to start from, so the first texture's is taken
    // when there is none.
    if (!paintChannel.Value() && pMaterial->TextureCount())
        paintChannel = dynamic_cast<kalvex::LayerContainer *>(pMaterial->Texture(0));
    auto *pCurrent = dynamic_cast<kalvex::TexturePool *>(paintChannel.Value());
    // A name that matches no layer container leaves the current channel in place, and the layer
    // goes there. If several share the name, the last one wins, as the loop does not stop at a
    // match.
    if (pCurrent && pCurrent->Name() != channel)
        for (unsigned i = 0; i < pMaterial->TextureCount(); ++i)
            if (kalvex::TexturePool *pPool = pMaterial->Texture(i); pPool && pPool->Name() == channel)
                if (auto *pContainer = dynamic_cast<kalvex::LayerContainer *>(pPool))
                    paintChannel = pContainer;
    kalvex::LayerContainer *pChannel = paintChannel.Value();
    if (!pChannel)
        return;
    if (!ImageClassReads(file))
    {
        Status(tr("ERROR: Unable to read %1").arg(file), 2);
        return;
    }
    // The callback answers whether a name is already taken; an empty result means that no free
    // name was found. The flag is false for a layer and true for a mask.
    const QString sName = FreePaintLayerName(kalvex::LayerNameFromFileName(file), false, [&](const QString &s) {
        return paintModel->hasLayerNamed(s, QModelIndex());
    });
    if (sName.isEmpty())
    {
        Status(tr("ERROR: Cannot create layer"), 2);
        return;
    }
    // The null parent makes this a layer of the channel rather than a mask, with the active layer
    // as its place. On null the failure has already been reported, so the method just returns.
    kalvex::Layer *pLayer = InsertAndSelect(pMaterial, pChannel, PanelServices().ActivePaintLayer(), sName, file, nullptr);
    if (!pLayer)
        return;
    ShowNewLayer(*pLayer);
    RefreshAll(1);
}

void CombinedLayerDialog::OnImportLayerMaskPaint()
{
    // Works from the active paint layer, not from the view's current row, and asks for it before
    // any dialog opens.
    kalvex::Layer *pActive = PanelServices().ActivePaintLayer();
    if (!pActive)
    {
        Status(tr("Select a layer first"), 2);
        return;
    }
    UnsoloPaintLayers(currentModel, false);
    const QString sFile =
        kalvex::Kernel()->LoadFileDialog(tr("Open"), Preference(&kalvex::Preferences::defaulttexturelayerdir), ReadableImagesFilter());
    if (sFile.isEmpty())
        return;
    SetPreference(&kalvex::Preferences::defaulttexturelayerdir, sFile);
    if (!ImageClassReads(sFile))
    {
        Status(tr("ERROR: Unable to read %1").arg(sFile), 2);
        return;
    }
    const QString sName = FreePaintLayerName(kalvex::LayerNameFromFileName(sFile), true, [&](const QString &s) {
        return paintModel->hasLayerNamed(s, QModelIndex());
    });
    if (sName.isEmpty())
    {
        Status(tr("ERROR: Cannot create mask"), 2);
        return;
    }
    // A mask that is active gets a sibling under its layer; a layer gets its first mask.
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    // The scene's active texture decides whether a mask is being worked on; the active layer's own
    // pool stands in when the scene has none.
    kalvex::TexturePool *pActiveTexture = pScene ? pScene->ActiveTexture() : nullptr;
    if (!pActiveTexture)
        pActiveTexture = dynamic_cast<kalvex::TexturePool *>(pActive);
    kalvex::Layer *pParent = pActive;
    kalvex::Layer *pPlace = nullptr;
    // Usage 1 marks a mask, as in NextPaintRowAfterDelete. With mask M of layer L active, the
    // parent is L and the place is M; with L itself active, the parent is L and the place stays
    // null.
    if (pActiveTexture && int(pActiveTexture->Usage()) == 1)
    {
        pParent = dynamic_cast<kalvex::Layer *>(pActive->Parent());
        pPlace = pActive;
    }
    // The mask goes into the channel of its layer, whichever channel is current.
    kalvex::LayerContainer *pChannel = pParent ? pParent->Container() : nullptr;
    // Also reached when the active mask's parent is not a layer: pParent is then null and nothing
    // is inserted.
    if (!pChannel)
        return;
    if (kalvex::Layer *pMask = InsertAndSelect(material.Value(), pChannel, pPlace, sName, sFile, pParent))
        ShowNewLayer(*pMask);
}

} // namespace GUI
