/*
 * Holds the process-wide switches of level creation and sends level reports to the application
 * services, dropping those that the message switch silences.
 */
#include "subdivision/SubdivisionSettings.h"

#include "Kernel.h"
#include "objectmodel/ApplicationServices.h"
#include "foundation/ApplicationVersion.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/StreamHooks.h"

namespace kalvex::detail {

bool SubdivisionSettings::s_bSmoothPositions = true;
bool SubdivisionSettings::s_bSmoothUVs = false;
bool SubdivisionSettings::s_bLevelMessages = true;

void SubdivisionSettings::FollowBenchmarkMode()
{
    // The flag is only ever cleared here. Since NextLevel calls this on each request, a later
    // SetLevelMessages(true) in a benchmark run lasts only until the next request.
    if (ApplicationServices::Current().IsModeOn(RunMode::Benchmark))
        s_bLevelMessages = false;
}

void SubdivisionSettings::Log(const QString &sText)
{
    if (s_bLevelMessages)
        ApplicationServices::Current().Log(sText);
}

void SubdivisionSettings::CriticalBox(const QString &sText, bool bAlways)
{
    if (bAlways || s_bLevelMessages)
        ApplicationServices::Current().MessageBox(Kernel::mtCritical, kalvex::ApplicationTitle(), sText);
    ResetHeldModifier();
    InterfaceServices::Current().SetMouseButtonHeld(false);
}

} // namespace kalvex::detail
