// What the interchange plug-in registers when it loads: the export and import settings, the
// classes of the exporter, its export context, the importer and the Sendlink data node, and its
// plug-in record, whose initialisation hides the setting that only other code sets.
#include "Exporters/PqxExportOptions.h"
#include "Exporters/PqxExportPreferences.h"
#include "Exporters/PqxExporter.h"
#include "Importers/PqxImportPreferences.h"
#include "Importers/PqxImporter.h"
#include "Sendlink/PqxSendlinkData.h"

#include "Plugin.h"

namespace kalvex {

namespace {

const bool s_bPqxExportPreferences = (PqxExportPreferences::Register(), true);
const bool s_bPqxImportPreferences = (PqxImportPreferences::Register(), true);

} // namespace

ClassDesc PqxExporter::s_cMyClass(Exporter::StaticClass(), Exporter::StaticClass(), QStringLiteral("PqxExporter"),
                                  QStringLiteral("Pqx Exporter"), &PqxExporter::CreateInstances, 0, 0);
ClassDesc PqxExportOptions::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("PqxExportOptions"),
                                       QStringLiteral("Pqx Exporter Options"), &PqxExportOptions::CreateInstances, 0, 0);
// Below the default importer's priority: the scene's own mesh import asks for the preferred
// importer and must keep getting the plain one, not the interchange importer.
ClassDesc PqxImporter::s_cMyClass(Importer::StaticClass(), Importer::StaticClass(), QStringLiteral("PqxImporter"),
                                  QStringLiteral("Pqx Importer"), &PqxImporter::CreateInstances, -1, 0);

ClassDesc PqxSendlinkData::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), QStringLiteral("PqxSendlinkData"),
                                      QStringLiteral("PqxSendlinkData"), &PqxSendlinkData::CreateInstances, 0, 1);

namespace {

void InitializePqxBridge()
{
    PqxExportPreferences::HideSendlinkData();
}

const Plugin s_cPqxBridgePlugin(QStringLiteral("PQX Importer"), QStringLiteral("PQX file import/export plugin"),
                                QStringLiteral("Orvantis"), QStringLiteral("https://www.orvantis.com"),
                                QStringLiteral(__DATE__ " " __TIME__), &InitializePqxBridge);

} // namespace

} // namespace kalvex
