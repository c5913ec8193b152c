// The paint layer blend mode of a layered texture's stored mode, on import.
#include "MaterialImporter.h"

#include "PqxBlendModes.h"
#include "PqxImportData.h"

namespace kalvex {

int MaterialImporter::BlendModeFromPqx(int iPqxMode, PqxImportData &cData)
{
    const int iMode = ApplicationBlendMode(iPqxMode);
    if (iMode != s_iNoPqxBlendMode)
        return iMode;
    cData.Report(QStringLiteral("Unknown layered texture blend mode: %1 will be converted to the normal blend mode\n")
                     .arg(iPqxMode));
    return 0;
}

} // namespace kalvex
