/*
 * Builds the options for loading a scene file and logs the messages collected in them.
 */
#include "Kernel.h"
#include "Scene.h"

namespace kalvex {

Scene::LoadData Scene::LoadData::ByInclude(bool bGeometries, bool bCameras, bool bMaterials, bool bLights, bool bCurves,
                                           bool bSelectionSets, bool bTransformationPalettes)
{
    // The array order fixes the bits: geometries and materials alone give 1 + 4 = 5.
    const bool aFlags[] = {bGeometries, bCameras, bMaterials, bLights, bCurves, bSelectionSets, bTransformationPalettes};
    int32_t iInclude = 0;
    for (int i = 0; i < 7; ++i)
        if (aFlags[i])
            iInclude |= int32_t(1) << i;
    return LoadData(true, iInclude, 0);
}

// All calls share one object, so a later call also changes what earlier references show. The -1
// sets every include bit.
Scene::LoadData &Scene::LoadData::ByMerge(bool bMerge)
{
    static LoadData s_cShared;
    s_cShared = LoadData(bMerge, -1, 0);
    return s_cShared;
}

void Scene::LoadData::LogDiagnosticMessages() const
{
    for (const QString &sMessage : m_aDiagnosticMessages)
        Kernel()->Log(sMessage);
}

} // namespace kalvex
