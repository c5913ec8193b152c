// What the sculpt plug-in registers when it loads, in this order: the brush class, the
// plug-in record, the "Sculpting" preferences, the face kernel table and the patch map class. The tools follow
// when the framework calls the record's initialisation function.
#include "Briskcarve.h"
#include "BriskcarveTools.h"
#include "FaceKernelTable.h"
#include "PatchMap.h"
#include "SculptingPreferences.h"

#include "Plugin.h"

namespace kalvex {

ClassDesc Briskcarve::s_cMyClass(BrushOperation::StaticClass(), BrushOperation::StaticClass(),
                                 QStringLiteral("Briskcarve"), QStringLiteral("Brisk Sculpt Carve"),
                                 &Briskcarve::CreateInstances, 0, 1);

namespace {
const Plugin s_cBriskcarvePlugin(QStringLiteral("Brisk Carve"), QStringLiteral("Hardware accelerated simple sculptor brush"),
                                 QStringLiteral("Orvantis"), QString(), QStringLiteral(__DATE__ " " __TIME__),
                                 &BriskcarveTools::Register);

/// Registered here when the preferences exist while the plug-in loads; otherwise the
/// first brush registers them.
const bool s_bSculptingPreferences = (SculptingPreferences::Register(), true);

const bool s_bFaceKernels = (InitializeFaceKernelTable(), true);
} // namespace

ClassDesc PatchMap::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), QStringLiteral("PatchMap"),
                               QStringLiteral("Patchmap"), &PatchMap::CreateInstances, 0, 0);

} // namespace kalvex
