// What the Colorsip plug-in registers when it loads: the brush class and the plug-in record,
// whose initialisation function adds the "Eyedropper" tool.
#include "Colorsip.h"

#include "Plugin.h"

namespace kalvex {

ClassDesc Colorsip::s_cMyClass(BrushOperation::StaticClass(), BrushOperation::StaticClass(), QStringLiteral("Colorsip"),
                               QStringLiteral("Texture Paint Tools"), &Colorsip::CreateInstances, 0, 0);

namespace {
const Plugin s_cColorsipPlugin(QStringLiteral("Color Sip"), QStringLiteral("Color sip for picking color"),
                               QStringLiteral("Orvantis"), QString(), QStringLiteral(__DATE__ " " __TIME__),
                               &Colorsip::RegisterTools);
} // namespace

} // namespace kalvex
