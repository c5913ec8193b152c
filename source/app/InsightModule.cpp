#include "InsightModule.h"

#include "ApplicationResources.h"
#include "Kernel.h"
#include "LogFile.h"
#include "Preferences.h"
#include "Usagelog/UlgFacade.h"
#include "app/BuildIdentifier.h"
#include "app/CrashHandler.h"
#include "app/CrashReports.h"
#include "app/ProductInformationArgument.h"
#include "app/QuotePathWithBlanks.h"
#include "app/ReadRegistryText.h"
#include "app/SessionMetrics.h"
#include "app/LanguageIdentifiers.h"
#include "app/usage/UlgClient.h"
#include "foundation/StartupOptions.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileDevice>

#include <fcntl.h>

#include <utility>

using namespace orvt::Usagelog;

namespace kalvex {
namespace {

InsightModule *s_pInstalledModule = nullptr;

/// The language identifier handed to the usage library; English until a locale is matched.
int s_iUsageLanguage = int(detail::s_iEnglishLanguageIdentifier);

/// The product's identifier, fixed in the build.
const QString s_sBuildProductId = QStringLiteral("{6F0B3C52-8D4E-4A61-9E27-3B5C1A7D9E04}");

QString ModuleApplicationFolder()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

std::unique_ptr<UlgWaypoint> OneValueWaypoint(const QString &sWaypoint, const QString &sState,
                                              const QString &sAttribute, UlgAttribute::Value vValue)
{
    std::unique_ptr<UlgState> pState = UlgState::Create(sState);
    pState->AddAttribute(UlgAttribute::Create(sAttribute, std::move(vValue)));
    std::unique_ptr<UlgWaypoint> pWaypoint = UlgWaypoint::Create(sWaypoint);
    pWaypoint->AddState(std::move(pState));
    return pWaypoint;
}

std::unique_ptr<UlgWaypoint> StartupWaypoint()
{
    static const char *const s_aOsAttributes[] = {
        "COMMON.OS_NAME",    "COMMON.OS_VERSION",    "COMMON.OS_SYSTEM_NAME", "COMMON.OS_SYSTEM_MANU",
        "COMMON.OS_SYSTEM_TYPE", "COMMON.OS_WINDOWS_DIR", "COMMON.OS_SYSTEM_DIR", "COMMON.OS_LOCALE",
        "COMMON.OS_TOTAL_MEMORY", "COMMON.OS_TOTAL_V_MEM"};
    std::unique_ptr<UlgWaypoint> pWaypoint = UlgWaypoint::Create(QStringLiteral("COMMON.STARTUP"));
    std::unique_ptr<UlgState> pState = UlgState::Create(QStringLiteral("COMMON.OS_INFO"));
    for (const char *pName : s_aOsAttributes)
        pState->AddAttribute(UlgAttribute::Create(QLatin1String(pName), QStringLiteral("TODO")));
    pWaypoint->AddState(std::move(pState));
    return pWaypoint;
}

// The log's descriptor, duplicated so that it stays open for the crash path; -1 when the log
// writes to no file (the crash line then goes to standard error, as the log's own would). A
// log made for a file name owns that file as its direct child.
int CrashLogDescriptor()
{
    const utils::LogFile *pLog = utils::LogFile::Default();
    const auto *pFile = pLog ? pLog->findChild<const QFileDevice *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    const int iDescriptor = pFile && pFile->isOpen() ? pFile->handle() : -1;
    return iDescriptor >= 0 ? fcntl(iDescriptor, F_DUPFD_CLOEXEC, 3) : -1;
}

} // namespace

InsightModule::InsightModule()
    : m_sUcfgConfigPath(ModuleApplicationFolder() + QStringLiteral("/Ucfg/ucfgconfig.xml")),
      m_sMapFilePath(ModuleApplicationFolder() + QStringLiteral("/Usagelog/mapfile.mlm")),
      m_sProductId(s_sBuildProductId), m_sProductName(QStringLiteral("Kalvex"))
{
}

InsightModule::~InsightModule() = default;

InsightModule &InsightModule::Instance()
{
    if (s_pInstalledModule)
        return *s_pInstalledModule;
    static InsightModule *s_pModule = new InsightModule;
    return *s_pModule;
}

InsightModule *InsightModule::Install(InsightModule *pModule)
{
    return std::exchange(s_pInstalledModule, pModule);
}

int InsightModule::CountPreviousCrashes()
{
    SessionMetrics &cMetrics = SessionMetrics::Instance();
    const QString sBuild = detail::BuildIdentifier();
    int iCounted = 0;
    for (const detail::CrashReportRecord &cReport : detail::UncountedCrashReports(detail::CrashReportFolder()))
    {
        // Marked first: a report that cannot be marked is not counted, so none counts twice.
        const QString sCounted = detail::MarkCrashReportCounted(cReport.m_sFile);
        if (sCounted.isEmpty() || cReport.m_sBuild != sBuild)
            continue;
        cMetrics.CountReportedCrash(cReport.m_iUptime, cReport.m_iCalendarUptime);
        m_sDumpPath = sCounted;
        ++iCounted;
    }
    return iCounted;
}

void InsightModule::Initialize()
{
    SessionMetrics &cMetrics = SessionMetrics::Instance();
    const int iCrashes = CountPreviousCrashes();
    cMetrics.CountSessionStart();
    cMetrics.Account();
    cMetrics.Save();
    if (iCrashes > 0)
    {
        m_bCrashNoticeDue = true;
        // The crash notice of the previous session, which its handler could not safely send.
        if (detail::UlgIsOptedIn(detail::UlgReleaseKind::Release))
        {
            UlgFacade::OnCrash(UlgWaypoint::Create(QStringLiteral("COMMON.CRASH")), cMetrics.CrashCount(),
                               cMetrics.Uptime(), cMetrics.CalendarUptime());
            UlgFacade::Uninitialize(UlgWaypoint::Create(QStringLiteral("COMMON.SHUTDOWN")));
        }
    }
    if (detail::CurrentStartupOptions().handleExceptions)
        InstallExceptionFilter();

    std::unique_ptr<UlgWaypoint> pStartup = StartupWaypoint();
    FillLanguageTable();
    const Preferences *pPreferences = Kernel() ? Kernel()->Preferences() : nullptr;
    const QString sLocale = pPreferences ? pPreferences->locale.Value() : QString();
    // The preference only selects an entry of the table; the library's folder is named by
    // the table's own text.
    const auto iEntry = m_aLanguageTable.constFind(sLocale);
    if (iEntry != m_aLanguageTable.constEnd())
        s_iUsageLanguage = iEntry.value();
    QString sSubscription;
    if (ReadRegistryText(detail::RegistryRoot::CurrentUser, QStringLiteral("Software\\Orvantis\\PostMiniDump\\Settings"),
                         QStringLiteral("SubscriptionMacID"), sSubscription))
        m_sProductId = sSubscription;
    UlgFacade::Initialize(std::move(pStartup), m_sUcfgConfigPath, m_sMapFilePath, m_sProductId, s_iUsageLanguage,
                          cMetrics.CrashCount(), cMetrics.Uptime(), cMetrics.CalendarUptime(), 0, QString());
    if (s_iUsageLanguage != int(detail::s_iEnglishLanguageIdentifier) && iEntry != m_aLanguageTable.constEnd())
    {
        const QString sFolder = Kernel() ? Kernel()->ApplicationDirectory() : ModuleApplicationFolder();
        UlgFacade::UpdateLanguage(s_iUsageLanguage, QDir::toNativeSeparators(sFolder + QStringLiteral("/Usagelog/") +
                                                                             iEntry.key() + QStringLiteral("/UsagelogRes.dll")));
    }
    detail::UlgSetInitialized(true);
}

void InsightModule::Shutdown()
{
    SessionMetrics &cMetrics = SessionMetrics::Instance();
    cMetrics.CountCleanClose();
    cMetrics.Save();
    if (!detail::UlgIsInitialized())
        return;
    UlgFacade::Uninitialize(UlgWaypoint::Create(QStringLiteral("COMMON.SHUTDOWN")));
    detail::UlgSetInitialized(false);
}

void InsightModule::ReportAction(const QString &sAction)
{
    if (sAction.isEmpty() || !detail::UlgIsInitialized())
        return;
    UlgFacade::WaypointReached(OneValueWaypoint(QStringLiteral("Kalvex.Action"), QStringLiteral("Kalvex.Action.Info"),
                                                QStringLiteral("Kalvex.Action.Name"), sAction));
}

void InsightModule::ReportMouseClick()
{
    if (!detail::UlgIsInitialized())
        return;
    UlgFacade::WaypointReached(OneValueWaypoint(QStringLiteral("Kalvex.MouseClick"),
                                                QStringLiteral("Kalvex.MouseClick.State"),
                                                QStringLiteral("Kalvex.MouseClick.Release"), 1));
}

void InsightModule::ReportHelpLocation()
{
    if (!detail::UlgIsInitialized())
        return;
    const Preferences *pPreferences = Kernel() ? Kernel()->Preferences() : nullptr;
    const int iType = pPreferences ? pPreferences->helptype.Value() : 0;
    const QString sLocation = pPreferences ? pPreferences->helplocation.Value() : QString();
    const bool bOnline = iType == 0 || (iType == 2 && (sLocation.startsWith(QLatin1String("http://")) ||
                                                       sLocation.startsWith(QLatin1String("https://"))));
    UlgFacade::WaypointReached(OneValueWaypoint(QStringLiteral("ME.HELP"), QStringLiteral("ME.HELP_LOCATION"),
                                                QStringLiteral("ME.HELP_LOCATION_ONLINE"), bOnline));
}

void InsightModule::ShowOptInDialog(bool bStartup)
{
    UlgFacade::DisplayOptInDialog(nullptr, bStartup);
}

void InsightModule::CheckPreviousClose()
{
    if (std::exchange(m_bCrashNoticeDue, false) && Kernel())
        Kernel()->MessageBox(Kernel::mtCritical, QCoreApplication::translate("InsightModule", "Error"),
                             QCoreApplication::translate("InsightModule",
                                                         "An unknown error has occurred while performing the "
                                                         "operation.\nWe are sorry for the inconvenience."));
    if (UlgFacade::IsUsagelogActive())
        UlgFacade::CheckPrevCloseStatus(nullptr, QStringLiteral("Kalvex"));
}

bool InsightModule::InstallExceptionFilter()
{
    detail::CrashHandlerSetup cSetup;
    cSetup.m_sFolder = detail::CrashReportFolder();
    cSetup.m_sBuild = detail::BuildIdentifier();
    cSetup.m_pMetrics = &SessionMetrics::Instance();
    if (!detail::IsCrashHandlerInstalled())
        cSetup.m_iLogDescriptor = CrashLogDescriptor();
    return detail::InstallCrashHandler(cSetup);
}

void InsightModule::UnhandledExceptionFilter(int iSignal, const void *pFaultAddress)
{
    detail::WriteCrashLogLine();
    WriteMiniDump(iSignal, pFaultAddress);
}

bool InsightModule::WriteMiniDump(int iSignal, const void *pFaultAddress)
{
    return detail::WriteCrashReport(iSignal, pFaultAddress);
}

void InsightModule::CrashSenderArguments(QStringList &outArguments) const
{
    const SessionMetrics &cMetrics = SessionMetrics::Instance();
    outArguments.clear();
    QString sUcfg = m_sUcfgConfigPath;
    QuotePathWithBlanks(sUcfg);
    QString sDump = m_sDumpPath;
    QuotePathWithBlanks(sDump);

    const QString sElement = detail::ProductInformationArgument({
        {QStringLiteral("name"), m_sProductName},
        {QStringLiteral("build_version"), detail::BuildIdentifier()},
        {QStringLiteral("registry_version"), QStringLiteral("2011")},
        {QStringLiteral("registry_localeID"), QStringLiteral("0")},
        {QStringLiteral("uptime"), QString::number(cMetrics.Uptime())},
        {QStringLiteral("session_start_count"), QString::number(cMetrics.SessionStartCount())},
        {QStringLiteral("session_clean_close_count"), QString::number(cMetrics.CleanCloseCount())},
        {QStringLiteral("current_session_length"), QString::number(cMetrics.CurrentSessionLength())}});
    outArguments << QStringLiteral("/UcfgTOKEN ") + sUcfg
                 << QStringLiteral("/CADSETTINGSPATH SOFTWARE\\Orvantis\\Kalvex\\") + VersionText() +
                        QStringLiteral("\\Faultrep\\Settings")
                 << QStringLiteral("/DMP ") + sDump << QStringLiteral("/APPICON %1.exe").arg(m_sProductName)
                 << QStringLiteral("/APPICONID 101") << QStringLiteral("/APPXML ") + sElement;
}

bool InsightModule::StartCrashSender()
{
    QString sCommand = ModuleApplicationFolder() + QStringLiteral("/Crashpost.exe");
    QuotePathWithBlanks(sCommand);
    QStringList aArguments;
    CrashSenderArguments(aArguments);
    for (const QString &sArgument : aArguments)
        sCommand += u' ' + sArgument;
    utils::LogFile::Log(QCoreApplication::translate("InsightModule", "Could not start Crashpost (%1)").arg(sCommand) +
                        u'\n');
    return false;
}

void InsightModule::FillLanguageTable()
{
    for (const detail::LanguageIdentifierEntry &cEntry : detail::LanguageIdentifierTable())
        m_aLanguageTable.insert(QString::fromLatin1(cEntry.m_pLocaleName), int(cEntry.m_iIdentifier));
}

} // namespace kalvex
