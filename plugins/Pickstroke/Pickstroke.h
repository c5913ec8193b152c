#pragma once
// The test-mode object selection brush with its curvature display.

#include "AttributeInstance.h"
#include "AttributePointer.h"
#include "BrushOperation.h"
#include "EventGate.h"
#include "FaceEnumerator.h"
#include "Mesh.h"
#include "Store.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

class Pickstroke;

namespace pickstroke {

/// The faces the brush selected on one mesh. The mesh is held through a pointer attribute of
/// the brush, which the framework clears when the mesh is deleted.
/// Thread-safety: GUI thread only.
struct FacesPerMesh
{
    FacesPerMesh(Pickstroke &cBrush, Mesh *pMesh);

    Store<unsigned int> m_aFaces{"unknown"};
    AttributePointer<Mesh> m_pMesh;
};

} // namespace pickstroke

/// The brush of the test-mode tool "Pickstroke". Each patch selects, on the mesh under the
/// brush, the edge-connected piece of visible faces around the hit face, bounded by hidden and
/// already selected faces; it never deselects. On every frame it draws, at corner 0 of each
/// face its last stroke selected, the normal and the principal curvature directions that the
/// curvature estimator finds there. A stroke records no undo step: its selection stays.
/// Thread-safety: GUI thread only.
class Pickstroke : public BrushOperation, public FaceEnumerator
{
    Q_DECLARE_TR_FUNCTIONS(Pickstroke)
    KALVEX_DECLARE_CLASS(Pickstroke)

public:
    Pickstroke();
    ~Pickstroke() override;
    Pickstroke(const Pickstroke &) = delete;
    Pickstroke &operator=(const Pickstroke &) = delete;

    /// Adds the tool when the program runs in test mode.
    static void RegisterTools();

    /// The draw gate: the curvature display.
    void OnEvent(const EventGate &cGate) override;
    /// Toggles the undo state and redraws; false, as the stroke's selection is not undone.
    bool ExecuteAndInvert() override;
    /// On a mesh: forgets the records of the previous stroke. Off every mesh: keeps them.
    void BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger) override;
    void EndStroke() override;
    /// Selects the region around the point's face.
    void AddPatch(const SurfacePoint *pPoint, const Vector &cPosition, float fSize, float fRawStrength,
                  float fStrengthFactor, AxisAlignedBoundingBox &cDirty) override;
    bool CanLockLayer() const override { return true; }

    void Operator(Mesh *pMesh, unsigned iFace) override;
    /// Selects, marks and lists a visible face not yet selected; refuses the others.
    bool Tester(Mesh *pMesh, unsigned iFace) override;

    unsigned RecordCount() const { return m_aRecords.ItemCount(); }
    const pickstroke::FacesPerMesh &Record(unsigned i) const { return *m_aRecords[i]; }
    int UndoState() const { return m_iUndoState; }

    AttributeInstance<bool> m_bDrawKmin;   ///< "DrawKmin"
    AttributeInstance<bool> m_bDrawKmax;   ///< "DrawKmax"
    AttributeInstance<bool> m_bDrawNormal; ///< "DrawNormal"

private:
    void ClearRecords();
    /// The curvature display's lines for the recorded faces.
    void DrawCurvatures();

    Store<pickstroke::FacesPerMesh *> m_aRecords{"paint selected faces grouped by meshes"};
    int32_t m_iUndoState = 0;
    EventGate m_eDraw;
    pickstroke::FacesPerMesh *m_pPatchRecord = nullptr; ///< the record faces go to during a fill
    bool m_bEstimateFailureLogged = false;
};

} // namespace kalvex
