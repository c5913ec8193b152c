// The dock frames: their shape, the features the user gets docked and floating, and the
// widgets recorded by key, which never outlive their tabs in the record.
#include "gui/widgets/EmptyTitleWidget.h"
#include "gui/widgets/Frame.h"
#include "gui/widgets/ScrolledTabs.h"
#include "gui/widgets/TabPanel.h"

#include "GuiApplication.h"

#include <QtCore/QPointer>
#include <QtWidgets/QMainWindow>

#include <gtest/gtest.h>

namespace {

// Gives each test a fresh main window with one frame docked at its right.
struct DockFrame : testing::Test
{
    DockFrame()
    {
        // The window is the frame's parent and deletes it, so the fixture has no destructor.
        m_pFrame = new GUI::Frame(&m_cWindow, QStringLiteral("East"));
        m_cWindow.addDockWidget(Qt::RightDockWidgetArea, m_pFrame);
    }
    // Searches by object name at every call and gives null if there is no such panel.
    GUI::TabPanel *Panel() const { return m_pFrame->findChild<GUI::TabPanel *>(QStringLiteral("tab")); }

    // Must stay above the window: members are initialised in the order of declaration, and Qt
    // needs its application object before the first widget. The comma expression makes the call
    // and yields true.
    bool m_bApplication = (kalvex::test::GuiApplication(), true);
    QMainWindow m_cWindow;
    GUI::Frame *m_pFrame;
};

} // namespace

TEST_F(DockFrame, HoldsItsPanelUnderAnEmptyTitleBar)
{
    EXPECT_EQ(m_pFrame->objectName(), "East");
    EXPECT_EQ(m_pFrame->windowTitle(), "East");
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(m_pFrame->widget(), Panel());
    EXPECT_EQ(Panel()->OwningFrame(), m_pFrame);
    EXPECT_EQ(m_pFrame->minimumSize(), QSize(20, 20));
    auto *pTitle = qobject_cast<EmptyTitleWidget *>(m_pFrame->titleBarWidget());
    ASSERT_NE(pTitle, nullptr);
    EXPECT_EQ(pTitle->sizeHint(), QSize(3, 3));
    EXPECT_EQ(pTitle->minimumSizeHint(), QSize(0, 0));

    const QDockWidget::DockWidgetFeatures eUser =
        QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;
    EXPECT_EQ(m_pFrame->features() & eUser, QDockWidget::NoDockWidgetFeatures) << "docked";
    // Sets a feature outside the compared three, so that the switch to floating has something to
    // remove.
    m_pFrame->setFeatures(m_pFrame->features() | QDockWidget::DockWidgetVerticalTitleBar);
    m_pFrame->setFloating(true);
    EXPECT_EQ(m_pFrame->features() & eUser, eUser) << "floating";
    EXPECT_FALSE(m_pFrame->features() & QDockWidget::DockWidgetVerticalTitleBar);
    m_pFrame->setFloating(false);
    EXPECT_EQ(m_pFrame->features() & eUser, QDockWidget::NoDockWidgetFeatures);
}

TEST_F(DockFrame, RecordsWidgetsByKeyAndForgetsThoseWhoseTabWentAway)
{
    auto *pFirst = new QWidget();
    auto *pSecond = new QWidget();
    m_pFrame->AddWidget(pFirst, QStringLiteral("Layers"), QStringLiteral("Layer Tab"));
    ASSERT_EQ(Panel()->count(), 1);
    EXPECT_EQ(Panel()->tabText(0), "Layer Tab");
    EXPECT_EQ(GUI::TabContent(Panel()->widget(0)), pFirst) << "a scrolled tab";
    EXPECT_EQ(m_pFrame->Widget(QStringLiteral("Layers")), pFirst);
    // A key used twice gives two tabs but one record, which now names the second widget.
    m_pFrame->AddWidget(pSecond, QStringLiteral("Layers"), QStringLiteral("Again"));
    EXPECT_EQ(Panel()->count(), 2);
    EXPECT_EQ(m_pFrame->Widget(QStringLiteral("Layers")), pSecond) << "the newer entry replaces the older";
    EXPECT_EQ(m_pFrame->Widget(QStringLiteral("Unknown")), nullptr);
    // Asked a second time because the first lookup of an unknown key must not leave anything
    // behind that changes the answer.
    EXPECT_EQ(m_pFrame->Widget(QStringLiteral("Unknown")), nullptr);

    // The page of a closed tab goes with its content; the record answers null, not a
    // dangling pointer.
    Panel()->setCurrentIndex(1);
    // Closes the current tab, which is the second one, the widget recorded under "Layers".
    QMetaObject::invokeMethod(Panel(), "CloseTab");
    EXPECT_EQ(Panel()->count(), 1);
    // The first widget still has its tab, but its record was replaced and does not come back: the
    // answer is null, not pFirst.
    EXPECT_EQ(m_pFrame->Widget(QStringLiteral("Layers")), nullptr);
}
