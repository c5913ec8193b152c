// What the Mattecoat plug-in registers when it loads: the plug-in record (the material's
// class descriptor is defined beside the class).
#include "Plugin.h"

using namespace kalvex;

namespace {

void InitializeMattecoat() {}

const Plugin s_cMattecoatPlugin(QStringLiteral("KV Matte Coat"), QStringLiteral("Kalvex Matte Coat"),
                                QStringLiteral("Orvantis"), QString(), QStringLiteral(__DATE__ " " __TIME__),
                                &InitializeMattecoat);

} // namespace
