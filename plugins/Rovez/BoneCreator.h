#pragma once
// The joint creation tool: a click (and drag) on a mesh adds a joint to the mesh's skeleton.

#include "AttributeEnumeration.h"
#include "AttributeInstance.h"
#include "AttributePointer.h"
#include "BrushOperation.h"
#include "FaceEnumerator.h"
#include "FileEventNotifier.h"
#include "KeyboardEventNotifier.h"
#include "SurfacePoint.h"
#include "Vector.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QVector>

#include <memory>

namespace kalvex {

class WeightPainter;

/// The brush of the tool "Create Joint". A click picks the point under the cursor and, with
/// mirroring on, its mirror image (two sides). Weight modes "None" and "Click and Paint" create
/// the joint at once (the latter hands the drag to its own weight brush, which paints the new
/// joint); "Automatic" and "Topology" find the ring of faces around the limb while the drag
/// goes on and, at release, weight the part beyond the ring in the drag direction with a ramp
/// across it. The joint lies on the surface ("Surface") or inside the limb ("Interior"). A
/// joint that would give a vertex a fifth influencing joint is refused. Ctrl-click on a joint,
/// or Delete, deletes one. Every change goes through undoable posing steps.
/// Thread-safety: GUI thread only.
class BoneCreator : public BrushOperation, public FaceEnumerator
{
    Q_DECLARE_TR_FUNCTIONS(BoneCreator)
    KALVEX_DECLARE_CLASS(BoneCreator)

public:
    enum Placement
    {
        pInterior = 0,
        pSurface = 1
    };
    enum WeightMode
    {
        wmNone = 0,
        wmAutomatic = 1,
        wmTopology = 2,
        wmClickAndPaint = 3
    };

    /// Named "Create Joint"; "One joint at a time", "Mirror", "Placement", "Weights" and
    /// "Falloff" shown; owns one weight brush.
    BoneCreator();
    ~BoneCreator() override;

    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    /// The brush's record; from class version 1 "One joint at a time" and "Placement", from 2
    /// "Weights".
    void Serialize(Stream &cStream) override;
    /// False only in "Click and Paint" with Ctrl released (the weight brush's cursor shows).
    bool HasCustomCursor() override;
    void BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger) override;
    void EndStroke() override;
    void MouseMove(float fX, float fY, float fPressure, float fTilt, AxisAlignedBoundingBox &cDirty) override;
    void AddPatch(const SurfacePoint *pPoint, const Vector &cPosition, float fSize, float fRawStrength,
                  float fStrengthFactor, AxisAlignedBoundingBox &cDirty) override;
    void SetMirrorConfig(const MirrorConfiguration &cConfiguration) override;
    BrushOperation &operator=(const BrushOperation &cOther) override;

    /// The flood fill of the weights: marks the face's unweighted corners (-1); true when it
    /// marked one, so the flood stops at the ramp band.
    bool Tester(Mesh *pMesh, unsigned iFace) override;

    /// The ring of faces through the clicked face across the drag direction, on quads and on
    /// triangles; also sets the side's seed face. False on a border or a walk too long.
    bool FindQuadLoop(Mesh *pMesh, unsigned iFace, const Vector &cPick, const Vector &cDirection, int iSide);
    bool FindTriangleLoop(Mesh *pMesh, unsigned iFace, const Vector &cPick, const Vector &cDirection, int iSide);
    /// Whether the joint may be created: no vertex may need a fifth joint. Warns once.
    bool CheckInfluenceLimit(Mesh *pMesh, const QVector<float> &aWeights);
    /// Creates the joint (markers become 1); with "One joint at a time" on a skeleton that has
    /// joints, the skeleton is replaced first. The joint's index, or -1.
    int CreateJoint(Mesh *pMesh, QVector<float> aWeights, const Vector &cPosition, bool bGrouped);
    /// Records the two joints as mirror partners (or joint 0 as having none) and selects joint 0.
    void PairMirrorJoints(Mesh *pMesh0, int iJoint0, Mesh *pMesh1, int iJoint1);
    /// One joint for two sides that lie close together: the larger weight per vertex, at the midpoint.
    int CreateMergedJoint(Mesh *pMesh0, Mesh *pMesh1, QVector<float> aWeights0, const QVector<float> &aWeights1,
                          const Vector &cPosition0, const Vector &cPosition1, bool bGrouped);

    /// The side's weights at release from its ring: the ramp band, the fill beyond it, the
    /// spread and the falloff remap, and its joint position. False when the release ends
    /// without a joint (the drag is shorter than the ring's extent).
    bool ComputeWeights(int iSide);
    /// Raises "Weights error." for a weight outside [0, 1] other than the marker -1.
    static void CheckWeights(const QVector<float> &aWeights);
    /// Remaps every weight through the sampled falloff curve; markers become 1. A curve whose
    /// ends are equal leaves the weights as they are.
    static void RemapWeights(QVector<float> &aWeights, const Store<float> &aFalloff);

    bool MirrorOn() const { return MirrorConfig().MirrorMode() != 0; }
    WeightPainter *Painter() const { return m_pPainter.get(); }

    AttributeInstance<bool> m_bOneJoint;   ///< "One joint at a time"
    AttributeEnumeration m_iPlacement;     ///< "Placement"
    AttributeEnumeration m_iWeights;       ///< "Weights"
    AttributePointer<KeyboardEventNotifier> m_pKeyboard; ///< hidden; follows the kernel's notifier
    AttributePointer<FileEventNotifier> m_pFileEvent;    ///< hidden; follows the kernel's notifier

    /// Stroke state, per side: 0 the cursor, 1 its mirror image.
    Modifier m_eModifier = mNone;
    TriggerType m_eTrigger = ttDefault;
    bool m_bControlKey = false;
    Vector m_vPick[2];
    Vector m_vDrag[2];
    Vector m_vPickProjection[2];
    float m_aDragWindow[2][2] = {{0.0f, 0.0f}, {0.0f, 0.0f}};
    Vector m_vDirection[2];
    Mesh *m_pMesh[2] = {nullptr, nullptr};
    SurfacePoint m_cPoint[2];
    Vector m_vJoint[2];
    Vector m_vPickOffset;
    Vector m_vMirroredOffset;
    QVector<unsigned> m_aRingFaces[2];
    unsigned m_aSeedFace[2] = {0, 0};
    QVector<float> m_aWeights[2];
    int m_iPickCount = 0;
    int m_iCurrentSide = 0;
    bool m_bPicked[2] = {false, false};
    int m_iMoveCount = 0;
    int m_aCreated[2] = {-1, -1};
    int m_iWeightSide = 0;

    /// Qt's Delete key.
    static constexpr int s_iDeleteKey = 0x1000007;

private:
    void ResetStroke(Mesh *pMesh);
    void DeleteJointUnderCursor();
    void ApplyOneJointRule();
    void RefreshDisplayMirror() const;
    /// The sides handled at release and while dragging.
    int SideCount() const;
    /// The joint position of an immediate creation; false when there is none.
    bool ImmediatePosition(int iSide, Vector &outPosition);
    void CreateImmediately(int iSide);
    /// The far hit of the view ray through the pick (mesh-local), through the mesh's picker.
    bool FarHit(int iSide, Vector &outStart, Vector &outHit, bool &outHasPicker);
    void UpdateRings();
    void CreateAtRelease();
    bool ReleasePosition(int iSide, const Vector &cCentroid);
    void ShowDragHint() const;
    Vector ToLocal(const Mesh *pMesh, const Vector &cWorld, float fW = 1.0f) const;
    Vector ToWorld(const Mesh *pMesh, const Vector &cLocal, float fW = 1.0f) const;

    std::unique_ptr<WeightPainter> m_pPainter;
};

} // namespace kalvex
