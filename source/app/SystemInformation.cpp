/*
 * Collects facts about the machine and the graphics driver and turns them into a plain-text
 * report. Gather() reads both from the current SystemInformationSource, settles the video memory
 * figure and marks the object as gathered; Report() calls it when needed and then formats the
 * stored facts. The video memory figure passes through several stages, each replacing the last:
 * renderer or default, vendor figure, environment override. Only the process-wide object passes
 * its figure on to the kernel state.
 */
#include "app/SystemInformation.h"

#include "ApplicationResources.h"
#include "Kernel.h"
#include "app/BuildIdentifier.h"
#include "app/LanguageIdentifiers.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/KernelState.h"

#include <QtCore/QCoreApplication>

#include <algorithm>

namespace kalvex::detail {
namespace {

constexpr long long s_iDefaultVideoMemory = 536870912; // 512 MiB
constexpr long long s_iMegabyte = 1048576;
// Limits in megabytes for the environment override. They are unsigned long long because std::clamp
// needs the same type as the parsed number.
constexpr unsigned long long s_iLeastForcedMegabytes = 256;
constexpr unsigned long long s_iMostForcedMegabytes = 65536;

QString SystemInformationText(const char *pText)
{
    // Looked up at each call, so a later report follows a changed translation even though the
    // facts are kept.
    return QCoreApplication::translate("SystemInformation", pText);
}

} // namespace

SystemInformation::SystemInformation() = default;

int SystemInformation::Gather()
{
    // Read into a local first, so a failed query leaves the stored facts as they were.
    MachineFacts cMachine;
    if (!SystemInformationSource::Current().ReadMachine(cMachine))
    {
        Kernel()->MessageBox(Kernel::mtCritical, ApplicationTitle(), SystemInformationText("Query for Processor data failed."));
        InterfaceServices::Current().SetMouseButtonHeld(false);
        return 1;
    }
    m_cMachine = cMachine;
    m_iLanguage = LanguageIdentifier(m_cMachine.m_sLocaleName);
    // Must run before OverrideVideoMemory(), because it sets the video memory figure and would
    // undo the override.
    ReadGraphics();
    OverrideVideoMemory();
    m_bGathered = true;
    // Published after the override, so the kernel state receives the forced figure. Other
    // instances can gather without touching it.
    if (this == &s_cProcessWide)
        SetTotalVideoMemory(m_iVideoMemory);
    return 0;
}

void SystemInformation::ReadGraphics()
{
    m_cGraphics = SystemInformationSource::Current().ReadGraphics();
    // First estimate in bytes, which the vendor branches below may replace. A renderer figure of
    // 2048 gives 2147483648, while zero or less means the default.
    m_iVideoMemory = m_cGraphics.m_iRendererMegabytes > 0 ? m_cGraphics.m_iRendererMegabytes * s_iMegabyte : s_iDefaultVideoMemory;
    m_sCardName = m_cGraphics.m_sVendor.trimmed();
    // The caption keeps the vendor's own text, even when the card name is replaced further down.
    m_sCaption = m_sCardName;
    m_sDriverName = m_cGraphics.m_sRenderer.trimmed();
    m_sDriverVersion = m_cGraphics.m_sVersion.trimmed();
    m_sVideoMode = m_cGraphics.m_sVideoMode;
    const bool bNvidia = m_sCardName.startsWith(QLatin1String("NVIDIA"));
    if (bNvidia || m_sCardName.startsWith(QLatin1String("ATI")))
    {
        // Cleared first because the object may be gathered more than once; ReadNvidia() sets it
        // again when it takes the recorded version.
        m_bNvidiaRegistryVersion = false;
        // A negative kilobyte count means that no figure was reported; zero counts as a figure.
        if (bNvidia)
            ReadNvidia();
        else if (m_cGraphics.m_iAtiFreeKilobytes >= 0)
        {
            Kernel()->Log(QStringLiteral("SysInfo: GL MemInfo (ATI) reports %1 kbyt es of free GPU memory\n").arg(m_cGraphics.m_iAtiFreeKilobytes));
            m_iVideoMemory = m_cGraphics.m_iAtiFreeKilobytes * 1024;
        }
        else
        {
            m_iVideoMemory = s_iDefaultVideoMemory;
            Kernel()->Log(QStringLiteral("SysInfo: GL_ATI_MemInfo (ATI) unsupported\n"));
        }
    }
    // Stands outside the vendor branch, so a recorded ATI version also applies to a vendor text
    // that starts with neither name. Such a card is then listed as "ATI Radeon (Other)".
    if (!bNvidia && !m_cGraphics.m_sAtiRecordedVersion.isEmpty())
    {
        m_sDriverVersion = m_cGraphics.m_sAtiRecordedVersion.trimmed();
        Kernel()->Log(QStringLiteral("SysInfo: ATI release version = %1\n").arg(m_sDriverVersion));
        if (!m_sCardName.startsWith(QLatin1String("ATI")))
            m_sCardName = QStringLiteral("ATI Radeon (Other)");
        m_bAtiRegistryVersion = true;
        Kernel()->Log(QStringLiteral("SysInfo: Video Description: %1\n").arg(m_sCaption));
    }
}

void SystemInformation::ReadNvidia()
{
    // A version of the form d.dd.dd.dddd is the driver's own; otherwise the recorded one.
    const QString &v = m_sDriverVersion;
    // The size test comes first and keeps the indexes in range. "1.23.45.6789" has 12 characters
    // with dots at 1, 4 and 7 and passes; "4.6.0 NVIDIA 535.54" has 19 and gives way to a recorded
    // version. Only the dots are checked, not the digits.
    const bool bDriverForm = v.size() == 12 && v[1] == QLatin1Char('.') && v[4] == QLatin1Char('.') && v[7] == QLatin1Char('.');
    if (!bDriverForm && !m_cGraphics.m_sNvidiaRecordedVersion.isEmpty())
    {
        m_sDriverVersion = m_cGraphics.m_sNvidiaRecordedVersion.trimmed();
        Kernel()->Log(QStringLiteral("SysInfo: NVidia release version = %1 (%2)\n").arg(m_sDriverVersion).arg(m_sDriverVersion.size()));
        m_bNvidiaRegistryVersion = true;
    }
    // Without a figure the estimate made in ReadGraphics() stays. 8388608 kilobytes give
    // 8589934592 bytes.
    if (m_cGraphics.m_iNvidiaKilobytes >= 0)
    {
        Kernel()->Log(QStringLiteral("SysInfo: GL MemInfo (NVidia) reports %1 kbytes of GPU memory\n").arg(m_cGraphics.m_iNvidiaKilobytes));
        m_iVideoMemory = m_cGraphics.m_iNvidiaKilobytes * 1024;
    }
}

void SystemInformation::OverrideVideoMemory()
{
    if (!qEnvironmentVariableIsSet("KALVEX_FORCE_GPU_RAM"))
        return;
    try
    {
        bool bNumber = false;
        // The whole trimmed value must be a decimal number: 512 is accepted, while 512MB is
        // rejected and leaves the measured figure in place.
        const unsigned long long iMegabytes = qEnvironmentVariable("KALVEX_FORCE_GPU_RAM").trimmed().toULongLong(&bNumber, 10);
        if (!bNumber)
        {
            Kernel()->Log(QStringLiteral("SysInfo: Video Ram override error - invalid number of megabytes specified\n"));
            return;
        }
        // Clamping before the cast keeps the product well within long long: 100 is raised to 256
        // and gives 268435456 bytes, 100000 is lowered to 65536 and gives 68719476736.
        m_iVideoMemory = (long long)std::clamp(iMegabytes, s_iLeastForcedMegabytes, s_iMostForcedMegabytes) * s_iMegabyte;
    }
    catch (...)
    {
        // Nothing here throws but an allocation; the measured figure stays.
        Kernel()->Log(QStringLiteral("SysInfo: Video Ram override error.\n"));
    }
}

QString SystemInformation::Report()
{
    // Facts are gathered once and reused by later reports. After a failure the flag stays false,
    // so each new call queries again.
    if (!m_bGathered)
    {
        try
        {
            if (Gather() != 0 || !m_bGathered)
                return FailureText();
        }
        catch (...)
        {
            // Whatever stopped the gathering, the report says it failed; the next one tries again.
            return FailureText();
        }
    }
    const auto Text = &SystemInformationText;
    const MachineFacts &c = m_cMachine;
    QString sReport;
    sReport += Text("OPERATING SYSTEM") + QLatin1Char('\n');
    sReport += Text("Name: %1\n").arg(c.m_sOperatingSystem);
    sReport += Text("Version: %1\n").arg(c.m_sOperatingSystemVersion);
    sReport += Text("Service Pack: %1.%2\n").arg(c.m_iServicePackMajor).arg(c.m_iServicePackMinor);
    sReport += Text("Architecture: %1\n").arg(c.m_sArchitecture);
    sReport += Text("Registered User: %1\n").arg(c.m_sRegisteredUser);
    // Both values go in through one arg() call, so a percent sequence in the locale name is not
    // taken for a placeholder. An identifier of 1033 prints as 0x409.
    sReport += Text("Language: %1 (0x%2)\n").arg(c.m_sLocaleName, QString::number(m_iLanguage, 16));
    sReport += Text("Domain Role: %1\n").arg(c.m_iDomainRole);
    // Integer division drops the remainder, so one byte less than 16384 MB shows as 16383. The
    // cast keeps the division unsigned.
    sReport += Text("Total Physical Memory: %1 MB\n").arg(c.m_iTotalPhysicalMemory / uint64_t(s_iMegabyte));
    sReport += Text("Total Virtual Memory: %1 MB\n").arg(c.m_iTotalVirtualMemory / uint64_t(s_iMegabyte));
    sReport += QLatin1Char('\n') + Text("PROCESSOR") + QLatin1Char('\n');
    sReport += Text("Number of Processors: %1\n").arg(c.m_iProcessors);
    sReport += Text("Logical Processors: %1\n").arg(c.m_iLogicalProcessors);
    sReport += Text("Manufacturer: %1\n").arg(c.m_sProcessorManufacturer);
    sReport += Text("Name: %1\n").arg(c.m_sProcessorName);
    sReport += Text("Version: %1\n").arg(c.m_sProcessorVersion);
    sReport += Text("Description: %1\n").arg(c.m_sProcessorDescription);
    sReport += Text("Address Width: %1\n").arg(c.m_iAddressWidth);
    sReport += Text("Number of Cores: %1\n").arg(c.m_iCores);
    sReport += Text("Max Core Speed: %1 MHz\n").arg(c.m_iMaxClock);
    sReport += QLatin1Char('\n') + Text("VIDEO") + QLatin1Char('\n');
    sReport += Text("Card Name: %1\n").arg(m_sCardName);
    sReport += Text("Memory: %1 MB\n").arg(m_iVideoMemory / s_iMegabyte);
    sReport += Text("Driver Name: %1\n").arg(m_sDriverName);
    sReport += Text("Driver Version: %1\n").arg(m_sDriverVersion);
    sReport += Text("Video Mode: %1\n").arg(m_sVideoMode);
    sReport += QLatin1Char('\n') + Text("APPLICATION") + QLatin1Char('\n');
    sReport += Text("Version: %1\n").arg(VersionText());
    // The last line has no newline, so a caller that appends text must add one.
    sReport += Text("Build ID: %1").arg(BuildIdentifier());
    return sReport;
}

SystemInformation &SystemInformation::ProcessWide()
{
    // Handing out the object gathers nothing; that waits for Gather() or the first Report().
    return s_cProcessWide;
}

QString SystemInformation::FailureText()
{
    return SystemInformationText("Gathering system information failed. Please use a system information tool to "
                                 "collect this data and send us the result.");
}

} // namespace kalvex::detail
