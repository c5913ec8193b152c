// The desktop side of the message route: with a user, boxes are Qt's message boxes over the
// recorded main window, and the detail text goes into the box's expandable details.
#include "Kernel.h"
#include "app/Interactivity.h"

#include "GuiApplication.h"

#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

#include <functional>

using namespace kalvex;

namespace {

/// What the box showed before it was answered with Ok.
struct SeenBox
{
    bool m_bSeen = false;
    QWidget *m_pParent = nullptr;
    QString m_sTitle;
    QString m_sText;
    QString m_sDetails;
};

/// Runs the call with a user and a main window, answers the first box with Ok and tells
/// what it showed; the call's answer goes to outAnswer.
SeenBox AnswerBox(QWidget &cMainWindow, const std::function<int()> &fShow, int &outAnswer)
{
    SeenBox cSeen;
    detail::SetMainWindow(&cMainWindow);
    detail::SetNonInteractive(false);
    QTimer cAnswerer;
    QObject::connect(&cAnswerer, &QTimer::timeout, [&] {
        auto *pBox = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!pBox)
            return;
        cSeen = {true, pBox->parentWidget(), pBox->windowTitle(), pBox->text(), pBox->detailedText()};
        pBox->button(QMessageBox::Ok)->click();
    });
    cAnswerer.start(20);
    outAnswer = fShow();
    cAnswerer.stop();
    detail::SetNonInteractive(true);
    detail::SetMainWindow(nullptr);
    return cSeen;
}

} // namespace

TEST(MessageRoute, DetailedBoxShowsItsDetailsOverTheMainWindow)
{
    test::GuiApplication();
    QWidget cMainWindow;
    int iAnswer = 0;
    const SeenBox cSeen = AnswerBox(
        cMainWindow,
        [] {
            return detail::ShowDetailedMessageBox(detail::MessageBoxType::Warning, QStringLiteral("Non-manifold topology"),
                                                  QStringLiteral("There are t-shapes in this mesh."),
                                                  QStringLiteral("There are t-shapes around these faces: 1, 4."));
        },
        iAnswer);
    ASSERT_TRUE(cSeen.m_bSeen);
    EXPECT_EQ(cSeen.m_pParent, &cMainWindow);
    EXPECT_EQ(cSeen.m_sTitle, QStringLiteral("Non-manifold topology"));
    EXPECT_EQ(cSeen.m_sText, QStringLiteral("There are t-shapes in this mesh."));
    EXPECT_EQ(cSeen.m_sDetails, QStringLiteral("There are t-shapes around these faces: 1, 4."));
    EXPECT_EQ(iAnswer, int(QMessageBox::Ok));
}

TEST(MessageRoute, KernelBoxGoesThroughTheSameRoute)
{
    test::GuiApplication();
    QWidget cMainWindow;
    int iAnswer = 0;
    const SeenBox cSeen = AnswerBox(
        cMainWindow, [] { return Kernel()->MessageBox(Kernel::mtCritical, QStringLiteral("Error"), QStringLiteral("Disk full")); },
        iAnswer);
    ASSERT_TRUE(cSeen.m_bSeen);
    EXPECT_EQ(cSeen.m_pParent, &cMainWindow);
    EXPECT_EQ(cSeen.m_sText, QStringLiteral("Disk full"));
    EXPECT_TRUE(cSeen.m_sDetails.isEmpty());
    EXPECT_EQ(iAnswer, int(QMessageBox::Ok));
    EXPECT_EQ(Kernel()->MainWindow(), nullptr);
}
