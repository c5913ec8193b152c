// The Testing menu: the recorded line, the HUD tests' messages and screenshot paths, and the
// forced crash.
#include "Kernel.h"
#include "ViewPort.h"
#include "app/TestingHooks.h"
#include "gui/GuiApplication.h"
#include "render/CameraView.h"
#include "objectmodel/KernelState.h"
#include "render/HUD.h"
#include "support/LogCapture.h"

#include <QtCore/QTextStream>
#include <QtGui/QTextDocument>

#include <gtest/gtest.h>

#include <csignal>

using namespace kalvex;

namespace {

// A view that records the screenshots asked of it.
class ScreenshotRecorder : public ViewPort
{
public:
    void SaveScreenshot(const QString &sFileName) const override { m_aSaved << sFileName; }
    mutable QStringList m_aSaved;
};

struct TestingMenu : testing::Test
{
    TestingMenu() { m_cView.resize(800, 600); }

    // Position and plain text of every message, in order.
    QStringList Messages() const
    {
        QStringList aMessages;
        for (unsigned i = 0; i < m_cHUD.MessageCount(); ++i)
            aMessages << QStringLiteral("%1: %2").arg(m_cHUD.Message(i).m_iPosition).arg(m_cHUD.Message(i).m_cDocument.toPlainText());
        return aMessages;
    }

    QApplication &m_cApplication = test::GuiApplication();
    GUI::CameraView m_cView;
    HUD m_cHUD{&m_cView};
    ScreenshotRecorder m_cScreenshots;
};

} // namespace

// Each test clears what an earlier one showed and photographs its own messages.
TEST_F(TestingMenu, HUDTestsShowOnlyTheirOwnMessages)
{
    ASSERT_TRUE(detail::RunHUDTest(QStringLiteral("Test HUD Positions"), m_cHUD, m_cScreenshots, QStringLiteral("/bench")));
    EXPECT_EQ(Messages(), QStringList({"0: top left", "1: top center", "2: top right", "3: middle left", "4: middle center",
                                       "5: middle right", "6: lower left", "7: lower center", "8: lower right"}));
    for (unsigned i = 0; i < m_cHUD.MessageCount(); ++i)
    {
        EXPECT_EQ(m_cHUD.Message(i).m_iCategory, HUD::Always);
        EXPECT_EQ(m_cHUD.Message(i).m_iAutoHide, 1);
    }

    ASSERT_TRUE(detail::RunHUDTest(QStringLiteral("Test HTML"), m_cHUD, m_cScreenshots, QStringLiteral("/bench")));
    EXPECT_EQ(Messages(), QStringList({"4: normal font\nbigger font\neven bigger font"}));
    ASSERT_TRUE(detail::RunHUDTest(QStringLiteral("Test HTML 2"), m_cHUD, m_cScreenshots, QStringLiteral("/bench")));
    // The line break before the heading leaves an empty line.
    EXPECT_EQ(Messages(), QStringList({"4: normal font\nthis is our <b>(bold) fonts\n\nthis is our <h1>(header) fonts"}));
    EXPECT_EQ(m_cScreenshots.m_aSaved,
              QStringList({"/bench/hud_position.jpg", "/bench/hud_html.jpg", "/bench/hud_html_2.jpg"}));

    EXPECT_FALSE(detail::RunHUDTest(QStringLiteral("Test Something"), m_cHUD, m_cScreenshots, QStringLiteral("/bench")));
    EXPECT_EQ(m_cHUD.MessageCount(), 1u) << "another text changes nothing";
    EXPECT_EQ(m_cScreenshots.m_aSaved.size(), 3);
}

// Without a benchmark folder the screenshot would go to the root folder: none is saved.
TEST_F(TestingMenu, NoBenchmarkFolderNoScreenshot)
{
    test::LogCapture cLog;
    ASSERT_TRUE(detail::RunHUDTest(QStringLiteral("Test HTML"), m_cHUD, m_cScreenshots, QString()));
    EXPECT_EQ(m_cHUD.MessageCount(), 1u);
    EXPECT_TRUE(m_cScreenshots.m_aSaved.isEmpty());
    EXPECT_EQ(cLog.Text(), "Test HTML: no benchmark folder, no screenshot saved\n");
}

// While a script is recorded every entry writes its line, whatever its data.
TEST_F(TestingMenu, EntriesAreRecorded)
{
    QString sScript;
    QTextStream cStream(&sScript);
    detail::SetCommandRecording(true);
    detail::SetScriptStream(&cStream);
    detail::RunTestingEntry(QStringLiteral("HUD"), QStringLiteral("Test HUD Positions"), QStringLiteral("/bench"));
    detail::RunTestingEntry(QStringLiteral("Other"), QStringLiteral("Entry"), QStringLiteral("/bench"));
    detail::SetScriptStream(nullptr);
    detail::SetCommandRecording(false);
    cStream.flush();
    EXPECT_EQ(sScript, "testmenu \"HUD\" \"Test HUD Positions\"\ntestmenu \"Other\" \"Entry\"\n");
}

TEST(TestingMenuDeathTest, ForcedCrashEndsWithTheSignalOfANullWrite)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(detail::ForceCrash(), testing::KilledBySignal(SIGSEGV), "");
}
