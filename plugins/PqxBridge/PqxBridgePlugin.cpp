// What the interchange plug-in registers when it loads, all from this one file so that the order
// is fixed (static objects are constructed in definition order only within one file): the
// plug-in record, whose initialisation hides the setting that only other code sets; the export
// settings; the classes of the export context, the exporter and the importer; the import
// settings; the self-test; and the Sendlink data node. The settings list in the preferences
// window in this order.
#include "Exporters/PqxExportOptions.h"
#include "Exporters/PqxExportPreferences.h"
#include "Exporters/PqxExporter.h"
#include "Importers/PqxImportPreferences.h"
#include "Importers/PqxImporter.h"
#include "PqxUnitTest/PqxTester.h"
#include "Sendlink/PqxSendlinkData.h"

#include "Plugin.h"

namespace kalvex {

namespace {

void InitializePqxBridge()
{
    PqxExportPreferences::HideSendlinkData();
}

const Plugin s_cPqxBridgePlugin(QStringLiteral("PQX Importer"), QStringLiteral("PQX file import/export plugin"),
                                QStringLiteral("Orvantis"), QStringLiteral("https://www.orvantis.com"),
                                QStringLiteral(__DATE__ " " __TIME__), &InitializePqxBridge);

// "Process Sendlink Data", "PqxPluginSearchPath", then the export settings.
const bool s_bPqxExportPreferences = (PqxExportPreferences::Register(), true);

} // namespace

ClassDesc PqxExportOptions::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("PqxExportOptions"),
                                       QStringLiteral("Pqx Exporter Options"), &PqxExportOptions::CreateInstances, 0, 0);
ClassDesc PqxExporter::s_cMyClass(Exporter::StaticClass(), Exporter::StaticClass(), QStringLiteral("PqxExporter"),
                                  QStringLiteral("Pqx Exporter"), &PqxExporter::CreateInstances, 0, 0);
// Below the default importer's priority: the scene's own mesh import asks for the preferred
// importer and must keep getting the plain one, not the interchange importer.
ClassDesc PqxImporter::s_cMyClass(Importer::StaticClass(), Importer::StaticClass(), QStringLiteral("PqxImporter"),
                                  QStringLiteral("Pqx Importer"), &PqxImporter::CreateInstances, -1, 0);

namespace {

const bool s_bPqxImportPreferences = (PqxImportPreferences::Register(), true);

} // namespace

// The self-test's class: between the import settings and the Sendlink data. The framework makes
// one in test mode only.
ClassDesc PqxTester::s_cMyClass(UnitTest::StaticClass(), UnitTest::StaticClass(), QStringLiteral("PqxTester"),
                                QStringLiteral("PqxTester"), &PqxTester::CreateInstances, 0, 0);

ClassDesc PqxSendlinkData::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), QStringLiteral("PqxSendlinkData"),
                                      QStringLiteral("PqxSendlinkData"), &PqxSendlinkData::CreateInstances, 0, 1);

} // namespace kalvex
