// What the Pickstroke plug-in registers when it loads: the brush class and the plug-in record,
// whose initialisation function adds the tool in test mode.
#include "Pickstroke.h"

#include "Plugin.h"

namespace kalvex {

ClassDesc Pickstroke::s_cMyClass(BrushOperation::StaticClass(), BrushOperation::StaticClass(), QStringLiteral("Pickstroke"),
                                 QStringLiteral("Pickstroke"), &Pickstroke::CreateInstances, 0, 0);

namespace {
const Plugin s_cPickstrokePlugin(QStringLiteral("Pickstroke"), QStringLiteral("Pickstroke"), QStringLiteral("Orvantis"),
                                 QString(), QStringLiteral(__DATE__ " " __TIME__), &Pickstroke::RegisterTools);
} // namespace

} // namespace kalvex
