// What the Softfocus plug-in registers when it loads: the blur as the preferred image filter.
#include "Softfocus.h"

#include "Kernel.h"
#include "Plugin.h"

using namespace kalvex;

ClassDesc Softfocus::s_cMyClass(ImageFilter::StaticClass(), ImageFilter::StaticClass(), QStringLiteral("Softfocus"),
                                QStringLiteral("Soft Focus"), &Softfocus::CreateInstances, 1, 0);

namespace {

void InitializeSoftfocus()
{
    Kernel()->Log(QStringLiteral("Softfocus: Plugin initialized\n"));
}

const Plugin s_cSoftfocusPlugin(QStringLiteral("Soft Focus"), QStringLiteral("Blur Image Filter"),
                                QStringLiteral("Orvantis"), QString(), QStringLiteral(__DATE__ " " __TIME__),
                                &InitializeSoftfocus);

} // namespace
