// The kernel's message boxes, one-time boxes and heads-up messages.
#include "Kernel.h"
#include "Preferences.h"
#include "app/Interactivity.h"
#include "app/OneTimeMessageKey.h"
#include "app/SettingsFile.h"

#include "app/RecordingSceneView.h"
#include "gui/GuiApplication.h"
#include "preferences/PreferencesFolder.h"
#include "support/LogCapture.h"
#include "support/RecordingSettings.h"
#include "support/ServiceFixture.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace kalvex;

namespace {

// Answers every box of the kernel at once, without a modal loop, and records what it saw.
class AnsweringPresenter : public detail::MessageBoxPresenter
{
public:
    // Holds copies of the box's state, so tests can look at it after the kernel's call has
    // returned. The parent is kept as a bare pointer and serves for comparison only.
    struct Seen
    {
        QMessageBox::Icon m_eIcon;
        QString m_sTitle;
        QString m_sText;
        QWidget *m_pParent;
        QMessageBox::StandardButtons m_eButtons;
        QMessageBox::StandardButton m_eDefault;
        // The view's flag at the moment the box was presented; tests read the view again
        // afterwards to see that the pause has ended.
        bool m_bMessageOpen;
        bool m_bHasCheckBox;
        QString m_sCheckBoxText;
        bool m_bCheckBoxAtItsPlace; ///< row (row count - 2), column 1, one row and column
    };

    // Installing returns the presenter that was active before, which is kept for the destructor.
    explicit AnsweringPresenter(const test::RecordingSceneView &cView)
        : m_cView(cView), m_pPrevious(detail::InstallMessageBoxPresenter(this))
    {
    }
    // Puts the earlier presenter back, so presenters nest like a stack and have to be destroyed in
    // reverse order of their creation.
    ~AnsweringPresenter() override { detail::InstallMessageBoxPresenter(m_pPrevious); }

    int Present(QMessageBox &cBox) override
    {
        // The values follow the declaration order of Seen. The last three start as "no check box"
        // and are filled in below only if the box has one.
        Seen cSeen{cBox.icon(), cBox.windowTitle(), cBox.text(), cBox.parentWidget(), cBox.standardButtons(),
                   cBox.standardButton(cBox.defaultButton()), m_cView.m_bMessageOpen, false, QString(), false};
        if (auto *pCheckBox = cBox.findChild<QCheckBox *>())
        {
            cSeen.m_bHasCheckBox = true;
            cSeen.m_sCheckBoxText = pCheckBox->text();
            auto *pGrid = qobject_cast<QGridLayout *>(cBox.layout());
            int iRow = -1, iColumn = -1, iRows = 0, iColumns = 0;
            // With a layout that is no grid the position stays at -1 and the place counts as
            // wrong, instead of a null pointer being used.
            if (pGrid)
                pGrid->getItemPosition(pGrid->indexOf(pCheckBox), &iRow, &iColumn, &iRows, &iColumns);
            // In a grid of four rows, for example, the check box has to sit in row 2, column 1.
            cSeen.m_bCheckBoxAtItsPlace = pGrid && iRow == pGrid->rowCount() - 2 && iColumn == 1 && iRows == 1 && iColumns == 1;
            // The tick has to be set before returning, because the caller can read the choice only
            // once the box has been answered.
            pCheckBox->setChecked(m_bTick);
        }
        // Recorded ahead of the throw, so a box that fails still counts as seen.
        m_aSeen.push_back(cSeen);
        if (m_bThrow)
            throw std::runtime_error("presenter failed");
        // Returned whatever buttons the box offers, so a box with just an Ok button is answered
        // with Yes too unless a test changes m_iAnswer.
        return m_iAnswer;
    }

    std::vector<Seen> m_aSeen;
    int m_iAnswer = QMessageBox::Yes;
    bool m_bTick = false;
    bool m_bThrow = false;

private:
    const test::RecordingSceneView &m_cView;
    detail::MessageBoxPresenter *m_pPrevious;
};

// Member order matters: the application has to exist before the main window widget, and the view
// before the presenter that refers to it. Destruction runs the other way round.
struct KernelMessages : test::PreferencesFolder
{
    KernelMessages()
    {
        WriteNeutralTemplate();
        detail::SetMainWindow(&m_cMainWindow);
    }
    // Runs before the members are destroyed, so the kernel's side never holds a pointer to a dead
    // main window.
    ~KernelMessages() override { detail::SetMainWindow(nullptr); }

    /// A node as a later start builds it; it becomes the kernel's preferences.
    std::unique_ptr<Preferences> MakePreferences()
    {
        auto pPreferences = std::make_unique<Preferences>();
        pPreferences->pathschanged = false;
        // A second call within a test names the same folder, which is how a later node finds the
        // settings an earlier one saved.
        pPreferences->settingspath = VersionFolder() + QStringLiteral("/settings");
        QDir().mkpath(pPreferences->settingspath.Value());
        return pPreferences;
    }

    test::ServiceFixture m_cServices;
    test::RecordingSettings m_cSettings;
    // A QWidget cannot be built without a QApplication, hence its place above m_cMainWindow.
    QApplication &m_cApplication = test::GuiApplication();
    QWidget m_cMainWindow;
    test::RecordingSceneView m_cView;
    AnsweringPresenter m_cPresenter{m_cView};
};

} // namespace

TEST_F(KernelMessages, BoxesByTypeOverTheMainWindowWhileTheViewPauses)
{
    const struct
    {
        int iType;
        QMessageBox::Icon eIcon;
    } aCases[] = {{0, QMessageBox::Information}, {1, QMessageBox::Warning}, {2, QMessageBox::Question}, {3, QMessageBox::Critical}};
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.iType);
        m_cPresenter.m_aSeen.clear();
        // 0x14000 is Yes (0x4000) combined with No (0x10000), and 0x10000 alone makes No the
        // default. The presenter answers Yes, so a result of Yes cannot come from the default
        // button.
        EXPECT_EQ(Kernel()->MessageBox(Kernel::MessageBoxType(cCase.iType), "Title", "Text", 0x14000, 0x10000), QMessageBox::Yes);
        ASSERT_EQ(m_cPresenter.m_aSeen.size(), 1u);
        const AnsweringPresenter::Seen &cSeen = m_cPresenter.m_aSeen[0];
        EXPECT_EQ(cSeen.m_eIcon, cCase.eIcon);
        EXPECT_EQ(cSeen.m_sTitle, "Title");
        EXPECT_EQ(cSeen.m_sText, "Text");
        EXPECT_EQ(cSeen.m_pParent, &m_cMainWindow);
        EXPECT_EQ(cSeen.m_eButtons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(cSeen.m_eDefault, QMessageBox::No);
        EXPECT_TRUE(cSeen.m_bMessageOpen);
        EXPECT_FALSE(cSeen.m_bHasCheckBox);
        EXPECT_FALSE(m_cView.m_bMessageOpen);
    }

    // No buttons asked: one Ok. A type above 3 shows nothing.
    m_cPresenter.m_aSeen.clear();
    // The result is not looked at, since the presenter would answer Yes even to this box.
    Kernel()->MessageBox(Kernel::mtWarning, "Title", "Text");
    ASSERT_EQ(m_cPresenter.m_aSeen.size(), 1u);
    EXPECT_EQ(m_cPresenter.m_aSeen[0].m_eButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The result is 0, and the count below stays at the one box shown before.
    EXPECT_EQ(Kernel()->MessageBox(Kernel::MessageBoxType(4), "Title", "Text"), 0);
    EXPECT_EQ(m_cPresenter.m_aSeen.size(), 1u);

    // The view draws again also when the box fails.
    auto pPreferences = MakePreferences();
    m_cPresenter.m_bThrow = true;
    EXPECT_THROW(Kernel()->MessageBox(Kernel::mtCritical, "Title", "Text"), std::runtime_error);
    // This call needs the preferences made above: without them it would return Ok without a box,
    // and nothing would throw.
    EXPECT_THROW(Kernel()->OneTimeMessageBox(Kernel::mtCritical, "Title", "Text"), std::runtime_error);
    EXPECT_FALSE(m_cView.m_bMessageOpen);
}

TEST_F(KernelMessages, ButtonTextsRelabelTheNamedButtonsAndTheAnswerStaysTheStandardButton)
{
    // A presenter on top of the fixture's that reads the labels and clicks No.
    struct Labels : detail::MessageBoxPresenter
    {
        Labels() : m_pPrevious(detail::InstallMessageBoxPresenter(this)) {}
        ~Labels() override { detail::InstallMessageBoxPresenter(m_pPrevious); }
        int Present(QMessageBox &cBox) override
        {
            // Each entry is the standard button's value in hexadecimal and its label, such as
            // "4000=Overwrite It" for Yes.
            for (QAbstractButton *pButton : cBox.buttons())
                m_aLabels << QStringLiteral("%1=%2").arg(int(cBox.standardButton(pButton)), 0, 16).arg(pButton->text());
            // The order of buttons in a box depends on the platform, so the labels are sorted.
            // This is text order, which puts "10000" before "4000".
            m_aLabels.sort();
            m_eDefault = cBox.standardButton(cBox.defaultButton());
            cBox.button(QMessageBox::No)->click();
            // Differs from the clicked button on purpose: the test expects No, so a click takes
            // precedence over the value returned here.
            return QMessageBox::Cancel;
        }
        QStringList m_aLabels;
        QMessageBox::StandardButton m_eDefault = QMessageBox::NoButton;
        detail::MessageBoxPresenter *m_pPrevious;
    };
    const QMap<int, QString> aTexts{{QMessageBox::Yes, "Overwrite It"}, {QMessageBox::No, "Choose Another Name"}};
    {
        // The inner block ends the life of this presenter, which makes the fixture's active again
        // before the next step.
        Labels cLabels;
        EXPECT_EQ(Kernel()->MessageBox(Kernel::mtWarning, "Title", "Text", QMessageBox::Yes | QMessageBox::No,
                                       QMessageBox::No, aTexts),
                  QMessageBox::No);
        EXPECT_EQ(cLabels.m_aLabels, (QStringList{"10000=Choose Another Name", "4000=Overwrite It"}));
        EXPECT_EQ(cLabels.m_eDefault, QMessageBox::No);
    }
    // Without presenter and without a user the box is a log line and the default answers.
    detail::InstallMessageBoxPresenter(nullptr);
    test::LogCapture cLog;
    EXPECT_EQ(Kernel()->MessageBox(Kernel::mtWarning, "Title", "Text", QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                                   aTexts),
              QMessageBox::No);
    EXPECT_TRUE(cLog.Text().contains("Title: Text")) << cLog.Text().toStdString();
    // Back to the fixture's presenter. Its empty list shows that neither call above reached it.
    detail::InstallMessageBoxPresenter(&m_cPresenter);
    EXPECT_TRUE(m_cPresenter.m_aSeen.empty());
}

TEST_F(KernelMessages, OneTimeBoxKeyIsStableAcrossRuns)
{
    // 32-bit FNV-1a of the UTF-8 bytes of "WarningDisk full".
    EXPECT_EQ(detail::OneTimeMessageKey("Warning", "Disk full"), "OneTimeDialog_277953683");
    EXPECT_NE(detail::OneTimeMessageKey("Note", "Disk full"), detail::OneTimeMessageKey("Warning", "Disk full"));
}

TEST_F(KernelMessages, OneTimeBoxSilencedStaysSilentAlsoAfterARestart)
{
    auto pPreferences = MakePreferences();
    const QString sKey = detail::OneTimeMessageKey("Warning", "Disk full");

    // Unticked: shown, and shown again.
    EXPECT_EQ(Kernel()->OneTimeMessageBox(Kernel::mtWarning, "Warning", "Disk full", 0x14000), QMessageBox::Yes);
    ASSERT_EQ(m_cPresenter.m_aSeen.size(), 1u);
    // A copy, because later boxes are appended to m_aSeen and could move its elements.
    const AnsweringPresenter::Seen cSeen = m_cPresenter.m_aSeen[0];
    EXPECT_EQ(cSeen.m_eIcon, QMessageBox::Warning);
    EXPECT_EQ(cSeen.m_pParent, &m_cMainWindow);
    EXPECT_EQ(cSeen.m_eButtons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(cSeen.m_bMessageOpen);
    EXPECT_EQ(cSeen.m_sCheckBoxText, "Do not show this again");
    EXPECT_TRUE(cSeen.m_bCheckBoxAtItsPlace);
    // Showing the box has created the entry under its key, even though the box was left unticked.
    // The pointer belongs to this preferences node and must not be used after the reset below.
    const Attribute *pChoice = pPreferences->AttributeByID(sKey);
    ASSERT_NE(pChoice, nullptr);
    EXPECT_EQ(pChoice->Type(), Attribute::atInteger);
    EXPECT_FALSE(pChoice->Visible());
    EXPECT_EQ(dynamic_cast<const RegisteredAttribute *>(pChoice)->VariableCategory(), "OneTimeDialogs");
    EXPECT_EQ(pChoice->AsString(0), "0");

    // Ticked: stored, and from then on Ok without a box, whatever buttons are asked for.
    m_cPresenter.m_bTick = true;
    Kernel()->OneTimeMessageBox(Kernel::mtWarning, "Warning", "Disk full", 0x14000);
    EXPECT_EQ(m_cPresenter.m_aSeen.size(), 2u);
    EXPECT_EQ(pChoice->AsString(0), "1");
    // Ok is not among the buttons asked for, so callers that offer Yes and No have to expect it as
    // well.
    EXPECT_EQ(Kernel()->OneTimeMessageBox(Kernel::mtWarning, "Warning", "Disk full", 0x14000), QMessageBox::Ok);
    EXPECT_EQ(m_cPresenter.m_aSeen.size(), 2u);
    // The same text under another title is another box.
    m_cPresenter.m_bTick = false;
    // Left unticked, so this box is still due to appear after the restart.
    Kernel()->OneTimeMessageBox(Kernel::mtWarning, "Note", "Disk full");
    EXPECT_EQ(m_cPresenter.m_aSeen.size(), 3u);

    // The choice travels through the settings file into the next run.
    detail::SettingsFile::Save(*pPreferences);
    // The old node goes before the next one is made, as it would between two runs; the check below
    // confirms that the kernel has taken up the new one.
    pPreferences.reset();
    auto pNextRun = MakePreferences();
    detail::SettingsFile::Load(*pNextRun);
    ASSERT_EQ(Kernel()->Preferences(), pNextRun.get());
    EXPECT_EQ(Kernel()->OneTimeMessageBox(Kernel::mtWarning, "Warning", "Disk full", 0x14000), QMessageBox::Ok);
    EXPECT_EQ(m_cPresenter.m_aSeen.size(), 3u);
    // Shown as the fourth box: only the ticked choice silences, not the mere presence of a stored
    // entry.
    Kernel()->OneTimeMessageBox(Kernel::mtWarning, "Note", "Disk full");
    EXPECT_EQ(m_cPresenter.m_aSeen.size(), 4u);
}

TEST_F(KernelMessages, OneTimeBoxIconsByType)
{
    auto pPreferences = MakePreferences();
    const struct
    {
        int iType;
        QMessageBox::Icon eIcon;
    } aCases[] = {{0, QMessageBox::Information}, {1, QMessageBox::Warning}, {2, QMessageBox::Question},
                  {3, QMessageBox::Critical}, {5, QMessageBox::NoIcon}};
    for (const auto &cCase : aCases)
    {
        m_cPresenter.m_aSeen.clear();
        // The number serves as the text, which gives each type a key and a stored choice of its
        // own. Type 5 still shows a box, only without an icon, while MessageBox shows nothing for
        // type 4.
        Kernel()->OneTimeMessageBox(Kernel::MessageBoxType(cCase.iType), "Icons", QString::number(cCase.iType));
        ASSERT_EQ(m_cPresenter.m_aSeen.size(), 1u) << cCase.iType;
        EXPECT_EQ(m_cPresenter.m_aSeen[0].m_eIcon, cCase.eIcon) << cCase.iType;
    }
}

TEST_F(KernelMessages, OneTimeBoxWithNowhereToKeepTheChoiceStaysAway)
{
    ASSERT_EQ(Kernel()->Preferences(), nullptr);
    test::LogCapture cLog;
    // The presenter would have answered Yes, so Ok shows that it was not asked. The text goes to
    // the log instead.
    EXPECT_EQ(Kernel()->OneTimeMessageBox(Kernel::mtWarning, "Warning", "Disk full", 0x14000), QMessageBox::Ok);
    EXPECT_TRUE(m_cPresenter.m_aSeen.empty());
    EXPECT_EQ(cLog.Text(), "Warning: Disk full\n");
}

TEST_F(KernelMessages, HeadsUpHintsComeAndGoAndMessagesStay)
{
    Kernel()->HUDMessageShow("Press %%Undo%%", Kernel::hmHint);
    // The type 3 arrives at the interface as kind 15, and hmHint as kind 14.
    Kernel()->HUDMessageShow("Saved", Kernel::HUDMessageType(3));
    Kernel()->HUDMessageHide();
    const auto &aShown = m_cServices.m_cInterface.m_aHUDMessages;
    ASSERT_EQ(aShown.size(), 2u);
    EXPECT_EQ(aShown[0].m_iKind, 14);
    // The %% marks are passed on untouched, and the two remaining text slots stay empty.
    EXPECT_EQ(aShown[0].m_aTexts[0], "Press %%Undo%%");
    EXPECT_EQ(aShown[0].m_aTexts[1], "");
    EXPECT_EQ(aShown[0].m_aTexts[2], "");
    EXPECT_EQ(aShown[1].m_iKind, 15);
    // A single hide request for the hint's kind: the message of kind 15 is left on screen.
    EXPECT_EQ(m_cServices.m_cInterface.m_aHiddenHUDKinds, std::vector<int>{14});
}
