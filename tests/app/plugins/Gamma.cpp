// A test plug-in without a plug-in record: one exporter class.
#include "Exporter.h"

namespace {

class GammaExporter : public kalvex::Exporter
{
    KALVEX_DECLARE_CLASS(GammaExporter)

public:
    QString Extension() override { return QStringLiteral("gam"); }
    QString Description() override { return QStringLiteral("Gamma files"); }
};

} // namespace

kalvex::ClassDesc GammaExporter::s_cMyClass(kalvex::Exporter::StaticClass(), kalvex::Exporter::StaticClass(),
                                            QStringLiteral("GammaExporter"), QStringLiteral("Gamma Exporter"),
                                            &GammaExporter::CreateInstances, 0, 0);
