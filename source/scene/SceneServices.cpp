#include "scene/SceneServices.h"

#include "foundation/TransformationHooks.h"

namespace kalvex::detail {
namespace {

constinit SceneServices *s_pInstalled = nullptr;

} // namespace

SceneServices::~SceneServices() = default;

bool SceneServices::HasScene() const
{
    return false;
}

Geometry *SceneServices::GeometryByID(int) const
{
    return nullptr;
}

kalvex::Material *SceneServices::Material(int) const
{
    return nullptr;
}

int SceneServices::LevelID(const SubdivisionLevel *) const
{
    return -1;
}

SubdivisionLevel *SceneServices::LevelByID(int) const
{
    return nullptr;
}

void SceneServices::ExportLevels(const QString &, int, int, bool, const QList<SubdivisionLevel *> &)
{
}

void SceneServices::RemoveFromSelectionSets(Node *)
{
}

void SceneServices::RedrawActiveCamera(int iMode)
{
    detail::RedrawActiveCamera(iMode);
}

SceneServices &SceneServices::Current()
{
    static SceneServices s_cBuiltIn;
    return s_pInstalled ? *s_pInstalled : s_cBuiltIn;
}

SceneServices *SceneServices::Install(SceneServices *pServices)
{
    SceneServices *pPrevious = s_pInstalled;
    s_pInstalled = pServices;
    return pPrevious;
}

} // namespace kalvex::detail
