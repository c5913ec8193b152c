/*
 * Checks how the folder selector turns its text into a path, how it and the map selector size
 * their parts, and what a press on each button does. No real folder chooser opens, because
 * FolderAnswer replaces one entry of the shared detail::s_cFileDialogShows and its destructor puts
 * the saved value back. The replacement passes its answer and its log through static members, so
 * the log outlives each FolderAnswer and is cleared before the requests are counted.
 */
#include "SceneViewFixture.h"

#include "gui/dialogs/FileSelector.h"
#include "gui/dialogs/MapSelector.h"
#include "objectmodel/KernelFileDialogs.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

TEST(FileSelector, APathEndsWithOneSeparator)
{
    KALVEX_REQUIRE_VIEW();
    GUI::FileSelector cSelector(7);
    EXPECT_EQ(cSelector.Value(), 7);
    const struct
    {
        const char *m_pText, *m_pPath;
    } aCases[] = {{"/a/b", "/a/b/"}, {"/a/b/", "/a/b/"}, {"C:\\x\\", "C:\\x\\"}, {"", ""}, {"maps", "maps/"}};
    // "maps" gains a slash, while "C:\x\" already ends with a separator and keeps it. An empty
    // text stays empty, since a lone slash would name the root folder.
    for (const auto &c : aCases)
    {
        cSelector.LineEdit()->setText(QString::fromLatin1(c.m_pText));
        EXPECT_EQ(cSelector.Path(), QString::fromLatin1(c.m_pPath)) << c.m_pText;
    }
}

// Both selectors place the edit and the "..." button alike for their size.
TEST(FileSelector, TheEditAndTheButtonShareTheSelectorsSize)
{
    KALVEX_REQUIRE_VIEW();
    GUI::FileSelector cFiles(0);
    GUI::MapSelector cMaps;
    // In a dialog, Qt lets Enter press a default or auto-default button, so Enter in the edit
    // could otherwise trigger this one.
    EXPECT_EQ(cMaps.Button()->isDefault() || cMaps.Button()->autoDefault(), false);
    const std::pair<QWidget *, std::pair<QLineEdit *, QPushButton *>> aSelectors[] = {
        {&cFiles, {cFiles.LineEdit(), cFiles.Button()}}, {&cMaps, {cMaps.LineEdit(), cMaps.Button()}}};
    for (const auto &[pSelector, cParts] : aSelectors)
    {
        const auto &[pEdit, pButton] = cParts;
        EXPECT_EQ(pSelector->parentWidget(), nullptr);
        EXPECT_EQ(pButton->text(), QStringLiteral("..."));
        EXPECT_EQ(pButton->minimumWidth(), 30);
        EXPECT_EQ(pButton->maximumWidth(), 30);
        pSelector->resize(200, 24);
        pSelector->show();
        (void)QTest::qWaitForWindowExposed(pSelector);
        // Of the 200 pixels the button takes 30 and the gap 5, which leaves 165 for the edit and
        // starts the button at 165 + 5 = 170.
        EXPECT_EQ(pEdit->size(), QSize(165, 24));
        EXPECT_EQ(pEdit->minimumSize(), QSize(165, 24));
        EXPECT_EQ(pEdit->maximumSize(), QSize(165, 24));
        EXPECT_EQ(pButton->geometry(), QRect(170, 0, 30, 24));
        pSelector->hide();
    }
}

/// Answers the folder chooser with the folder and records what it was asked.
struct FolderAnswer
{
    explicit FolderAnswer(const QString &sAnswer)
    {
        // The lambda below captures nothing, so the answer reaches it through this static; two
        // live FolderAnswers would share the later answer.
        s_sAnswer = sAnswer;
        m_cSaved = detail::s_cFileDialogShows;
        detail::s_cFileDialogShows.m_pExistingDirectory = [](QWidget *, const QString &sCaption, const QString &sFolder,
                                                             QFileDialog::Options) {
            s_aAsked << sCaption + QLatin1Char('|') + sFolder;
            return s_sAnswer;
        };
    }
    ~FolderAnswer() { detail::s_cFileDialogShows = m_cSaved; }
    detail::FileDialogShows m_cSaved;
    static inline QString s_sAnswer;
    static inline QStringList s_aAsked;
};

TEST(FileSelector, TheButtonAsksForAFolderAndACancelChangesNothing)
{
    KALVEX_REQUIRE_VIEW();
    GUI::FileSelector cSelector(0);
    cSelector.LineEdit()->setText(QStringLiteral("/old"));
    FolderAnswer::s_aAsked.clear();
    {
        // A null string is what Qt's folder chooser returns on cancel.
        FolderAnswer cCancel{QString()};
        QTest::mousePress(cSelector.Button(), Qt::LeftButton);
        QTest::mouseRelease(cSelector.Button(), Qt::LeftButton);
    }
    // The request starts at "." although the edit holds "/old".
    EXPECT_EQ(FolderAnswer::s_aAsked, QStringList{"Choose a directory for output maps|."});
    EXPECT_EQ(cSelector.LineEdit()->text(), QStringLiteral("/old"));
    {
        FolderAnswer cChoose{QStringLiteral("/maps/out")};
        QTest::mousePress(cSelector.Button(), Qt::LeftButton);
        QTest::mouseRelease(cSelector.Button(), Qt::LeftButton);
    }
    EXPECT_EQ(FolderAnswer::s_aAsked.size(), 2);
    EXPECT_EQ(cSelector.Path(), QStringLiteral("/maps/out/"));

    // The map selector's button is the owner's to connect.
    GUI::MapSelector cMaps;
    // Installed so that an unexpected request would show as a third log entry instead of opening a
    // chooser that blocks the test.
    FolderAnswer cAnswer{QStringLiteral("/never")};
    QTest::mouseClick(cMaps.Button(), Qt::LeftButton);
    EXPECT_EQ(FolderAnswer::s_aAsked.size(), 2);
    EXPECT_TRUE(cMaps.LineEdit()->text().isEmpty());
}

} // namespace
} // namespace kalvex::test
