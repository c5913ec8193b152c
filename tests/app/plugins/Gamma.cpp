// A test plug-in without a plug-in record: one importer class.
#include "Importer.h"

namespace {

// Defines an importer for "gam" files whose static class descriptor is built when the library
// loads and names the function that creates instances; there is no Plugin object beside it.
class GammaImporter : public kalvex::Importer
{
    KALVEX_DECLARE_CLASS(GammaImporter)

public:
    QString Extension() const override { return QStringLiteral("gam"); }
    QString Description() const override { return QStringLiteral("Gamma files"); }
};

} // namespace

kalvex::ClassDesc GammaImporter::s_cMyClass(kalvex::Importer::StaticClass(), kalvex::Importer::StaticClass(),
                                            QStringLiteral("GammaImporter"), QStringLiteral("Gamma Importer"),
                                            &GammaImporter::CreateInstances, 0, 0);
