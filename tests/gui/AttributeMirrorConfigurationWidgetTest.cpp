/*
 * Tests the combo box that edits a mirror configuration, along with the messages it sends to the
 * view. Choosing an entry stores the mode, while highlighting one only previews its axis, and
 * leaving the list or pressing Escape has to take the preview back. The fixture's recorders count
 * owner changes, axes, redraws and HUD messages, so a test can tell a stored choice from a preview
 * and from a change made outside.
 */
#include "AttributeInstance.h"
#include "gui/dialogs/AttributeMirrorConfigurationWidget.h"
#include "support/ServiceFixture.h"

#include "EditorInterface.h"
#include "GuiApplication.h"

#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

namespace kalvex::test::mirroreditor {

namespace {

/// A mirror editor of a configuration in mode Y whose plane sits at y = 0.25, in a shown
/// window beside a line edit to move the focus to.
class AttributeMirrorConfigurationWidget : public ::testing::Test
{
protected:
    AttributeMirrorConfigurationWidget()
    {
        MirrorConfiguration cStart;
        // Modes equal the positions in the list, so 2 is "Y".
        cStart.SetMirrorMode(2);
        cStart.m_aPositions.SetItemCount(1);
        cStart.m_aPositions[0] = Vector(0.0f, 0.25f, 0.0f);
        m_cAttribute.SetValue(cStart, Attribute::tfSilent);
        // The window owns both children, hence the raw pointers. It is declared after the
        // attribute and so destroyed before it, which means the editor never outlives what it
        // edits.
        m_pEditor = new kalvex::AttributeMirrorConfigurationWidget(&m_cWindow, 0, &m_cAttribute);
        m_pElsewhere = new QLineEdit(&m_cWindow);
        m_pElsewhere->move(0, 40);
        m_cWindow.resize(240, 80);
        m_cWindow.show();
        QApplication::setActiveWindow(&m_cWindow);
        // Focus changes are delivered only in an active window, and the departure test relies on
        // them.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_cWindow));
        // Counting starts here, so building and showing the editor do not enter into the tests'
        // numbers.
        m_cOwner.m_iChanges = 0;
    }

    QApplication &m_cApplication = GuiApplication(); // before the window
    ServiceFixture m_cServices;
    EditorInterface m_cInterface;
    CountingOwner m_cOwner;
    AttributeInstance<MirrorConfiguration> m_cAttribute{&m_cOwner, QStringLiteral("mirrorcfg")};
    QWidget m_cWindow;
    kalvex::AttributeMirrorConfigurationWidget *m_pEditor = nullptr;
    QLineEdit *m_pElsewhere = nullptr;
};

} // namespace

TEST_F(AttributeMirrorConfigurationWidget, ListsTheModesInOrderAndSelectsTheStoredOne)
{
    MirrorComboBox *pList = m_pEditor->ComboBox();
    QStringList aEntries;
    for (int i = 0; i < pList->count(); ++i)
        aEntries << pList->itemText(i);
    EXPECT_EQ(aEntries, QStringList({"Off", "X", "Y", "Z", "LocalX", "LocalY", "LocalZ", "Tangent"}));
    EXPECT_EQ(pList->currentIndex(), 2);
    EXPECT_EQ(m_pEditor->minimumHeight(), 24);
    EXPECT_EQ(pList->height(), 18);
    EXPECT_EQ(m_cOwner.m_iChanges, 0);
    EXPECT_TRUE(m_cInterface.m_aAxes.empty());
}

// The stored value is a whole configuration, so a new mode must be written into the existing one;
// a fresh one would lose the plane at y = 0.25.
TEST_F(AttributeMirrorConfigurationWidget, ChoosingAModeKeepsThePlanesAndTellsTheView)
{
    MirrorComboBox *pList = m_pEditor->ComboBox();
    pList->setCurrentIndex(5);
    const MirrorConfiguration &cStored = m_cAttribute.Value();
    EXPECT_EQ(cStored.MirrorMode(), 5);
    ASSERT_EQ(cStored.MirrorPlanePositions().ItemCount(), 1u);
    EXPECT_FLOAT_EQ(cStored.MirrorPlanePositions()[0].y, 0.25f);
    EXPECT_EQ(m_cOwner.m_iChanges, 1);
    // Axis 0 means no preview: a made choice ends the highlight that led to it.
    EXPECT_EQ(m_cInterface.m_aAxes, std::vector<int>{0});
    EXPECT_EQ(m_cServices.m_cScene.m_aRedrawModes, std::vector<int>{0});
    ASSERT_EQ(m_cInterface.m_aHUDMessages.size(), 1u);
    EXPECT_EQ(m_cInterface.m_aHUDMessages[0].m_iKind, 10);
    EXPECT_TRUE(m_cInterface.m_aHUDMessages[0].m_aTexts[0].isEmpty());

    // The entry already shown signals nothing and stores nothing.
    pList->setCurrentIndex(5);
    EXPECT_EQ(m_cOwner.m_iChanges, 1);

    // A change from outside shows without writing back.
    MirrorConfiguration cOther;
    cOther.SetMirrorMode(3);
    // Sent with notification, so the list follows to entry 3. The message and axis counts stay at
    // 1, because moving the list from the attribute must not look like a user's choice.
    m_cAttribute.SetValue(cOther, 0);
    EXPECT_EQ(pList->currentIndex(), 3);
    EXPECT_EQ(m_cInterface.m_aHUDMessages.size(), 1u);
    EXPECT_EQ(m_cInterface.m_aAxes.size(), 1u);
}

TEST_F(AttributeMirrorConfigurationWidget, HighlightPreviewsAndLeavingOrEscapeClears)
{
    MirrorComboBox *pList = m_pEditor->ComboBox();
    emit pList->highlighted(3);
    EXPECT_EQ(m_cInterface.m_aAxes, std::vector<int>{3});
    EXPECT_EQ(m_cServices.m_cScene.m_aRedrawModes.size(), 1u);

    // Losing the focus says departed(0), which clears the preview.
    pList->setFocus();
    QSignalSpy cDeparted(pList, &MirrorComboBox::departed);
    m_pElsewhere->setFocus();
    QApplication::processEvents();
    ASSERT_GE(cDeparted.count(), 1);
    EXPECT_EQ(cDeparted.front().front().toInt(), 0);
    EXPECT_EQ(m_cInterface.m_aAxes.back(), 0);

    // Open the list, move onto "Z", close it with Escape: the preview goes, the mode stays.
    m_cWindow.activateWindow();
    pList->setFocus();
    pList->showPopup();
    QApplication::processEvents();
    QAbstractItemView *pView = pList->view();
    ASSERT_TRUE(pView->isVisible());
    QTest::mouseMove(pView->viewport(), pView->visualRect(pView->model()->index(3, 0)).center());
    // Emitted by hand as well, so the preview does not depend on whether the platform turns the
    // simulated mouse move into a highlight.
    emit pList->highlighted(3);
    EXPECT_EQ(m_cInterface.m_aAxes.back(), 3);
    QTest::keyClick(pView, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(pView->isVisible());
    EXPECT_EQ(m_cInterface.m_aAxes.back(), 0);
    // A preview never touches the attribute: the mode is still 2 and the owner saw no change,
    // although "Z" was highlighted twice.
    EXPECT_EQ(m_cAttribute.Value().MirrorMode(), 2);
    EXPECT_EQ(m_cOwner.m_iChanges, 0);
}

} // namespace kalvex::test::mirroreditor
