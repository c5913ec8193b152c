#include "objectmodel/ApplicationServices.h"

#include "app/HelpSystem.h"
#include "app/KalvexApplication.h"
#include "preferences/LanguageLists.h"
#include "foundation/StartupOptions.h"
#include "foundation/Interactivity.h"
#include "objectmodel/ServiceSlot.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace kalvex::detail {
namespace {

constinit ApplicationServices *s_pInstalledApplicationServices = nullptr;

} // namespace

ApplicationServices::~ApplicationServices() = default;

int ApplicationServices::MessageBox(Kernel::MessageBoxType eType, const QString &sTitle, const QString &sText, int iButtons,
                                    int iDefaultButton)
{
    return Kernel()->MessageBox(eType, sTitle, sText, iButtons, iDefaultButton);
}

int ApplicationServices::DetailedMessageBox(Kernel::MessageBoxType eType, const QString &sTitle, const QString &sText,
                                            const QString &sDetails)
{
    switch (eType)
    {
    case Kernel::mtInformation:
        return ShowDetailedMessageBox(MessageBoxType::Information, sTitle, sText, sDetails);
    case Kernel::mtWarning:
        return ShowDetailedMessageBox(MessageBoxType::Warning, sTitle, sText, sDetails);
    case Kernel::mtQuestion:
        return ShowDetailedMessageBox(MessageBoxType::Question, sTitle, sText, sDetails);
    case Kernel::mtCritical:
        return ShowDetailedMessageBox(MessageBoxType::Critical, sTitle, sText, sDetails);
    }
    return 0;
}

void ApplicationServices::OneTimeMessageBox(Kernel::MessageBoxType eType, const QString &sTitle, const QString &sText)
{
    Kernel()->OneTimeMessageBox(eType, sTitle, sText);
}

void ApplicationServices::SetStatus(const QString &, int)
{
}

QString ApplicationServices::StatusText() const
{
    return QString();
}

// The kernel's progress run, which repaints at every hundredth of the total whatever step
// the caller names.
void ApplicationServices::ProgressStart(const QString &sText, int64_t iTotal, int64_t)
{
    Kernel()->ProgressStart(sText, unsigned(std::clamp<int64_t>(iTotal, 0, UINT_MAX)));
}

void ApplicationServices::ProgressAdd()
{
    Kernel()->ProgressAdd();
}

void ApplicationServices::ProgressSet(int64_t iValue)
{
    Kernel()->ProgressSet(unsigned(std::clamp<int64_t>(iValue, 0, UINT_MAX)));
}

void ApplicationServices::ProgressEnd()
{
    Kernel()->ProgressEnd();
}

void ApplicationServices::WaitCursorEnd()
{
}

void ApplicationServices::Log(const QString &sText)
{
    Kernel()->Log(sText);
}

bool ApplicationServices::IsModeOn(RunMode eMode) const
{
    const StartupOptions &cOptions = CurrentStartupOptions();
    switch (eMode)
    {
    case RunMode::Benchmark:
        return cOptions.benchmark;
    case RunMode::SaveBenchmark:
        return cOptions.recordBenchmark;
    case RunMode::SaveTest:
        return cOptions.testRecording;
    case RunMode::Test:
        return cOptions.testMode;
    case RunMode::Capture3DView:
        return cOptions.capture3DView;
    case RunMode::SoftBrush:
        return cOptions.softBrush;
    case RunMode::MapExtraction:
        return cOptions.mapExtraction;
    }
    return false;
}

QMap<QString, QString> ApplicationServices::LanguageList(int iKind, bool bAutomatic) const
{
    return detail::LanguageList(iKind, bAutomatic);
}

void ApplicationServices::SetInterfaceLanguage(const QString &sCode)
{
    if (KalvexApplication *pApplication = KalvexApplication::Instance())
        pApplication->SetLanguage(sCode);
}

QString ApplicationServices::HelpUrl(const QString &sTopic)
{
    return detail::HelpUrl(sTopic).toString();
}

QWidget *ApplicationServices::FirstPanel() const
{
    return nullptr;
}

ApplicationServices &ApplicationServices::Current()
{
    return CurrentService(s_pInstalledApplicationServices);
}

ApplicationServices *ApplicationServices::Install(ApplicationServices *pServices)
{
    return std::exchange(s_pInstalledApplicationServices, pServices);
}

} // namespace kalvex::detail
