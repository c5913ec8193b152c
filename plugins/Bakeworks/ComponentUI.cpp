// The option panel's life, its option switches, the output file name and the list edits.
#include "ComponentUI.h"

#include "Component.h"
#include "ComponentUIAccess.h"
#include "Info.h"
#include "MissingOverride.h"
#include "TextureExtractionDialog.h"
#include "Utilizer.h"

#include "Geometry.h"
#include "Kernel.h"
#include "Scene.h"
#include "SubdivisionLevel.h"

#include <QtCore/QVector>
#include <QtGui/QCursor>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableWidget>

using namespace kalvex;

namespace {

QAction *RunAtCursor(QMenu &cMenu)
{
    return cMenu.exec(QCursor::pos());
}

} // namespace

ComponentUI::LevelMenuRunner ComponentUI::s_pRunLevelMenu = &RunAtCursor;

ComponentUI::ComponentUI(Component *pComponent) : m_pComponent(pComponent)
{
    // Only a utilizer the component already has at this point is connected; without one the watch
    // starts unbound.
    if (m_pComponent && m_pComponent->m_pUtilizer)
        m_cFileWatch.Connect(m_pComponent->m_pUtilizer->m_sFileMask);
    m_bLowResolution = true;
}

ComponentUI::~ComponentUI() = default;

QWidget *ComponentUI::RootWidget()
{
    RaisePureVirtualCalled("ComponentUI::RootWidget", "plugins/Bakeworks/ComponentUI", __LINE__);
}

void ComponentUI::ValidityChanged()
{
    if (m_pHostDialog)
        m_pHostDialog->UpdateExtractButton();
}

void ComponentUI::Initialize()
{
}

void ComponentUI::SetHost(TextureExtractionDialog *pDialog, Bakeworks *pOperation)
{
    m_pHostDialog = pDialog;
    m_pOperation = pOperation;
}

// Asks the dialog at each call instead of using the pointer kept by SetHost. The option slots and
// AddGeometries go this way, while removal and reordering use the kept pointer.
Bakeworks *ComponentUI::HostOperation() const
{
    return m_pHostDialog ? m_pHostDialog->Operation() : nullptr;
}

QLabel *ComponentUI::SmallerLabel(const QString &sText)
{
    return new QLabel(sText);
}

void ComponentUI::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    Node::OnNodeEvent(cAttribute, eType);
    // The watch is recognised by its address, not its name. The edit is null until
    // CreateOutputWidget has run, so earlier changes are dropped here.
    if (&cAttribute != &m_cFileWatch || eType != etValueChanged || !m_pFileNameEdit)
        return;
    Utilizer *pUtilizer = m_pComponent ? m_pComponent->m_pUtilizer : nullptr;
    // The comparison leaves the edit alone when it already shows the name, since setText would
    // move the user's cursor to the end. A real update comes back through textChanged into
    // OnFileNameChanged, which stores the same name silently, so the round ends there.
    if (pUtilizer && m_pFileNameEdit->text() != pUtilizer->m_sFileMask.Value())
        m_pFileNameEdit->setText(pUtilizer->m_sFileMask.Value());
}

void ComponentUI::OnTargetModeChanged(int iIndex)
{
    if (!m_pHostDialog)
        return;
    // The combo box index is assigned unchanged as the enumeration's value, so the entries added
    // in CreateTargetWidget must keep the enumeration's order.
    if (Bakeworks *pOperation = HostOperation())
        if (auto *pMode = dynamic_cast<AttributeEnumeration *>(pOperation->AttributeByID(QStringLiteral("Target Mode"))))
            *pMode = iIndex;
    ValidityChanged();
}

void ComponentUI::OnSmoothTargetChanged()
{
    Bakeworks *pOperation = HostOperation();
    auto *pSmooth = Control<QCheckBox>("lowlimitsurface");
    if (!pOperation || !pSmooth)
        return;
    if (auto *pValue = bakeworks::BoolSetting(*pOperation, "lowlimitsurface"))
        pValue->SetValue(pSmooth->isChecked(), Attribute::tfSilent);
    if (auto *pUVs = Control<QCheckBox>("Smooth UVs"))
    {
        // Unchecking a checked box emits stateChanged, which runs OnSmoothTargetUVChanged and so
        // clears the stored UV switch as well. The box is cleared before it is disabled, so UV
        // smoothing does not stay on without surface smoothing.
        if (!pSmooth->isChecked())
            pUVs->setChecked(false);
        pUVs->setEnabled(pSmooth->isChecked());
    }
}

void ComponentUI::OnSmoothTargetUVChanged()
{
    Bakeworks *pOperation = HostOperation();
    auto *pUVs = Control<QCheckBox>("Smooth UVs");
    if (!pOperation || !pUVs)
        return;
    if (auto *pValue = bakeworks::BoolSetting(*pOperation, "Smooth UVs"))
        pValue->SetValue(pUVs->isChecked(), Attribute::tfSilent);
}

void ComponentUI::OnSmoothSourceChanged()
{
    Bakeworks *pOperation = HostOperation();
    auto *pSmooth = Control<QCheckBox>("highlimitsurface");
    if (!pOperation || !pSmooth)
        return;
    if (auto *pValue = bakeworks::BoolSetting(*pOperation, "highlimitsurface"))
        pValue->SetValue(pSmooth->isChecked(), Attribute::tfSilent);
}

void ComponentUI::OnFileNameChanged()
{
    Utilizer *pUtilizer = m_pComponent ? m_pComponent->m_pUtilizer : nullptr;
    // Runs at each change of the text, so the name is stored without a change event;
    // OnFileNameChangeFinished sends the event once editing ends.
    if (pUtilizer && m_pFileNameEdit)
        pUtilizer->m_sFileMask.SetValue(m_pFileNameEdit->text(), Attribute::tfSilent);
    if (m_pHostDialog)
        m_pHostDialog->UpdateExtractButton();
}

void ComponentUI::OnFileNameChangeFinished()
{
    Utilizer *pUtilizer = m_pComponent ? m_pComponent->m_pUtilizer : nullptr;
    // Left until editing is finished because an image utilizer may ask the user a question here,
    // which would interrupt typing.
    if (pUtilizer && m_pFileNameEdit)
        bakeworks::SetChosenFileMask(*pUtilizer, m_pFileNameEdit->text());
}

void ComponentUI::OnAddSelectedAsTarget()
{
    AddGeometries(true, true);
}

void ComponentUI::OnAddAllAsTarget()
{
    AddGeometries(true, false);
}

void ComponentUI::OnAddSelectedAsSource()
{
    AddGeometries(false, true);
}

void ComponentUI::OnAddAllAsSource()
{
    AddGeometries(false, false);
}

// Collects the new levels first and touches the operation's list only afterwards, so the list
// stays as it was while the scene is walked.
void ComponentUI::AddGeometries(bool bTargets, bool bSelectedOnly)
{
    Bakeworks *pOperation = HostOperation();
    Scene *pScene = Kernel()->Scene();
    if (!pOperation || !pScene)
        return;
    const QVector<SubdivisionLevel *> aListed =
        bTargets ? bakeworks::TargetLevels(*pOperation) : bakeworks::SourceLevels(*pOperation);
    // Compares geometries, not levels: a model listed at one subdivision level is not added again
    // at another.
    auto Listed = [&](const Geometry *pGeometry) {
        for (SubdivisionLevel *pLevel : aListed)
            if (pLevel && pLevel->Geometry() == pGeometry)
                return true;
        return false;
    };
    QVector<SubdivisionLevel *> aAdded;
    const unsigned iCount = bSelectedOnly ? pScene->SelectedGeometryCount() : pScene->GeometryCount();
    for (unsigned i = 0; i < iCount; ++i)
    {
        Geometry *pGeometry = bSelectedOnly ? pScene->SelectedGeometry(i) : pScene->Geometry(i);
        if (!pGeometry || Listed(pGeometry))
            continue;
        // Sources use the highest level for its detail. Targets use the lowest or the currently
        // active level, depending on the flag that CreateTargetWidget stored.
        SubdivisionLevel *pLevel = !bTargets         ? pGeometry->HighestLevel()
                                   : m_bLowResolution ? pGeometry->LowestLevel()
                                                      : pGeometry->ActiveLevel();
        aAdded.push_back(pLevel);
    }
    const int n = int(aListed.size());
    if (bTargets)
    {
        // The list is enlarged before the new slots are filled. With 2 entries listed and 3 added,
        // the count becomes 5 and indices 2 to 4 are set, while 0 and 1 stay untouched.
        pOperation->SetTargetCount(n + int(aAdded.size()));
        for (int j = 0; j < aAdded.size(); ++j)
            pOperation->SetTarget(n + j, aAdded[j]);
    }
    else
    {
        pOperation->SetSourceCount(unsigned(n + aAdded.size()));
        for (int j = 0; j < aAdded.size(); ++j)
            pOperation->SetSource(unsigned(n + j), aAdded[j]);
    }
    UpdateValues();
    ValidityChanged();
}

void ComponentUI::OnRemoveTarget()
{
    RemoveSelectedRows(true);
}

void ComponentUI::OnRemoveSource()
{
    RemoveSelectedRows(false);
}

// Builds the list of survivors and writes it back from index 0, which closes the gaps. Removing
// entries 1 and 2 of four keeps 0 and 3, so the count becomes 2 and the former entry 3 moves to
// index 1.
void ComponentUI::RemoveSelectedRows(bool bTargets)
{
    auto *pTable = Control<QTableWidget>(bTargets ? "TargetList" : "SourceList");
    if (!m_pOperation || !pTable)
        return;
    const QVector<SubdivisionLevel *> aListed =
        bTargets ? bakeworks::TargetLevels(*m_pOperation) : bakeworks::SourceLevels(*m_pOperation);
    QVector<SubdivisionLevel *> aKept;
    for (int r = 0; r < pTable->rowCount() && r < aListed.size(); ++r)
    {
        // Column 0 can speak for the whole row because LevelTable selects by rows. A row without
        // an item there counts as not selected and is kept.
        const QTableWidgetItem *pItem = pTable->item(r, 0);
        if (!pItem || !pItem->isSelected())
            aKept.push_back(aListed[r]);
    }
    // Rows past the table (none, as every change refreshes it) keep their entries.
    for (int r = pTable->rowCount(); r < aListed.size(); ++r)
        aKept.push_back(aListed[r]);
    if (bTargets)
    {
        m_pOperation->SetTargetCount(int(aKept.size()));
        for (int j = 0; j < aKept.size(); ++j)
            m_pOperation->SetTarget(j, aKept[j]);
    }
    else
    {
        m_pOperation->SetSourceCount(unsigned(aKept.size()));
        for (int j = 0; j < aKept.size(); ++j)
            m_pOperation->SetSource(unsigned(j), aKept[j]);
    }
    // The table still shows the removed rows until this refresh, and the next removal pairs table
    // rows with list entries by index.
    UpdateValues();
    ValidityChanged();
}

void ComponentUI::OnTargetReordered(int, int oldVisualIndex, int newVisualIndex)
{
    if (!m_pOperation)
        return;
    QVector<SubdivisionLevel *> aLevels = bakeworks::TargetLevels(*m_pOperation);
    if (oldVisualIndex < 0 || newVisualIndex < 0 || oldVisualIndex >= aLevels.size() ||
        newVisualIndex >= aLevels.size())
        return;
    // Moving shifts the entries in between instead of swapping two: A, B, C moved from 0 to 2
    // becomes B, C, A. The count stays the same, so rewriting the slots is enough.
    aLevels.move(oldVisualIndex, newVisualIndex);
    for (int j = 0; j < aLevels.size(); ++j)
        m_pOperation->SetTarget(j, aLevels[j]);
}
