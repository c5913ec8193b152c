// What the paint plug-in registers when it loads: the brush class, the plug-in record and the
// process-wide data of the brush. The tools follow when the framework calls the record's
// initialisation function.
#include "Pigmentstroke.h"
#include "PigmentstrokeTools.h"

#include "Plugin.h"

namespace kalvex {

ClassDesc Pigmentstroke::s_cMyClass(BrushOperation::StaticClass(), BrushOperation::StaticClass(),
                                    QStringLiteral("Pigmentstroke"), QStringLiteral("Texture Paint Tools"),
                                    &Pigmentstroke::CreateInstances, 0, 0);

Color Pigmentstroke::s_cDabImageColor(1.0f, 1.0f, 1.0f, 1.0f);
QString Pigmentstroke::s_sDabImageStamp;
Store<Vector> Pigmentstroke::s_aCloneScreen("unknown");
Store<Vector> Pigmentstroke::s_aCloneProjected("unknown");
Store<Vector> Pigmentstroke::s_aCloneOffset("unknown");

namespace {
const Plugin s_cPigmentstrokePlugin(QStringLiteral("Pigment Stroke"), QStringLiteral("Hardware accelerated pigment stroke"),
                                    QStringLiteral("Orvantis"), QString(), QStringLiteral(__DATE__ " " __TIME__),
                                    &PigmentstrokeTools::Register);
} // namespace

} // namespace kalvex
