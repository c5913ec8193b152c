/*
 * Supplies the fallback behaviour of a scene, while CreateInstances makes objects of the derived
 * XScene. A member here gives a neutral result (null, false or an empty string), does nothing,
 * ends in ThrowNotOverridden, or passes the request to the current InterfaceServices. The active
 * paint layer, texture and geometry are read from those services, so they are not state of a scene
 * object, and two scenes report the same ones.
 */
#include "Scene.h"
#include "TexturePool.h"

#include "Camera.h"
#include "Geometry.h"
#include "Layer.h"
#include "Light.h"
#include "mesh/XGeometry.h"
#include "objectmodel/InterfaceServices.h"
#include "scene/XScene.h"

namespace kalvex {

Scene::Scene() = default;

Scene::~Scene() = default;

Node *Scene::CreateInstances(unsigned iCount)
{
    return CreateInstancesOf<XScene>(iCount);
}

kalvex::Camera *Scene::ActiveCamera() const
{
    return nullptr;
}

// The getter above answers null, but setting a camera needs an override, even when the camera
// passed is null.
void Scene::SetActiveCamera(kalvex::Camera *)
{
    ThrowNotOverridden("kalvex::Scene::SetActiveCamera");
}

kalvex::Light *Scene::ActiveLight() const
{
    return nullptr;
}

// The counts have no neutral answer, although the indexed getters below return null for any index.
// Scene::Render takes its loop bound from GeometryCount, so it works only on a class that
// overrides it.
unsigned Scene::CameraCount() const
{
    ThrowNotOverridden("kalvex::Scene::CameraCount");
}

unsigned Scene::LightCount() const
{
    ThrowNotOverridden("kalvex::Scene::LightCount");
}

unsigned Scene::GeometryCount() const
{
    ThrowNotOverridden("kalvex::Scene::GeometryCount");
}

unsigned Scene::SelectedGeometryCount() const
{
    ThrowNotOverridden("kalvex::Scene::SelectedGeometryCount");
}

kalvex::Camera *Scene::AddCamera(kalvex::Camera *)
{
    return nullptr;
}

kalvex::Light *Scene::AddLight(kalvex::Light *)
{
    return nullptr;
}

kalvex::Geometry *Scene::AddGeometry(kalvex::Geometry *, kalvex::Transformation *)
{
    return nullptr;
}

void Scene::RemoveGeometry(kalvex::Geometry *)
{
}

kalvex::Camera *Scene::Camera(unsigned) const
{
    return nullptr;
}

kalvex::Light *Scene::Light(unsigned) const
{
    return nullptr;
}

kalvex::Geometry *Scene::SelectedGeometry(unsigned) const
{
    return nullptr;
}

kalvex::Geometry *Scene::Geometry(unsigned) const
{
    return nullptr;
}

AxisAlignedBoundingBox Scene::BoundingBox() const
{
    ThrowNotOverridden("kalvex::Scene::BoundingBox");
}

bool Scene::Export(const QString &, bool)
{
    ThrowNotOverridden("kalvex::Scene::Export");
}

bool Scene::Load(const QString &, LoadData &)
{
    return false;
}

kalvex::Geometry *Scene::Import(LoadData &, const QString &)
{
    return nullptr;
}

bool Scene::Save(const QString &)
{
    ThrowNotOverridden("kalvex::Scene::Save");
}

void Scene::SetActivePaintLayer(Layer *pLayer)
{
    detail::InterfaceServices::Current().SetActivePaintLayer(pLayer);
}

void Scene::SetActiveTexture(TexturePool *)
{
    // A texture pool reaches the layer panels only as the layer it also is; until pools
    // exist, no texture is a layer.
}

Layer *Scene::ActivePaintLayer() const
{
    return detail::InterfaceServices::Current().ActivePaintLayer();
}

// Null means either that no paint layer is active or that the active one is no pool, because
// dynamic_cast turns both into null.
TexturePool *Scene::ActiveTexture() const
{
    // The active paint layer is the pool its tiles live in.
    return dynamic_cast<TexturePool *>(ActivePaintLayer());
}

void Scene::MakeThumbnail(QImage &, int)
{
    ThrowNotOverridden("kalvex::Scene::MakeThumbnail");
}

QString Scene::FileName() const
{
    return QString();
}

bool Scene::Dirty() const
{
    ThrowNotOverridden("kalvex::Scene::Dirty");
}

void Scene::SetDirty(bool)
{
    ThrowNotOverridden("kalvex::Scene::SetDirty");
}

kalvex::Geometry *Scene::ActiveGeometry() const
{
    return detail::InterfaceServices::Current().ActiveGeometry();
}

// Null, or a geometry that is no XGeometry, fails the cast and leaves the active geometry as it
// was, so this call cannot clear it.
void Scene::SetActiveGeometry(kalvex::Geometry *pGeometry)
{
    if (auto *pFramework = dynamic_cast<XGeometry *>(pGeometry))
        detail::InterfaceServices::Current().SetActiveGeometry(pFramework);
}

} // namespace kalvex
