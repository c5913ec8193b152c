// The start-up check over known machines: which facts refuse, which warn, which skip.
#include "ApplicationResources.h"
#include "KnownMachine.h"
#include "app/HardwareCheck.h"
#include "app/CpuidReader.h"
#include "foundation/StartupOptions.h"
#include "gui/GuiApplication.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "Kernel.h"
#include "objectmodel/KernelState.h"
#include "support/LogCapture.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

// Leaf 0 answers 1 as the highest leaf, so a reader may go on to leaf 1, where bit 0 of the third
// value (ECX) reports SSE3.
detail::CpuidLeaf WithSSE3(uint32_t iLeaf)
{
    return iLeaf == 0 ? detail::CpuidLeaf{1, 0, 0, 0} : detail::CpuidLeaf{0, 0, 1u, 0};
}

// The highest leaf is the same as above, so the SSE3 bit is the one difference between the two
// processors.
detail::CpuidLeaf WithoutSSE3(uint32_t iLeaf)
{
    return iLeaf == 0 ? detail::CpuidLeaf{1, 0, 0, 0} : detail::CpuidLeaf{0, 0, 0, 0};
}

// One row holds the whole input of a check and its expected outcome. The refusal box and the
// driver warning are separate expectations, because a refusal appears in the log while the warning
// goes through the dialog runner.
struct Case
{
    const char *pName;
    bool bSSE3;
    const char *pSkipProcessor; // environment value, null: not set
    const char *pSkipGraphics;
    bool bBenchmark;
    // Whether the marker file exists before the check runs.
    bool bMarker;
    bool bContext;
    int iMinorVersion; // of OpenGL 4
    const char *pVendor;
    // A null pointer becomes a null QString through fromLatin1, which stands for a machine with no
    // recorded driver.
    const char *pNvidiaRecorded; // recorded driver versions, null: none
    const char *pAtiRecorded;
    bool bExpected;
    const char *pBox;     // the box the check shows, null: none
    bool bDriverWarning;  // whether the driver warning runs
};

const Case s_aCases[] = {
    {"llvmpipe passes", true, nullptr, nullptr, false, false, true, 5, "Mesa", nullptr, nullptr, true, nullptr, false},
    {"no SSE3", false, nullptr, nullptr, false, false, true, 5, "Mesa", nullptr, nullptr, false, "CPU is unqualified", false},
    {"no SSE3, skipped even when empty", false, "", nullptr, false, false, true, 5, "Mesa", nullptr, nullptr, true, nullptr, false},
    {"OpenGL 4.3", true, nullptr, nullptr, false, false, true, 3, "Mesa", nullptr, nullptr, false, "Unsupported Graphics Hardware", false},
    {"no compatibility context", true, nullptr, nullptr, false, false, false, 5, "Mesa", nullptr, nullptr, false, "Unsupported Graphics Hardware", false},
    {"graphics skipped by the environment", true, nullptr, "1", false, false, false, 0, "Intel", nullptr, nullptr, true, nullptr, false},
    {"graphics skipped in benchmark mode", true, nullptr, nullptr, true, false, false, 0, "Intel", nullptr, nullptr, true, nullptr, false},
    {"graphics skipped by the marker", true, nullptr, nullptr, false, true, false, 0, "Intel", nullptr, nullptr, true, nullptr, false},
    {"old NVIDIA driver", true, nullptr, nullptr, false, false, true, 6, "NVIDIA Corporation", "8.17.11.8680", nullptr, true, nullptr, true},
    {"NVIDIA 11.8681", true, nullptr, nullptr, false, false, true, 6, "NVIDIA Corporation", "8.17.11.8681", nullptr, true, nullptr, false},
    {"NVIDIA without a recorded version", true, nullptr, nullptr, false, false, true, 6, "NVIDIA Corporation", nullptr, nullptr, true, nullptr, false},
    {"NVIDIA version not a number", true, nullptr, nullptr, false, false, true, 6, "NVIDIA Corporation", "x.yy.zz.wwww", nullptr, true, nullptr, false},
    {"old ATI driver", true, nullptr, nullptr, false, false, true, 5, "ATI Technologies Inc.", nullptr, "8.562.0.0", true, nullptr, true},
    {"ATI 8.563", true, nullptr, nullptr, false, false, true, 5, "ATI Technologies Inc.", nullptr, "8.563", true, nullptr, false},
};

// Holds an environment variable for one scope. The destructor removes the variable and does not
// bring back an earlier value.
struct EnvironmentValue
{
    // A null value removes the variable, so a setting from the surrounding shell can't skip a
    // check in a row that expects it to run.
    EnvironmentValue(const char *pName, const char *pValue) : m_pName(pName)
    {
        if (pValue)
            qputenv(pName, pValue);
        else
            qunsetenv(pName);
    }
    ~EnvironmentValue() { qunsetenv(m_pName); }
    // The pointer is kept without a copy, so the name must outlive the object; the callers pass
    // literals.
    const char *m_pName;
};

} // namespace

TEST(CheckHardware, RefusesWarnsAndSkipsByTheFacts)
{
    // The check may build dialogs, and Qt widgets need an application object first.
    GuiApplication();
    KnownMachine cMachine;
    QTemporaryDir cDocuments;
    // With the version folder present, the marker path lies inside it. The second test leaves the
    // folder out and gets the other path.
    ASSERT_TRUE(QDir(cDocuments.path()).mkpath(VersionText()));
    const detail::StartupOptions cPreviousOptions = detail::CurrentStartupOptions();
    QStringList aWarnings;
    // Stands in for the user: it notes the title and returns at once, so no dialog blocks the run.
    // It leaves the check box alone, and therefore no marker may appear.
    const GUI::ModalDialogRunner fPreviousRunner = GUI::SetModalDialogRunner([&](QDialog &cDialog) {
        aWarnings << cDialog.windowTitle();
        return 0;
    });
    for (const Case &cCase : s_aCases)
    {
        SCOPED_TRACE(cCase.pName);
        // The reader is a plain function pointer. The previous one is put back at the end of the
        // row.
        const detail::CpuidReader pPreviousReader = detail::SetCpuidReader(cCase.bSSE3 ? &WithSSE3 : &WithoutSSE3);
        EnvironmentValue cSkipProcessor("KALVEX2012_SKIP_SSE3_CHECK", cCase.pSkipProcessor);
        EnvironmentValue cSkipGraphics("KALVEX2011_SKIP_GRAPHICS_CHECK", cCase.pSkipGraphics);
        // Each row starts from the saved options, so benchmark mode set in one row does not reach
        // the next.
        detail::StartupOptions cOptions = cPreviousOptions;
        cOptions.benchmark = cCase.bBenchmark;
        cOptions.documentsFolder = cDocuments.path();
        detail::SetStartupOptions(cOptions);
        // Ask for the path only after the options are set, because it depends on the documents
        // folder in them.
        const QString sMarker = detail::GraphicsCheckMarkerPath();
        EXPECT_EQ(sMarker, QDir(cDocuments.path()).filePath(VersionText() + QStringLiteral("/skipGraphicsCheck.txt")));
        // All rows share one folder. Without this removal, the marker made for "graphics skipped
        // by the marker" would also skip the check in the NVIDIA rows after it.
        QFile::remove(sMarker);
        // Opening for writing creates an empty file, and the temporary QFile closes it at the end
        // of the statement.
        if (cCase.bMarker)
            QFile(sMarker).open(QIODevice::WriteOnly);
        // The machine was installed by its constructor, so changing its fields is enough for the
        // next read to return this row's graphics.
        cMachine.m_cGraphics.m_bContext = cCase.bContext;
        cMachine.m_cGraphics.m_iMinorVersion = cCase.iMinorVersion;
        cMachine.m_cGraphics.m_sVendor = QString::fromLatin1(cCase.pVendor);
        cMachine.m_cGraphics.m_sNvidiaRecordedVersion = QString::fromLatin1(cCase.pNvidiaRecorded);
        cMachine.m_cGraphics.m_sAtiRecordedVersion = QString::fromLatin1(cCase.pAtiRecorded);
        aWarnings.clear();

        // Cleared first, so that a positive figure further down can only come from this row's
        // check.
        detail::SetTotalVideoMemory(0);
        LogCapture cLog;
        EXPECT_EQ(detail::CheckHardware(), cCase.bExpected);
        // Past the processor check the machine is read, and the kernel knows the card's memory.
        if (cCase.bSSE3 || cCase.pSkipProcessor)
        {
            EXPECT_GT(Kernel()->TotalVideoMemory(), 0);
        }
        // Boxes of a run without a user are log lines "<title>: <text>".
        const QString sLog = cLog.Text();
        // Both titles are tested in each row, so a row without a box also proves that neither one
        // was logged, and a refusal proves that the other box stayed away.
        for (const char *pTitle : {"CPU is unqualified", "Unsupported Graphics Hardware"})
            EXPECT_EQ(sLog.contains(QLatin1String(pTitle) + QStringLiteral(": ")), cCase.pBox && qstrcmp(pTitle, cCase.pBox) == 0)
                << sLog.toStdString();
        if (cCase.pBox && qstrcmp(cCase.pBox, "Unsupported Graphics Hardware") == 0)
        {
            EXPECT_TRUE(sLog.contains(QStringLiteral("<p>Kalvex requires OpenGL 4.5 graphics. </p>Please click on this link: <a href=")));
        }
        EXPECT_EQ(aWarnings.size(), cCase.bDriverWarning ? 1 : 0);
        if (cCase.bDriverWarning)
        {
            // The vendor's first word goes into the title: "ATI Technologies Inc." gives "ATI".
            EXPECT_EQ(aWarnings.value(0), QStringLiteral("Kalvex Requires a Newer %1 Graphics Driver")
                                               .arg(QString::fromLatin1(cCase.pVendor).section(QLatin1Char(' '), 0, 0)));
        }
        // Fails when the file exists although the row did not create it.
        EXPECT_FALSE(QFile::exists(sMarker) && !cCase.bMarker) << "only the user's choice makes the marker";
        detail::SetCpuidReader(pPreviousReader);
    }
    GUI::SetModalDialogRunner(fPreviousRunner);
    detail::SetStartupOptions(cPreviousOptions);
}

// Runs the check twice on one machine: the first run warns and the runner ticks the box, the
// second must find the marker made by that choice.
TEST(CheckHardware, DoNotShowAgainCreatesTheMarkerThatSkipsTheNextCheck)
{
    GuiApplication();
    KnownMachine cMachine;
    cMachine.m_cGraphics.m_sVendor = QStringLiteral("NVIDIA Corporation");
    // The same version as in the "old NVIDIA driver" row, the newest in the table that still
    // warns.
    cMachine.m_cGraphics.m_sNvidiaRecordedVersion = QStringLiteral("8.17.11.8680");
    QTemporaryDir cDocuments;
    const detail::StartupOptions cPreviousOptions = detail::CurrentStartupOptions();
    detail::StartupOptions cOptions = cPreviousOptions;
    cOptions.documentsFolder = cDocuments.path();
    // Benchmark mode would skip the graphics check, and then no warning would appear.
    cOptions.benchmark = false;
    detail::SetStartupOptions(cOptions);
    // Without the version folder the marker lies in the documents folder itself.
    const QString sMarker = QDir(cDocuments.path()).filePath(QStringLiteral("skipGraphicsCheck.txt"));
    ASSERT_EQ(detail::GraphicsCheckMarkerPath(), sMarker);
    int iShown = 0;
    const GUI::ModalDialogRunner fPreviousRunner = GUI::SetModalDialogRunner([&](QDialog &cDialog) {
        ++iShown;
        QCheckBox *pDontShow = cDialog.findChild<QCheckBox *>();
        // EXPECT is needed here because a failing ASSERT returns without a value, which does not
        // compile in a lambda returning int. The if below guards the pointer instead.
        EXPECT_NE(pDontShow, nullptr);
        if (pDontShow)
        {
            EXPECT_EQ(pDontShow->text(), QStringLiteral("Do not show this warning again"));
            pDontShow->setChecked(true);
        }
        // A result of 1 is QDialog::Accepted, unlike the 0 that the table test returns.
        return 1;
    });
    LogCapture cLog;
    EXPECT_TRUE(detail::CheckHardware());
    EXPECT_EQ(iShown, 1);
    EXPECT_TRUE(QFile::exists(sMarker));
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Graphics Driver Warning Disabled: You can continue to run Kalvex with "
                                                    "out-of-date drivers,<br>but you will very likely experience errors and "
                                                    "unpredictable behavior.")))
        << cLog.Text().toStdString();
    // The next start checks no driver, and no longer refuses graphics it would refuse.
    cMachine.m_cGraphics.m_bContext = false;
    EXPECT_TRUE(detail::CheckHardware());
    EXPECT_EQ(iShown, 1);
    GUI::SetModalDialogRunner(fPreviousRunner);
    detail::SetStartupOptions(cPreviousOptions);
}

} // namespace kalvex::test
