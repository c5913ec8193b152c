#pragma once
/// \file Scene.h
/// The root of everything the user works on.

#include "AxisAlignedBoundingBox.h"
#include "EventGate.h"
#include "TreeNode.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>

class QImage;

namespace kalvex {

class Camera;
class Geometry;
class Layer;
class Light;
class TexturePool;
class Transformation;

/// The interface of the scene: geometries with their subdivision levels, cameras, lights,
/// materials, curves and selection sets. The tree has the shape scene / transformation /
/// object: every geometry, camera, light and curve hangs under a transformation node of its
/// own; materials and selection sets are direct children. Exactly one scene is current at a
/// time (`Kernel::Scene`). The framework's scene is `XScene`, which the factory creates.
///
/// Operations without a natural neutral answer raise "Pure virtual function %1 is not
/// overriden in derived class %2" (code 4) in this base; the others answer null, false or an
/// empty text. `Render` and the paint-layer operations do their work here.
/// Thread-safety: GUI thread only.
class Scene : public virtual TreeNode
{
public:
    static ClassDesc s_cMyClass;
    static const ClassDesc *StaticClass() { return &s_cMyClass; }
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    /// The registered factory: framework scenes, one for a count below 2, otherwise an array;
    /// each initialised.
    static Node *CreateInstances(unsigned iCount);

    /// The options of a load, merge or import.
    struct LoadData;

    ~Scene() override;

    virtual kalvex::Camera *ActiveCamera() const;                                             // slot 15
    virtual void SetActiveCamera(kalvex::Camera *pCamera);                                    // slot 16
    virtual kalvex::Light *ActiveLight() const;                                               // slot 17
    virtual unsigned CameraCount() const;                                                     // slot 18
    virtual unsigned LightCount() const;                                                      // slot 19
    virtual unsigned GeometryCount() const;                                                   // slot 20
    virtual unsigned SelectedGeometryCount() const;                                           // slot 21
    virtual kalvex::Camera *AddCamera(kalvex::Camera *pCamera);                               // slot 22
    virtual kalvex::Light *AddLight(kalvex::Light *pLight);                                   // slot 23
    /// Adds the geometry under the transformation, or under a new one when none is given.
    virtual kalvex::Geometry *AddGeometry(kalvex::Geometry *pGeometry, kalvex::Transformation *pTransformation); // slot 24
    /// Takes the geometry out of the scene; it stays alive, detached, and belongs to the caller.
    virtual void RemoveGeometry(kalvex::Geometry *pGeometry);                                 // slot 25
    virtual kalvex::Camera *Camera(unsigned iIndex) const;                                    // slot 26
    virtual kalvex::Light *Light(unsigned iIndex) const;                                      // slot 27
    virtual kalvex::Geometry *SelectedGeometry(unsigned iIndex) const;                        // slot 28
    virtual kalvex::Geometry *Geometry(unsigned iIndex) const;                                // slot 29
    /// The world-space box of all geometry.
    virtual AxisAlignedBoundingBox BoundingBox() const;                                       // slot 30
    /// Draws every geometry in two passes: materials of transparency exactly 1.0 first, all
    /// others after them. A geometry without material first gets the scene's material 0.
    virtual void Render(bool bFlag);                                                          // slot 31
    /// Writes the geometry as an OBJ file.
    virtual bool Export(const QString &sFileName, bool bSelectedOnly);                        // slot 32
    /// Loads or merges a scene file.
    virtual bool Load(const QString &sFileName, LoadData &cData);                             // slot 33
    /// Imports a mesh file.
    virtual kalvex::Geometry *Import(LoadData &cData, const QString &sFileName);              // slot 34
    virtual bool Save(const QString &sFileName);                                              // slot 35
    virtual void SetActivePaintLayer(Layer *pLayer);                                          // slot 36
    /// The texture's layer becomes the active paint layer; nothing when it is no layer.
    virtual void SetActiveTexture(TexturePool *pTexture);                                     // slot 37
    virtual Layer *ActivePaintLayer() const;                                                  // slot 38
    /// The active paint layer as a texture; null when it is none.
    virtual TexturePool *ActiveTexture() const;                                               // slot 39
    /// Renders a square thumbnail of the size.
    virtual void MakeThumbnail(QImage &outImage, int iSize);                                  // slot 40
    virtual QString FileName() const;                                                         // slot 41
    virtual bool Dirty() const;                                                               // slot 42
    virtual void SetDirty(bool bDirty);                                                       // slot 43

    /// The interaction controller's active geometry.
    kalvex::Geometry *ActiveGeometry() const;
    /// Makes a framework geometry the active one; nothing for any other.
    void SetActiveGeometry(kalvex::Geometry *pGeometry);

    /// Triggered each time the view begins drawing the scene's geometry. Unnamed.
    EventGate m_eRender{this, QString()};

protected:
    Scene();
};

/// The options of a scene load, merge or import: which kinds of objects a merge takes from the
/// file (include filter), which existing objects same-named objects of the file update (update
/// filter), whether to merge at all, and the diagnostic messages collected on the way. A plain
/// value: copies share the message list until one of them writes to it.
struct Scene::LoadData
{
    /// Include filter bits.
    enum Include : int32_t
    {
        incGeometries = 1,
        incCameras = 2,
        incMaterials = 4,
        incLights = 8,
        incCurves = 16,
        incSelectionSets = 32,
        incTransformationPalettes = 64
    };
    /// Update filter bits.
    enum Update : int32_t
    {
        updGeometries = 1,
        updCameras = 2
    };

    /// A plain load: no merge, everything included, nothing updated.
    LoadData() = default;
    LoadData(bool bMerge, int32_t iIncludeFilter, int32_t iUpdateFilter)
        : m_iIncludeFilter(iIncludeFilter), m_iUpdateFilter(iUpdateFilter), m_bMerge(bMerge)
    {
    }
    /// Everything included.
    LoadData(int32_t iUpdateFilter, bool bMerge) : m_iUpdateFilter(iUpdateFilter), m_bMerge(bMerge) {}

    int32_t &IncludeFilter() { return m_iIncludeFilter; }
    int32_t &UpdateFilter() { return m_iUpdateFilter; }
    bool &Merge() { return m_bMerge; }

    bool IncludeGeometries() const { return m_iIncludeFilter & incGeometries; }
    bool IncludeCameras() const { return m_iIncludeFilter & incCameras; }
    bool IncludeMaterials() const { return m_iIncludeFilter & incMaterials; }
    bool IncludeLights() const { return m_iIncludeFilter & incLights; }
    bool IncludeCurves() const { return m_iIncludeFilter & incCurves; }
    bool IncludeSelectionSets() const { return m_iIncludeFilter & incSelectionSets; }
    bool IncludeTransformationPalettes() const { return m_iIncludeFilter & incTransformationPalettes; }
    bool UpdateGeometries() const { return m_iUpdateFilter & updGeometries; }
    bool UpdateCameras() const { return m_iUpdateFilter & updCameras; }

    /// A merge that takes the kinds whose flags are set and updates nothing.
    static LoadData ByInclude(bool bGeometries, bool bCameras, bool bMaterials, bool bLights, bool bCurves,
                              bool bSelectionSets, bool bTransformationPalettes);
    /// Resets the one process-wide LoadData to (merge, everything, nothing) without messages
    /// and returns it; every call overwrites what the previous caller received.
    static LoadData &ByMerge(bool bMerge);

    void AddDiagnosticMessage(const QString &sMessage) { m_aDiagnosticMessages.append(sMessage); }
    const QStringList &DiagnosticMessages() const { return m_aDiagnosticMessages; }
    /// Writes each message, in order, to the log.
    void LogDiagnosticMessages() const;

    int32_t m_iIncludeFilter = -1;
    int32_t m_iUpdateFilter = 0;
    bool m_bMerge = false;
    QStringList m_aDiagnosticMessages;
};

} // namespace kalvex
