// What the Ambishade plug-in registers when it loads: the plug-in record (the filter's class
// descriptor is defined beside the class).
#include "Plugin.h"

using namespace kalvex;

namespace {

const Plugin s_cAmbishadePlugin(QStringLiteral("Screen Space Ambient Occlusion"),
                                QStringLiteral("Screen Space Ambient Occlusion Viewport Filter"), QStringLiteral("Orvantis"),
                                QString(), QStringLiteral(__DATE__ " " __TIME__), nullptr);

} // namespace
