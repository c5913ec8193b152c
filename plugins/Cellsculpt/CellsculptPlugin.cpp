// What the voxel sketching plug-in registers when it loads: the brush class and
// the plug-in record, whose initialisation function adds the tool in test mode.
#include "Cellsculpt.h"

#include "Plugin.h"

namespace kalvex {

ClassDesc Cellsculpt::s_cMyClass(BrushOperation::StaticClass(), BrushOperation::StaticClass(),
                                 QStringLiteral("Cellsculpt"), QStringLiteral("Voxel Based Sketching Tools"),
                                 &Cellsculpt::CreateInstances, 0, 0);

namespace {
const Plugin s_cCellsculptPlugin(QStringLiteral("Cell Sculpt"), QStringLiteral("Voxel Based Sketching Tool"), QString(),
                                 QString(), QStringLiteral(__DATE__ " " __TIME__), &Cellsculpt::RegisterTools);
} // namespace

} // namespace kalvex
