// The "Screen Recording Complete" dialog: its controls, the preset kept for the program run,
// and the two choosers it shows, recorded through the kernel's file dialog entries.
#include "gui/dialogs/MovieSavingDialog.h"

#include "Kernel.h"
#include "objectmodel/KernelFileDialogs.h"
#include "support/DataFolderScope.h"

#include "GuiApplication.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <vector>

namespace {

/// What a chooser was asked: its kind, parent, caption, start folder and filter.
struct Asked
{
    QString m_sKind;
    QWidget *m_pParent = nullptr;
    QString m_sCaption;
    QString m_sFolder;
    QString m_sFilter;
};

// The chooser functions, the last preset and the last folder are static and outlive a dialog. The
// fixture sets them before each test and puts them back afterwards, so the tests do not depend on
// their order.
class MovieSavingDialog : public ::testing::Test
{
protected:
    // The chooser functions are copied in the initialiser list, before the body replaces two of
    // them. The data folder is fixed too, because the first chooser is expected to start there.
    MovieSavingDialog() : m_cSaved(kalvex::detail::s_cFileDialogShows), m_cData(QStringLiteral("/data/folder"))
    {
        kalvex::test::GuiApplication();
        GUI::MovieSavingDialog::s_iPreset = 0;
        GUI::MovieSavingDialog::s_sLastFolder.clear();
        s_aAsked.clear();
        s_sAnswer.clear();
        auto &c = kalvex::detail::s_cFileDialogShows;
        // Neither function captures anything: they record the question in static members and
        // return the prepared answer, so no real chooser opens. This one also checks that the
        // dialog asks for no selected filter and sets no options.
        c.m_pSaveFile = [](QWidget *pParent, const QString &sCaption, const QString &sFolder, const QString &sFilter,
                           QString *pSelected, QFileDialog::Options eOptions) {
            EXPECT_EQ(pSelected, nullptr);
            EXPECT_EQ(eOptions, QFileDialog::Options());
            s_aAsked.push_back({QStringLiteral("file"), pParent, sCaption, sFolder, sFilter});
            return s_sAnswer;
        };
        // A folder chooser has no filter, so that field is recorded as empty.
        c.m_pExistingDirectory = [](QWidget *pParent, const QString &sCaption, const QString &sFolder,
                                    QFileDialog::Options) {
            s_aAsked.push_back({QStringLiteral("folder"), pParent, sCaption, sFolder, QString()});
            return s_sAnswer;
        };
    }
    ~MovieSavingDialog() override
    {
        kalvex::detail::s_cFileDialogShows = m_cSaved;
        GUI::MovieSavingDialog::s_iPreset = 0;
        GUI::MovieSavingDialog::s_sLastFolder.clear();
    }

    // Compares the exact text and returns null when no button has it. SaveAs uses the result
    // unchecked.
    static QPushButton *Button(const GUI::MovieSavingDialog &cDialog, const char *pText)
    {
        for (QPushButton *pButton : cDialog.findChildren<QPushButton *>())
            if (pButton->text() == QLatin1String(pText))
                return pButton;
        return nullptr;
    }

    /// Shows the dialog, picks the preset and presses "Save As..." with the chooser's answer.
    static void SaveAs(GUI::MovieSavingDialog &cDialog, int iPreset, const QString &sAnswer)
    {
        // The answer has to be in place before the click, since the chooser is called and returns
        // while the click is being handled. The dialog is shown and not executed, so control comes
        // back here even when it stays open.
        cDialog.show();
        cDialog.findChild<QComboBox *>()->setCurrentIndex(iPreset);
        s_sAnswer = sAnswer;
        QTest::mouseClick(Button(cDialog, "Save As..."), Qt::LeftButton);
    }

    static inline std::vector<Asked> s_aAsked;
    static inline QString s_sAnswer;
    kalvex::detail::FileDialogShows m_cSaved;
    kalvex::test::DataFolderScope m_cData;
};

TEST_F(MovieSavingDialog, OffersDeleteOrTheFivePresets)
{
    GUI::MovieSavingDialog cDialog(nullptr);
    EXPECT_EQ(cDialog.windowTitle(), "Screen Recording Complete");
    EXPECT_EQ(cDialog.size(), QSize(580, 150));
    const QGroupBox *pGroup = cDialog.findChild<QGroupBox *>();
    ASSERT_NE(pGroup, nullptr);
    EXPECT_EQ(pGroup->title(), "Save Recording");
    EXPECT_EQ(pGroup->findChild<QLabel *>()->text(), "File Presets:");
    const QComboBox *pPresets = pGroup->findChild<QComboBox *>();
    QStringList aPresets;
    for (int i = 0; i < pPresets->count(); ++i)
        aPresets << pPresets->itemText(i);
    EXPECT_EQ(aPresets, QStringList({"MPEG-4 (.mp4) - iPhone/iPod/YouTube", "Adobe Flash (.flv) - Kalvex Community",
                                     "Small Web Format (.swf)", "QuickTime Movie (.mov)", "File Sequence"}));
    QPushButton *pSave = Button(cDialog, "Save As...");
    ASSERT_NE(pSave, nullptr);
    EXPECT_TRUE(pSave->isDefault());
    // The button belongs to the "Save Recording" group, not to the dialog directly.
    EXPECT_EQ(pSave->parentWidget(), pGroup);

    cDialog.show();
    QTest::mouseClick(Button(cDialog, "Delete Recording"), Qt::LeftButton);
    // A new dialog's result is already Rejected, so this line alone would pass without a click.
    // That the dialog is no longer visible shows the button closed it.
    EXPECT_EQ(cDialog.result(), QDialog::Rejected);
    EXPECT_FALSE(cDialog.isVisible());
    EXPECT_TRUE(s_aAsked.empty());
}

// The first dialog is destroyed before the second is built, so the choice can only pass through
// the static preset. It is kept even though the first dialog ended with "Delete Recording" and
// saved nothing.
TEST_F(MovieSavingDialog, ThePresetChosenLastOpensTheNextDialog)
{
    {
        GUI::MovieSavingDialog cFirst(nullptr);
        EXPECT_EQ(cFirst.findChild<QComboBox *>()->currentIndex(), 0);
        EXPECT_EQ(cFirst.preset(), 0);
        cFirst.show();
        cFirst.findChild<QComboBox *>()->setCurrentIndex(3);
        QTest::mouseClick(Button(cFirst, "Delete Recording"), Qt::LeftButton);
    }
    GUI::MovieSavingDialog cNext(nullptr);
    EXPECT_EQ(cNext.findChild<QComboBox *>()->currentText(), "QuickTime Movie (.mov)");
    EXPECT_EQ(cNext.preset(), 3);
    EXPECT_EQ(GUI::MovieSavingDialog::s_iPreset, 3);
}

// The order matters: the frames come first and move the last folder to /frames/here, where each
// movie chooser after them has to start.
TEST_F(MovieSavingDialog, FramesAskForAFolderAndMoviesForAFile)
{
    GUI::MovieSavingDialog cDialog(nullptr);
    SaveAs(cDialog, GUI::MovieSavingDialog::s_iFileSequence, QStringLiteral("/frames/here"));
    // Stops the test here if no chooser was asked, because the next lines read entry 0.
    ASSERT_EQ(s_aAsked.size(), 1u);
    EXPECT_EQ(s_aAsked[0].m_sKind, "folder");
    EXPECT_EQ(s_aAsked[0].m_sCaption, "Choose a folder to hold the frames");
    EXPECT_EQ(s_aAsked[0].m_sFolder, "/data/folder") << "the first chooser starts in the data folder";
    EXPECT_EQ(cDialog.savePath(), "/frames/here");
    EXPECT_EQ(cDialog.result(), QDialog::Accepted);
    EXPECT_FALSE(cDialog.isVisible());
    EXPECT_EQ(GUI::MovieSavingDialog::s_sLastFolder, "/frames/here");

    const struct
    {
        int m_iPreset;
        const char *m_pFilter;
    } aMovies[] = {{0, "MPEG-4 Movie (*.mp4)"},
                   {1, "Flash Movie (*.flv)"},
                   {2, "Small Web Format (*.swf)"},
                   {3, "QuickTime movie (*.mov)"}};
    for (const auto &c : aMovies)
    {
        // Emptied for each movie, so that entry 0 is the question this dialog asked and the count
        // of 1 is its own.
        s_aAsked.clear();
        GUI::MovieSavingDialog cMovie(nullptr);
        // The path differs for each preset, such as /movies/clip2 for entry 2, so an answer left
        // over from the row before would be noticed.
        const QString sFile = QStringLiteral("/movies/clip%1").arg(c.m_iPreset);
        SaveAs(cMovie, c.m_iPreset, sFile);
        ASSERT_EQ(s_aAsked.size(), 1u) << c.m_iPreset;
        EXPECT_EQ(s_aAsked[0].m_sKind, "file");
        // The chooser's parent is the kernel's main window, not the dialog that opens it.
        EXPECT_EQ(s_aAsked[0].m_pParent, kalvex::Kernel()->MainWindow());
        EXPECT_EQ(s_aAsked[0].m_sCaption, "Save Movie File");
        EXPECT_EQ(s_aAsked[0].m_sFolder, "/frames/here") << "the folder of the frames";
        EXPECT_EQ(s_aAsked[0].m_sFilter, QLatin1String(c.m_pFilter));
        EXPECT_EQ(cMovie.savePath(), sFile);
        EXPECT_EQ(cMovie.result(), QDialog::Accepted);
        EXPECT_EQ(cMovie.preset(), c.m_iPreset);
        EXPECT_EQ(GUI::MovieSavingDialog::s_sLastFolder, "/frames/here") << "a movie file does not move it";
    }
}

TEST_F(MovieSavingDialog, ACancelledChooserKeepsTheDialogOpen)
{
    GUI::MovieSavingDialog cDialog(nullptr);
    SaveAs(cDialog, 0, QStringLiteral("/movies/first.mp4"));
    EXPECT_EQ(cDialog.savePath(), "/movies/first.mp4");

    // Run again: the file chooser is cancelled, the path stays as it was.
    cDialog.setResult(QDialog::Rejected);
    // An empty answer stands for a cancelled chooser, as it does with QFileDialog.
    SaveAs(cDialog, 0, QString());
    EXPECT_TRUE(cDialog.isVisible());
    EXPECT_EQ(cDialog.result(), QDialog::Rejected);
    EXPECT_EQ(cDialog.savePath(), "/movies/first.mp4");

    // The folder chooser cancelled: still open, no path, the start folder as before.
    SaveAs(cDialog, GUI::MovieSavingDialog::s_iFileSequence, QString());
    EXPECT_TRUE(cDialog.isVisible());
    EXPECT_EQ(cDialog.result(), QDialog::Rejected);
    // Unlike the cancelled file chooser above, which kept /movies/first.mp4, a cancelled folder
    // chooser leaves the path empty.
    EXPECT_TRUE(cDialog.savePath().isEmpty());
    // The constructor cleared this folder, so asking a chooser filled it with the data folder. The
    // cancelled answer must not replace it with an empty one.
    EXPECT_EQ(GUI::MovieSavingDialog::s_sLastFolder, "/data/folder");
    // The cancelled chooser left the dialog on screen, so the test closes it itself.
    cDialog.hide();
}

} // namespace
