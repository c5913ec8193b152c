// How the option panel shows the operation: the two level tables, the switches and the
// target mode, and the level menu of a table row.
#include "ComponentUI.h"

#include "ComponentUIAccess.h"
#include "Info.h"

#include "AttributeEnumeration.h"
#include "ClassDesc.h"
#include "Geometry.h"
#include "Locator.h"
#include "SubdivisionLevel.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableWidget>

using namespace kalvex;

namespace {

constexpr Qt::ItemFlags s_eRowFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;

/// Fills the table with one row per level: the geometry's name (with a tool tip when it is
/// wider than the column) and, in a second column, the level's index.
void FillLevelTable(QTableWidget &cTable, const QVector<SubdivisionLevel *> &aLevels, bool bRowNumbers)
{
    const int iColumns = cTable.columnCount();
    // clear() deletes the cell and header items but keeps the table's dimensions, so the row count
    // is set separately to follow the new list.
    cTable.clear();
    cTable.setColumnCount(iColumns);
    cTable.setColumnWidth(0, 120);
    cTable.setRowCount(int(aLevels.size()));
    cTable.verticalHeader()->setVisible(bRowNumbers);
    for (int r = 0; r < aLevels.size(); ++r)
    {
        SubdivisionLevel *pLevel = aLevels[r];
        Geometry *pGeometry = pLevel ? pLevel->Geometry() : nullptr;
        // A null level or one without geometry leaves its row empty instead of being dropped. Row
        // r therefore stays entry r of the level list, which OpenLevelMenu relies on when it uses
        // the clicked row as an index.
        if (!pGeometry)
            continue;
        auto *pName = new QTableWidgetItem(pGeometry->Name());
        pName->setFlags(s_eRowFlags);
        if (QFontMetrics(pName->font()).boundingRect(pName->text()).width() > cTable.columnWidth(0))
            pName->setToolTip(pName->text());
        cTable.setItem(r, 0, pName);
        // A table set up with any other column count gets names only. pLevel needs no check here,
        // because a non-null pGeometry implies a non-null level.
        if (iColumns == 2)
        {
            auto *pIndex = new QTableWidgetItem(ComponentUI::tr("level %1").arg(pLevel->Index()));
            pIndex->setFlags(s_eRowFlags);
            cTable.setItem(r, 1, pIndex);
        }
        cTable.setRowHeight(r, 16);
    }
}

} // namespace

// Copies the operation's settings into the controls. Each control and each setting is looked up by
// name and may be absent, in which case that part is skipped. OpenLevelMenu calls this after a
// change and when a table is out of date.
void ComponentUI::UpdateValues()
{
    UpdateTargetTable();
    Bakeworks *pOperation = m_pOperation;
    AttributeInstance<bool> *pLowLimit = pOperation ? bakeworks::BoolSetting(*pOperation, "lowlimitsurface") : nullptr;
    AttributeInstance<bool> *pSmoothUVs = pOperation ? bakeworks::BoolSetting(*pOperation, "Smooth UVs") : nullptr;
    auto *pSmooth = Control<QCheckBox>("lowlimitsurface");
    if (pSmooth && pLowLimit)
        pSmooth->setChecked(pLowLimit->Value());
    if (auto *pUVs = Control<QCheckBox>("Smooth UVs"))
    {
        if (pSmooth)
        {
            // This refresh also writes to the operation: with the limit surface off, "Smooth UVs"
            // is forced to false. It relies on pSmooth having been updated above, and it comes
            // before the setChecked below so that the box shows the cleared value. With
            // lowlimitsurface false and Smooth UVs true, the box ends up disabled and unchecked.
            pUVs->setEnabled(pSmooth->isChecked());
            if (!pSmooth->isChecked() && pSmoothUVs)
                pSmoothUVs->SetValue(false, Attribute::tfSilent);
        }
        if (pSmoothUVs)
            pUVs->setChecked(pSmoothUVs->Value());
    }
    // The attribute's value is used directly as the combo box index, so the entries must stand in
    // the order of the enumeration's values.
    if (auto *pMode = Control<QComboBox>("targetmode"); pMode && pOperation)
        if (auto *pValue = dynamic_cast<AttributeEnumeration *>(pOperation->AttributeByID(QStringLiteral("Target Mode"))))
            pMode->setCurrentIndex(pValue->Value());
    UpdateSourceTable();
    if (auto *pSmoothSource = Control<QCheckBox>("highlimitsurface"); pSmoothSource && pOperation)
        if (AttributeInstance<bool> *pValue = bakeworks::BoolSetting(*pOperation, "highlimitsurface"))
            pSmoothSource->setChecked(pValue->Value());
}

namespace {

/// Row numbers (which the user drags to reorder) are shown only for the subdivision locator.
bool ShowsRowNumbers(Bakeworks &cOperation)
{
    // The class name is compared exactly, so a locator class derived from this one would not
    // match. Without a locator the numbers stay hidden.
    const Locator *pLocator = cOperation.GetLocator();
    return pLocator && pLocator->RuntimeClass()->Name() == QLatin1String("SubdivisionLocator");
}

} // namespace

void ComponentUI::UpdateTargetTable()
{
    auto *pTable = Control<QTableWidget>("TargetList");
    if (pTable && m_pOperation)
        FillLevelTable(*pTable, bakeworks::TargetLevels(*m_pOperation), ShowsRowNumbers(*m_pOperation));
}

void ComponentUI::UpdateSourceTable()
{
    auto *pTable = Control<QTableWidget>("SourceList");
    if (pTable && m_pOperation)
        FillLevelTable(*pTable, bakeworks::SourceLevels(*m_pOperation), ShowsRowNumbers(*m_pOperation));
}

void ComponentUI::OnTargetItemClicked(int row, int column)
{
    OpenLevelMenu(true, row, column);
}

void ComponentUI::OnSourceItemClicked(int row, int column)
{
    OpenLevelMenu(false, row, column);
}

// Offers the levels of the clicked row's geometry and puts the chosen one into the same slot of
// the target or source list. The list is fetched anew on each click rather than remembered from
// the last fill.
void ComponentUI::OpenLevelMenu(bool bTargets, int iRow, int iColumn)
{
    if (!m_pOperation)
        return;
    const QVector<SubdivisionLevel *> aLevels =
        bTargets ? bakeworks::TargetLevels(*m_pOperation) : bakeworks::SourceLevels(*m_pOperation);
    // A differing row count means the list changed since the table was filled, say 3 rows shown
    // for 2 levels. The clicked row may then stand for another entry, so the click only refreshes
    // the panel.
    if (auto *pTable = Control<QTableWidget>(bTargets ? "TargetList" : "SourceList");
        pTable && pTable->rowCount() != aLevels.size())
    {
        UpdateValues();
        return;
    }
    // Only the level column opens the menu, and a geometry with a single level, tested below,
    // offers no choice.
    if (iColumn != 1 || iRow < 0 || iRow >= aLevels.size())
        return;
    SubdivisionLevel *pEntry = aLevels[iRow];
    Geometry *pGeometry = pEntry ? pEntry->Geometry() : nullptr;
    if (!pGeometry || pGeometry->LevelCount() <= 1)
        return;

    QMenu cMenu;
    const SubdivisionLevel *pActive = pGeometry->ActiveLevel();
    for (unsigned i = 0; i < pGeometry->LevelCount(); ++i)
    {
        SubdivisionLevel *pLevel = pGeometry->Level(i);
        // %L2 formats the face count with the locale's digit grouping, for example 12,345 in an
        // English locale.
        QAction *pAction = cMenu.addAction(tr("level %1 - (%L2 polgons)%3")
                                               .arg(i)
                                               .arg(pLevel ? pLevel->TotalFaceCount() : 0u)
                                               .arg(pLevel && pLevel == pActive ? tr(" - current") : QString()));
        // The level index travels with the action, so the choice is read back from the data and
        // does not depend on the translated text.
        pAction->setData(i);
    }
    // A missing menu runner counts as a dismissed menu: nothing is changed. The returned action
    // belongs to cMenu, which must outlive the reading of its data below.
    const QAction *pChosen = s_pRunLevelMenu ? s_pRunLevelMenu(cMenu) : nullptr;
    if (!pChosen)
        return;
    SubdivisionLevel *pLevel = pGeometry->Level(pChosen->data().toUInt());
    if (bTargets)
    {
        if (LevelList *pList = bakeworks::TargetList(*m_pOperation))
            pList->Set(uint32_t(iRow), pLevel);
    }
    else
        m_pOperation->SetSource(unsigned(iRow), pLevel);
    UpdateValues();
}
