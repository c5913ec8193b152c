#pragma once
// The framework's scene: the one implementation of `kalvex::Scene`.

#include "AttributePointer.h"
#include "NURBSCurve.h"
#include "Scene.h"
#include "render/XCamera.h"
#include "render/XLight.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>

class XSubdivisionLevel;

namespace kalvex {

class Material;
class SelectionSet;
class SubdivisionLevel;
class XGeometry;
class XTransformation;

/// Besides its tree (scene / transformation / object; materials and selection sets as direct
/// children) the scene keeps the light and geometry lists, four counters, the active camera
/// and light, the edited curve, its file name and its modified flag. Cameras and curves are
/// counted only; lists of them, and of materials, transformations and selection sets, are
/// walks of the process-wide node list, newest first, so index 0 is the newest of a kind.
///
/// It also makes and resolves the integers that undo records store for geometries and
/// levels: a level identifier packs the level index into bits 0–7, the geometry identifier
/// into bits 8–23 and the scene number into bits 24–31. Every scene takes the next scene
/// number of the process, temporary scenes of loading and merging included.
/// Thread-safety: GUI thread only.
class XScene : public Scene
{
    Q_DECLARE_TR_FUNCTIONS(XScene)
    KALVEX_DECLARE_CLASS(XScene)

public:
    XScene();
    /// Lets go of everything that may still point into the scene: the view's camera when it
    /// is this scene's, the edited curve and active camera, the curve editor, the undo
    /// history and the properties dialogs.
    ~XScene() override;

    // Scene.
    kalvex::Camera *ActiveCamera() const override;
    /// A camera of another class than `XCamera` is stored as null. On the current scene a
    /// camera also goes to the interaction controller's camera change.
    void SetActiveCamera(kalvex::Camera *pCamera) override;
    /// Sets the active-camera attribute with notification and nothing else: the interface's
    /// camera change uses it, so that it is not told of its own change.
    void SetActiveCameraValue(XCamera *pCamera);
    kalvex::Light *ActiveLight() const override;
    unsigned CameraCount() const override;
    unsigned LightCount() const override;
    unsigned GeometryCount() const override;
    unsigned SelectedGeometryCount() const override;
    /// Counts the camera (every time); a camera that is the active one of the scene it came
    /// from leaves that scene without an active camera.
    kalvex::Camera *AddCamera(kalvex::Camera *pCamera) override;
    kalvex::Light *AddLight(kalvex::Light *pLight) override;
    /// A geometry already in the scene is returned unchanged; otherwise it is counted, hung
    /// below the transformation (a new one when null) and announced.
    kalvex::Geometry *AddGeometry(kalvex::Geometry *pGeometry, kalvex::Transformation *pTransformation) override;
    /// `RemoveGeometry` with the transformation deleted.
    void RemoveGeometry(kalvex::Geometry *pGeometry) override;
    kalvex::Camera *Camera(unsigned iIndex) const override;
    kalvex::Light *Light(unsigned iIndex) const override;
    /// Null for an index outside the selection.
    kalvex::Geometry *SelectedGeometry(unsigned iIndex) const override;
    kalvex::Geometry *Geometry(unsigned iIndex) const override;
    /// The empty box without geometry; otherwise the world box of every level's box, all
    /// eight corners of each taken through the geometry's transformation.
    AxisAlignedBoundingBox BoundingBox() const override;
    QString FileName() const override;
    /// Names the file the scene is taken as (shown in the window title, used by saving);
    /// empty for a scene that is no file.
    void SetFileName(const QString &sFileName) { m_sFileName = sFileName; }
    bool Dirty() const override;
    /// Marks the scene modified or not. A mark set here is a change that the undo history does
    /// not hold (an import, a merge, a plug-in's own edit): while this is the current scene it
    /// stays modified until it is saved, whatever undo does afterwards.
    void SetDirty(bool bDirty) override;
    /// The undo history's own mark: a step recorded or replayed, or everything undone back to
    /// the state the history starts from.
    void SetDirtyFromHistory(bool bDirty) { m_bDirty = bDirty; }

    // Node, TreeNode.
    void SetName(const QString &sName) override;
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override;
    /// "Geometries: %1\tCameras: %2\tLights: %3".
    QString Info() const override;

    /// Takes a light out of the light list and goes on with its parent, takes a geometry out
    /// of the geometry list and goes on with its parent, then unlinks the node from the
    /// scene. Counters stay.
    virtual void RemoveNode(TreeNode *pNode); // slot 44

    // Adding and removing.
    /// Counts the light, places the transformation (a new one when null) at the origin
    /// keeping its rotation and scale, hangs both in and appends the light to the list.
    kalvex::Light *AddLight(kalvex::Light *pLight, kalvex::Transformation *pTransformation);
    /// In order: the geometry-removing gate, deselection, list removal, `RemoveNode` of the
    /// transformation, with bDelete detaching the geometry and deleting the transformation,
    /// the count, the cursor hit list, the geometry-removed gate. The geometry stays alive.
    void RemoveGeometry(kalvex::Geometry *pGeometry, bool bDelete);
    /// `RemoveNode`, then deletes the node.
    void DeleteNode(TreeNode *pNode);
    /// Counts the curve and hangs it below the transformation (a new one when null).
    NURBSCurve *AddCurve(NURBSCurve *pCurve, kalvex::Transformation *pTransformation);
    /// Nothing for a curve of another scene; otherwise its transformation leaves the scene
    /// and the curve is uncounted. The curve is not deleted.
    void RemoveCurve(NURBSCurve *pCurve);

    // Lists by index (newest first) and back.
    NURBSCurve *Curve(int iIndex) const;
    unsigned CurveCount() const;
    unsigned MaterialCount() const;
    kalvex::Material *Material(int iIndex) const;
    /// The first material of that name in the node list, of whichever scene.
    static kalvex::Material *MaterialByName(const QString &sName);
    int MaterialIndex(const kalvex::Material *pMaterial) const;
    XTransformation *Transformation(int iIndex) const;
    int TransformationIndex(const kalvex::Transformation *pTransformation) const;
    kalvex::SelectionSet *SelectionSet(int iIndex) const;
    /// The position in the geometry list of a geometry of this scene; -1 otherwise.
    int GeometryIndex(const kalvex::Geometry *pGeometry) const;

    // Identifiers of undo records.
    /// The geometry's identifier, -1 for null.
    static int GeometryID(const kalvex::Geometry *pGeometry);
    /// The first geometry of the current scene with that identifier; 0 names the first
    /// geometry whatever its identifier. Null when none.
    static kalvex::Geometry *GeometryByID(int iID);
    /// -1 for null or a level outside any geometry; raises (code 4) when the geometry
    /// identifier is above 65535 or the level index above 255, which cannot be packed.
    int LevelID(const SubdivisionLevel *pLevel) const;
    /// The level of the current scene that an identifier names (the scene number is not
    /// consulted); null for -1 or when the geometry is not found.
    static XSubdivisionLevel *LevelByID(int iID);
    int SceneNumber() const { return m_iSceneNumber; }
    /// The current scene when it is a framework scene, else null.
    static XScene *Current();

    // Materials.
    /// The name unchanged when no material of the scene has it; otherwise prefixed with the
    /// source file's base name and a dot, and counted on when that is taken too.
    QString UniqueMaterialName(const QString &sName, const QString &sFileName) const;
    /// A "KVStandardMaterial" named "Default Material" below the scene, when that class exists.
    void CreateDefaultMaterial();
    /// The cameras "Perspective" (made active, and the view's camera when there is a view),
    /// "Top", "Side" and "Front" (orthographic, not to be rotated), in that order, each in a
    /// step of its own: an error of the first is reported, of the others ignored.
    void CreateDefaultCameras();
    /// The directional light "Light 0<n> - Directional", made active.
    void CreateDefaultLight();

    // Faces and selection sets.
    /// True when some geometry of the current scene has a level with selected faces.
    static bool HasSelectedFaces();
    /// Same face, vertex and face-type counts and the same corners of every face (and for
    /// triangle levels the same fake-triangle flags); false when either level is null.
    static bool SameTopology(const SubdivisionLevel *pA, const SubdivisionLevel *pB);
    /// Selects or deselects every visible face as one undo step; no selection set stays active.
    void SelectAllFaces(bool bSelect);
    /// The rectangle selection entry: the rectangle in the camera's normalised device
    /// coordinates, objects (true) or faces, and the operation (0 select, 1 toggle, 2
    /// unselect). Selects nothing: rectangle picking is not part of the scene.
    void SelectInRectangle(kalvex::Camera *pCamera, float fLeft, float fBottom, float fRight, float fTop, bool bObjects,
                           int iOperation);
    /// "Hide all" (every level of each geometry) or "Unhide all" (active levels with hidden
    /// faces) as one undo step, for the geometry or for every geometry when it is null.
    void HideFaces(bool bHideAll, kalvex::Geometry *pGeometry);
    /// The set of that name; otherwise a new one, filled from the selected faces when asked.
    kalvex::SelectionSet *FindOrCreateSelectionSet(const QString &sName, bool bFromSelection);
    /// Selects the set's faces and makes it the only active set.
    void ActivateSelectionSet(kalvex::SelectionSet *pSet);
    /// Every selection set lets go of the level's mesh; a set left empty by that is deleted.
    void RemoveMeshFromSelectionSets(const SubdivisionLevel *pLevel);
    /// The same by node address alone, for a mesh being destroyed, whose most derived type is
    /// gone already.
    void RemoveNodeFromSelectionSets(const Node *pMesh);

    /// The curve being edited, or null; set without an event.
    NURBSCurve *EditedCurve() const;
    void SetEditedCurve(NURBSCurve *pCurve);

    // New scenes, loading, merging and importing.
    /// Sets the active light without an event.
    void SetActiveLight(XLight *pLight);
    /// Replaces the current scene: the scene-replacing gate, the old scene deleted, a new one
    /// named "Scene" made current, the scene's tray items removed; with defaults the four
    /// cameras, "Light 01 - Directional" and "Default Material". The shared subdivision
    /// tables are released. Returns the new scene.
    static XScene *CreateScene(bool bWithDefaults);
    /// Recounts cameras, lights and geometries from the tree and refills the light and
    /// geometry lists; the curve count stays.
    void RebuildLists();
    /// `LoadFile` with the file read under its own name, recorded.
    bool Load(const QString &sFileName, LoadData &cData) override;
    /// Reads a scene file: a merge into this scene, or a plain load that replaces the current
    /// scene by a new one only once the file was read completely (callers take the scene anew
    /// from `Kernel::Scene`). The stream file, when given, is read instead of the file; the
    /// scene keeps the file's name. False, with a box, for a file that cannot be opened, a
    /// file too old, or one that holds no scene; the container's errors pass on. On any
    /// failure the open scene is as it was.
    bool LoadFile(const QString &sFileName, LoadData &cData, const QString &sStreamFileName, bool bDontRecord);
    /// Moves what the options include from the source into the target scene and updates
    /// same-named geometries and cameras as asked; what is not taken stays in the source.
    static void MergeScene(XScene &cTarget, XScene &cSource, LoadData &cData);
    /// Asks for a file when none is given; a scene file is loaded (merged, or its first
    /// geometry taken detached), any other goes to the mesh import.
    kalvex::Geometry *Import(LoadData &cData, const QString &sFileName) override;
    /// Imports a mesh file through the first registered importer that accepts its suffix,
    /// else through the built-in level-file (bLevelFile) or OBJ reader; prepares the
    /// geometries and merges them (the last one is returned) or returns the first detached.
    kalvex::Geometry *Import(const QString &sFileName, LoadData &cData, bool bLevelFile, bool bDontRecord);
    /// Reads a mesh file as `Import` does and, when it gave geometry, replaces the current
    /// scene with a new one holding it (the last geometry is returned). A file that fails to
    /// read (an error is thrown) or gives no geometry (null) leaves the open scene as it was.
    static kalvex::Geometry *ImportAsNewScene(const QString &sFileName, LoadData &cData, bool bDontRecord);
    /// Copies the merged level's positions and normals into the existing level of the same
    /// topology, as differences into its active sculpt layer when it has one.
    static void CopyLevelPositions(XSubdivisionLevel *pExisting, XSubdivisionLevel *pMerged);
    /// Sizes the current tool to the box: its largest extent times "dispareatreshold". An
    /// empty box changes nothing.
    static void FitToolSize(const AxisAlignedBoundingBox &cBox);

    // Scene files, export, thumbnails and units.
    /// The scene body of scene files, written and read for every version from 300 on: thumbnail
    /// (from 338), tree, reserved word, active camera and light, the four counts (from 327), the
    /// view's settings record, the trays' camera bookmarks (after 341) and, read only, the old
    /// bookmark records of 317 to 325. Every length and count read is checked against the bytes
    /// left before anything is allocated.
    void Serialize(Stream &cStream) override;
    /// `SaveFile` into the named scene file.
    bool Save(const QString &sFileName) override;
    /// Writes the scene into a stream file (the output name, or the file name when it is empty),
    /// by way of a temporary sibling, so that a failed save keeps the previous file. The scene
    /// takes the file name first; its modified flag is cleared only on success.
    bool SaveFile(const QString &sFileName, bool bSceneFile, const QString &sOutputFileName);
    /// The size hint of a save in bytes: the estimates of each geometry's lowest level.
    uint64_t ExpectedSaveSize() const;
    /// Every level (of every geometry with selected faces, when asked: only levels with
    /// selected faces) as OBJ text scaled to the export unit, then, when asked by the
    /// preferences, a "_thumb.jpg" picture beside it. False when the file cannot be written.
    bool Export(const QString &sFileName, bool bSelectedOnly) override;
    /// The levels as text (suffix "obj") or binary level files: all into the file, or each into
    /// "<folder>/<base>_<geometry>_<index>.<suffix>". False when a file could not be completed.
    bool ExportLevels(const QString &sFileName, bool bOneFilePerLevel, bool bTCs, const QList<SubdivisionLevel *> &aLevels);
    /// The centred square of the view's current frame scaled to the size; empty without a view.
    void MakeThumbnail(QImage &outImage, int iSize) override;
    /// Scales every level of an imported geometry from the preferences' unit to the scene's.
    void ApplyImportUnits(kalvex::Geometry *pGeometry);
    /// Factors between the scene's unit and the unit of "unitlinear": scene value × export
    /// factor is the file's value, file value × import factor the scene's.
    static float ExportUnitFactor();
    static float ImportUnitFactor();

private:
    /// The merging part of a mesh import: prepares, validates, frames and merges the
    /// importer's geometries; the last one merged, or null.
    kalvex::Geometry *MergeImport(XScene &cSource, LoadData &cData, bool bLevelFile);
    /// The first imported geometry, prepared and detached from the importer's scene.
    kalvex::Geometry *DetachFirstImport(XScene &cSource);

    /// A new transformation at the origin.
    static XTransformation *NewTransformation();
    /// Hangs the child below the parent as its last child.
    static void Hang(const TreeNode *pParent, TreeNode *pChild);

    QString m_sFileName;
    AttributePointer<XCamera> m_pActiveCamera{this, QStringLiteral("Active Camera")};
    AttributePointer<XLight> m_pActiveLight{this, QStringLiteral("Active Light")};
    AttributePointer<NURBSCurve> m_pEditedCurve{this, QString()};
    int32_t m_iSceneNumber;
    QList<XLight *> m_aLights;
    QList<XGeometry *> m_aGeometries;
    int32_t m_iCameraCount = 0;
    int32_t m_iLightCount = 0;
    int32_t m_iCurveCount = 0;
    int32_t m_iGeometryCount = 0;
    bool m_bDirty = false;
    /// Read from scene files and not used; written as 0.
    int32_t m_iReserved = 0;

    static int32_t s_iNextSceneNumber;
};

} // namespace kalvex
