// What the Huegrade plug-in registers when it loads (the colour corrector's class and the
// plug-in record) and at initialisation (the "Adjust Color..." action and the paint layers'
// menu entry).
#include "AdjustColor.h"
#include "AdjustColorAction.h"
#include "ColorCorrector.h"

#include "Kernel.h"
#include "Plugin.h"

#include <QtCore/QObject>

using namespace kalvex;

ClassDesc ColorCorrector::s_cMyClass(Operation::StaticClass(), Operation::StaticClass(),
                                     QStringLiteral("ColorCorrector"), QStringLiteral("ColorCorrector"),
                                     &ColorCorrector::CreateInstances, 0, 0);

namespace {

void InitializeHuegrade()
{
    // Made here, once the interface exists, so that it joins the action list; it lives to
    // the end of the process, since the action list and the hotkey table refer to it.
    static AdjustColorAction *const s_pAdjustColorAction = new AdjustColorAction();
    (void)s_pAdjustColorAction;
    // The paint layer panel's (type 1) context menu.
    Kernel()->AddLayerCallbackMenuItem(1, QObject::tr("Adjust Color..."), &OpenAdjustColor);
}

const Plugin s_cHuegradePlugin(QStringLiteral("Huegrade"), QStringLiteral("Hue Grade"), QStringLiteral("Orvantis"),
                               QString(), QStringLiteral(__DATE__ " " __TIME__), &InitializeHuegrade);

} // namespace
