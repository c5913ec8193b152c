// The layer page: its form, the sculpt and paint set-ups, the blend-mode box filled from the
// texture pools' mixer, and the slots that write modes and strengths into the rows.
#include "gui/layers/LayerView.h"
#include "gui/layers/LayerViewDelegate.h"
#include "gui/layers/LayerWidget.h"

#include "FakeBlendModes.h"
#include "GuiApplication.h"
#include "LayerPageRows.h"
#include "support/LogCapture.h"

#include "Error.h"
#include "app/ProgressState.h"

#include <QtCore/QTranslator>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

Node *MakeNothing(unsigned)
{
    return nullptr;
}
// Throws a pointer to an Error from the heap: a handler for the pointer type catches it, one for
// an Error by reference does not.
Node *MakeFailure(unsigned)
{
    throw new Error(QStringLiteral("No pool today"), Error::ecGeneral, "MakeFailure", __FILE__, __LINE__);
}

/// Translates "Multiply" of the fake mixer.
class MixerTranslator : public QTranslator
{
public:
    // A translator without a loaded file calls itself empty, and installTranslator would then
    // answer false and send no LanguageChange event.
    bool isEmpty() const override { return false; }
    // The null string says "not mine", and Qt goes on to the next translator and in the end to the
    // source text; an empty, non-null string would blank the entry.
    QString translate(const char *pContext, const char *pText, const char *, int) const override
    {
        return QLatin1String(pContext) == QLatin1String("FakeMixer") && QLatin1String(pText) == QLatin1String("Multiply")
                   ? QStringLiteral("Multiplizieren")
                   : QString();
    }
};

/// A paint model that records the writes into column 4 as "role:value".
class ModeRecordingModel : public LayerModel
{
public:
    using LayerModel::LayerModel;
    // Recorded before it is passed on, so a write counts even if the base class refuses it.
    // EditRole is 2 and DisplayRole 0: a mode written for editing reads "2:Multiply".
    bool setData(const QModelIndex &cIndex, const QVariant &cValue, int iRole = Qt::EditRole) override
    {
        if (cIndex.column() == 4)
            m_aModeWrites << QStringLiteral("%1:%2").arg(iRole).arg(cValue.toString());
        return LayerModel::setData(cIndex, cValue, iRole);
    }
    QStringList m_aModeWrites;
};

class LayerWidgetTest : public testing::Test
{
protected:
    // Puts label, internal name and order into one comparable list, with entries such as
    // "Multiplizieren=Multiply". To QComboBox a separator is an entry too; it is known by its
    // accessible description and becomes "|".
    static QStringList Entries(const QComboBox &cBox)
    {
        QStringList aEntries;
        for (int i = 0; i < cBox.count(); ++i)
            aEntries << (cBox.itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator")
                             ? QStringLiteral("|")
                             : cBox.itemText(i) + QLatin1Char('=') + cBox.itemData(i).toString());
        return aEntries;
    }

    // Declared before the rows because members are initialised in this order: the application
    // exists before the models are built.
    QApplication &m_cApplication = GuiApplication();
    LayerPageRows m_cRows;
};

} // namespace

TEST_F(LayerWidgetTest, TheFormHoldsTheNamedButtonsBoxAndView)
{
    LayerWidget cPage(&m_cRows.m_cPaint);
    const LayerWidgetForm &cForm = cPage.form();
    EXPECT_EQ(cPage.objectName(), QStringLiteral("LayerWidget"));
    EXPECT_EQ(cPage.size(), QSize(355, 618));
    EXPECT_EQ(cPage.windowTitle(), QStringLiteral("Form"));
    EXPECT_EQ(cForm.gridLayout->objectName(), QStringLiteral("gridLayout"));
    EXPECT_EQ(cForm.gridLayout->spacing(), 0);
    EXPECT_EQ(cForm.hboxLayout->objectName(), QStringLiteral("hboxLayout"));
    EXPECT_EQ(cForm.spacerItem->sizeHint(), QSize(0, 0));
    EXPECT_EQ(cForm.spacerItem->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);

    // m_iPosition is an index into hboxLayout, where spacers count as items as well: the buttons
    // take 0 to 3, the box 5.
    const struct
    {
        const char *m_pName;
        const char *m_pText;
        const char *m_pToolTip;
        int m_iPosition;
        bool m_bCheckable;
    } aButtons[] = {{"newLayerButton", "New Layer", "New Layer", 0, false},
                    {"newLayerMaskButton", "New Layer Mask...", "Create a layer mask", 1, false},
                    {"deleteLayerButton", "Delete Layer", "Delete Layer", 2, false},
                    {"maskButton", "Mask", "Show/Hide Mask", 3, true}};
    for (const auto &cButton : aButtons)
    {
        auto *pButton = cPage.findChild<QToolButton *>(QString::fromLatin1(cButton.m_pName));
        ASSERT_NE(pButton, nullptr) << cButton.m_pName;
        EXPECT_EQ(pButton->text(), QLatin1String(cButton.m_pText));
        EXPECT_EQ(pButton->toolTip(), QLatin1String(cButton.m_pToolTip));
        EXPECT_TRUE(pButton->autoRaise());
        EXPECT_EQ(pButton->isCheckable(), cButton.m_bCheckable);
        EXPECT_EQ(cForm.hboxLayout->indexOf(pButton), cButton.m_iPosition);
    }
    auto *pBox = cPage.findChild<QComboBox *>(QStringLiteral("modeBox"));
    ASSERT_EQ(pBox, cForm.modeBox);
    EXPECT_EQ(cForm.hboxLayout->indexOf(pBox), 5);
    EXPECT_EQ(pBox->toolTip(), QStringLiteral("Sets the blending mode for the selected paint layer"));
    EXPECT_EQ(pBox->minimumWidth(), 100);
    EXPECT_EQ(pBox->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(pBox->sizePolicy().horizontalStretch(), 2);
    auto *pView = cPage.findChild<LayerView *>(QStringLiteral("view"));
    ASSERT_EQ(pView, cForm.view);
    EXPECT_EQ(pView->model(), &m_cRows.m_cPaint);
    int iRow = 0, iColumn = 0, iRows = 0, iColumns = 0;
    cForm.gridLayout->getItemPosition(cForm.gridLayout->indexOf(pView), &iRow, &iColumn, &iRows, &iColumns);
    EXPECT_EQ(QList<int>({iRow, iColumn, iRows, iColumns}), QList<int>({2, 0, 1, 3}));

    // Texts are asked for in the page's context.
    class Recorder : public QTranslator
    {
    public:
        bool isEmpty() const override { return false; }
        QString translate(const char *pContext, const char *pText, const char *, int) const override
        {
            if (QLatin1String(pText) == QLatin1String("Show/Hide Mask"))
                m_sContext = QLatin1String(pContext);
            return QString();
        }
        mutable QString m_sContext;
    } cRecorder;
    // The texts are fetched while a page is built, so a second page is made with the recorder in
    // place; cPage above came too early for it.
    QCoreApplication::installTranslator(&cRecorder);
    LayerWidget cTranslated(&m_cRows.m_cSculpt);
    QCoreApplication::removeTranslator(&cRecorder);
    EXPECT_EQ(cRecorder.m_sContext, QStringLiteral("LayerWidget"));
}

// The model's kind decides the set-up: the sculpt page shows column 4 and the mask button, the
// paint page the mode box and the button for new masks.
TEST_F(LayerWidgetTest, SculptAndPaintPagesShowTheirOwnButtons)
{
    LayerWidget cSculpt(&m_cRows.m_cSculpt);
    const LayerWidgetForm &s = cSculpt.form();
    QHeaderView *pHeader = s.view->header();
    EXPECT_FALSE(pHeader->isSectionHidden(4));
    EXPECT_EQ(pHeader->visualIndex(4), 2);
    EXPECT_EQ(pHeader->sectionSize(4), pHeader->minimumSectionSize() + 2);
    // isHidden() tells of the widget's own state; isVisible() would be false for every child,
    // because the page is never shown.
    EXPECT_TRUE(s.modeBox->isHidden());
    EXPECT_TRUE(s.newLayerMaskButton->isHidden());
    EXPECT_FALSE(s.maskButton->isHidden());
    for (QToolButton *pButton : {s.newLayerButton, s.deleteLayerButton, s.maskButton})
        EXPECT_FALSE(pButton->isEnabled()) << pButton->objectName().toStdString();

    LayerWidget cPaint(&m_cRows.m_cPaint);
    const LayerWidgetForm &p = cPaint.form();
    EXPECT_TRUE(p.maskButton->isHidden());
    EXPECT_FALSE(p.modeBox->isHidden());
    EXPECT_FALSE(p.newLayerMaskButton->isHidden());
    EXPECT_TRUE(p.view->header()->isSectionHidden(4));
    for (QToolButton *pButton : {p.newLayerButton, p.newLayerMaskButton, p.deleteLayerButton})
        EXPECT_FALSE(pButton->isEnabled()) << pButton->objectName().toStdString();
}

TEST_F(LayerWidgetTest, BlendModesComeFromThePreferredPoolsMixerGroupedBySeparators)
{
    // Has to live while the page is built, for the page asks the pool class in its constructor;
    // without it the box would stay empty.
    const PoolClass cPools;
    MixerTranslator cTranslator;
    // In place only until the page is built. The box keeps the labels it got then, so
    // "Multiplizieren" outlives the translator's removal.
    QCoreApplication::installTranslator(&cTranslator);
    ModeRecordingModel cModel(LayerModel::SystemPaint);
    const QModelIndex cChannel = AppendRow(cModel, QModelIndex(), KindChannel, QStringLiteral("Color"), QString());
    const QModelIndex cLayer = AppendRow(cModel, cChannel, KindLayer, QStringLiteral("Paint"), QString());
    cModel.m_aModeWrites.clear();

    // Adding the first entry selects it while no row is current: nothing is written.
    LayerWidget cPage(&cModel);
    QCoreApplication::removeTranslator(&cTranslator);
    const QComboBox &cBox = *cPage.form().modeBox;
    EXPECT_EQ(Entries(cBox), QStringList({"Normal=Normal", "|", "Darken=Darken", "Multiplizieren=Multiply", "|",
                                          "Lighten=Lighten", "|", "Overlay=Overlay", "|", "Difference=Difference", "|",
                                          "Hue=Hue"}));
    // Separators count too: 7 modes and 5 separators make 12 entries, and the open list shows them
    // all without scrolling.
    EXPECT_EQ(cBox.maxVisibleItems(), cBox.count());
    EXPECT_EQ(cBox.currentIndex(), 0);
    EXPECT_TRUE(cModel.m_aModeWrites.isEmpty());
    EXPECT_EQ(FakePool::s_iLiving, 0) << "the pool is deleted";

    // A mode chosen for the current layer goes into its row under both roles; the signal
    // carries the internal name.
    QSignalSpy cModes(&cPage, qOverload<const QString &>(&LayerWidget::modeChanged));
    // Picking the row announces no mode by itself: the signal count checked below is 1, from the
    // box alone.
    cPage.form().view->setCurrentIndex(cLayer);
    // findData looks for the internal name, so the translated label does not matter; here it
    // answers 3, behind Normal, a separator and Darken.
    cPage.form().modeBox->setCurrentIndex(cBox.findData(QStringLiteral("Multiply")));
    // The order is checked as well: the internal name under EditRole, then the label under
    // DisplayRole, so "2:Multiply" and "0:Multiplizieren".
    EXPECT_EQ(cModel.m_aModeWrites, QStringList({QStringLiteral("%1:Multiply").arg(int(Qt::EditRole)),
                                                 QStringLiteral("%1:Multiplizieren").arg(int(Qt::DisplayRole))}));
    ASSERT_EQ(cModes.count(), 1);
    EXPECT_EQ(cModes[0][0].toString(), QStringLiteral("Multiply"));

    // Without a current row the mode is only announced.
    cPage.form().view->setCurrentIndex(QModelIndex());
    cModel.m_aModeWrites.clear();
    cPage.form().modeBox->setCurrentIndex(cBox.findData(QStringLiteral("Hue")));
    EXPECT_TRUE(cModel.m_aModeWrites.isEmpty());
    ASSERT_EQ(cModes.count(), 2);
    EXPECT_EQ(cModes[1][0].toString(), QStringLiteral("Hue"));
}

TEST_F(LayerWidgetTest, WithoutAPoolClassOrMixerTheBoxStaysEmptyAndTheLogSaysWhy)
{
    const struct
    {
        const char *m_pCase;
        // Null means that no PoolClass is made at all, and the page falls back on the base class.
        ClassDesc::Factory m_pFactory;
        const char *m_pLogged;
    } aCases[] = {{"the base pool has no mixer", nullptr, "texture pool class TexturePool has no mixer"},
                  {"the pool class makes nothing", &MakeNothing, "no texture pool could be made"},
                  {"the pool class fails", &MakeFailure, "No pool today"}};
    for (const auto &cCase : aCases)
    {
        // Lives for one round, so the pool class of one case is gone before the next page is
        // built.
        std::unique_ptr<PoolClass> pPools(cCase.m_pFactory ? new PoolClass(cCase.m_pFactory) : nullptr);
        LogCapture cLog;
        LayerWidget cPage(&m_cRows.m_cSculpt);
        EXPECT_EQ(cPage.form().modeBox->count(), 0) << cCase.m_pCase;
        // One line break is one logged line: the failure is reported once and does not leave the
        // page's constructor.
        EXPECT_EQ(cLog.Text().count(QLatin1Char('\n')), 1) << cCase.m_pCase;
        EXPECT_TRUE(cLog.Text().contains(QLatin1String(cCase.m_pLogged))) << cLog.Text().toStdString();
        EXPECT_NE(cPage.form().view->model(), nullptr);
    }
}

TEST_F(LayerWidgetTest, TheCurrentRowsKindEnablesTheBox)
{
    const PoolClass cPools;
    LayerWidget cPage(&m_cRows.m_cPaint);
    LayerView &cView = *cPage.form().view;
    QComboBox &cBox = *cPage.form().modeBox;
    // Not 0, so that a box falling back to its first entry on a row change would be noticed.
    cBox.setCurrentIndex(2);
    const struct
    {
        QModelIndex m_cRow;
        bool m_bEnabled;
    } aRows[] = {{m_cRows.m_cColor, false}, {m_cRows.m_cMask1, true}, {m_cRows.m_cSpecular, false},
                 {m_cRows.m_cLayer, true}};
    for (const auto &cRow : aRows)
    {
        cView.setCurrentIndex(cRow.m_cRow);
        EXPECT_EQ(cBox.isEnabled(), cRow.m_bEnabled) << cRow.m_cRow.data().toString().toStdString();
        EXPECT_EQ(cBox.currentIndex(), 2) << "the entry stays";
    }
    // The same index again changes nothing, even after the box was switched by hand.
    cBox.setEnabled(false);
    // m_cLayer enables the box when it becomes current, so the box staying disabled shows that
    // equal indexes are passed over.
    emit cView.currentIndexChanged(m_cRows.m_cLayer, m_cRows.m_cLayer);
    EXPECT_FALSE(cBox.isEnabled());
    LayerWidget cSculpt(&m_cRows.m_cSculpt);
    cSculpt.form().modeBox->setEnabled(false);
    // Emitted by hand with an invalid previous index, which makes the geometry row count as a
    // change.
    emit cSculpt.form().view->currentIndexChanged(m_cRows.m_cBody, QModelIndex());
    EXPECT_TRUE(cSculpt.form().modeBox->isEnabled()) << "a geometry row";
}

TEST_F(LayerWidgetTest, OneStrengthFromTheEditorSetsEverySelectedRowAndIsAnnouncedOnce)
{
    LayerWidget cPage(&m_cRows.m_cPaint);
    LayerView &cView = *cPage.form().view;
    for (const QModelIndex &cRow : {m_cRows.m_cLayer, m_cRows.m_cMask1, m_cRows.m_cGloss})
        cView.selectionModel()->select(cRow, QItemSelectionModel::Select | QItemSelectionModel::Rows);

    std::vector<bool> aProcessEvents;
    std::vector<float> aValues;
    // The page emits in the thread that receives, so the lambda runs inside the emit and sees the
    // flag as it stands at that moment.
    QObject::connect(&cPage, &LayerWidget::opacityChanged, &cPage, [&](float fValue) {
        aValues.push_back(fValue);
        aProcessEvents.push_back(kalvex::detail::s_cProgressState.m_bProcessEvents);
    });
    // Starting from true alone would not tell a restored flag from one simply set to true.
    for (const bool bBefore : {true, false})
    {
        aValues.clear();
        aProcessEvents.clear();
        kalvex::detail::s_cProgressState.m_bProcessEvents = bBefore;
        auto *pDelegate = qobject_cast<LayerViewDelegate *>(cView.itemDelegate());
        // 42.5 and 17.0 have exact float values, so the step from double to float cannot upset the
        // exact comparison below.
        emit pDelegate->opacityChanged(bBefore ? 42.5 : 17.0);
        // Three rows are written but the list holds one value: the announcement is made once for
        // the change, not once for each row.
        EXPECT_EQ(aValues, std::vector<float>({bBefore ? 42.5f : 17.0f}));
        EXPECT_EQ(aProcessEvents, std::vector<bool>({false}));
        EXPECT_EQ(kalvex::detail::s_cProgressState.m_bProcessEvents, bBefore) << "restored";
        for (const QModelIndex &cRow : {m_cRows.m_cLayer, m_cRows.m_cMask1, m_cRows.m_cGloss})
            EXPECT_FLOAT_EQ(cRow.siblingAtColumn(3).data().toFloat(), bBefore ? 42.5f : 17.0f);
        EXPECT_NE(m_cRows.m_cPlain.siblingAtColumn(3).data().toFloat(), bBefore ? 42.5f : 17.0f);
    }
    // The flag is global and the last round leaves it false, so it is set back for the tests that
    // follow.
    kalvex::detail::s_cProgressState.m_bProcessEvents = true;
}
