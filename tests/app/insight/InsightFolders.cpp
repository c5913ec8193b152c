#include "InsightFolders.h"

#include "app/CrashHandler.h"
#include "app/usage/UlgClient.h"
#include "app/usage/UlgRegistry.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <memory>
#include <variant>

using namespace orvt::Usagelog;

namespace kalvex::test {
namespace {

std::unique_ptr<QTemporaryDir> &InsightTestFolder()
{
    static std::unique_ptr<QTemporaryDir> s_pFolder;
    return s_pFolder;
}

class InsightFoldersEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InsightTestFolder() = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(InsightTestFolder()->isValid());
        const QString sRoot = InsightTestFolder()->path();
        // A blank in the data folder: the crash report's path must be quoted where it is handed on.
        qputenv("XDG_DATA_HOME", (sRoot + QStringLiteral("/data home")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (sRoot + QStringLiteral("/config")).toUtf8());
        for (QSettings::Format eFormat : {QSettings::NativeFormat, QSettings::IniFormat})
        {
            QSettings::setPath(eFormat, QSettings::UserScope, sRoot + QStringLiteral("/config"));
            QSettings::setPath(eFormat, QSettings::SystemScope, sRoot + QStringLiteral("/machine"));
        }
        QCoreApplication::setOrganizationName(QStringLiteral("Orvantis"));
        QCoreApplication::setApplicationName(QStringLiteral("KalvexInsightTest"));
    }
    void TearDown() override { InsightTestFolder().reset(); }
};

[[maybe_unused]] testing::Environment *const s_pInsightFoldersEnvironment =
    testing::AddGlobalTestEnvironment(new InsightFoldersEnvironment);

QString DescribeValue(const UlgAttribute::Value &vValue)
{
    if (const auto *pText = std::get_if<QString>(&vValue))
        return *pText;
    if (const auto *pNumber = std::get_if<int>(&vValue))
        return QStringLiteral("int:%1").arg(*pNumber);
    return std::get<bool>(vValue) ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

QString InsightTestRoot()
{
    return InsightTestFolder() ? InsightTestFolder()->path() : QString();
}

QString InsightSettingsFile()
{
    return QSettings().fileName();
}

void ClearInsightState()
{
    for (QSettings::Scope eScope : {QSettings::UserScope, QSettings::SystemScope})
    {
        QSettings cHive(QSettings::IniFormat, eScope, QStringLiteral("Orvantis"), QStringLiteral("Usagelog"));
        cHive.clear();
        cHive.sync();
    }
    QSettings cSettings;
    cSettings.clear();
    cSettings.sync();
    QDir(detail::CrashReportFolder()).removeRecursively();
    detail::UlgSetInitialized(false);
}

void SetUsageOptIn(bool bOptedIn)
{
    ASSERT_TRUE(detail::UlgGetSettingWriteDword(1, QStringLiteral("UsagelogOptIn"), bOptedIn ? 1 : 0));
}

QString DescribeWaypoint(const UlgWaypoint &cWaypoint)
{
    QString sText = cWaypoint.Name();
    for (const std::unique_ptr<UlgState> &pState : cWaypoint.States())
    {
        QStringList aAttributes;
        for (const std::unique_ptr<UlgAttribute> &pAttribute : pState->Attributes())
            aAttributes << pAttribute->Name() + u'=' + DescribeValue(pAttribute->Values());
        sText += QStringLiteral("[%1{%2}]").arg(pState->Name(), aAttributes.join(u','));
    }
    return sText;
}

void RecordingSession::Record(const QString &sCall)
{
    m_aCalls << sCall + (detail::UlgIsInitialized() ? QStringLiteral(" (flag set)") : QString());
}

void RecordingSession::Initialize(std::unique_ptr<UlgWaypoint> pStartup, const QString &sUcfgPath,
                                  const QString &sMapFilePath, const QString &sProductId, int iLanguage,
                                  uint32_t iCrashCount, int64_t iUptime, int64_t iCalendarUptime, int iMode,
                                  const QString &sExtra)
{
    Record(QStringLiteral("Initialize %1|%2|%3|%4|%5|%6|%7|%8|%9|%10")
               .arg(DescribeWaypoint(*pStartup), sUcfgPath, sMapFilePath, sProductId)
               .arg(iLanguage)
               .arg(iCrashCount)
               .arg(iUptime)
               .arg(iCalendarUptime)
               .arg(iMode)
               .arg(sExtra));
    UlgSession::Initialize(std::move(pStartup), sUcfgPath, sMapFilePath, sProductId, iLanguage, iCrashCount, iUptime,
                           iCalendarUptime, iMode, sExtra);
}

void RecordingSession::Uninitialize(std::unique_ptr<UlgWaypoint> pShutdown)
{
    Record(QStringLiteral("Uninitialize ") + DescribeWaypoint(*pShutdown));
    UlgSession::Uninitialize(std::move(pShutdown));
}

void RecordingSession::OnCrash(std::unique_ptr<UlgWaypoint> pCrash, uint32_t iCrashCount, int64_t iUptime,
                               int64_t iCalendarUptime)
{
    Record(QStringLiteral("OnCrash %1|%2|%3|%4").arg(DescribeWaypoint(*pCrash)).arg(iCrashCount).arg(iUptime).arg(iCalendarUptime));
    UlgSession::OnCrash(std::move(pCrash), iCrashCount, iUptime, iCalendarUptime);
}

void RecordingSession::WaypointReached(std::unique_ptr<UlgWaypoint> pWaypoint)
{
    Record(QStringLiteral("WaypointReached ") + DescribeWaypoint(*pWaypoint));
    UlgSession::WaypointReached(std::move(pWaypoint));
}

void RecordingSession::DisplayOptInDialog(QWidget *pParent, bool bFlag)
{
    Record(QStringLiteral("DisplayOptInDialog %1 %2").arg(pParent ? "window" : "null").arg(bFlag));
    UlgSession::DisplayOptInDialog(pParent, bFlag);
}

bool RecordingSession::IsUsagelogActive()
{
    Record(QStringLiteral("IsUsagelogActive"));
    return UlgSession::IsUsagelogActive();
}

void RecordingSession::CheckPrevCloseStatus(QWidget *pParent, const QString &sProduct)
{
    Record(QStringLiteral("CheckPrevCloseStatus %1 %2").arg(pParent ? "window" : "null", sProduct));
    UlgSession::CheckPrevCloseStatus(pParent, sProduct);
}

void RecordingSession::UpdateLanguage(int iLanguage, const QString &sResourceLibrary)
{
    Record(QStringLiteral("UpdateLanguage %1 %2").arg(iLanguage).arg(sResourceLibrary));
    UlgSession::UpdateLanguage(iLanguage, sResourceLibrary);
}

} // namespace kalvex::test
