// The object list's window, its filling from the scene and its selection.
#include "gui/dialogs/SceneInfoDialog.h"

#include "ClassDesc.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Light.h"
#include "Mesh.h"
#include "NURBSCurve.h"
#include "NURBSCurveEditor.h"
#include "Scene.h"
#include "ScriptWriter.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/widgets/IconFiles.h"
#include "mesh/XGeometry.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/SceneServices.h"
#include "render/SceneViewLink.h"
#include "render/XLight.h"
#include "scene/SelectionSet.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidgetItemIterator>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <utility>

namespace GUI {

namespace {

// A null node or one without a class gives an empty name, so callers can look it up in the class
// lists without a check of their own.
QString ClassDisplayName(const kalvex::Node *pNode)
{
    const kalvex::ClassDesc *pClass = pNode ? pNode->RuntimeClass() : nullptr;
    return pClass ? pClass->DisplayName() : QString();
}

} // namespace

SceneInfoDialog::SceneInfoDialog(QWidget *pParent, const QString &sName)
    : Dialog(pParent, sName.isEmpty() ? QStringLiteral("SceneInfoDialog") : sName), DialogChain(this)
{
    resize(300, 400);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(5, 5, 5, 5);
    pLayout->setAlignment(Qt::AlignTop);
    m_pMenuButton = new QToolButton(this);
    m_pMenuButton->setObjectName(QStringLiteral("menuButton"));
    m_pMenuButton->setIcon(IconFromFile(QStringLiteral("Icons/menuTriangle.png")));
    m_pMenuButton->setAutoRaise(true);
    m_pMenuButton->setFixedSize(20, 20);
    m_pMenuButton->installEventFilter(this);
    pLayout->addWidget(m_pMenuButton, 0, Qt::AlignLeft);
    // Must precede the first Refresh below, which already consults this list when it decides which
    // nodes get a row.
    m_aCollapsedClasses.append(QStringLiteral("Transformation"));
    m_pOutliner = new Outliner(this);
    m_pOutliner->setObjectName(QStringLiteral("outliner"));
    m_pOutliner->m_aExtraColumnTitles.append(tr("Information"));
    m_pOutliner->SetupColumns();
    // A context menu asked with the mouse reaches the viewport, one asked with the keyboard
    // the outliner itself.
    m_pOutliner->installEventFilter(this);
    m_pOutliner->viewport()->installEventFilter(this);
    pLayout->addWidget(m_pOutliner);
    // Fills the list before the selection signal is connected, so the first filling cannot reach
    // OnSelect.
    Refresh();
    connect(m_pOutliner, &QTreeWidget::itemSelectionChanged, this, &SceneInfoDialog::OnSelect);
    connect(m_pOutliner, &QTreeWidget::itemClicked, this, &SceneInfoDialog::OnItemClicked);
}

SceneInfoDialog::~SceneInfoDialog()
{
    Unlink();
}

void SceneInfoDialog::closeEvent(QCloseEvent *pEvent)
{
    // The base class decides first whether the close is accepted. A refused close leaves the
    // window open, so it must stay in the chain and keep getting refreshes.
    Dialog::closeEvent(pEvent);
    if (pEvent->isAccepted())
        Unlink();
}

void SceneInfoDialog::OnNodeEvent(const kalvex::Attribute &, kalvex::NodeEventType)
{
}

void SceneInfoDialog::ShowAsWindow()
{
    // Changing the parent hides a widget, so show() has to come after it; the position is set in
    // between, once the widget is a window.
    setParent(kalvex::Kernel()->MainWindow(), Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    move(100, 100);
    show();
}

// Merges requests into one queued call that does the strongest thing asked. A repaint (1) followed
// by a refill (2) raises the pending value to 2 without queuing again; a repaint asked after a
// refill is dropped, since the refill covers it.
void SceneInfoDialog::RefreshLater(bool bStructure)
{
    // What is asked until the queued call runs: nothing, a repaint, or a refill.
    static int s_iPending = 0;
    SceneInfoDialog *pFirst = s_pFirst;
    const int iAsked = bStructure ? 2 : 1;
    if (!pFirst || !QCoreApplication::instance() || s_iPending >= iAsked)
        return;
    const bool bQueued = s_iPending > 0;
    s_iPending = iAsked;
    if (bQueued)
        return;
    // Queued on the application: the list that asked may be gone when the call runs.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            // Reset before the work starts, so a request made during the refill queues a new call
            // instead of being lost.
            const int iDone = std::exchange(s_iPending, 0);
            if (iDone == 2)
            {
                // The head's Refresh also reaches the other lists, whereas the repaint below has
                // to walk the chain itself. The head is read again here because lists may have
                // opened or closed since the request.
                if (s_pFirst)
                    s_pFirst->Refresh();
            }
            else
                for (SceneInfoDialog *pList = s_pFirst; pList; pList = pList->NextOfKind())
                    pList->m_pOutliner->viewport()->update();
        },
        Qt::QueuedConnection);
}

void SceneInfoDialog::Refresh()
{
    // A refill while the selection is applied would delete the rows being read: it is done
    // when the selection ends. The other lists refill now either way.
    if (m_bSelecting)
        m_bRefillPending = true;
    else
        Refill();
    Dialog::Refresh();
    // While a selection is being applied this list has not been refilled yet, so the scene is told
    // later, by the queued refill in OnSelect.
    if (!m_bSelecting)
        if (kalvex::Scene *pScene = kalvex::Kernel()->Scene())
            pScene->ContentChanged();
}

void SceneInfoDialog::Refill()
{
    // Any refill satisfies a pending one: the call queued by OnSelect finds the flag cleared and
    // does nothing.
    m_bRefillPending = false;
    // Clearing the rows and restoring their selection can emit selection signals. The flag makes
    // OnSelect ignore them, so a refill is not taken for a choice of the user.
    m_bRebuilding = true;
    m_pOutliner->clear();
    if (kalvex::Scene *pScene = kalvex::Kernel()->Scene())
        if (QTreeWidgetItem *pSceneRow = AddNode(pScene, nullptr))
            pSceneRow->setExpanded(true);
    m_bRebuilding = false;
}

// Display names of classes left out of the list. They are compared exactly, including case and
// spaces.
const QStringList &SceneInfoDialog::HiddenClasses()
{
    static const QStringList s_aHidden{
        QStringLiteral("Latticer"),      QStringLiteral("Patchmap"),
        QStringLiteral("HW Renderer"),   QStringLiteral("Unwrap Status"),
        QStringLiteral("MeshBoneData"),  QStringLiteral("Balanced Tree Picker"),
        QStringLiteral("Kalvex Tangent Generator"), QStringLiteral("skeletonreference"),
    };
    return s_aHidden;
}

QStringList SceneInfoDialog::SeenClasses() const
{
    QStringList aSorted = m_aSeenClasses;
    aSorted.sort();
    return aSorted;
}

QStringList SceneInfoDialog::CollapsedClasses() const
{
    QStringList aSorted = m_aCollapsedClasses;
    aSorted.sort();
    return aSorted;
}

// Adds the node and, recursively, its children. A hidden class drops the whole subtree and is not
// recorded as seen. The seen classes are kept across refills, each name once.
QTreeWidgetItem *SceneInfoDialog::AddNode(kalvex::TreeNode *pNode, QTreeWidgetItem *pParent)
{
    if (!pNode)
        return nullptr;
    const QString sClass = ClassDisplayName(pNode);
    if (HiddenClasses().contains(sClass))
        return nullptr;
    if (!m_aSeenClasses.contains(sClass))
        m_aSeenClasses.append(sClass);
    // A collapsed class gets no row and its children move up to the parent's row: with A >
    // Transformation > B, B appears directly under A. A node without a parent row always gets its
    // own, as there is nothing to move its children to.
    QTreeWidgetItem *pRow = pParent && m_aCollapsedClasses.contains(sClass) ? pParent : CreateRow(pNode, pParent);
    for (kalvex::TreeNode *pChild = pNode->FirstChild(); pChild; pChild = pChild->NextSibling())
        AddNode(pChild, pRow);
    return pRow;
}

// Picks the row type by what the node is; geometry is tested first and wins over a level. Without
// a parent the row is created in the outliner itself, at the top level.
OutlinerItem *SceneInfoDialog::CreateRow(kalvex::TreeNode *pNode, QTreeWidgetItem *pParent)
{
    const bool bGeometry = dynamic_cast<kalvex::XGeometry *>(pNode) != nullptr;
    const bool bLevel = !bGeometry && dynamic_cast<::XSubdivisionLevel *>(pNode) != nullptr;
    if (bGeometry)
    {
        auto *pRow = pParent ? new OutlinerItemSceneInfoGeom(pParent, pNode) : new OutlinerItemSceneInfoGeom(m_pOutliner, pNode);
        pRow->SyncSelection();
        return pRow;
    }
    if (bLevel)
        return pParent ? new OutlinerItemSceneInfoLevel(pParent, pNode) : new OutlinerItemSceneInfoLevel(m_pOutliner, pNode);
    return pParent ? new OutlinerItemSceneInfo(pParent, pNode) : new OutlinerItemSceneInfo(m_pOutliner, pNode);
}

kalvex::Node *SceneInfoDialog::FirstSelectedNode() const
{
    // The first selected row in the order the list shows them, whichever was selected first.
    QTreeWidgetItemIterator it(m_pOutliner, QTreeWidgetItemIterator::Selected);
    // The iterator yields null when no row is selected, and the result is then null.
    const auto *pRow = *it ? dynamic_cast<const OutlinerItem *>(*it) : nullptr;
    return pRow ? pRow->BoundNode() : nullptr;
}

void SceneInfoDialog::OnSelect()
{
    // Ignores signals from a refill and those raised by the selection work below, which would
    // otherwise re-enter this method.
    if (m_bRebuilding || m_bSelecting)
        return;
    m_bSelecting = true;
    const QList<QTreeWidgetItem *> aSelected = m_pOutliner->selectedItems();
    kalvex::XScene *pScene = kalvex::XScene::Current();
    // An emptied selection only clears the selected faces; the kernel's selected node is left as
    // it was.
    if (aSelected.isEmpty())
    {
        if (pScene)
            pScene->SelectAllFaces(false);
    }
    else
    {
        // Face selection is dropped before any node is selected, so the two do not mix.
        if (pScene && kalvex::XScene::HasSelectedFaces())
        {
            pScene->SelectAllFaces(false);
            kalvex::detail::InterfaceServices::Current().SelectGeometry(nullptr, false, false);
        }
        for (qsizetype i = 0; i < aSelected.size(); ++i)
        {
            const auto *pRow = dynamic_cast<const OutlinerItem *>(aSelected[i]);
            kalvex::TreeNode *pNode = pRow ? pRow->BoundNode() : nullptr;
            if (!pNode)
                continue;
            // With three rows selected, the first gets both calls and the other two only
            // SelectEach. First means first in selectedItems(), which need not be the topmost row.
            if (i == 0)
                SelectFirst(pNode);
            SelectEach(pNode);
        }
    }
    m_bSelecting = false;
    // The rows stay until the selection change that runs here has been handled to its end:
    // the refill asked meanwhile runs from the event loop.
    if (m_bRefillPending)
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Tested again because the state may have changed since queuing: another refill
                // may have been done, or a new selection may be running, which queues its own call
                // when it ends. With this list as context, the call is dropped if the list is
                // destroyed.
                if (!m_bRefillPending || m_bSelecting)
                    return;
                Refill();
                if (kalvex::Scene *pScene = kalvex::Kernel()->Scene())
                    pScene->ContentChanged();
            },
            Qt::QueuedConnection);
}

// Does what can apply to one node only: the kernel's selected node, the active curve with its
// editor, and the active light.
void SceneInfoDialog::SelectFirst(kalvex::Node *pNode)
{
    kalvex::Kernel()->m_pSelectedNode.SetValue(pNode, 0);
    kalvex::detail::InterfaceServices &cController = kalvex::detail::InterfaceServices::Current();
    if (auto *pMesh = dynamic_cast<kalvex::Mesh *>(pNode))
        pMesh->SetSelected(true);
    kalvex::detail::SceneServices &cScene = kalvex::detail::SceneServices::Current();
    if (auto *pCurve = dynamic_cast<kalvex::NURBSCurve *>(pNode))
    {
        cScene.SetActiveCurve(pCurve);
        // The editor follows the selection: choosing curve A again keeps its editor, choosing
        // curve B replaces it, and choosing a node that is no curve removes it.
        const kalvex::NURBSCurveEditor *pEditor = cController.CurveEditor();
        // The editor draws over the 3D view: without a view it has nowhere to show.
        if ((!pEditor || pEditor->Curve() != pCurve) && kalvex::detail::SceneView())
        {
            cController.SetCurveEditor(new kalvex::NURBSCurveEditor(pCurve));
            kalvex::Kernel()->Redraw();
        }
    }
    else if (cController.CurveEditor())
    {
        cController.SetCurveEditor(nullptr);
        kalvex::Kernel()->Redraw();
    }
    if (auto *pLight = dynamic_cast<kalvex::XLight *>(pNode))
        if (kalvex::XScene *pScene = kalvex::XScene::Current())
        {
            pScene->SetActiveLight(pLight);
            kalvex::Kernel()->Redraw();
        }
}

// Does what can apply to several nodes at once. Geometry without an active level is skipped.
void SceneInfoDialog::SelectEach(kalvex::Node *pNode)
{
    if (auto *pGeometry = dynamic_cast<kalvex::Geometry *>(pNode))
        if (kalvex::SubdivisionLevel *pLevel = pGeometry->ActiveLevel())
            pLevel->SetSelected(true);
    if (auto *pSet = dynamic_cast<kalvex::SelectionSet *>(pNode))
    {
        // The script call takes the set's name and is made even when there is no current scene to
        // activate the set in.
        kalvex::ScriptWriter::SelectSceneNode(pSet->Name());
        if (kalvex::XScene *pScene = kalvex::XScene::Current())
            pScene->ActivateSelectionSet(pSet);
    }
}

// A click on a row already selected changes no selection and so does not reach OnSelect; handling
// clicks separately still brings the node back into the properties windows. The request goes to
// the newest window, which passes it on.
void SceneInfoDialog::OnItemClicked(QTreeWidgetItem *pItem, int)
{
    const auto *pRow = dynamic_cast<const OutlinerItem *>(pItem);
    kalvex::TreeNode *pNode = pRow ? pRow->BoundNode() : nullptr;
    if (pNode && PropertiesDialog::s_pFirst)
        PropertiesDialog::s_pFirst->SetTarget(pNode, nullptr);
}

void SceneInfoDialog::OnTimer()
{
}

QWidget *SceneInfoDialog::Factory::Create(const QString &sKind, QWidget *pParent, const QString &sName) const
{
    // Null for any other kind tells the caller that this factory does not make it.
    return sKind == QLatin1String("SceneInfoDialog") ? new SceneInfoDialog(pParent, sName) : nullptr;
}

} // namespace GUI
