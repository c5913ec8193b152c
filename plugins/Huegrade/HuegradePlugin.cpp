// What the Huegrade plug-in registers when it loads: the colour corrector's class and the
// plug-in record.
#include "ColorCorrector.h"

#include "Kernel.h"
#include "Plugin.h"

using namespace kalvex;

ClassDesc ColorCorrector::s_cMyClass(Operation::StaticClass(), Operation::StaticClass(),
                                     QStringLiteral("ColorCorrector"), QStringLiteral("ColorCorrector"),
                                     &ColorCorrector::CreateInstances, 0, 0);

namespace {

void InitializeHuegrade()
{
    Kernel()->Log(QStringLiteral("Huegrade: Plugin initialized\n"));
}

const Plugin s_cHuegradePlugin(QStringLiteral("Huegrade"), QStringLiteral("Hue Grade"), QStringLiteral("Orvantis"),
                               QString(), QStringLiteral(__DATE__ " " __TIME__), &InitializeHuegrade);

} // namespace
