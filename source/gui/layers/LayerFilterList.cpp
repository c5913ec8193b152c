/*
 * Lists the view port's filters and turns the list's menu commands into changes of that container.
 * FilterClasses() supplies both the "New Filter" entries and the class that OnAdd() creates, so an
 * entry's position is its index. Adding and deleting change the container first, then rebuild the
 * rows and redraw the active camera.
 */
#include "gui/layers/LayerFilterList.h"

#include "ClassDesc.h"
#include "Kernel.h"
#include "ScriptWriter.h"
#include "ViewPort.h"
#include "ViewPortFilter.h"
#include "gui/dialogs/Outliner.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/widgets/TextSlider.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/SceneServices.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

namespace GUI {
namespace {

/// The registered filter classes in registry order, the base itself left out.
QList<const kalvex::ClassDesc *> FilterClasses()
{
    QList<const kalvex::ClassDesc *> aClasses;
    const kalvex::ClassDesc *pBase = kalvex::ViewPortFilter::StaticClass();
    // The order must be the same on each call: the menu is numbered from one walk and OnAdd()
    // looks the class up in another.
    for (const kalvex::ClassDesc *pClass = kalvex::ClassDesc::First(); pClass; pClass = pClass->Next())
        if (pClass != pBase && pClass->IsDerivedFrom(pBase))
            aClasses.append(pClass);
    return aClasses;
}

} // namespace

LayerFilterList::LayerFilterList(QWidget *pParent, const QString &sName) : LayerList(pParent, sName)
{
    resize(300, 400);
    m_pContainer.SetValue(kalvex::Kernel()->ViewPort(), 0);
    Tree()->SetupColumns();
    Tree()->setColumnHidden(2, true);
    OpacitySlider()->hide();
    OpacityLabel()->hide();
    // The base constructor has already run a rebuild, but with a null container; the rows can only
    // appear now that it is set.
    Rebuild(false);
}

LayerFilterList::~LayerFilterList() = default;

void LayerFilterList::AddNewEntries(QMenu *pMenu)
{
    QMenu *pNew = pMenu->addMenu(tr("New Filter"));
    int iCode = s_iFirstAddCode;
    // The third class gets 65537, which RunEntryCode() turns back into OnAdd(2).
    for (const kalvex::ClassDesc *pClass : FilterClasses())
        pNew->addAction(pClass->DisplayName())->setData(iCode++);
}

void LayerFilterList::OnAdd(int iIndex)
{
    const QList<const kalvex::ClassDesc *> aClasses = FilterClasses();
    if (iIndex < 0 || iIndex >= aClasses.size())
        return;
    kalvex::LayerContainer *pView = m_pContainer.Value();
    if (!pView)
    {
        kalvex::Kernel()->SetStatus(kalvex::Kernel::stWarning, tr("Viewport filters need a 3D view."));
        return;
    }
    const kalvex::ClassDesc *pClass = aClasses[iIndex];
    kalvex::ScriptWriter::AddViewportFilter(pClass->Name());
    kalvex::Node *pInstance = pClass->CreateInstances(1);
    // The view owns the filters it takes; an instance that is no filter it would ignore, and
    // that one is not left behind.
    if (auto *pFilter = dynamic_cast<kalvex::ViewPortFilter *>(pInstance))
        pView->AddLayer(pFilter);
    else
        delete pInstance;
    Refresh();
    kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
}

void LayerFilterList::OnDelete()
{
    kalvex::Layer *pLayer = SelectedLayer();
    kalvex::LayerContainer *pView = m_pContainer.Value();
    if (!pLayer || !pView)
        return;
    // The layer leaves the container before it is deleted, so the Refresh() below no longer meets
    // it there.
    pView->UnlinkLayer(pLayer);
    // No properties window may go on showing the filter once it is gone.
    kalvex::detail::DialogServices::Current().RemovePropertiesTarget(pLayer);
    delete pLayer;
    Refresh();
    kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
}

// Runs on selection changes and on clicks, so one click can bring it twice; repeating it sets the
// same values again. Only the first open properties dialog is retargeted, and none is opened here.
void LayerFilterList::OnSelect()
{
    const QList<QTreeWidgetItem *> aSelected = Tree()->selectedItems();
    if (aSelected.isEmpty())
        return;
    QTreeWidgetItem *pRow = aSelected.first();
    pRow->setData(1, Qt::EditRole, 2);
    if (kalvex::Layer *pLayer = LayerOf(pRow); pLayer && !PropertiesDialog::OpenDialogs().isEmpty())
        PropertiesDialog::OpenDialogs().first()->SetTarget(pLayer);
    LayerList::OnSelect();
}

QWidget *LayerFilterList::Factory::Create(const QString &sKind, QWidget *pParent, const QString &sName) const
{
    return sKind == QLatin1String("LayerFilterList") ? new LayerFilterList(pParent, sName) : nullptr;
}

} // namespace GUI
