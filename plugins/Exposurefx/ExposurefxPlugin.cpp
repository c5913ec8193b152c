// What the Exposurefx plug-in registers when it loads: the plug-in record (the filter's class
// descriptor is defined beside the class).
#include "Plugin.h"

using namespace kalvex;

namespace {

const Plugin s_cExposurefxPlugin(QStringLiteral("Tonemapper"), QStringLiteral("Exposure Fx"), QStringLiteral("Orvantis"),
                                 QString(), QStringLiteral(__DATE__ " " __TIME__), nullptr);

} // namespace
