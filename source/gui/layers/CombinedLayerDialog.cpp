#include "gui/layers/CombinedLayerDialog.h"

#include "Kernel.h"
#include "Layer.h"
#include "app/SystemInformation.h"
#include "gui/layers/LayerDialog.h"
#include "gui/layers/LayerModel.h"
#include "gui/layers/LayerView.h"
#include "gui/layers/LayerWidget.h"
#include "objectmodel/InterfaceServices.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QToolButton>

namespace GUI {

CombinedLayerDialog::CombinedLayerDialog(QWidget *pParent, const QString &sName) : Dialog(pParent, sName), DialogChain(this)
{

    paintModel = new LayerModel(LayerModel::SystemPaint);
    paintModel->setObjectName(QStringLiteral("Paint"));
    sculptModel = new LayerModel(LayerModel::SystemSculpt);
    sculptModel->setObjectName(QStringLiteral("Sculpt"));

    layerDialog = new LayerDialog(this);
    auto *pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    pLayout->addWidget(layerDialog);

    auto *pSculptPage = new LayerWidget(sculptModel, this);
    pSculptPage->setObjectName(QStringLiteral("sculpt model widget"));
    auto *pPaintPage = new LayerWidget(paintModel, this);
    pPaintPage->setObjectName(QStringLiteral("paint model widget"));
    layerDialog->addSystem(tr("Sculpt"), QVariant(0), pSculptPage);
    layerDialog->addSystem(tr("Paint"), QVariant(1), pPaintPage);

    newSculptLayerButton = pSculptPage->form().newLayerButton;
    deleteSculptLayerButton = pSculptPage->form().deleteLayerButton;
    sculptMaskButton = pSculptPage->form().maskButton;
    newPaintLayerButton = pPaintPage->form().newLayerButton;
    newPaintLayerMaskButton = pPaintPage->form().newLayerMaskButton;
    deletePaintLayerButton = pPaintPage->form().deleteLayerButton;
    Connect(1, 6);
    modeBox = pPaintPage->findChild<QComboBox *>(QStringLiteral("modeBox"));
    Connect(7, 7);

    sculptView = pSculptPage->form().view;
    paintView = pPaintPage->form().view;

    // A new panel starts on the page of the newest panel before it, the first on paint.
    if (auto *pOther = dynamic_cast<CombinedLayerDialog *>(m_pNextDialog))
        SwitchToSystem(pOther->CurrentSystem());
    else
        SwitchToSystem(1);
    Connect(8, 44);

    // The video-memory check compares against the total that the report measures once.
    (void)kalvex::detail::SystemInformation::ProcessWide().Report();
    setAttribute(Qt::WA_DeleteOnClose);
}

CombinedLayerDialog::~CombinedLayerDialog()
{
    // Out of the chain first: what the panel undoes below looks at the panels that stay.
    Unlink();

    // The views outlive their models by a moment: nothing they emit meanwhile may reach here.
    disconnect(sculptView, nullptr, this, nullptr);
    disconnect(paintView, nullptr, this, nullptr);
    delete sculptModel;
    delete paintModel;
    // No geometry may stay drawn with a solo material that no later panel knows of.
    RemoveSoloOverrides();
    qDeleteAll(soloStates);
    for (uint32_t i = 0; i < channels.ItemCount(); ++i)
        delete channels[i];
}

void CombinedLayerDialog::RefreshAll(int system)
{
    for (CombinedLayerDialog *p = s_pFirst; p; p = dynamic_cast<CombinedLayerDialog *>(p->m_pNextDialog))
        p->RebuildModel(system);
}

void CombinedLayerDialog::RefreshOtherPanels(int system)
{
    rebuilding = true;
    RefreshAll(system);
    rebuilding = false;
}

int CombinedLayerDialog::CurrentSystem() const
{
    return currentModel == paintModel ? 1 : 0;
}

void CombinedLayerDialog::SwitchToSystem(int system)
{
    currentModel = system == 1 ? paintModel : sculptModel;
    layerDialog->switchToSystem(QVariant(system));
    RebuildModel(system);
}

void CombinedLayerDialog::ActivateSystem(int system)
{
    if (!s_pFirst)
        return;
    for (CombinedLayerDialog *p = s_pFirst; p; p = dynamic_cast<CombinedLayerDialog *>(p->m_pNextDialog))
        if (p->CurrentSystem() == system)
            return;
    s_pFirst->SwitchToSystem(system);
}

void CombinedLayerDialog::OnSystemChanged(const QVariant &value)
{
    if (value.toInt() != CurrentSystem())
        SwitchToSystem(value.toInt());
}

void CombinedLayerDialog::ClearModel(int system)
{
    LayerView *pView = system == 1 ? paintView : sculptView;
    LayerModel *pModel = system == 1 ? paintModel : sculptModel;
    pView->closeCurrentEditor();
    if (QItemSelectionModel *pSelection = pView->selectionModel())
        pSelection->clear();
    pModel->clear();
}

void CombinedLayerDialog::ClearAll()
{
    for (CombinedLayerDialog *p = s_pFirst; p; p = dynamic_cast<CombinedLayerDialog *>(p->m_pNextDialog))
    {
        p->ClearModel(1);
        p->ClearModel(0);
    }
}

void CombinedLayerDialog::NewLayerPaint()
{
    kalvex::Kernel()->Log(QStringLiteral("CombinedLayerDialog::NewLayerPaint\n"));
    bool bTemporary = false;
    if (!s_pFirst)
    {
        // The new-layer dialog belongs to a panel; without one a hidden panel serves it.
        auto *pPanel = new CombinedLayerDialog(nullptr, QString());
        pPanel->hide();
        bTemporary = true;
    }
    if (s_pFirst)
        s_pFirst->OnNewLayerPaint();
    if (bTemporary && s_pFirst)
        delete s_pFirst;
}

void CombinedLayerDialog::OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType)
{
    if (eType != kalvex::etContentChanged)
        return;
    if (&cAttribute == &geometry)
    {
        RefreshAll(0);
        return;
    }
    if (&cAttribute == &material)
    {
        RefreshAll(1);
        return;
    }
    for (uint32_t i = 0; i < channels.ItemCount(); ++i)
        if (channels[i] == &cAttribute)
        {
            RefreshAll(1);
            return;
        }
}

kalvex::AttributePointer<kalvex::TexturePool> &CombinedLayerDialog::Channel(unsigned i)
{
    // A material may hold any number of textures: every one of them is watched.
    if (i >= channels.ItemCount())
    {
        const uint32_t iOld = channels.ItemCount();
        channels.SetItemCount(i + 1);
        for (uint32_t k = iOld; k <= i; ++k)
            channels[k] = new kalvex::AttributePointer<kalvex::TexturePool>(this, QString());
    }
    return *channels[i];
}

void CombinedLayerDialog::OnRefreshPaint()
{
    const QModelIndex cCurrent = paintView->currentIndex();
    if (!cCurrent.isValid())
        return;
    auto *pPool = dynamic_cast<kalvex::TexturePool *>(paintModel->layer(cCurrent));
    if (!pPool)
        return;
    if (pPool->IsContentChanged() &&
        kalvex::Kernel()->MessageBox(kalvex::Kernel::mtWarning, tr("Texture Changed"),
                                     tr("Refreshing the layer will lose any paint applied since the last time the "
                                        "scene was saved.\nDo you still want to continue?"),
                                     int(QMessageBox::Yes | QMessageBox::No)) == QMessageBox::No)
        return;
    pPool->Reload();
    kalvex::Kernel()->Redraw();
}

void CombinedLayerDialog::OnImportSculpt()
{
    kalvex::detail::InterfaceServices::Current().ExecuteFunction(QStringLiteral("Import as layer"));
}

QWidget *CombinedLayerDialog::Factory::Create(const QString &sKind, QWidget *pParent, const QString &sName) const
{
    return sKind == QLatin1String("CombinedLayerDialog") ? new CombinedLayerDialog(pParent, sName) : nullptr;
}

} // namespace GUI
