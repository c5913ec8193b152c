#include "gui/widgets/MarkingMenuManager.h"

#include "Radialcmd/RadialController.h"

namespace GUI {

MarkingMenuManager::MarkingMenuManager()
    : m_aGroupNames{QStringLiteral("Sculpt Tools"), QStringLiteral("Paint Tools"), QStringLiteral("Pose Tools"),
                    QStringLiteral("Select/Move Tools")}
{
    orvt::Radialcmd::RadialController &cController = orvt::Radialcmd::RadialController::Instance();
    orvt::Radialcmd::RadialOptions cOptions = cController.Options();
    cOptions.m_iTheme = 1;
    cOptions.m_iLayout = 0;
    cController.ApplyOptions(cOptions);
}

MarkingMenuManager &MarkingMenuManager::Instance()
{
    static auto *s_pManager = new MarkingMenuManager();
    return *s_pManager;
}

} // namespace GUI
