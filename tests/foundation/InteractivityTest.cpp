// The message route without Qt: what reaches the installed desktop side, and what becomes a
// log line when nobody can answer.
#include "foundation/Interactivity.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kalvex;
using kalvex::detail::MessageBoxType;

namespace {

struct ShownBox
{
    MessageBoxType m_eType;
    QString m_sTitle, m_sText, m_sDetails;
    int m_iButtons, m_iDefaultButton;
};

// The hooks below are lambdas without captures, so what they record and answer has to live at
// namespace scope. RecordingDesktop resets both variables for each test.
std::vector<ShownBox> s_aShown;
bool s_bHasUser = true;

/// A desktop side that records the boxes and answers 0x4000 (Yes).
struct RecordingDesktop
{
    // The installed hooks are copied before the body overwrites them; the destructor needs that
    // copy.
    RecordingDesktop() : m_cSaved(detail::s_cInteractivityHooks)
    {
        s_aShown.clear();
        s_bHasUser = true;
        detail::s_cInteractivityHooks.m_pHasUser = [] { return s_bHasUser; };
        detail::s_cInteractivityHooks.m_pMainWindow = [] { return static_cast<QWidget *>(nullptr); };
        // The answer 0x4000 differs from the default 0x400 used in the test, so a returned value
        // tells whether the box was shown or the default was taken.
        detail::s_cInteractivityHooks.m_pShowMessageBox = [](MessageBoxType eType, const QString &sTitle, const QString &sText,
                                                             const QString &sDetails, int iButtons, int iDefaultButton) {
            s_aShown.push_back({eType, sTitle, sText, sDetails, iButtons, iDefaultButton});
            return 0x4000;
        };
        detail::SetNonInteractive(false);
    }
    // Runs even when a failed ASSERT leaves the test early. The switch ends up on whatever it was
    // before, and the saved hooks return, so no later test reaches the recording lambdas.
    ~RecordingDesktop()
    {
        detail::SetNonInteractive(true);
        detail::s_cInteractivityHooks = m_cSaved;
    }
    detail::InteractivityHooks m_cSaved;
};

} // namespace

TEST(Interactivity, BoxesReachTheDesktopSideOnlyWhenSomeoneCanAnswer)
{
    test::LogCapture cLog;
    RecordingDesktop cDesktop;
    EXPECT_FALSE(detail::IsNonInteractive());
    EXPECT_EQ(detail::ShowDetailedMessageBox(MessageBoxType::Warning, "Title", "Text", "Details"), 0x4000);
    EXPECT_EQ(detail::ShowMessageBox(MessageBoxType::Critical, "Error", "Disk full", 0x400 | 0x4000, 0x400), 0x4000);
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(s_aShown.size(), 2u);
    EXPECT_EQ(s_aShown[0].m_eType, MessageBoxType::Warning);
    EXPECT_EQ(s_aShown[0].m_sDetails, "Details");
    EXPECT_EQ(s_aShown[0].m_iButtons, 0);
    EXPECT_EQ(s_aShown[1].m_sDetails, "");
    EXPECT_EQ(s_aShown[1].m_iButtons, 0x400 | 0x4000);
    EXPECT_EQ(s_aShown[1].m_iDefaultButton, 0x400);
    EXPECT_TRUE(cLog.Text().isEmpty());

    // Nobody to answer (no widget application), or the switch on: a log line and the default.
    s_bHasUser = false;
    EXPECT_TRUE(detail::IsNonInteractive());
    // The desktop side would have answered 0x4000; getting 0x400 back shows that the default was
    // used and no box appeared.
    EXPECT_EQ(detail::ShowMessageBox(MessageBoxType::Critical, "Error", "Disk full", 0x400 | 0x4000, 0x400), 0x400);
    s_bHasUser = true;
    detail::SetNonInteractive(true);
    EXPECT_EQ(detail::ShowDetailedMessageBox(MessageBoxType::Warning, "Title", "Text", "Details"), 0);
    EXPECT_EQ(s_aShown.size(), 2u);
    // The form is title, colon, text, with details on a line of their own when there are any; the
    // first message has none.
    EXPECT_EQ(cLog.Text(), "Error: Disk full\nTitle: Text\nDetails\n");
}

TEST(Interactivity, WithNothingInstalledEveryRunIsNonInteractive)
{
    test::LogCapture cLog;
    const detail::InteractivityHooks cSaved = detail::s_cInteractivityHooks;
    // Every hook is now null. The switch is turned off next, so that the absence of hooks alone
    // makes the run non-interactive.
    detail::s_cInteractivityHooks = {};
    detail::SetNonInteractive(false);
    EXPECT_TRUE(detail::IsNonInteractive());
    EXPECT_EQ(detail::MainWindow(), nullptr);
    EXPECT_EQ(detail::ShowMessageBox(MessageBoxType::Information, "Kalvex", "polygons"), 0);
    detail::SetNonInteractive(true);
    detail::s_cInteractivityHooks = cSaved;
    EXPECT_EQ(cLog.Text(), "Kalvex: polygons\n");
}
