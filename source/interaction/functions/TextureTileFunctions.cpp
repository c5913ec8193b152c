// The texture side of the scene: showing and hiding the tiles of a tiled texture (one under
// the cursor, all of them, or those the visible-tile detector finds), recreating UVs, saving
// every paint layer as an image file beside the scene, and cycling the active paint layer's
// blend mode.
#include "ApplicationResources.h"
#include "AxisAlignedBoundingBox.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "Mesh.h"
#include "PickHit.h"
#include "Preferences.h"
#include "Scene.h"
#include "Texture.h"
#include "TextureMixer.h"
#include "TexturePool.h"
#include "app/ProgressState.h"
#include "interaction/GUIInterface.h"
#include "interaction/InterfaceWidgets.h"
#include "interaction/functions/FileWindowRoutes.h"
#include "interaction/functions/FunctionBlocks.h"
#include "interaction/functions/TextureFileNames.h"
#include "mesh/XGeometry.h"
#include "objectmodel/ApplicationServices.h"
#include "render/ActiveCamera.h"
#include "render/XCamera.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QDir>
#include <QtWidgets/QMessageBox>

namespace GUI {

QString SafeFileNamePart(const QString &sText)
{
    QString sSafe = sText;
    // Pairs of dots go first, then single characters: "a/../b" becomes "a/_/b" and then "a___b". A
    // lone "." survives, so "wood.png" keeps its extension.
    sSafe.replace(QStringLiteral(".."), QStringLiteral("_"));
    for (QChar &c : sSafe)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\<>:\"|?*").contains(c))
            c = QLatin1Char('_');
    return sSafe;
}

// The sources are tried in turn, each only while the extension is still empty, so a name that ends
// in "." counts as having none and falls through to the next source.
QString LayerTextureExtension(const QString &sPoolName, const QString &sPoolFileName, int iFirstTileFormat)
{
    QString sExtension;
    if (!sPoolName.contains(QLatin1Char('<')))
    {
        // The first "." counts here: "a.b.png" gives "b.png", while the same text as a file name
        // below would give "png".
        const qsizetype iDot = sPoolName.indexOf(QLatin1Char('.'));
        if (iDot >= 0)
            sExtension = sPoolName.mid(iDot + 1);
    }
    else
    {
        // A described pool name: comma-separated fields in angle brackets, the fifth the type.
        const QStringList aFields = QString(sPoolName).remove(QLatin1Char('>')).split(QLatin1Char(','));
        // "<a,b,c,d,exr>" splits into five fields with "exr" at index 4. The "<" stays on the
        // first field, which is not used. With fewer than five fields the file name decides.
        if (aFields.size() > 4)
            sExtension = aFields[4];
    }
    if (sExtension.isEmpty())
    {
        // The file name without its last "<…>" part, which numbers tiles.
        QString sFile = sPoolFileName;
        const qsizetype iOpen = sFile.lastIndexOf(QLatin1Char('<'));
        // The cut comes before the search for the last ".", since the brackets may hold dots:
        // "wood.png<a.b>" becomes "wood.png" and gives "png", where the uncut name would give
        // "b>". A "<" without a closing ">" is left in place.
        const qsizetype iClose = iOpen >= 0 ? sFile.indexOf(QLatin1Char('>'), iOpen) : -1;
        if (iClose >= 0)
            sFile.remove(iOpen, iClose - iOpen + 1);
        const qsizetype iDot = sFile.lastIndexOf(QLatin1Char('.'));
        if (iDot >= 0)
            sExtension = sFile.mid(iDot + 1);
    }
    if (sExtension.isEmpty())
        sExtension = iFirstTileFormat == 3 ? QStringLiteral("exr") : QStringLiteral("tif");
    // Tested last, so it applies to an extension from whichever source. The comparison is
    // case-sensitive.
    if (sExtension == QLatin1String("ptex"))
        sExtension = QStringLiteral("tif");
    return sExtension;
}

QString LayerTextureFileName(const QString &sMaterial, const QString &sLayer, const QString &sPoolName,
                             const QString &sPoolFileName, int iFirstTileFormat)
{
    QString sName = SafeFileNamePart(sMaterial) + QLatin1Char('_') + SafeFileNamePart(sLayer);
    // A "." in the layer's name is taken as the start of its own extension: material "Stone" with
    // layer "rock.png" gives "Stone_rock.png", while layer "rock" with extension "tif" gives
    // "Stone_rock.tif". The extension is made safe too, because it can come from a pool name or
    // file name.
    if (!sLayer.contains(QLatin1Char('.')))
        sName += QLatin1Char('.') + SafeFileNamePart(LayerTextureExtension(sPoolName, sPoolFileName, iFirstTileFormat));
    return sName;
}

namespace TextureTileBlocks {

void RedrawActiveCamera()
{
    if (auto *pCamera = kalvex::ActiveXCamera())
        pCamera->RequestRedraw();
}

/// The surface point under the cursor the commands use; null when there is none.
const kalvex::PickHit *PickedPoint(Interface &cInterface)
{
    return cInterface.CursorHits().PrimaryHit();
}

/// The material of the first hit's geometry, marked or not; null without a surface point.
kalvex::Material *MaterialUnderCursor(Interface &cInterface)
{
    kalvex::PickerLS &cHits = cInterface.CursorHits();
    // The primary hit only decides whether there is a material at all; the mesh is then taken from
    // hit 0, which is why the count is checked before that index is read. ToggleTextureTile
    // differs: it works on the mesh of the primary hit itself.
    if (!cHits.PrimaryHit() || cHits.HitCount() == 0)
        return nullptr;
    kalvex::Mesh *pMesh = cHits.Hit(0)->m_pMesh;
    kalvex::Geometry *pGeometry = pMesh ? pMesh->Geometry() : nullptr;
    return pGeometry ? pGeometry->Material() : nullptr;
}

/// The UV area of the tile the face lies on, from its first two corners.
kalvex::AxisAlignedBoundingBox TileAreaOfFace(const kalvex::Mesh &cMesh, unsigned iFace)
{
    const bool bQuads = cMesh.Type() == kalvex::Topology::typeQuad;
    const kalvex::TC &cFirst = bQuads ? cMesh.QuadVertexTC(iFace, 0) : cMesh.TriangleVertexTC(iFace, 0);
    const kalvex::TC &cSecond = bQuads ? cMesh.QuadVertexTC(iFace, 1) : cMesh.TriangleVertexTC(iFace, 1);
    kalvex::AxisAlignedBoundingBox cArea;
    cArea.Extend(kalvex::Vector(cFirst.u, cFirst.v, 0.0f));
    cArea.Extend(kalvex::Vector(cSecond.u, cSecond.v, 1.0f));
    return cArea;
}

Function *ToggleTextureTile(EventHandler &, FunctionEvent eKind)
{
    Interface *pInterface = Interface::Current();
    // Without a controller the hit is null as well, so the single test below covers both cases.
    const kalvex::PickHit *pHit = pInterface ? PickedPoint(*pInterface) : nullptr;
    if (!IsStop(eKind) || !pHit || !pHit->m_pMesh)
        return nullptr;
    kalvex::Mesh &cMesh = *pHit->m_pMesh;
    // Must come before TileAreaOfFace, which reads the texture coordinates of the face.
    if (!cMesh.HasTC())
    {
        kalvex::Kernel()->HUDMessageShow(tr("No UVs on this object. Create a paint layer or recreate level UVs first."),
                                         kalvex::Kernel::hmMessage);
        return nullptr;
    }
    const kalvex::AxisAlignedBoundingBox cArea = TileAreaOfFace(cMesh, pHit->m_iFace);
    kalvex::Geometry *pGeometry = cMesh.Geometry();
    // The same box is used to ask for the state and to set its opposite, so both calls address the
    // same area. A mesh without a geometry or a material changes nothing, though the view is still
    // redrawn.
    if (kalvex::Material *pMaterial = pGeometry ? pGeometry->Material() : nullptr)
        pMaterial->SetTextureTileLive(cArea, !pMaterial->IsTextureTileLive(cArea), 0);
    RedrawActiveCamera();
    return nullptr;
}

Function *ToggleTileColoring(EventHandler &, FunctionEvent eKind)
{
    kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    if (!IsStop(eKind) || !pPreferences)
        return nullptr;
    // The preference is looked up by its ID and accepted only as a bool attribute. If it is absent
    // or of another type, nothing is toggled and no redraw is requested.
    if (auto *pColoring = dynamic_cast<kalvex::AttributeInstance<bool> *>(
            pPreferences->AttributeByID(QStringLiteral("Color Unloaded Tiles"))))
    {
        pColoring->SetValue(!pColoring->Value(), 0);
        RedrawActiveCamera();
    }
    return nullptr;
}

/// Every tile of the material live or not, with a progress bar that moves at every tile.
void SetAllTilesLive(kalvex::Material &cMaterial, bool bLive, const QString &sText)
{
    const unsigned iCount = cMaterial.TextureTileCount();
    kalvex::detail::ApplicationServices &cApplication = kalvex::detail::ApplicationServices::Current();
    cApplication.ProgressStart(sText, iCount, 1);
    // Written after ProgressStart, so that these values are the ones in force when the first tile
    // reports its progress.
    kalvex::detail::s_cProgressState.m_iStep = 1;
    kalvex::detail::s_cProgressState.m_iNextThreshold = 1;
    try
    {
        for (unsigned i = 0; i < iCount; ++i)
        {
            cMaterial.SetTextureTileLive(cMaterial.TextureTileArea(i), bLive, 0);
            cApplication.ProgressAdd();
        }
    }
    catch (...) // the progress ends whatever the failure, which passes on
    {
        // Paired with the call after the loop: exactly one of the two runs for each ProgressStart.
        cApplication.ProgressEnd();
        throw;
    }
    cApplication.ProgressEnd();
}

Function *UnloadAllTiles(EventHandler &, FunctionEvent eKind)
{
    Interface *pInterface = Interface::Current();
    if (!IsStop(eKind) || !pInterface || !PickedPoint(*pInterface))
        return nullptr;
    // Only the material under the cursor is unloaded, not those of the whole scene. Unloading asks
    // no question, unlike LoadAllTiles.
    kalvex::Material *pMaterial = MaterialUnderCursor(*pInterface);
    if (pMaterial && pMaterial->TextureTileCount() > 0)
        SetAllTilesLive(*pMaterial, false, tr("Unloading all texture tiles..."));
    RedrawActiveCamera();
    return nullptr;
}

Function *LoadAllTiles(EventHandler &, FunctionEvent eKind)
{
    Interface *pInterface = Interface::Current();
    if (!IsStop(eKind) || !pInterface || !PickedPoint(*pInterface))
        return nullptr;
    kalvex::Material *pMaterial = MaterialUnderCursor(*pInterface);
    if (pMaterial && pMaterial->TextureTileCount() > 0)
    {
        kalvex::detail::ApplicationServices &cApplication = kalvex::detail::ApplicationServices::Current();
        // In benchmark mode the test below short-circuits and the tiles load without a dialog, so
        // a run is not held up by a question. Otherwise No is the default button, and any answer
        // but Yes leaves the tiles as they are; the redraw at the end happens either way.
        const bool bAsk = !cApplication.IsModeOn(kalvex::detail::RunMode::Benchmark);
        if (!bAsk ||
            cApplication.MessageBox(kalvex::Kernel::mtWarning, tr("Warning"),
                                    tr("Displaying many texture tiles may consume available video memory and degrade "
                                       "performance. Continue?"),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes)
            SetAllTilesLive(*pMaterial, true, tr("Loading all texture tiles..."));
    }
    RedrawActiveCamera();
    return nullptr;
}

/// The visible-tile detector loads what it sees once told to refresh.
Function *LoadVisibleTiles(EventHandler &, FunctionEvent eKind)
{
    if (!IsStop(eKind))
        return nullptr;
    const QString sDetector = QStringLiteral("Patchstat");
    for (kalvex::Node *pNode = kalvex::Node::First(); pNode; pNode = pNode->Next())
    {
        // Both the class name and the node's own name must match, so a detector node that was
        // given another name is skipped. The walk goes on after a match, so several matching nodes
        // are all refreshed.
        if (pNode->RuntimeClass()->Name() != sDetector || pNode->Name() != sDetector)
            continue;
        for (unsigned i = 0; i < pNode->AttributeCount(); ++i)
        {
            kalvex::Attribute *pAttribute = pNode->AttributeByIndex(int(i));
            if (!pAttribute || pAttribute->Name() != QLatin1String("ForceRefreshVisibleTiles"))
                continue;
            // The value is set silently and the change event is then raised explicitly. In this
            // order, whoever handles the event already reads "true".
            pAttribute->SetFromString(QStringLiteral("true"), kalvex::Attribute::tfSilent);
            pAttribute->StartEvent(kalvex::etValueChanged);
        }
    }
    return nullptr;
}

// Works on the whole scene, whatever is selected or under the cursor, and only on the highest
// level of each geometry. A geometry without levels is passed over.
Function *RecreateUVs(EventHandler &, FunctionEvent eKind)
{
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    if (!IsStart(eKind) || !pScene)
        return nullptr;
    for (unsigned i = 0; i < pScene->GeometryCount(); ++i)
        if (auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(pScene->Geometry(i)))
            if (XSubdivisionLevel *pLevel = pGeometry->GetHighestLevel())
                pLevel->RecreateUVs(false);
    return nullptr;
}

/// Saves the layer as an image file beside the scene. False for a layer that refers to image
/// files of which some tile has no pixels: the image was not found when the scene was read (the
/// pool keeps referring to it, and writes what has come back since).
/// Without a file name, or with a texture description, a layer refers to no image file, and
/// one that has no pixels either has nothing to write.
bool ExportLayer(kalvex::Material &cMaterial, kalvex::Layer &cLayer, bool bOtherFile)
{
    // True here means that there is nothing to report, not that a file was written: a layer that
    // is no texture pool, or whose first tile is absent, ends up here too.
    auto *pPool = dynamic_cast<kalvex::TexturePool *>(&cLayer);
    kalvex::Texture *pFirst = pPool && pPool->TileCount() > 0 ? pPool->Tile(0u) : nullptr;
    if (!pFirst)
        return true;
    // A lambda rather than a stored flag, so the file name is read afresh after Save as well as
    // before it.
    const auto RefersToFile = [&] { return !pPool->FileName().isEmpty() && !pPool->FileName().contains(QLatin1Char('<')); };
    const auto HasPixels = [](const kalvex::Texture *pTile) { return pTile && pTile->Width() > 0 && pTile->Height() > 0; };
    // An empty first tile ends the export only when no image file is referred to. With a file name
    // the layer goes on to Save and is judged by its tiles afterwards.
    if (!HasPixels(pFirst) && !RefersToFile())
        return true;
    const QString sFile = LayerTextureFileName(cMaterial.Name(), cLayer.Name(), pPool->Name(), pPool->FileName(),
                                               int(pFirst->Format()));
    // The folder must exist before Save runs. mkpath also creates absent parent folders and
    // accepts one that is already there. sFile itself is a bare name without a folder.
    if (const QString sFolder = kalvex::Kernel()->ProjectFilesDirectory(); !sFolder.isEmpty())
        QDir().mkpath(sFolder);
    pPool->Save(sFile, QString(), nullptr, bOtherFile);
    if (!RefersToFile())
        return true;
    // Checked after Save, and one empty tile is enough: of four tiles with tile 2 at width 0, the
    // layer is reported although the other three have pixels.
    for (unsigned i = 0; i < pPool->TileCount(); ++i)
        if (!HasPixels(pPool->Tile(i)))
            return false;
    return true;
}

Function *SaveTextures(EventHandler &, FunctionEvent eKind)
{
    if (!IsStart(eKind))
        return nullptr;
    // Without a current file name nothing is saved and no message is shown.
    const QString sCurrentFile = FileWindowRoutes::Current().CurrentFileName();
    if (sCurrentFile.isEmpty())
        return nullptr;
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    // True when there is no scene or its file name differs from the current one, as when a scene
    // read from "a" is being saved as "b". Every layer's Save receives the same value.
    const bool bOtherFile = !pScene || pScene->FileName() != sCurrentFile;
    QStringList aWithoutImage;
    const auto Export = [&](kalvex::Material &cMaterial, kalvex::Layer &cLayer) {
        if (!ExportLayer(cMaterial, cLayer, bOtherFile))
            aWithoutImage << QStringLiteral("\"%1\"").arg(cLayer.Name());
    };
    // Materials are found by walking all nodes, then their textures that are layer containers,
    // then the layers. Other nodes and textures, and empty layer slots, are skipped.
    for (kalvex::Node *pNode = kalvex::Node::First(); pNode; pNode = pNode->Next())
    {
        auto *pMaterial = dynamic_cast<kalvex::Material *>(pNode);
        if (!pMaterial)
            continue;
        for (unsigned t = 0; t < pMaterial->TextureCount(); ++t)
        {
            auto *pContainer = dynamic_cast<kalvex::LayerContainer *>(pMaterial->Texture(t));
            if (!pContainer)
                continue;
            for (unsigned l = 0; l < pContainer->LayerCount(); ++l)
            {
                kalvex::Layer *pLayer = pContainer->Layer(l);
                if (!pLayer)
                    continue;
                Export(*pMaterial, *pLayer);
                // Children are reached through their sibling chain, one level deep.
                for (kalvex::Layer *pChild = pLayer->Children(); pChild; pChild = pChild->Next())
                    Export(*pMaterial, *pChild);
            }
        }
    }
    // The names are gathered during the walk and shown in a single message at the end, so one
    // failing layer does not stop the others from being saved.
    if (!aWithoutImage.isEmpty())
        kalvex::detail::ApplicationServices::Current().MessageBox(
            kalvex::Kernel::mtWarning, kalvex::ApplicationTitle(),
            tr("These paint layers have no image, since their image files were not found, or not read, when the "
               "scene was loaded: %1.\nThe scene is saved with their references to those files; put the files back "
               "into the scene's files folder and save again to keep their paint.")
                .arg(aWithoutImage.join(QStringLiteral(", "))));
    return nullptr;
}

Function *ToggleBlendMode(EventHandler &, FunctionEvent eKind)
{
    Interface *pInterface = Interface::Current();
    if (!IsStart(eKind) || !pInterface)
        return nullptr;
    kalvex::Layer *pLayer = pInterface->ActivePaintLayer();
    // dynamic_cast of a null layer gives null, so the absence of a layer, pool, channel or mixer
    // runs down this chain and is caught by the single test on pMixer. The layer carries the mode,
    // but the mixer of its container knows which modes exist.
    auto *pPool = dynamic_cast<kalvex::TexturePool *>(pLayer);
    auto *pChannel = pPool ? dynamic_cast<kalvex::TexturePool *>(pLayer->Container()) : nullptr;
    kalvex::TextureMixer *pMixer = pChannel ? pChannel->Mixer() : nullptr;
    if (!pMixer || pMixer->BlendModeCount() == 0)
        return nullptr;
    // Steps to the next mode and wraps: with 4 modes, mode 3 gives (3 + 1) % 4 = 0. The unsigned
    // sum also turns a mode of -1 into 0. The count was checked above, so the remainder never
    // divides by zero.
    const int iMode = int((unsigned(pPool->BlendMode()) + 1) % pMixer->BlendModeCount());
    pPool->SetBlendMode(iMode);
    kalvex::Kernel()->HUDMessageShow(tr("Blendmode = %1").arg(pMixer->BlendModeDisplayName(iMode)), kalvex::Kernel::hmMessage);
    // Marked after the new mode is set and before the redraw is requested.
    pPool->SetDirty(true);
    RedrawActiveCamera();
    Interface::Widgets().RefreshLayerDialogs(1);
    // The recorded command holds the mode's plain name, quoted as one argument, while the message
    // above shows its display name.
    kalvex::Kernel()->RecordCommand(QStringLiteral("paintlayersetblendmode %1")
                                        .arg(kalvex::Kernel::QuoteScriptArgument(pMixer->BlendModeName(iMode))));
    return nullptr;
}

} // namespace TextureTileBlocks

// The functions that toggle, load or unload act on the stop event, except the blend mode; that
// one, recreating UVs and saving act on the start event.
void AddTextureTileBlocks(FunctionBlocks &cBlocks)
{
    using namespace TextureTileBlocks;
    cBlocks.Add(QStringLiteral("Toggle texture tile"), &ToggleTextureTile);
    cBlocks.Add(QStringLiteral("Toggle tile coloring"), &ToggleTileColoring);
    cBlocks.Add(QStringLiteral("Unload all texture tiles"), &UnloadAllTiles);
    cBlocks.Add(QStringLiteral("Load all visible texture tiles"), &LoadVisibleTiles);
    cBlocks.Add(QStringLiteral("Load all texture tiles"), &LoadAllTiles);
    cBlocks.Add(QStringLiteral("Recreate UVs"), &RecreateUVs);
    cBlocks.Add(QStringLiteral("Save textures"), &SaveTextures);
    cBlocks.Add(QStringLiteral("Toggle Blend Mode"), &ToggleBlendMode);
}

} // namespace GUI
