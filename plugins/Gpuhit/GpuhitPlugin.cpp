// What the Gpuhit plug-in registers when it loads: the picker's class and the plug-in record.
#include "Gpuhit.h"

#include "Plugin.h"

namespace kalvex {

ClassDesc Gpuhit::s_cMyClass(ScreenSpacePicker::StaticClass(), ScreenSpacePicker::StaticClass(), QStringLiteral("Gpuhit"),
                             QStringLiteral("gpuhit"), &Gpuhit::CreateInstances, 0, 0);

namespace {
const Plugin s_cGpuhitPlugin(QStringLiteral("Gpuhit"), QStringLiteral("Hardware accelerated mesh pick"),
                             QStringLiteral("Orvantis"), QStringLiteral("https://www.orvantis.com"),
                             QStringLiteral(__DATE__ " " __TIME__), nullptr);
} // namespace

} // namespace kalvex
