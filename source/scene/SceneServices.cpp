/*
 * Gives the scene services their fallback answers, which stand for an application without a scene:
 * lookups find nothing, indices are -1 and changes are ignored. Two members do more, as the active
 * curve is remembered here and a redraw is passed on to the foundation function. Callers reach the
 * services through Current, which works from the pointer that Install sets.
 */
#include "objectmodel/SceneServices.h"

#include "foundation/TransformationHooks.h"
#include "objectmodel/ServiceSlot.h"

#include <utility>

namespace kalvex::detail {
namespace {

constinit SceneServices *s_pInstalledSceneServices = nullptr;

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

int SceneServices::MaterialIndex(const kalvex::Material *) const
{
    return -1;
}

int SceneServices::GeometryIndex(const Geometry *) const
{
    return -1;
}

Geometry *SceneServices::GeometryAt(int) const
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
    // The qualification is needed: the bare name would find this member and recurse without end.
    detail::RedrawActiveCamera(iMode);
}

NURBSCurve *SceneServices::Curve(int) const
{
    return nullptr;
}

int SceneServices::CurveCount() const
{
    return 0;
}

// The curve is handed back but not recorded, so CurveCount stays 0.
NURBSCurve *SceneServices::AddCurve(NURBSCurve *pCurve, Transformation *)
{
    return pCurve;
}

void SceneServices::RemoveCurve(NURBSCurve *)
{
}

NURBSCurve *SceneServices::ActiveCurve() const
{
    return m_pActiveCurve;
}

void SceneServices::SetActiveCurve(NURBSCurve *pCurve)
{
    m_pActiveCurve = pCurve;
}

QSize SceneServices::ActiveViewSize() const
{
    // A default QSize is -1 by -1, which Qt counts as invalid, not as zero-sized.
    return {};
}

QSize SceneServices::CameraViewportSize() const
{
    return {};
}

SceneServices &SceneServices::Current()
{
    return CurrentService(s_pInstalledSceneServices);
}

// Returns the services installed before, so a caller can put them back later; neither object is
// deleted here.
SceneServices *SceneServices::Install(SceneServices *pServices)
{
    return std::exchange(s_pInstalledSceneServices, pServices);
}

} // namespace kalvex::detail
