// What the Patchstat plug-in registers when it loads: its settings, the node's class and the
// plug-in record, whose initialisation makes the one node.
#include "Patchstat.h"
#include "PatchstatPreferences.h"

#include "Plugin.h"

namespace kalvex {

namespace {

const bool s_bPatchstatPreferences = (PatchstatPreferences::Register(), true);

} // namespace

ClassDesc Patchstat::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("Patchstat"),
                                QStringLiteral("Patchstat"), &Patchstat::CreateInstances, 0, 0);

namespace {

const Plugin s_cPatchstatPlugin(QStringLiteral("Patchstat"), QStringLiteral("TIB generator and Patch Stat generator"),
                                QStringLiteral("Orvantis"), QStringLiteral("https://www.orvantis.com"),
                                QStringLiteral(__DATE__ " " __TIME__), &Patchstat::Initializer);

} // namespace

} // namespace kalvex
