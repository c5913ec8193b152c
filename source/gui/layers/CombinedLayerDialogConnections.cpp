// The signal-to-slot connections of the layer panel, one table for every row the
// constructor makes.
#include "gui/layers/CombinedLayerDialog.h"

#include "Kernel.h"
#include "gui/layers/LayerDialog.h"
#include "gui/layers/LayerView.h"
#include "gui/layers/LayerWidget.h"

#include <QtCore/QByteArray>
#include <QtWidgets/QToolButton>

#include <iterator>

namespace GUI {
namespace {

enum class Emitter
{
    NewSculptLayerButton,
    DeleteSculptLayerButton,
    SculptMaskButton,
    NewPaintLayerButton,
    NewPaintLayerMaskButton,
    DeletePaintLayerButton,
    SculptPage,
    PaintPage,
    SculptView,
    PaintView,
    Switcher
};

struct Connection
{
    Emitter m_eEmitter;
    const char *m_pSignal;
    const char *m_pSlot;
};

// Row n of the table is connection n + 1.
constexpr Connection s_aConnections[] = {
    {Emitter::NewSculptLayerButton, "clicked()", "OnNewLayerSculpt()"},
    {Emitter::DeleteSculptLayerButton, "clicked()", "OnDeleteItemSculpt()"},
    {Emitter::SculptMaskButton, "toggled(bool)", "OnShowToggled()"},
    {Emitter::NewPaintLayerButton, "clicked()", "OnNewLayerPaint()"},
    {Emitter::NewPaintLayerMaskButton, "clicked()", "OnNewLayerMaskPaint()"},
    {Emitter::DeletePaintLayerButton, "clicked()", "OnDeleteItemPaint()"},
    {Emitter::PaintPage, "modeChanged(QString)", "OnPaintModeChanged(QString)"},
    {Emitter::SculptView, "currentIndexChanged(QModelIndex,QModelIndex)", "OnSelectSculpt(QModelIndex,QModelIndex)"},
    {Emitter::PaintView, "currentIndexChanged(QModelIndex,QModelIndex)", "OnSelectPaint(QModelIndex,QModelIndex)"},
    {Emitter::SculptView, "clicked(QModelIndex)", "Clicked(QModelIndex)"},
    {Emitter::PaintView, "clicked(QModelIndex)", "Clicked(QModelIndex)"},
    {Emitter::SculptView, "newLayerTriggered()", "OnNewLayerSculpt()"},
    {Emitter::PaintView, "newLayerTriggered()", "OnNewLayerPaint()"},
    {Emitter::PaintView, "newLayerMaskTriggered()", "OnNewLayerMaskPaint()"},
    {Emitter::SculptView, "deleteItemTriggered()", "OnDeleteItemSculpt()"},
    {Emitter::PaintView, "deleteItemTriggered()", "OnDeleteItemPaint()"},
    {Emitter::PaintView, "exportItemTriggered()", "OnExportItemPaint()"},
    {Emitter::PaintView, "importLayerTriggered()", "OnImportPaint()"},
    {Emitter::PaintView, "importLayerMaskTriggered()", "OnImportLayerMaskPaint()"},
    {Emitter::PaintView, "duplicateTriggered()", "OnDuplicatePaint()"},
    {Emitter::PaintView, "freezeTriggered()", "OnFreezeFromPaint()"},
    {Emitter::PaintView, "refreshTriggered()", "OnRefreshPaint()"},
    {Emitter::PaintView, "mergeVisibleTriggered()", "OnMergeVisiblePaint()"},
    {Emitter::PaintView, "mergeIntoParentTriggered()", "OnMergeIntoParentPaint()"},
    {Emitter::PaintView, "mergeMaskLayersTriggered()", "OnMergeMaskLayersPaint()"},
    {Emitter::PaintView, "soloSelectedTriggered()", "OnSoloSelected()"},
    {Emitter::PaintView, "soloAsColorTriggered()", "OnSoloAsColor()"},
    {Emitter::PaintView, "unsoloSelectedTriggered()", "OnUnsoloSelected()"},
    {Emitter::PaintView, "ExportChannelToPSDTriggered()", "OnExportChannelToPSD()"},
    {Emitter::PaintView, "ImportChannelFromPSDTriggered()", "OnImportChannelFromPSD()"},
    {Emitter::PaintView, "dropItemEvent(QModelIndex,int)", "OnPaintDrop(QModelIndex,int)"},
    {Emitter::SculptPage, "opacityChanged(float)", "OnOpacityChangedSculpt(float)"},
    {Emitter::PaintPage, "opacityChanged(float)", "OnOpacityChangedPaint(float)"},
    {Emitter::SculptView, "mirrorTriggered(QAction*)", "OnMirrorSculpt(QAction*)"},
    {Emitter::SculptView, "flipTriggered(QAction*)", "OnFlipSculpt(QAction*)"},
    {Emitter::SculptView, "mergeVisibleTriggered()", "OnMergeVisibleSculpt()"},
    {Emitter::SculptView, "flattenTriggered()", "OnFlattenSculpt()"},
    {Emitter::SculptView, "duplicateTriggered()", "OnDuplicateSculpt()"},
    {Emitter::SculptView, "freezeTriggered()", "OnFreezeFromSculpt()"},
    {Emitter::SculptView, "importLayerTriggered()", "OnImportSculpt()"},
    {Emitter::SculptView, "dropItemEvent(QModelIndex,int)", "OnSculptDrop(QModelIndex,int)"},
    {Emitter::SculptView, "updateItemName(QModelIndex,QString,bool&)", "OnUpdateItemName(QModelIndex,QString,bool&)"},
    {Emitter::PaintView, "updateItemName(QModelIndex,QString,bool&)", "OnUpdateItemName(QModelIndex,QString,bool&)"},
    {Emitter::Switcher, "systemChanged(QVariant)", "OnSystemChanged(QVariant)"},
};
static_assert(std::size(s_aConnections) == 44);

} // namespace

void CombinedLayerDialog::Connect(int iFirst, int iLast)
{
    const auto Sender = [this](Emitter e) -> QObject * {
        switch (e)
        {
        case Emitter::NewSculptLayerButton:
            return newSculptLayerButton;
        case Emitter::DeleteSculptLayerButton:
            return deleteSculptLayerButton;
        case Emitter::SculptMaskButton:
            return sculptMaskButton;
        case Emitter::NewPaintLayerButton:
            return newPaintLayerButton;
        case Emitter::NewPaintLayerMaskButton:
            return newPaintLayerMaskButton;
        case Emitter::DeletePaintLayerButton:
            return deletePaintLayerButton;
        case Emitter::SculptPage:
            return findChild<LayerWidget *>(QStringLiteral("sculpt model widget"));
        case Emitter::PaintPage:
            return findChild<LayerWidget *>(QStringLiteral("paint model widget"));
        case Emitter::SculptView:
            return sculptView;
        case Emitter::PaintView:
            return paintView;
        case Emitter::Switcher:
            return layerDialog;
        }
        return nullptr;
    };
    for (int n = iFirst; n <= iLast; ++n)
    {
        const Connection &c = s_aConnections[n - 1];
        // The string form of SIGNAL and SLOT: a code digit before the signature.
        const QByteArray aSignal = QByteArray("2") + c.m_pSignal;
        const QByteArray aSlot = QByteArray("1") + c.m_pSlot;
        QObject *pSender = Sender(c.m_eEmitter);
        if (!pSender || !connect(pSender, aSignal.constData(), this, aSlot.constData()))
        {
            ++m_iFailedConnections;
            kalvex::Kernel()->Log(QStringLiteral("Error: CombinedLayerDialog could not connect %1 to %2\n")
                                      .arg(QLatin1String(c.m_pSignal), QLatin1String(c.m_pSlot)));
        }
    }
}

} // namespace GUI
