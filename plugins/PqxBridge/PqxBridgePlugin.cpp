// What the interchange plug-in registers when it loads: its plug-in record.
#include "Plugin.h"

using namespace kalvex;

namespace {

const Plugin s_cPqxBridgePlugin(QStringLiteral("PQX Importer"), QStringLiteral("PQX file import/export plugin"),
                                QStringLiteral("Orvantis"), QStringLiteral("https://www.orvantis.com"),
                                QStringLiteral(__DATE__ " " __TIME__),
                                nullptr);

} // namespace
