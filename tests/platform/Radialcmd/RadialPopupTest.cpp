// The radial-menu library's pop-up, driven by pointer and key events while it waits: a
// release over an item chooses it, a radial submenu opens where its wedge is entered, and
// Escape, the centre, a press outside and `dismiss` cancel.
#include "Radialcmd/Controller.h"
#include "RadialPopup.h"

#include "gui/GuiApplication.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <functional>

using namespace Radialcmd;

namespace {

QWidget *OpenPopup()
{
    for (QWidget *pWindow : QApplication::topLevelWidgets())
        if (pWindow->objectName() == QLatin1String("markingMenuWindow") && pWindow->isVisible())
            return pWindow;
    return nullptr;
}

// A pointer event at the global point, with the right button held as when the menu opened.
void Pointer(QEvent::Type eType, const QPoint &cGlobal)
{
    QWidget *pPopup = OpenPopup();
    ASSERT_NE(pPopup, nullptr);
    const QPointF cLocal = pPopup->mapFromGlobal(QPointF(cGlobal));
    const Qt::MouseButtons eHeld = eType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::RightButton;
    QMouseEvent cEvent(eType, cLocal, QPointF(cGlobal), Qt::RightButton, eHeld, Qt::NoModifier);
    QApplication::sendEvent(pPopup, &cEvent);
}

// "a" north, "b" east, "c" in the overflow list, "sub" west opening a radial submenu with
// "inner" north.
struct PopupScene : testing::Test
{
    PopupScene()
    {
        m_pMenu->addItem(north, QStringLiteral("a"))->setValue(QStringLiteral("A"));
        m_pMenu->addItem(east, QStringLiteral("b"))->setValue(QStringLiteral("B"));
        m_pMenu->addOverflowMenu()->addItem(QStringLiteral("c"))->setValue(QStringLiteral("C"));
        MarkingMenu *pSub = m_pMenu->addMarkingMenu(west, QStringLiteral("sub"));
        pSub->addItem(north, QStringLiteral("inner"))->setValue(QStringLiteral("Inner"));
    }
    ~PopupScene() override { m_pMenu->release(); }

    /// Pops the menu up at (400, 300) with the steps run from the event loop inside it; the
    /// chosen item's value, or "null".
    QString Run(const std::function<void()> &fSteps)
    {
        QTimer::singleShot(0, [&] {
            m_bActiveInside = m_cController.isActive();
            fSteps();
        });
        const Item *pChosen = m_cController.popup(m_pMenu, 400, 300, 2, nullptr);
        EXPECT_FALSE(m_cController.isActive());
        EXPECT_EQ(OpenPopup(), nullptr) << "the window closed";
        return pChosen ? pChosen->value().toQString() : QStringLiteral("null");
    }

    bool m_bApplication = (kalvex::test::GuiApplication(), true);
    Controller m_cController;
    MarkingMenu *m_pMenu = new MarkingMenu();
    bool m_bActiveInside = false;
};

} // namespace

TEST(RadialPopup, WedgesAreTheEightPlacesAroundTheDeadCentre)
{
    const struct
    {
        QPoint m_cOffset;
        int m_iPlace;
    } aCases[] = {{{0, -80}, north}, {{60, -60}, northEast}, {{80, 0}, east}, {{60, 60}, southEast}, {{0, 80}, south},
                  {{-60, 60}, southWest}, {{-80, 0}, west}, {{-60, -60}, northWest}, {{5, -5}, -1}, {{0, -200}, -1}};
    for (const auto &cCase : aCases)
        EXPECT_EQ(RadialPopup::WedgeAt(cCase.m_cOffset), cCase.m_iPlace) << cCase.m_cOffset.x() << "," << cCase.m_cOffset.y();
}

TEST_F(PopupScene, AReleaseOverAnItemChoosesIt)
{
    EXPECT_EQ(Run([] {
                  Pointer(QEvent::MouseMove, {400, 220});
                  Pointer(QEvent::MouseButtonRelease, {400, 220});
              }),
              "A");
    EXPECT_TRUE(m_bActiveInside);
    EXPECT_EQ(Run([] { Pointer(QEvent::MouseButtonRelease, {480, 300}); }), "B");
    // The overflow list lies below the radial area.
    EXPECT_EQ(Run([] { Pointer(QEvent::MouseButtonRelease, {290, 441}); }), "C");
}

TEST_F(PopupScene, ARadialSubmenuOpensWhereItsWedgeIsEntered)
{
    EXPECT_EQ(Run([] {
                  Pointer(QEvent::MouseMove, {320, 300});
                  Pointer(QEvent::MouseMove, {320, 220});
                  Pointer(QEvent::MouseButtonRelease, {320, 220});
              }),
              "Inner");
}

TEST_F(PopupScene, EscapeTheCentreAPressOutsideAndDismissCancel)
{
    EXPECT_EQ(Run([] {
                  QKeyEvent cEscape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                  QApplication::sendEvent(OpenPopup(), &cEscape);
              }),
              "null");
    EXPECT_EQ(Run([] { Pointer(QEvent::MouseButtonRelease, {402, 301}); }), "null");
    EXPECT_EQ(Run([] { OpenPopup()->close(); }), "null") << "a press outside closes the pop-up window";
    EXPECT_EQ(Run([this] {
                  // A second pop-up while one is open answers nothing at once.
                  EXPECT_EQ(m_cController.popup(m_pMenu, 10, 10, 2, nullptr), nullptr);
                  m_cController.dismiss();
              }),
              "null");
}
