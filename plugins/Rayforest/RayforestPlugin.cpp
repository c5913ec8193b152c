// What the Rayforest plug-in registers when it loads: the picker's class and the plug-in record.
#include "BTPicker.h"

#include "Plugin.h"

namespace kalvex {

ClassDesc BTPicker::s_cMyClass(Picker::StaticClass(), Picker::StaticClass(), QStringLiteral("BTPicker"),
                               QStringLiteral("Balanced Tree Picker"), &BTPicker::CreateInstances, 0, 0);

namespace {
const Plugin s_cRayforestPlugin(QStringLiteral("BTPicker"), QStringLiteral("Balanced Tree Picker"),
                                QStringLiteral("Orvantis"), QStringLiteral("https://www.orvantis.com"),
                                QStringLiteral(__DATE__ " " __TIME__), nullptr);
} // namespace

} // namespace kalvex
