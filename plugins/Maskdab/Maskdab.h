#pragma once
// The face and mesh selection brush: strokes, lassos and boxes that select or deselect faces
// or whole meshes, each one undoable step.

#include "AttributePointer.h"
#include "AxisAlignedBoundingBox.h"
#include "FaceEnumerator.h"
#include "KeyboardEventNotifier.h"
#include "Matrix.h"
#include "Store.h"
#include "Vector.h"
#include "marquee/MarqueeBrush.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

struct FacesPerMesh;

/// The brush of the tools "Faces" (0: the visible faces under the brush) and "Objects" (1:
/// every face of each mesh the stroke touches). The inverse modifier deselects. In lasso or
/// box mode the Faces tool takes each face whose corners all lie inside the marquee and the
/// Objects tool each mesh whose vertices all do; brush size and falloff play no part there. A
/// click that touches no mesh deselects every face of every visible mesh.
///
/// The brush is its own undo record: it keeps, per mesh, exactly the faces it changed, and each
/// execution after the first flips those faces and turns the step into its inverse. Undo
/// state 0 is a step whose changes are in place and not yet executed, 1 applied, 2 reverted
/// (a new brush, whose first execution applies its records).
/// Thread-safety: GUI thread only.
class Maskdab : public MarqueeBrush, public FaceEnumerator
{
    Q_DECLARE_TR_FUNCTIONS(Maskdab)
    KALVEX_DECLARE_CLASS(Maskdab)

public:
    enum SelectionType : int
    {
        stFaces = 0,
        stObjects = 1
    };
    enum UndoState : int
    {
        usInPlace = 0,
        usApplied = 1,
        usReverted = 2
    };
    /// The stroke modifier that deselects.
    static constexpr int s_iInverseModifier = 2;

    Maskdab();
    ~Maskdab() override;
    Maskdab(const Maskdab &) = delete;
    Maskdab &operator=(const Maskdab &) = delete;

    /// Adds the two tools to the configuration registry.
    static void RegisterTools();

    /// The brush part (with the mode from class version 1 on), the records, the selection
    /// state, the undo state and "inverted". Records are written by value; the handles of a
    /// stream of class version 0 or 1 are skipped.
    void Serialize(Stream &cStream) override;
    /// Applies the step or its inverse (see the class comment); always true.
    bool ExecuteAndInvert() override;

    void BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger) override;
    /// Records the step; a stroke that reached no mesh deselects every visible mesh.
    void EndStroke() override;
    /// Faces: the visible faces around the hit face whose centres lie within the size of the
    /// point; Objects: every face of the point's mesh.
    void AddPatch(const SurfacePoint *pPoint, const Vector &cPosition, float fSize, float fRawStrength,
                  float fStrengthFactor, AxisAlignedBoundingBox &cDirty) override;
    using BrushOperation::SetActiveConfiguration;
    /// Takes the selection type from the tool's ID; any ID but 0 and 1 raises "Wrong selection type".
    void SetActiveConfiguration(BrushConfiguration *pConfiguration) override;
    bool CanLockLayer() const override { return false; }
    /// One undoable step per geometry of the scene for the last marquee.
    void ProcessMarquee() override;

    /// Sets the face (the whole polygon on a triangle mesh) to the stroke's target when it is
    /// visible and not in that state yet, and records it.
    void Operator(Mesh *pMesh, unsigned iFace) override;
    /// True for a visible face whose centre lies within the patch radius; grows the changed box.
    bool Tester(Mesh *pMesh, unsigned iFace) override;

    /// Prepares the brush as one step that changes the listed faces of the mesh when executed:
    /// select true selects them, false deselects them. Indices at or past the face count are
    /// left out (and logged); the count of those is returned.
    unsigned PrepareListedFaces(Mesh *pMesh, bool bSelect, const Store<unsigned int> &aFaces);

    int SelectionState() const { return m_iSelectionState; }
    int SelectionTypeValue() const { return m_iSelectionType; }
    int UndoStateValue() const { return m_iUndoState; }
    unsigned RecordCount() const { return m_aRecords.ItemCount(); }
    const FacesPerMesh &Record(unsigned i) const { return *m_aRecords[i]; }

private:
    /// Forgets every record; the brush owns them.
    void ClearRecords();
    /// The record of the mesh, made (with the mesh's temporary face states cleared) when none
    /// is there yet.
    FacesPerMesh &RecordFor(Mesh *pMesh);
    FacesPerMesh *FindRecord(const Mesh *pMesh) const;
    FacesPerMesh &AppendRecord(Mesh *pMesh);
    /// The click on empty space: deselects every face of every visible mesh, recorded.
    void DeselectVisibleMeshes();
    void SetFace(Mesh *pMesh, unsigned iFace, bool bTarget);
    bool Target() const { return m_iSelectionState != 1; }
    /// Faces: the faces whose corners all lie inside the marquee; Objects: the whole mesh when
    /// every vertex does.
    void SelectInsideMarquee(Mesh *pMesh);

    Vector m_cCentre;
    float m_fRadius = 0.0f;
    bool m_bProcessing = false;
    Mesh *m_pCurrentMesh = nullptr;
    AxisAlignedBoundingBox m_cChanged;
    Store<FacesPerMesh *> m_aRecords{"paint selected faces grouped by meshes"};
    AttributePointer<KeyboardEventNotifier> m_pKeyboardEvent; ///< "KeyboardEvent"
    int m_iSelectionState = 0; ///< 0 the step selected, 1 it deselected
    int m_iSelectionType = stFaces;
    int m_iUndoState = usReverted;
    int m_iPatchCount = 0;
    int m_iStrokeModifier = 0; ///< the modifier the stroke began with
    /// Within a patch: the placement of the mesh being walked and the record faces go to.
    Matrix m_cPatchMatrix;
    const Mesh *m_pPatchMesh = nullptr;
    FacesPerMesh *m_pPatchRecord = nullptr;
    /// The face under the patch centre: the brush touches it, however far its centroid lies.
    unsigned m_iPatchFace = ~0u;
};

} // namespace kalvex
