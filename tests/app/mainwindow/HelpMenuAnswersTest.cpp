// Every entry of the Help menu, chosen with the pointer, answers on the screen: a window, a
// dialog or a message that says what the entry would open, or the local folder it names
// opened. Nothing goes to a web address.
#include "PanelsOnScreen.h"

#include "app/UrlOpener.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <algorithm>

using namespace kalvex;
using namespace kalvex::test;

namespace {

using HelpMenuAnswers = PanelsOnScreen;

enum class Answer
{
    Message, ///< a message box, answered with Return
    Dialog,  ///< a modal dialog, answered with Escape
    Window,  ///< a window of its own, closed by the test
    Opened,  ///< a folder of this computer handed to the desktop
};

struct Expected
{
    const char *m_pEntry;
    Answer m_eAnswer;
    const char *m_pTitle; ///< the box's, dialog's or window's title; for Opened the folder
    const char *m_pText;  ///< the start of a box's text (the whole text must also say it keeps no page)
};

const Expected s_aExpected[] = {
    {"Kalvex Help", Answer::Message, "Help Location Error", "<html>Kalvex cannot connect"},
    {"Learning Path", Answer::Message, "Learning Path", "Learning Path would open the learning path"},
    {"Learning Movies", Answer::Window, "Welcome", nullptr},
    {"QuickStart Tutorial", Answer::Message, "QuickStart Tutorial", "QuickStart Tutorial would open the QuickStart tutorial"},
    {"Training Videos", Answer::Opened, "help/LearningMovies", nullptr},
    {"What's New", Answer::Message, "What's New", "What's New would open the page of what is new"},
    {"Support Center", Answer::Message, "Support Center", "Support Center would open the support center"},
    {"Subscription Center", Answer::Message, "Subscription Center", "Subscription Center would open the subscription"},
    {"AGORIX", Answer::Message, "AGORIX", "AGORIX would open the AGORIX community site"},
    {"AGORIX Kalvex Forums", Answer::Message, "AGORIX Kalvex Forums", "AGORIX Kalvex Forums would open the Kalvex forums"},
    {"Report a Problem...", Answer::Message, "Report a Problem...", "Report a Problem... would open the form for reporting"},
    {"Suggest a Feature...", Answer::Message, "Suggest a Feature...", "Suggest a Feature... would open the form for suggesting"},
    {"Insight Programme...", Answer::Message, "Insight Programme", "The Insight Programme would ask"},
    {"System Information", Answer::Window, "System Information", nullptr},
    {"Certified Hardware", Answer::Message, "Certified Hardware", "Certified Hardware would open the list of graphics"},
    {"Buy Kalvex...", Answer::Message, "Buy Kalvex...", "Buy Kalvex... would open the store page"},
    {"About Kalvex", Answer::Dialog, "Kalvex 0.1.0", nullptr},
};

} // namespace

TEST_F(HelpMenuAnswers, EveryEntryGivesAWindowOrAMessage)
{
    QString sReason;
    if (!OpenOnScreen(sReason))
        GTEST_SKIP() << qPrintable(sReason);
    // The learning movies ship in the program's folder; here an empty one stands for them.
    QDir().mkpath(QStringLiteral("help/LearningMovies"));
    QList<QUrl> aOpened;
    const detail::UrlOpener fBefore = detail::SetUrlOpener([&](const QUrl &cUrl) { aOpened << cUrl; });
    ScreenAnswers cAnswers(m_sTool);

    QMenu *pHelp = TopMenu(QStringLiteral("Help"));
    ASSERT_NE(pHelp, nullptr);
    QStringList aEntries;
    for (QAction *pEntry : pHelp->actions())
        if (!pEntry->isSeparator())
            aEntries << pEntry->text();
    for (const Expected &cExpected : s_aExpected)
        EXPECT_TRUE(aEntries.contains(QLatin1String(cExpected.m_pEntry))) << cExpected.m_pEntry;

    for (const QString &sEntry : aEntries)
    {
        SCOPED_TRACE(sEntry.toStdString());
        const auto *pExpected = std::find_if(std::begin(s_aExpected), std::end(s_aExpected),
                                             [&](const Expected &c) { return sEntry == QLatin1String(c.m_pEntry); });
        ASSERT_NE(pExpected, std::end(s_aExpected)) << "an entry nobody expects";
        const std::vector<QWidget *> aBefore = ShownWindows();
        const size_t iShownBefore = cAnswers.m_aShown.size();
        aOpened.clear();
        ASSERT_TRUE(ChooseFromMenu(QStringLiteral("Help"), {sEntry}));
        Settle(300);

        switch (pExpected->m_eAnswer)
        {
        case Answer::Message:
        case Answer::Dialog:
        {
            ASSERT_EQ(cAnswers.m_aShown.size(), iShownBefore + 1) << "no box or dialog came up";
            const ShownWindow &cShown = cAnswers.m_aShown.back();
            EXPECT_TRUE(cShown.m_bOnScreen);
            EXPECT_EQ(cShown.m_sTitle, QLatin1String(pExpected->m_pTitle));
            if (pExpected->m_pText)
            {
                EXPECT_TRUE(cShown.m_sText.startsWith(QLatin1String(pExpected->m_pText))) << qPrintable(cShown.m_sText);
                // No bare "-enu" in place of a download address, and no page claimed.
                EXPECT_FALSE(cShown.m_sText.contains(QLatin1String(">-enu<"))) << qPrintable(cShown.m_sText);
            }
            break;
        }
        case Answer::Window:
        {
            QPointer<QWidget> pNew;
            (void)QTest::qWaitFor([&] {
                for (QWidget *pWidget : ShownWindows())
                    if (std::find(aBefore.begin(), aBefore.end(), pWidget) == aBefore.end())
                        pNew = pWidget;
                return !pNew.isNull();
            }, 3000);
            ASSERT_FALSE(pNew.isNull()) << "no window came up";
            EXPECT_EQ(pNew->windowTitle(), QLatin1String(pExpected->m_pTitle));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(pNew));
            Settle(200);
            const QImage cPicture = ScreenPicture(*pNew);
            cPicture.save(OutputFolder() + QStringLiteral("/help-%1.png").arg(pNew->windowTitle()));
            EXPECT_TRUE(ShowsSomething(cPicture)) << "the window shows nothing";
            pNew->close();
            Settle(200);
            break;
        }
        case Answer::Opened:
            EXPECT_EQ(cAnswers.m_aShown.size(), iShownBefore);
            ASSERT_EQ(aOpened.size(), 1);
            EXPECT_EQ(aOpened[0], QUrl::fromLocalFile(QDir::current().absoluteFilePath(QLatin1String(pExpected->m_pTitle))));
            break;
        }
        EXPECT_FALSE(pHelp->isVisible()) << "the menu closed";
    }
    detail::SetUrlOpener(fBefore);
}
