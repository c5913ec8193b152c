// The colour library's file choosers show the application's own choosers with what they were
// given, and hand back what those return.
#include "gui/brushes/colour/QorvtFileDialog.h"
#include "objectmodel/KernelFileDialogs.h"

#include "GuiApplication.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// Replaces the chooser entries with ones that record and answer.
struct RecordingChoosers
{
    // One recorded call. The kind is the label each replacement passes to Record, so a test can
    // tell which chooser was reached and in what order.
    struct Shown
    {
        QString m_sKind, m_sCaption, m_sFolder, m_sFilter;
        // True when the options came without DontConfirmOverwrite, so it reads the opposite way
        // round from the Qt flag.
        bool m_bConfirm;
    };

    // The initialiser list copies the current table before the body overwrites its entries; the
    // destructor depends on that copy.
    RecordingChoosers() : m_cSaved(kalvex::detail::s_cFileDialogShows)
    {
        // A QWidget needs an application object, and the test makes its parent widget right after
        // this object.
        kalvex::test::GuiApplication();
        auto &c = kalvex::detail::s_cFileDialogShows;
        c.m_pOpenFile = [](QWidget *, const QString &sCaption, const QString &sFolder, const QString &sFilter,
                           QString *, QFileDialog::Options eOptions) {
            Record("open", sCaption, sFolder, sFilter, eOptions);
            return s_sAnswer;
        };
        c.m_pOpenFiles = [](QWidget *, const QString &sCaption, const QString &sFolder, const QString &sFilter,
                            QString *, QFileDialog::Options eOptions) {
            Record("open files", sCaption, sFolder, sFilter, eOptions);
            // An empty answer gives an empty list, as for a cancelled dialog. "/tmp/a.pal" gives
            // two entries, "/tmp/a.pal" and "/tmp/a.pal2", so a list cut to one file would be
            // noticed.
            QStringList aFiles;
            if (!s_sAnswer.isEmpty())
                aFiles << s_sAnswer << s_sAnswer + "2";
            return aFiles;
        };
        c.m_pSaveFile = [](QWidget *, const QString &sCaption, const QString &sFolder, const QString &sFilter,
                           QString *pSelected, QFileDialog::Options eOptions) {
            Record("save", sCaption, sFolder, sFilter, eOptions);
            // The pointer may be null. When it is not, the text written differs from the test's
            // "untouched", which shows whether the write reaches the caller's string.
            if (pSelected)
                *pSelected = QStringLiteral("chosen by the user");
            return s_sAnswer;
        };
        c.m_pExistingDirectory = [](QWidget *, const QString &sCaption, const QString &sFolder,
                                    QFileDialog::Options eOptions) {
            Record("folder", sCaption, sFolder, QString(), eOptions);
            return s_sAnswer;
        };
        // The list is static and outlives this object, so records left by an earlier instance are
        // dropped.
        s_aShown.clear();
    }
    // Puts the saved table back, so that tests running later in the same process do not get the
    // recording entries.
    ~RecordingChoosers() { kalvex::detail::s_cFileDialogShows = m_cSaved; }

    static void Record(const char *pKind, const QString &sCaption, const QString &sFolder, const QString &sFilter,
                       QFileDialog::Options eOptions)
    {
        s_aShown.push_back({QString::fromLatin1(pKind), sCaption, sFolder, sFilter,
                            !eOptions.testFlag(QFileDialog::DontConfirmOverwrite)});
    }

    // The replacements capture nothing, so the answer and the records are static. The answer must
    // be set before a chooser is called.
    static inline QString s_sAnswer;
    static inline std::vector<Shown> s_aShown;
    kalvex::detail::FileDialogShows m_cSaved;
};

} // namespace

TEST(QorvtFileDialog, ForwardsToTheApplicationChoosers)
{
    RecordingChoosers cChoosers;
    QWidget cParent;
    const QString sFilter = QStringLiteral("Palettes (*.pal);;All (*)");
    // The first pass stands for a chosen path, the second for a cancelled dialog, whose null
    // string must come back as empty.
    for (const QString &sAnswer : {QStringLiteral("/tmp/a.pal"), QString()})
    {
        SCOPED_TRACE(sAnswer.toStdString());
        // Cleared on each pass, so that indices 0 to 4 below match the five calls in their order.
        RecordingChoosers::s_aShown.clear();
        RecordingChoosers::s_sAnswer = sAnswer;
        QString sSelected = QStringLiteral("untouched");
        EXPECT_EQ(QorvtFileDialog::getOpenFileName(&cParent, "Open", "/tmp", sFilter, &sSelected), sAnswer);
        EXPECT_EQ(QorvtFileDialog::getSaveFileName(&cParent, "Save", "/tmp", sFilter), sAnswer);
        EXPECT_EQ(QorvtFileDialog::getSaveFileName(&cParent, "Save", "/tmp", sFilter, &sSelected), sAnswer);
        EXPECT_EQ(QorvtFileDialog::getExistingDirectory(&cParent, "Folder", "/tmp"), sAnswer);
        EXPECT_EQ(QorvtFileDialog::getOpenFileNames(&cParent, "Many", "/tmp", sFilter).size(), sAnswer.isEmpty() ? 0 : 2);
        // Open and the second save both got &sSelected, and the save replacement writes to any
        // pointer it receives. The unchanged text shows that the caller's string is not updated.
        EXPECT_EQ(sSelected, "untouched");

        // Stops the test here on a wrong count, since the checks below index up to a[4].
        ASSERT_EQ(RecordingChoosers::s_aShown.size(), 5u);
        const auto &a = RecordingChoosers::s_aShown;
        EXPECT_EQ(a[0].m_sKind, "open");
        EXPECT_EQ(a[0].m_sCaption, "Open");
        EXPECT_EQ(a[0].m_sFolder, "/tmp");
        EXPECT_EQ(a[0].m_sFilter, sFilter);
        // Replacing a file is confirmed exactly when a selected-filter pointer was given.
        EXPECT_EQ(a[1].m_sKind, "save");
        EXPECT_FALSE(a[1].m_bConfirm);
        EXPECT_TRUE(a[2].m_bConfirm);
        EXPECT_EQ(a[3].m_sKind, "folder");
        EXPECT_EQ(a[3].m_sCaption, "Folder");
        EXPECT_EQ(a[4].m_sKind, "open files");
        EXPECT_EQ(a[4].m_sFilter, sFilter);
    }
}
