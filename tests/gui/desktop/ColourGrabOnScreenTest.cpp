// The screen colour grab on the X server, driven as a user drives it with xdotool: the
// invisible window becomes active and grabs the mouse with the dropper cursor, a click takes
// the colour under the dropper's tip from the desktop, Escape cancels.
#include "gui/brushes/colour/QtavrinColorGrabWidget.h"

#include "app/Interactivity.h"
#include "foundation/Interactivity.h"

#include "GuiApplication.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace kalvex;

namespace {

/// A user at the desktop: a main window, a red square at (100, 100) to (179, 179), the
/// program's own dropper picture, and a run that may show windows.
class ColourGrabOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_sXdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (m_sXdotool.isEmpty())
            GTEST_SKIP() << "xdotool is not installed";
        QDir::setCurrent(QStringLiteral(KALVEX_ICON_HOME));
        m_cMainWindow.setGeometry(400, 400, 200, 100);
        m_cMainWindow.show();
        m_cRed.setWindowFlags(Qt::FramelessWindowHint);
        m_cRed.setAutoFillBackground(true);
        m_cRed.setPalette(QPalette(Qt::red));
        m_cRed.setGeometry(100, 100, 80, 80);
        m_cRed.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_cRed));
        QTest::qWait(200);
        detail::SetMainWindow(&m_cMainWindow);
        detail::SetNonInteractive(false);
    }
    void TearDown() override
    {
        detail::SetNonInteractive(true);
        detail::SetMainWindow(nullptr);
        QDir::setCurrent(m_sFolder);
    }
    void Xdotool(const QStringList &aArguments) { QProcess::execute(m_sXdotool, aArguments); }
    /// Runs a grab; once its window holds the mouse the user's steps run.
    bool Grab(QorvtColor &outColour, const std::function<void(QtavrinColorGrabWidget &)> &fSteps)
    {
        QTimer::singleShot(0, [&] {
            QtavrinColorGrabWidget *pGrab = nullptr;
            for (int i = 0; i < 100 && !(pGrab && QWidget::mouseGrabber() == pGrab); ++i)
            {
                QTest::qWait(20);
                for (QWidget *pWidget : QApplication::topLevelWidgets())
                    if (auto *p = dynamic_cast<QtavrinColorGrabWidget *>(pWidget); p && p->isVisible())
                        pGrab = p;
            }
            if (!pGrab)
            {
                ADD_FAILURE() << "no grab window";
                return;
            }
            fSteps(*pGrab);
        });
        return QtavrinColorGrabWidget::grabColor(outColour);
    }

    bool m_bApplication = (test::GuiApplication(), true);
    QString m_sFolder = QDir::currentPath();
    QString m_sXdotool;
    QWidget m_cMainWindow;
    QWidget m_cRed;
};

} // namespace

TEST_F(ColourGrabOnScreen, AClickTakesTheColourUnderTheDropperTip)
{
    QorvtColor cColour;
    const bool bGrabbed = Grab(cColour, [&](QtavrinColorGrabWidget &cGrab) {
        EXPECT_EQ(cGrab.geometry(), QRect(0, 0, 1, 1));
        EXPECT_TRUE(cGrab.isActiveWindow());
        EXPECT_EQ(QWidget::mouseGrabber(), &cGrab);
        const QPixmap cDropper(QStringLiteral("Icons/dropper.png"));
        ASSERT_FALSE(cDropper.isNull()) << "the program's dropper picture";
        EXPECT_EQ(cGrab.dropperCursor().pixmap().size(), cDropper.size());
        EXPECT_EQ(cGrab.dropperCursor().hotSpot(), QPoint(cDropper.width() / 2, cDropper.height() / 2));
        // The pointer just outside the red square's top-right corner: the tip, 6 pixels left
        // of and 6 below it, is inside.
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("183"), QStringLiteral("97")});
        QTest::qWait(150);
        EXPECT_EQ(cGrab.color().toQColor(), QColor(Qt::red)) << "moves pick";
        Xdotool({QStringLiteral("click"), QStringLiteral("1")});
    });
    EXPECT_TRUE(bGrabbed);
    EXPECT_EQ(cColour.toQColor(), QColor(Qt::red));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "the mouse is given back";
}

TEST_F(ColourGrabOnScreen, EscapeCancels)
{
    QorvtColor cColour(0.5f, 0.5f, 0.5f, 1.f);
    const bool bGrabbed = Grab(cColour, [&](QtavrinColorGrabWidget &) {
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("140"), QStringLiteral("140")});
        QTest::qWait(100);
        Xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    });
    EXPECT_FALSE(bGrabbed);
    EXPECT_EQ(cColour.r, 0.5f);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}
