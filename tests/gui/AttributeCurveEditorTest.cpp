/*
 * Drives the widget that edits a curve attribute through real Qt controls. The fixture owns two
 * curves and one attribute, and each test builds a widget on that attribute, finds the inner
 * controls by object name and operates them as a user or a plug-in would. Results are read back
 * from the attribute, from the static snap switch or from the shared list of falloff curves. The
 * switch and the list outlive a test, so the fixture restores the one and the storing test cuts
 * the other back. Popup menus are answered by code armed before the press that opens them.
 */
#include "AttributeCurveEditor.h"
#include "AttributeCurvePointer.h"
#include "AttributeWidgetFactories.h"
#include "CurveEditor.h"
#include "NURBSCurve.h"
#include "brush/FalloffCurves.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/widgets/FalloffItem.h"
#include "gui/widgets/MTray.h"
#include "support/ServiceFixture.h"

#include "GuiApplication.h"
#include "PopupChoice.h"

#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace kalvex::test::curvewidget {

namespace {

/// A curve attribute on its node with a two-point and a five-point curve to aim it at; the
/// shared snap switch is put back afterwards.
class AttributeCurveEditor : public ::testing::Test
{
protected:
    // The attribute starts on the two-point curve, so a test that needs a visible rebind has only
    // to set the five-point one.
    AttributeCurveEditor()
    {
        // A widget needs a QApplication; the tests build theirs after this constructor, so
        // creating it here is early enough.
        GuiApplication();
        m_cShort.AddCP(Vector(0.0f, 0.0f, 0.0f), -1);
        m_cShort.AddCP(Vector(1.0f, 1.0f, 0.0f), -1);
        // The x values are 0, 0.25, 0.5, 0.75 and 1, all at height 0.5. Point 2 therefore sits at
        // (0.5, 0.5), and the storing test moves it.
        for (int i = 0; i < 5; ++i)
            m_cLong.AddCP(Vector(float(i) / 4.0f, 0.5f, 0.0f), -1);
        m_cAttribute.SetValue(&m_cShort, 0);
    }
    ~AttributeCurveEditor() override { CurveEditor::s_bSnap = m_bSnap; }

    // The caller owns the widget, which has no parent. bRow decides whether the strip with the
    // snap switch and the "Store To" button is built.
    std::unique_ptr<AttributeWidget> Make(bool bRow)
    {
        return std::unique_ptr<AttributeWidget>(CreateNewCurveWidget(nullptr, 300, &m_cAttribute, bRow));
    }

    // Read by the member initialiser, before a test body can change the switch, so the destructor
    // restores the true starting state.
    bool m_bSnap = CurveEditor::s_bSnap;
    ServiceFixture m_cServices;
    // The owner and both curves are declared before the attribute that points at them, so they are
    // destroyed after it.
    Node m_cOwner;
    NURBSCurve m_cShort{2, false};
    NURBSCurve m_cLong{3, false};
    AttributeCurvePointer m_cAttribute{&m_cOwner, QStringLiteral("falloff")};
};

} // namespace

TEST_F(AttributeCurveEditor, TheRowHasItsSizesNamesAndTexts)
{
    // Set before the widget exists: the check box has to take its first state from the shared
    // switch.
    CurveEditor::s_bSnap = true;
    // Goes through the attribute itself and not the factory used by Make, which proves that a
    // curve attribute yields this editor. The cast below names the namespace because the fixture
    // has the same name as the widget class.
    std::unique_ptr<AttributeWidget> pRow(m_cAttribute.CreateEditorWidget(nullptr, 0));
    auto *pEditor = dynamic_cast<kalvex::AttributeCurveEditor *>(pRow.get());
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(pEditor->minimumHeight(), 200);
    EXPECT_EQ(pEditor->maximumHeight(), 200);
    EXPECT_EQ(pEditor->minimumWidth(), 200);
    EXPECT_TRUE(pEditor->NameLabel().isHidden());

    auto *pButtons = pEditor->findChild<QWidget *>(QStringLiteral("SnapAndStoreToButtons"));
    ASSERT_NE(pButtons, nullptr);
    EXPECT_EQ(pButtons->minimumWidth(), 130);
    EXPECT_EQ(pButtons->maximumWidth(), 130);
    auto *pSnap = pButtons->findChild<QCheckBox *>(QStringLiteral("Snap"));
    ASSERT_NE(pSnap, nullptr);
    EXPECT_EQ(pSnap->text(), QStringLiteral("Snap"));
    EXPECT_EQ(pSnap->toolTip(), QStringLiteral("Snap to grid"));
    EXPECT_EQ(pSnap->maximumWidth(), 50);
    EXPECT_TRUE(pSnap->isChecked());
    auto *pStore = pButtons->findChild<QPushButton *>(QStringLiteral("FalloffStore"));
    ASSERT_NE(pStore, nullptr);
    EXPECT_EQ(pStore->text(), QStringLiteral("Store To"));
    EXPECT_EQ(pStore->toolTip(), QStringLiteral("Save the current falloff curve in one of the trays."));
    EXPECT_EQ(pStore->minimumSize(), QSize(64, 20));
    EXPECT_EQ(pStore->maximumSize(), QSize(64, 20));

    CurveEditor *pCurve = pEditor->Editor();
    EXPECT_EQ(pCurve->objectName(), QStringLiteral("FalloffCurve"));
    EXPECT_EQ(pCurve->minimumSize(), QSize(130, 130));
    EXPECT_EQ(pCurve->maximumSize(), QSize(130, 130));
    EXPECT_EQ(pCurve->Curve(), &m_cShort);
}

// The widget with the row must write the switch on a click, while building, updating or notifying
// a widget must not write it.
TEST_F(AttributeCurveEditor, SnapIsSharedAndARowlessWidgetLeavesItAlone)
{
    CurveEditor::s_bSnap = false;
    std::unique_ptr<AttributeWidget> pFirst = Make(true);
    std::unique_ptr<AttributeWidget> pSecond = Make(true);
    auto *pSnap = pFirst->findChild<QCheckBox *>(QStringLiteral("Snap"));
    QTest::mouseClick(pSnap, Qt::LeftButton);
    EXPECT_TRUE(CurveEditor::s_bSnap);

    // Without the row there is no switch, and the shared setting stays as it was.
    std::unique_ptr<AttributeWidget> pRowless = Make(false);
    EXPECT_EQ(pRowless->findChild<QWidget *>(QStringLiteral("SnapAndStoreToButtons")), nullptr);
    // The fixed height of 200 belongs to the form with the row.
    EXPECT_FALSE(pRowless->maximumHeight() == 200);
    EXPECT_TRUE(CurveEditor::s_bSnap);
    pRowless->Update();
    EXPECT_TRUE(CurveEditor::s_bSnap);

    QTest::mouseClick(pSnap, Qt::LeftButton);
    EXPECT_FALSE(CurveEditor::s_bSnap);
    // A change notice must neither bring the old snap state back nor replace the curve, hence the
    // checks on both.
    dynamic_cast<kalvex::AttributeCurveEditor *>(pFirst.get())->OnChange();
    EXPECT_FALSE(CurveEditor::s_bSnap);
    EXPECT_EQ(m_cAttribute.Value(), &m_cShort);
}

// The editor keeps one box for each control point, so the count has to go from 2 to 5 when the
// attribute changes curve. A count left at 2 would mean that only the pointer was swapped.
TEST_F(AttributeCurveEditor, AnotherCurveRebindsTheEditorAndItsBoxes)
{
    std::unique_ptr<AttributeWidget> pRow = Make(true);
    CurveEditor *pCurve = dynamic_cast<kalvex::AttributeCurveEditor *>(pRow.get())->Editor();
    EXPECT_EQ(pCurve->Boxes().size(), 2u);
    m_cAttribute.SetValue(&m_cLong, 0);
    EXPECT_EQ(pCurve->Curve(), &m_cLong);
    EXPECT_EQ(pCurve->Boxes().size(), 5u);
}

// A plug-in may know the canvas only as a QFrame with a certain object name. The object name, the
// signal's text signature and the ability to resize are thus a contract that renaming would break.
TEST_F(AttributeCurveEditor, APlugInFindsTheCanvasConnectsAndResizesIt)
{
    std::unique_ptr<AttributeWidget> pRow = Make(false);
    auto *pFrame = pRow->findChild<QFrame *>(QStringLiteral("FalloffCurve"));
    ASSERT_NE(pFrame, nullptr);
    // The string form looks the signal up at run time, so a changed name or signature shows as an
    // invalid spy and not as a compile error.
    QSignalSpy cChanged(pFrame, SIGNAL(nurbsValueChanged()));
    ASSERT_TRUE(cChanged.isValid());
    pFrame->setFixedSize(200, 200);
    EXPECT_EQ(pFrame->size(), QSize(200, 200));
    emit static_cast<CurveEditor *>(pFrame)->nurbsValueChanged();
    EXPECT_EQ(cChanged.count(), 1);
}

// Consumed means that the button never handles the press itself: it emits no pressed signal and
// does not go down.
TEST_F(AttributeCurveEditor, StoreToOffersTheTraysAndIsConsumed)
{
    std::unique_ptr<AttributeWidget> pRow = Make(true);
    auto *pStore = pRow->findChild<QPushButton *>(QStringLiteral("FalloffStore"));
    QSignalSpy cPressed(pStore, &QPushButton::pressed);

    // No properties window: the press is consumed and nothing happens.
    QTest::mousePress(pStore, Qt::LeftButton);
    EXPECT_EQ(cPressed.count(), 0);
    EXPECT_FALSE(pStore->isDown());

    // With a window but no tray open: the menu offers nothing and nothing is stored.
    GUI::PropertiesDialog cDialog(nullptr, QStringLiteral("Brush"));
    ASSERT_TRUE(GUI::MTray::Trays().isEmpty());
    // Armed before the press, because an open menu can hold the call in its own event loop until
    // something closes it. If no popup is open when the timer fires, it does nothing.
    QTimer::singleShot(50, [] {
        if (auto *pMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
        {
            for (QAction *pEntry : pMenu->actions())
                EXPECT_TRUE(pEntry->isSeparator()) << "no tray to offer";
            pMenu->close();
        }
    });
    QTest::mousePress(pStore, Qt::LeftButton);
    // Longer than the 50 ms of the timer, so its callback has run before the last checks and
    // cannot reach into a later test.
    QTest::qWait(100);
    EXPECT_EQ(cPressed.count(), 0);
    EXPECT_TRUE(GUI::MTray::Trays().isEmpty());
}

// The real menu, opened by a press on "Store To" with a Falloff tray open: choosing the tray
// adds an item for a copy of the edited curve to the shared list, which the curve's later
// changes leave alone.
TEST_F(AttributeCurveEditor, StoreToPutsACopyOfTheCurveIntoTheChosenTray)
{
    detail::FalloffCurveList &aCurves = detail::SharedFalloffCurves();
    // The list is shared by the whole process, so the expectations count from its present size,
    // which is also what the end of the test returns it to.
    const size_t iCurves = aCurves.size();
    m_cAttribute.SetValue(&m_cLong, 0);
    std::unique_ptr<AttributeWidget> pRow = Make(true);
    CurveEditor *pCurve = dynamic_cast<kalvex::AttributeCurveEditor *>(pRow.get())->Editor();
    // Edited through the widget's curve, which is m_cLong by now, so the stored copy must show the
    // edit and not the curve as first built.
    pCurve->Curve()->MoveCP(2, Vector(0.5f, 0.9f, 0.0f));
    auto *pStore = pRow->findChild<QPushButton *>(QStringLiteral("FalloffStore"));
    pRow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pRow.get()));

    GUI::PropertiesDialog cDialog(nullptr, QStringLiteral("Brush"));
    auto pTray = std::make_unique<GUI::MTray>(nullptr, QStringLiteral("Falloff"), QStringLiteral("Falloff"));
    const qsizetype iItems = pTray->Items().size();
    QStringList aOffered;
    // Must come before the press for the same reason as the timer in the previous test; the
    // offered entries are read once the menu is gone.
    ChooseInNextPopup(QStringLiteral("Falloff"), aOffered, 50);
    QTest::mousePress(pStore, Qt::LeftButton, {}, pStore->rect().center());
    QTest::mouseRelease(pStore, Qt::LeftButton, {}, pStore->rect().center());
    EXPECT_EQ(aOffered, QStringList({"Falloff"}));

    ASSERT_EQ(pTray->Items().size(), iItems + 1);
    auto *pItem = dynamic_cast<GUI::FalloffItem *>(pTray->Items().back());
    ASSERT_NE(pItem, nullptr);
    ASSERT_EQ(aCurves.size(), iCurves + 1);
    // The new entry takes the old size as its index: with 3 curves in the list before, the item
    // has index 3 and the name "3".
    EXPECT_EQ(pItem->CurveIndex(), int(iCurves));
    EXPECT_EQ(pItem->Name(), QString::number(iCurves));
    const NURBSCurve &cStored = *aCurves.back();
    EXPECT_NE(&cStored, pCurve->Curve());
    const auto Points = [](const NURBSCurve &cCurve) {
        std::vector<Vector> aPoints;
        for (uint32_t i = 0; i < cCurve.m_aCPs.ItemCount(); ++i)
            aPoints.push_back(cCurve.m_aCPs[i]);
        return aPoints;
    };
    EXPECT_EQ(cStored.GetDegree(), 3);
    EXPECT_EQ(Points(cStored), Points(m_cLong));
    EXPECT_EQ(Points(cStored)[2], Vector(0.5f, 0.9f, 0.0f));
    // Moving the source from 0.9 to 0.1 tells a deep copy from one that shares its points.
    m_cLong.MoveCP(2, Vector(0.5f, 0.1f, 0.0f));
    EXPECT_EQ(Points(cStored)[2], Vector(0.5f, 0.9f, 0.0f));

    // The tray goes first, since its new item refers by index to the curve that the resize
    // removes.
    pTray.reset();
    aCurves.resize(iCurves);
}

} // namespace kalvex::test::curvewidget
