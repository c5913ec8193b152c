// The system information report from a known machine, its gathering rules, the graphics
// memory override, and the real machine under the X server.
#include "ApplicationResources.h"
#include "Kernel.h"
#include "app/BuildIdentifier.h"
#include "app/LanguageIdentifiers.h"
#include "app/SystemInformation.h"
#include "KnownMachine.h"
#include "gui/GuiApplication.h"
#include "gui/dialogs/SysInfoWindow.h"
#include "support/LogCapture.h"

#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>

#include <gtest/gtest.h>

namespace kalvex::test {

// Compares the whole text, so a changed label, order or unit in the report fails here. The values
// come from `KnownMachine`; the version and build identifier are filled in from the running build,
// which keeps the test valid from one build to the next.
TEST(SystemInformation, ReportOfAKnownMachine)
{
    KnownMachine cMachine;
    detail::SystemInformation cInformation;
    const QString sExpected = QStringLiteral("OPERATING SYSTEM\n"
                                             "Name: Debian GNU/Linux\n"
                                             "Version: 12 (bookworm)\n"
                                             "Service Pack: 0.0\n"
                                             "Architecture: x86_64\n"
                                             "Registered User: artist\n"
                                             "Language: de_DE (0x407)\n"
                                             "Domain Role: 0\n"
                                             "Total Physical Memory: 16384 MB\n"
                                             "Total Virtual Memory: 134217728 MB\n"
                                             "\n"
                                             "PROCESSOR\n"
                                             "Number of Processors: 1\n"
                                             "Logical Processors: 8\n"
                                             "Manufacturer: GenuineIntel\n"
                                             "Name: Test CPU @ 3.00GHz\n"
                                             "Version: Model 158, Stepping 10\n"
                                             "Description: x86_64 Family 6 Model 158 Stepping 10\n"
                                             "Address Width: 64\n"
                                             "Number of Cores: 4\n"
                                             "Max Core Speed: 4700 MHz\n"
                                             "\n"
                                             "VIDEO\n"
                                             "Card Name: Mesa\n"
                                             "Memory: 3072 MB\n"
                                             "Driver Name: llvmpipe (LLVM 15.0.6, 256 bits)\n"
                                             "Driver Version: 4.5 (Compatibility Profile) Mesa 22.3.6\n"
                                             "Video Mode: 1280 x 1024, 24 bits\n"
                                             "\n"
                                             "APPLICATION\n"
                                             "Version: %1\n"
                                             "Build ID: %2")
                                  .arg(VersionText(), detail::BuildIdentifier());
    // Compared as `std::string` so that a failure prints readable text.
    EXPECT_EQ(cInformation.Report().toStdString(), sExpected.toStdString());
    EXPECT_EQ(cInformation.Caption(), QStringLiteral("Mesa"));
    // The flag starts as true and turns false when an NVIDIA or ATI card is gathered without a
    // recorded driver version; "Mesa" takes neither path.
    EXPECT_TRUE(cInformation.NvidiaRegistryVersion()) << "neither NVIDIA nor ATI: left as it starts";
    // The second report does not gather again.
    EXPECT_EQ(cInformation.Report(), sExpected);
    // Two reports, one read: the successful gathering is kept in the object. Tests that change the
    // machine therefore need a new `SystemInformation` for each state.
    EXPECT_EQ(cMachine.m_iReads, 1);
}

TEST(SystemInformation, LanguageIdentifiersOfTheTranslatedLocales)
{
    // Pins the number of entries, so adding or removing a locale has to be done here too.
    EXPECT_EQ(detail::LanguageIdentifierTable().size(), 13u);
    const struct
    {
        // A locale that is not known gives 0 and does not fall back to its language: "de_AT" is 0
        // although the report above shows 0x407 for "de_DE". The bare "en" is known and gives the
        // same 1033 as "en_US".
        const char *pLocale;
        uint32_t iIdentifier;
    } aCases[] = {{"en_US", 1033}, {"en", 1033}, {"cs_CZ", 1029}, {"ja_JP", 1041}, {"zh_TW", 1028}, {"zh_CN", 2052}, {"de_AT", 0}, {"C", 0}};
    for (const auto &cCase : aCases)
        EXPECT_EQ(detail::LanguageIdentifier(QString::fromLatin1(cCase.pLocale)), cCase.iIdentifier) << cCase.pLocale;
}

// A failure must not be remembered: the same object answers the failure text first and the full
// report once the machine can be read.
TEST(SystemInformation, FailedGatheringAnswersTheFailureTextAndTriesAgainNextTime)
{
    KnownMachine cMachine;
    cMachine.m_bReadable = false;
    detail::SystemInformation cInformation;
    LogCapture cLog;
    EXPECT_EQ(cInformation.Report(), detail::SystemInformation::FailureText());
    EXPECT_FALSE(cInformation.Gathered());
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Query for Processor data failed."))) << cLog.Text().toStdString();
    cMachine.m_bReadable = true;
    EXPECT_TRUE(cInformation.Report().startsWith(QStringLiteral("OPERATING SYSTEM\n")));
    // The failed attempt counts as a read too, hence one for each call of `Report()`.
    EXPECT_EQ(cMachine.m_iReads, 2);
}

// Each row sets the vendor, the answers of the two vendor queries (-1 for no answer) and perhaps
// the override, then checks the resulting size and the exact log.
TEST(SystemInformation, VendorMemoryQueriesAndTheOverride)
{
    KnownMachine cMachine;
    struct Case
    {
        const char *pVendor;
        long long iNvidiaKilobytes;
        long long iAtiKilobytes;
        const char *pForced; // null: not set
        // Expected size in megabytes; the check shifts it by 20 to get bytes, so 8192 stands for
        // 8192 << 20.
        long long iMegabytes;
        // Null means that nothing at all may be logged.
        const char *pLogLine;
    };
    // The vendor decides which query counts: "Mesa" ignores both 4096 answers and keeps the
    // machine's 3072 MB. NVIDIA's 8388608 KB / 1024 give 8192 MB; without an answer it silently
    // keeps 3072, while ATI logs a line and takes 512. The override is held between 256 and 65536
    // MB, so "100" gives 256 and "100000" gives 65536. Spaces around the number are accepted;
    // "abc" is reported and leaves 3072.
    const Case aCases[] = {
        {"Mesa", 4096, 4096, nullptr, 3072, nullptr},
        {"NVIDIA Corporation", 8388608, -1, nullptr, 8192, "SysInfo: GL MemInfo (NVidia) reports 8388608 kbytes of GPU memory\n"},
        {"NVIDIA Corporation", -1, -1, nullptr, 3072, nullptr},
        {"ATI Technologies Inc.", -1, 1048576, nullptr, 1024, "SysInfo: GL MemInfo (ATI) reports 1048576 kbyt es of free GPU memory\n"},
        {"ATI Technologies Inc.", -1, -1, nullptr, 512, "SysInfo: GL_ATI_MemInfo (ATI) unsupported\n"},
        {"Mesa", -1, -1, "100", 256, nullptr},
        {"Mesa", -1, -1, "100000", 65536, nullptr},
        {"Mesa", -1, -1, " 2048 ", 2048, nullptr},
        {"Mesa", -1, -1, "abc", 3072, "SysInfo: Video Ram override error - invalid number of megabytes specified\n"},
    };
    for (const Case &cCase : aCases)
    {
        // The machine is shared by the rows, so all three fields are set anew each time and
        // nothing is left from the row before.
        cMachine.m_cGraphics.m_sVendor = QString::fromLatin1(cCase.pVendor);
        cMachine.m_cGraphics.m_iNvidiaKilobytes = cCase.iNvidiaKilobytes;
        cMachine.m_cGraphics.m_iAtiFreeKilobytes = cCase.iAtiKilobytes;
        if (cCase.pForced)
            qputenv("KALVEX_FORCE_GPU_RAM", cCase.pForced);
        // A new capture and a new information object for each row: the log is compared as a whole,
        // and gathered values would otherwise stay.
        LogCapture cLog;
        detail::SystemInformation cInformation;
        EXPECT_EQ(cInformation.Gather(), 0);
        // The override is read during `Gather()`, so the variable can go before the checks. Left
        // set, it would force the size in the rows that follow.
        qunsetenv("KALVEX_FORCE_GPU_RAM");
        EXPECT_EQ(cInformation.VideoMemory(), cCase.iMegabytes << 20) << cCase.pVendor << " " << (cCase.pForced ? cCase.pForced : "");
        EXPECT_EQ(cLog.Text().toStdString(), cCase.pLogLine ? cCase.pLogLine : "");
        // The flag stays true for "Mesa" and drops to false for both card vendors, because these
        // rows leave the recorded versions as the machine has them.
        const bool bVendor = cMachine.m_cGraphics.m_sVendor.startsWith(QLatin1String("NVIDIA")) ||
                             cMachine.m_cGraphics.m_sVendor.startsWith(QLatin1String("ATI"));
        EXPECT_EQ(cInformation.NvidiaRegistryVersion(), !bVendor) << "no registry here: no version read";
        EXPECT_FALSE(cInformation.AtiRegistryVersion());
    }
}

// Asks OpenGL directly and expects the gathered information to agree, so the test holds for any
// driver and fixes no names of its own.
TEST(SystemInformation, ThisMachineUnderTheXServer)
{
    GuiApplication();
    QOffscreenSurface cSurface;
    cSurface.create();
    QOpenGLContext cContext;
    if (!cContext.create() || !cContext.makeCurrent(&cSurface))
        GTEST_SKIP() << "no OpenGL here";
    // Works only while the context is current, so both strings are fetched before `doneCurrent()`.
    // Trimmed, as the gathered strings are expected without outer spaces.
    const auto Text = [&](GLenum eName) {
        return QString::fromUtf8(reinterpret_cast<const char *>(cContext.functions()->glGetString(eName))).trimmed();
    };
    const QString sVendor = Text(GL_VENDOR), sRenderer = Text(GL_RENDERER);
    cContext.doneCurrent();

    // The process-wide object may have been filled by an earlier test, so nothing is said here
    // about when or how often it gathers.
    detail::SystemInformation &cInformation = detail::SystemInformation::ProcessWide();
    const QString sReport = cInformation.Report();
    ASSERT_TRUE(cInformation.Gathered()) << sReport.toStdString();
    EXPECT_EQ(cInformation.CardName(), sVendor);
    EXPECT_EQ(cInformation.Caption(), sVendor);
    EXPECT_EQ(cInformation.DriverName(), sRenderer);
    // The version text begins with the OpenGL major version, as "4.5 (Compatibility Profile) ..."
    // begins with 4.
    EXPECT_TRUE(cInformation.DriverVersion().startsWith(QString::number(cInformation.Graphics().m_iMajorVersion)));
    EXPECT_GE(cInformation.VideoMemory(), 1LL << 20);
    if (QGuiApplication::platformName() == QLatin1String("xcb") && sVendor == QLatin1String("Mesa"))
    {
        EXPECT_GT(cInformation.Graphics().m_iRendererMegabytes, 0) << "Mesa's GLX tells its memory";
    }
    else if (cInformation.Graphics().m_iRendererMegabytes < 0)
    {
        // A negative renderer value means no answer; the size is then 512 MB, as 512 << 20 =
        // 536870912.
        EXPECT_EQ(cInformation.VideoMemory(), 536870912);
    }
    EXPECT_EQ(Kernel()->TotalVideoMemory(), cInformation.VideoMemory());
    EXPECT_TRUE(sReport.contains(QStringLiteral("Driver Name: ") + sRenderer + QLatin1Char('\n')));
    EXPECT_TRUE(sReport.contains(QStringLiteral("Total Physical Memory: ")));
    EXPECT_FALSE(sReport.contains(QStringLiteral("Max Core Speed: 0 MHz")));
}

} // namespace kalvex::test

namespace kalvex::test {

// A driver version recorded by the system takes precedence over the OpenGL version text, and for
// an unknown vendor it also decides the card name. Each state is gathered into a new object.
TEST(SystemInformation, RecordedDriverVersionsReplaceTheOpenGLOne)
{
    KnownMachine cMachine;
    // Another vendor with an ATI record: an ATI card.
    cMachine.m_cGraphics.m_sAtiRecordedVersion = QStringLiteral(" 8.562.0.0 ");
    detail::SystemInformation cOther;
    ASSERT_EQ(cOther.Gather(), 0);
    EXPECT_EQ(cOther.CardName(), QStringLiteral("ATI Radeon (Other)"));
    // The record is set with outer spaces and must come back trimmed.
    EXPECT_EQ(cOther.DriverVersion(), QStringLiteral("8.562.0.0"));
    EXPECT_TRUE(cOther.AtiRegistryVersion());
    // NVIDIA: a version of the driver's own form d.dd.dd.dddd is kept, another is replaced.
    cMachine.m_cGraphics.m_sAtiRecordedVersion.clear();
    cMachine.m_cGraphics.m_sVendor = QStringLiteral("NVIDIA Corporation");
    cMachine.m_cGraphics.m_sNvidiaRecordedVersion = QStringLiteral("8.17.11.8680");
    for (const char *pVersion : {"9.18.13.4174", "4.6.0 NVIDIA 535.54.03"})
    {
        cMachine.m_cGraphics.m_sVersion = QString::fromLatin1(pVersion);
        detail::SystemInformation cNvidia;
        ASSERT_EQ(cNvidia.Gather(), 0);
        // Enough to tell these two inputs apart: "9.18.13.4174" has 12 characters, the other text
        // 22. It is not a general test of the form.
        const bool bOwnForm = cMachine.m_cGraphics.m_sVersion.size() == 12;
        EXPECT_EQ(cNvidia.DriverVersion(), bOwnForm ? QString::fromLatin1(pVersion) : QStringLiteral("8.17.11.8680"));
        // True exactly when the recorded version replaced the one from OpenGL.
        EXPECT_EQ(cNvidia.NvidiaRegistryVersion(), !bOwnForm);
    }
}

} // namespace kalvex::test

namespace kalvex::test {

TEST(SysInfoWindow, BenchmarkResultStandsAboveTheReportAndIsLogged)
{
    GuiApplication();
    LogCapture cLog;
    GUI::SysInfoWindow cWindow(nullptr, QStringLiteral("42 strokes"));
    EXPECT_EQ(cWindow.objectName(), QStringLiteral("log"));
    EXPECT_EQ(cWindow.windowTitle(), QStringLiteral("System Information"));
    EXPECT_FALSE(cWindow.isModal());
    // The benchmark text comes first and the build identifier last, with no line break after it.
    EXPECT_TRUE(cWindow.m_sText.startsWith(QStringLiteral("PERFORMANCE\n42 strokes\n")));
    EXPECT_TRUE(cWindow.m_sText.endsWith(QStringLiteral("Build ID: ") + detail::BuildIdentifier()));
    EXPECT_TRUE(cLog.Text().endsWith(cWindow.m_sText));
}

} // namespace kalvex::test
