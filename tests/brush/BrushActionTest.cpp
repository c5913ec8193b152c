#include "BrushAction.h"

#include "brush/BrushTestServices.h"
#include "gui/GuiApplication.h"
#include "objectmodel/ApplicationServices.h"

#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// The main window's first panel as the test builds it.
class PanelApplication : public detail::ApplicationServices
{
public:
    PanelApplication() : m_pPrevious(Install(this)) {}
    ~PanelApplication() override { Install(m_pPrevious); }
    QWidget *FirstPanel() const override { return m_pPanel; }

    QWidget *m_pPanel = nullptr;

private:
    detail::ApplicationServices *m_pPrevious;
};

/// A frame whose tab panel "tab" has one page per tray name, each holding a widget of that
/// object name.
std::unique_ptr<QWidget> Frame(const QStringList &aTrays)
{
    auto pFrame = std::make_unique<QWidget>();
    auto *pTabs = new QTabWidget(pFrame.get());
    pTabs->setObjectName(QStringLiteral("tab"));
    for (const QString &sTray : aTrays)
    {
        auto *pPage = new QWidget();
        auto *pTray = new QWidget(pPage);
        pTray->setObjectName(sTray);
        pTabs->addTab(pPage, sTray);
    }
    return pFrame;
}

} // namespace

TEST(BrushAction, SelectsTheToolAndShowsItsTray)
{
    GuiApplication();
    BrushInterface cInterface;
    PanelApplication cApplication;
    auto pFrame = Frame({QStringLiteral("SculptTools"), QStringLiteral("Stamp"), QStringLiteral("PaintTools")});
    cApplication.m_pPanel = pFrame.get();
    auto *pTabs = pFrame->findChild<QTabWidget *>(QStringLiteral("tab"));

    BrushAction cPaint(QStringLiteral("Paint Tools"), QStringLiteral("Paint 1"));
    EXPECT_EQ(cPaint.Name(), QStringLiteral("Tools - Paint 1"));
    EXPECT_EQ(cPaint.DefaultHotkey(), 0);
    EXPECT_FALSE(cPaint.IsHide());
    EXPECT_FALSE(cPaint.IsSticky());
    EXPECT_TRUE(cPaint.IsEnabled());

    // The held hotkey's repeat only asks for the previous brush on release.
    cPaint.OnActivate(true);
    EXPECT_TRUE(cInterface.ReturnToPreviousBrush());
    EXPECT_TRUE(cInterface.m_aSelections.isEmpty());
    EXPECT_EQ(pTabs->currentIndex(), 0);

    cPaint.OnActivate(false);
    EXPECT_EQ(cPaint.TrayName(), QStringLiteral("PaintTools"));
    EXPECT_EQ(pTabs->currentIndex(), 2);
    cPaint.OnDeactivate();
    EXPECT_EQ(cInterface.m_aSelections, (QStringList{"Paint 1 1", " 1"}));

    BrushAction cSculpt(QStringLiteral("Sculpt Tools"), QStringLiteral("Wax"));
    cSculpt.OnActivate(false);
    EXPECT_EQ(cSculpt.TrayName(), QStringLiteral("SculptTools"));
    EXPECT_EQ(pTabs->currentIndex(), 0);

    // Another tray name is kept as it is; without its tab, or without a panel, only the tool
    // is selected.
    BrushAction cPose(QStringLiteral("Pose Tools"), QStringLiteral("Pose"));
    cPose.OnActivate(false);
    EXPECT_EQ(cPose.TrayName(), QStringLiteral("Pose Tools"));
    EXPECT_EQ(pTabs->currentIndex(), 0);
    cApplication.m_pPanel = nullptr;
    cPaint.OnActivate(false);
    EXPECT_EQ(cInterface.m_aSelections.size(), 5);
    EXPECT_EQ(cInterface.m_aSelections.back(), QStringLiteral("Paint 1 1"));
}
