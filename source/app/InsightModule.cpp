/*
 * Sends usage actions to the usage log through a single module, which can be replaced by an
 * installed one. Several of the other entry points do nothing here.
 */
#include "InsightModule.h"

#include "Usagelog/UlgFacade.h"
#include "app/usage/UlgClient.h"

#include <utility>

namespace kalvex {

namespace {
InsightModule *s_pInstalledModule = nullptr;
} // namespace

InsightModule::InsightModule() = default;
InsightModule::~InsightModule() = default;

InsightModule &InsightModule::Instance()
{
    if (s_pInstalledModule)
        return *s_pInstalledModule;
    // Built at the first call that finds no installed module, and used again whenever none is
    // installed.
    static InsightModule s_cModule;
    return s_cModule;
}

// Returns the module installed before, so that a caller can put it back; null brings back the
// built-in one. The module is not deleted here, so it must outlive its installation.
InsightModule *InsightModule::Install(InsightModule *pModule)
{
    return std::exchange(s_pInstalledModule, pModule);
}

void InsightModule::ReportAction(const QString &sAction)
{
    // Usage reporting runs only once the usage client was started, which this system never does.
    if (sAction.isEmpty() || !detail::UlgIsInitialized())
        return;
    orvt::Usagelog::UlgFacade::SendWaypoint(QStringLiteral("Kalvex.Action"), QStringLiteral("Kalvex.Action.Info"),
                                            QStringLiteral("Kalvex.Action.Name"), sAction);
}

void InsightModule::DisplayOptInDialog(bool bFlag)
{
    orvt::Usagelog::UlgFacade::DisplayOptInDialog(nullptr, bFlag);
}

void InsightModule::ReportMouseClick()
{
}

void InsightModule::ShowOptInDialog(bool)
{
}

void InsightModule::CheckPreviousClose()
{
}

} // namespace kalvex
