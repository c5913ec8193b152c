// The length units of exported and imported files.
#include "scene/XScene.h"

#include "Kernel.h"
#include "Preferences.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"

#include <bit>

namespace kalvex {
namespace {

/// The preference "unitlinear", 1 (the scene's own unit) without preferences.
int LinearUnit()
{
    const kalvex::Preferences *pPreferences = Kernel()->Preferences();
    return pPreferences ? pPreferences->unitlinear.Value() : 1;
}

} // namespace

float XScene::ExportUnitFactor()
{
    switch (LinearUnit())
    {
    case 0: return 10.0f;
    case 2: return 0.01f;
    // 1 / 2.54 to the nearest float, 0.39370078.
    case 3: return std::bit_cast<float>(0x3EC99326u);
    default: return 1.0f;
    }
}

float XScene::ImportUnitFactor()
{
    switch (LinearUnit())
    {
    case 0: return 0.1f;
    case 2: return 100.0f;
    case 3: return 2.54f;
    default: return 1.0f;
    }
}

void XScene::ApplyImportUnits(kalvex::Geometry *pGeometry)
{
    const float fFactor = ImportUnitFactor();
    auto *pFramework = dynamic_cast<XGeometry *>(pGeometry);
    if (fFactor == 1.0f || !pFramework)
        return;
    for (unsigned i = 0; i < pFramework->LevelCount(); ++i)
        if (XSubdivisionLevel *pLevel = pFramework->GetLevel(i))
            pLevel->Scale(fFactor);
}

} // namespace kalvex
