// The paint page's new layer: the "Create New Paint Layer" dialog, the name checks, the video
// memory question, the two undo records of one step and the one-time notice about tiles.
#include "gui/layers/CombinedLayerDialog.h"

#include "ApplicationResources.h"
#include "AttributeInstance.h"
#include "ClassDesc.h"
#include "Error.h"
#include "Kernel.h"
#include "Layer.h"
#include "Mesh.h"
#include "Preferences.h"
#include "Scene.h"
#include "ScriptWriter.h"
#include "app/Interactivity.h"
#include "brush/Operations/PaintLayerOperation.h"
#include "gui/layers/LayerModel.h"
#include "gui/layers/LayerPanelSupport.h"
#include "gui/layers/paintlayerproperties.h"
#include "interaction/GUIInterface.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/SceneServices.h"
#include "render/SceneView.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QMessageBox>

#include <cmath>

namespace GUI {
namespace {

using Operations::LayerOperation;
using Operations::PaintLayerOperation;

using LayerPanel::PanelServices;
using LayerPanel::Status;

// Upper end of the search in OnNewLayerPaint for a free "Paint Layer N". When every number up to
// it is taken, the command ends with a status message.
constexpr int s_iMaxLayerNumber = 99999;

/// Whether the axis from low to high stays within one unit tile.
bool InOneTile(float fLow, float fHigh)
{
    // A box that ends exactly on a tile border still counts as inside: 0.2 to 1.0 has the floors 0
    // and 1, but 1.0 equals its own floor. The width test is needed for that case, since 0.0 to
    // 2.0 also ends on a border. 0.5 to 1.2 is narrow enough but crosses a border, so it fails.
    return fHigh - fLow <= 1.0f && (std::floor(fLow) == std::floor(fHigh) || fHigh == std::floor(fHigh));
}

/// The preference of the name as a flag; empty when no such preference exists.
std::optional<bool> BoolPreference(const QString &sName)
{
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    if (!pPreferences)
        return std::nullopt;
    // The name is tried as an ID first and as a display name second.
    const kalvex::Attribute *pAttribute = pPreferences->AttributeByID(sName);
    if (!pAttribute)
        pAttribute = pPreferences->AttributeByName(sName);
    // The cast gives null both for a missing attribute and for one that holds no bool, so both
    // cases end in the empty result.
    if (const auto *pFlag = dynamic_cast<const kalvex::AttributeInstance<bool> *>(pAttribute))
        return pFlag->Value();
    return std::nullopt;
}

/// The 3D view's cursor is the arrow while a dialog of the panel is open, the view's own
/// again on every way out.
class ArrowCursorInView
{
public:
    ArrowCursorInView()
    {
        if (kalvex::SceneView *pView = kalvex::SceneView::Current())
            pView->setCursor(Qt::ArrowCursor);
    }
    ~ArrowCursorInView()
    {
        // The current view is looked up again instead of being kept from the constructor, so a
        // view that was closed while the dialog was open is not reached through an old pointer.
        if (kalvex::SceneView *pView = kalvex::SceneView::Current())
            pView->RestoreCursor();
    }
    // A copy would restore the cursor a second time when it is destroyed.
    ArrowCursorInView(const ArrowCursorInView &) = delete;
    ArrowCursorInView &operator=(const ArrowCursorInView &) = delete;
};

} // namespace

// Bytes of one square layer without smaller levels or overhead. 8 bits take 4 bytes per pixel, 32
// bits take 16, and any other depth is counted as 8. A size of 4096 at 16 bits gives 4096 * 4096 *
// 8 = 134217728.
unsigned long long CombinedLayerDialog::NewLayerMemoryEstimate(int size, int bits)
{
    const unsigned long long iBytesPerPixel = bits == 8 ? 4 : bits == 32 ? 16 : 8;
    // A negative size counts as 0, and the edge is widened before the multiplication because 65536
    // * 65536 would not fit an int.
    const auto iEdge = static_cast<unsigned long long>(std::max(size, 0));
    return iEdge * iEdge * iBytesPerPixel;
}

bool CombinedLayerDialog::IsVideoMemoryShort(unsigned long long estimate)
{
    const auto *pKernel = kalvex::Kernel();
    // The usage is raised to at least 0 before the conversion, since a negative number would turn
    // into a huge unsigned one and every layer would seem too large.
    const unsigned long long iUsed = static_cast<unsigned long long>(std::max(pKernel->VideoMemoryUsage(), 0LL)) + estimate;
    const long long iTotal = pKernel->TotalVideoMemory();
    // A reported total of 1 MiB or less is not used as a limit; 512 MiB takes its place. With 480
    // MiB in use, a layer of 2048 at 32 bits adds 64 MiB and goes over it. Reaching a limit
    // exactly is not yet short.
    if (iTotal > 1048576)
        return iUsed > static_cast<unsigned long long>(iTotal);
    return iUsed > 536870912ULL;
}

// True without a question when the estimate fits; otherwise only the answer Yes lets the caller go
// on.
bool CombinedLayerDialog::ConfirmNewLayerMemory(unsigned long long estimate)
{
    if (!IsVideoMemoryShort(estimate))
        return true;
    return kalvex::Kernel()->MessageBox(
               kalvex::Kernel::mtWarning, tr("Warning"),
               tr("The current available video memory is not enough for the new texture layer. You can first hide or "
                  "delete existing layers.\nIf you still want to create it now it may result a performance drop.\nDo "
                  "you want to continue?"),
               int(QMessageBox::Yes | QMessageBox::No)) == QMessageBox::Yes;
}

bool CombinedLayerDialog::IsValidLayerName(const QString &name)
{
    static const QRegularExpression s_cInvalid(QStringLiteral("[/\\\\?*\"|:<>]"));
    // The full stop matters at the end alone: "a.b" passes and "a." does not. OnUpdateItemName
    // holds the same rule in its own code, so a change here has to be made there too.
    return !name.contains(s_cInvalid) && !name.endsWith(QLatin1Char('.')) && !name.trimmed().isEmpty();
}

bool CombinedLayerDialog::SpansSeveralTiles(const kalvex::AxisAlignedBoundingBox &cBox)
{
    // One axis outside a single tile is enough. A box from (0, 0) to (1, 1) is one tile, while (0,
    // 0) to (2, 1) spans several because of x.
    return !InOneTile(cBox.low.x, cBox.high.x) || !InOneTile(cBox.low.y, cBox.high.y);
}

// Executes the insert and then selects the new layer. On true, cInsert.m_pLayer is the new layer,
// which OnNewLayerPaint reads afterwards; on false the user has already been told.
bool CombinedLayerDialog::StoreNewLayer(Operations::PaintLayerOperation &cInsert)
{
    // An executed insert turns into its inverse, a delete of the layer it made.
    if (!PanelServices().StoreOperation(&cInsert, true, false, true) || cInsert.m_iKind != LayerOperation::kindDelete ||
        !cInsert.m_pLayer)
    {
        kalvex::Kernel()->MessageBox(kalvex::Kernel::mtCritical, kalvex::ApplicationTitle(),
                                     tr("ERROR: Unable to complete operation due to memory shortage"));
        return false;
    }
    // The select record can be built only now, because the layer it names does not exist until the
    // insert has been executed.
    PaintLayerOperation cSelect(material.Value(), cInsert.m_pLayer->Container(), cInsert.m_pLayer,
                                LayerOperation::kindSelect, QString(), true, 1.0f);
    // The third argument chains the selection to the insert, so one undo takes back both. Its
    // result does not change the answer, as the layer exists by then.
    PanelServices().StoreOperation(&cSelect, true, true, true);
    return true;
}

kalvex::Geometry *CombinedLayerDialog::PanelGeometry() const
{
    // The sculpt page keeps the panel's geometry; while only the paint page was built it is
    // the active geometry all the same.
    return geometry.Value() ? geometry.Value() : PanelServices().ActiveGeometry();
}

void CombinedLayerDialog::OnNewLayerPaint()
{
    // Solo is ended before any of the checks below, so it stays ended even when the dialog is
    // cancelled or the command stops early.
    UnsoloPaintLayers(currentModel, false);
    kalvex::Kernel()->Log(QStringLiteral("CombinedLayerDialog::OnNewLayerPaint\n"));
    if (kalvex::detail::ApplicationServices::Current().IsModeOn(kalvex::detail::RunMode::Benchmark))
        return;
    RefreshAll(1);
    kalvex::Material *pMaterial = material.Value();
    if (!pMaterial)
        return;

    kalvex::Geometry *pGeometry = PanelGeometry();
    auto *pLowest = pGeometry ? dynamic_cast<kalvex::Mesh *>(pGeometry->LowestLevel()) : nullptr;
    // Without a mesh the status counts as 0, which leaves both flags true. Status 1 keeps the
    // dialog from being run, and status 2 lets the size come from the UV generator further down.
    const unsigned iStatus = pLowest ? pLowest->PtexcanvasStatus() : 0;
    const bool bWithUVs = iStatus != 2;
    const bool bAllowed = iStatus != 1;

    // Owned here so that each of the early returns below also destroys the dialog.
    std::unique_ptr<PLPDialog> pDialog;
    try
    {
        pDialog = std::make_unique<PLPDialog>(currentModel, bWithUVs, this);
    }
    catch (kalvex::Error *pError)
    {
        pError->Report();
        return;
    }
    // With no channel chosen the first texture is taken. The cast gives null when that texture
    // holds no layers, which the next test catches.
    if (!paintChannel.Value() && pMaterial->TextureCount() > 0)
        paintChannel = dynamic_cast<kalvex::LayerContainer *>(pMaterial->Texture(0));
    if (!paintChannel.Value())
    {
        Status(tr("This material has no paintable texture channels."), kalvex::Kernel::stError);
        return;
    }
    if (pLowest && iStatus == 0 && pLowest->TCCount() == 0)
    {
        Interface::SetNodeAttribute(QStringLiteral("Ptexcanvas"), QStringLiteral("Ptexcanvas"),
                                    QStringLiteral("NoTextureCoordinates"), QStringLiteral("true"));
        return;
    }
    for (unsigned i = 0; i < pMaterial->TextureCount(); ++i)
        if (kalvex::TexturePool *pPool = pMaterial->Texture(i))
            pDialog->addChannel(pPool->Name());

    QString sName;
    // Takes the lowest free number, so a gap is filled again: with "Paint Layer 1" and "Paint
    // Layer 3" present the suggestion is "Paint Layer 2".
    for (int n = 1; n <= s_iMaxLayerNumber && sName.isEmpty(); ++n)
        if (const QString sTry = QStringLiteral("Paint Layer %1").arg(n); !currentModel->hasLayerNamed(sTry, QModelIndex()))
            sName = sTry;
    if (sName.isEmpty())
    {
        Status(tr("Cannot create layer."), kalvex::Kernel::stError);
        return;
    }
    pDialog->setName(sName);
    pDialog->selectChannel(paintChannel.Value()->Name());

    {
        // The enclosing block ends the arrow cursor as soon as a name is accepted, before the
        // memory question and the insert.
        ArrowCursorInView cArrow;
        for (;;)
        {
            // With bAllowed false the dialog is not run at all. Otherwise the same dialog comes up
            // again after a refused name until it is cancelled or the name passes.
            if (!bAllowed || pDialog->exec() != QDialog::Accepted)
                return;
            if (IsValidLayerName(pDialog->name()))
                break;
            kalvex::Kernel()->MessageBox(kalvex::Kernel::mtCritical, tr("Error"), tr("The name contains invalid characters."));
        }
    }

    // Has to be found out before the insert, because the new layer would itself raise a count. It
    // stays true while no channel of the material holds more than one layer.
    bool bFirstLayer = true;
    for (unsigned i = 0; i < pMaterial->TextureCount(); ++i)
        if (auto *pStack = dynamic_cast<kalvex::LayerContainer *>(pMaterial->Texture(i)); pStack && pStack->LayerCount() > 1)
            bFirstLayer = false;

    const int iBits = pDialog->bits();
    int iSize = pDialog->size();
    // Here the tile size of the generator replaces the one from the dialog. If any link is
    // missing, be it the class, the active level, the node or an integer TileSize, the size from
    // the dialog stands.
    if (!bWithUVs && pGeometry)
        if (const kalvex::ClassDesc *pGenerator = kalvex::ClassDesc::ByName(QStringLiteral("UVGenerator")))
            if (kalvex::SubdivisionLevel *pActive = pGeometry->ActiveLevel())
                if (kalvex::TreeNode *pNode = pActive->ChildByClass(pGenerator, false))
                    if (const auto *pTileSize = dynamic_cast<const kalvex::AttributeInstance<int> *>(
                            pNode->AttributeByName(QStringLiteral("TileSize"))))
                        iSize = pTileSize->Value();

    // Asked before the script line is written, so a declined layer leaves no trace in the script.
    if (!ConfirmNewLayerMemory(NewLayerMemoryEstimate(iSize, iBits)))
        return;
    const QString sChannelName = pDialog->channel();
    const QString sFormat = pDialog->format();
    kalvex::ScriptWriter::NewPaintLayer(pDialog->name(), iBits, iSize, sChannelName, sFormat);
    const QString sDescription = NewLayerTextureDescription(iSize, iBits, sFormat);
    // Turns the chosen name back into a channel. The loop does not stop at a hit, so of two
    // textures with the same name the last one counts.
    for (unsigned i = 0; i < pMaterial->TextureCount(); ++i)
        if (kalvex::TexturePool *pPool = pMaterial->Texture(i); pPool && pPool->Name() == sChannelName)
            paintChannel = dynamic_cast<kalvex::LayerContainer *>(pPool);

    kalvex::Layer *pAnchor = PanelServices().ActivePaintLayer();
    // When the active layer has a parent, the parent is the anchor for the insert. One step up is
    // taken, and a parent that is no layer leaves the anchor null.
    if (pAnchor && pAnchor->Parent())
        pAnchor = dynamic_cast<kalvex::Layer *>(pAnchor->Parent());
    PaintLayerOperation cInsert(pMaterial, paintChannel.Value(), pAnchor, pDialog->name().trimmed(), sDescription, nullptr);
    cInsert.m_iBlendMode = 0;
    // Everything the dialog supplies has been copied by now, so it can go before the layer is
    // made.
    pDialog.reset();
    if (!StoreNewLayer(cInsert))
        return;
    kalvex::Layer *pNew = cInsert.m_pLayer;

    RefreshAll(1);
    pNew->SetTransparency(1.0f);
    if (kalvex::SceneView *pView = kalvex::SceneView::Current())
        pView->updateGL();
    kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);

    if (bFirstLayer)
        ShowMultipleTilesNotice();
}

void CombinedLayerDialog::ShowMultipleTilesNotice()
{
    kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    kalvex::Geometry *pGeometry = PanelGeometry();
    auto *pLevel = pGeometry ? dynamic_cast<kalvex::Mesh *>(pGeometry->ActiveLevel()) : nullptr;
    // The null tests come first because the later terms use the pointers. The bounding box is that
    // of the active level, not of the lowest one used for the checks in OnNewLayerPaint.
    if (!pPreferences || !pPreferences->showtileinfo.Value() || !pLevel || !SpansSeveralTiles(pLevel->TCBoundingBox()))
        return;
    // An unknown preference ends the notice just as one that is turned on does, since the text
    // tells the user to turn it on.
    const std::optional<bool> bAutoLoader = BoolPreference(QStringLiteral("Use Auto Tile Loader"));
    if (!bAutoLoader || *bAutoLoader)
        return;
    const Interface *pInterface = Interface::Current();
    kalvex::detail::KernelBox cBox;
    cBox.m_iType = kalvex::Kernel::mtInformation;
    cBox.m_sTitle = tr("Multiple Tiles");
    // Both key names go in through one call of arg, so a percent sign within the first is not
    // taken for a place marker.
    cBox.m_sText =
        tr("The texture on this mesh has been divided into different tiles (shown in different colors). To maximize "
           "performance, Kalvex allows you to manage which tiles are in memory for painting.<p>To load or unload a "
           "tile, hold the cursor over it and press %1.<p>To toggle the tile coloring, press %2.<p>To let Kalvex load "
           "and unload tiles for you automatically, go to the Preferences and under <b>Render</b> turn on <b>Use Auto "
           "Tile Loader</b>.<p>")
            .arg(pInterface ? pInterface->HotkeyText(QStringLiteral("Toggle texture tile")) : QString(),
                 pInterface ? pInterface->HotkeyText(QStringLiteral("Toggle tile coloring")) : QString());
    cBox.m_iButtons = int(QMessageBox::Ok);
    cBox.m_sCheckBoxText = tr("Do not show this again");
    bool bChecked = false;
    kalvex::detail::PresentKernelBox(cBox, &bChecked);
    // The preference means "show", the box means "do not show", hence the negation. Once it is
    // false, the test at the top of the method returns early.
    pPreferences->showtileinfo.SetValue(!bChecked, 0);
}

} // namespace GUI
