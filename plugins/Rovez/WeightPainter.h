#pragma once
// The joint weight brush: painting, smoothing, flooding and marquee painting of the selected
// joint's weights, live or into the painted arrays, with its undo record.

#include "AdjacentVertexEnumerator.h"
#include "AttributeInstance.h"
#include "AttributePointer.h"
#include "EventGate.h"
#include "KeyboardEventNotifier.h"
#include "MeshBoneData.h"
#include "VertexEnumerator.h"
#include "marquee/MarqueeBrush.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QVector>

#include <cstdint>
#include <memory>
#include <vector>

namespace kalvex {

class AxisAlignedBoundingBox;
class MeshChange;
class Skeleton;
class Transformation;
namespace detail {
class PaletteBlend;
}

/// The brush of the tool "Weights". In committed mode (the default) a stroke paints the
/// weights node's painted arrays (0 the selected joint, 1 its mirror partner), which leaving
/// the tool commits; in live mode ("Interactive") it changes the joint weights themselves so
/// the posed mesh follows. Shift smooths toward the neighbours' weights, the inverse modifier
/// lowers, a flood aims the whole mesh at 1 (0 inverted), a lasso or box paints by its
/// falloff, a click on another joint selects it, Delete deletes the selected joint. Each
/// stroke and flood is one undo step, whose record holds the touched vertices' values before
/// the change and so serves as its own inverse.
/// Thread-safety: GUI thread only; the undo lists are shared by all instances, one stroke at a time.
class WeightPainter : public MarqueeBrush, public VertexEnumerator, public AdjacentVertexEnumerator
{
    Q_DECLARE_TR_FUNCTIONS(WeightPainter)
    KALVEX_DECLARE_CLASS(WeightPainter)

public:
    /// One vertex's undo state.
    struct VertexState
    {
        virtual ~VertexState() = default;
        /// Saves the vertex's value (bSave) or exchanges the saved value with the current one.
        /// Raises "Do not define ." here: every kind has its own.
        virtual void Swap(MeshBoneData *pWeights, unsigned iVertex, unsigned iFace, uint8_t iSide, bool bSave);
        uint32_t m_iVertex = 0;
        uint32_t m_iFace = 0;
        uint8_t m_iSide = 0; ///< the side, or the array index (bit 0) and second-array mark (bit 1)
    };
    /// The vertex's whole weight record: live painting and floods.
    struct SavedVertexState : VertexState
    {
        void Swap(MeshBoneData *pWeights, unsigned iVertex, unsigned iFace, uint8_t iSide, bool bSave) override;
        MeshBoneData::VertexData m_cRecord;
    };
    /// The vertex's value in one painted array: committed painting.
    struct NewSavedVertexState : VertexState
    {
        void Swap(MeshBoneData *pWeights, unsigned iVertex, unsigned iFace, uint8_t iFlags, bool bSave) override;
        float m_fValue = 0.0f;
    };

    /// Named "Weights"; "Mirror" and "Normalize" shown, "Interactive" only in test mode.
    WeightPainter();
    ~WeightPainter() override;

    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    /// The base (marquee from class version 2), the joints, the mesh, the flood flag,
    /// "Interactive" and the undo list of the mode. Only an instance being recorded, or read
    /// from a record holding states, writes the states; any other writes none.
    void Serialize(Stream &cStream) override;
    /// At recording: the selected joint's empty flag. At undo and redo: the saved values are
    /// exchanged with the current ones. False without mesh, skeleton or weights node.
    bool ExecuteAndInvert() override;
    void BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger) override;
    void EndStroke() override;
    void AddPatch(const SurfacePoint *pPoint, const Vector &cPosition, float fSize, float fRawStrength,
                  float fStrengthFactor, AxisAlignedBoundingBox &cDirty) override;
    /// Aims every vertex's subtree weight of the painted joint at 1, or 0 "inverted".
    void Flood(Mesh *pMesh, float fStrength, bool bFacing) override;
    BrushOperation &operator=(const BrushOperation &cOther) override;
    void ProcessMarqueeVertex(unsigned iVertex, unsigned iFace, float fFalloff) override;

    /// The vertex flood of a patch: paints the vertices within the radius of the posed surface.
    bool Tester(Mesh *pMesh, unsigned iVertex, unsigned iFace) override;
    /// Sums a neighbour's direct weight while smoothing.
    void ProcessAdjacentVertex(unsigned iVertex, unsigned iFace) override;
    void PaintVertex(Mesh *pMesh, unsigned iVertex, unsigned iFace, float fAmount);
    /// Normalises the active skeleton's weights, committing the painted ones first when not live.
    void NormalizeWeights();

    bool IsLive() const { return m_cInteractive.Value(); }

    static QVector<SavedVertexState> s_aSavedStates;
    static QVector<NewSavedVertexState> s_aNewSavedStates;
    /// Bytes of one record of each list in the undo record.
    static constexpr unsigned s_iSavedRecordSize = 48;
    static constexpr unsigned s_iNewSavedRecordSize = 32;
    static constexpr float s_fRate = 0.001f;
    /// The strength a new brush paints at, and the highest strength it takes.
    static constexpr float s_fFirstStrength = 15.0f;
    static constexpr float s_fMaxStrength = 100.0f;

    Vector m_vCenter[2];
    float m_fRadius = 0.0f;
    float m_fStrength = 0.0f;
    float m_fRate = 0.0f;
    MeshBoneData *m_pWeights = nullptr;
    Skeleton *m_pSkeleton = nullptr;
    AxisAlignedBoundingBox *m_pBounds = nullptr;
    const float *m_pFalloff = nullptr;
    int m_iFalloffCount = 0;
    uint8_t m_aJoint[2] = {0, 0};
    uint8_t m_aParentJoint[2] = {0, 0};
    AttributeInstance<bool> m_cSmooth;                    ///< "smoothweightpaint", hidden
    float m_aNeighbourSum[2] = {0.0f, 0.0f};
    int m_aNeighbourCount[2] = {0, 0};
    Mesh *m_pMesh = nullptr;
    Modifier m_eModifier = mNone;
    MeshChange *m_pChange = nullptr;
    int m_iSavedCount = 0;
    bool m_bRecording = false;
    bool m_bStroke = false;
    AttributePointer<KeyboardEventNotifier> m_pKeyboard; ///< hidden; follows the kernel's notifier
    EventGate m_cNormalize;                              ///< "Normalize"
    uint8_t m_iSide = 0;
    bool m_bMirrorPaint = false;
    bool m_bHasPartner = false;
    bool m_bFlooded = false;
    AttributeInstance<bool> m_cInteractive;               ///< "Interactive"

private:
    /// The painted array a change of the current side goes to.
    int ArrayIndex() const { return m_bMirrorPaint && m_bHasPartner ? m_iSide : 0; }
    /// Adds the vertex to the change record and saves its undo state once per array.
    void SaveVertex(Mesh *pMesh, unsigned iVertex, unsigned iFace);
    void SerializeStates(Stream &cStream);
    /// This instance was read from a record holding states (a replay) and writes them again.
    bool m_bHoldsStates = false;
    /// The stroke removed other levels' weights in a step of its own: its record joins it.
    bool m_bJoinRecord = false;
    /// The posed world position of the vertex, from the mesh, its weights and the patch's
    /// transformations; kept in the vertex marks while a patch runs.
    Vector PosedPosition(Mesh *pMesh, unsigned iVertex);
    /// The kept posed positions no longer hold: a new stroke, or other transformations or
    /// another placement than the last patch's.
    void ForgetPosedPositions();

    /// What the vertex flood keeps per vertex of the stroke mesh. It asks a vertex once per
    /// face it reaches it through, and the patches of a stroke overlap: the posed position is
    /// kept with the weights it was blended from and holds while they, the skeleton's
    /// transformations and the placement stay as they were. The patch that last painted the
    /// vertex makes a patch paint it once.
    struct VertexMarks
    {
        Vector m_vPosed;
        MeshBoneData::VertexData m_cBlended;
        uint32_t m_iPosedKey = 0; ///< m_vPosed holds while this equals m_iPosedKey
        uint32_t m_iPatch = 0;
    };
    static_assert(sizeof(VertexMarks) == 40, "one per vertex of the stroke mesh");
    std::vector<VertexMarks> m_aVertexMarks;
    uint32_t m_iPosedKey = 1;
    uint32_t m_iPatch = 0;
    /// The skeleton's live transformations for the patch's posed positions, taken once a patch.
    std::unique_ptr<detail::PaletteBlend> m_pBlend;
    /// The stroke mesh's placement, looked up once a patch.
    const Transformation *m_pPlacement = nullptr;
    /// What the kept posed positions were computed with: the last patch's transformations,
    /// the placement's matrix and the weights node.
    std::unique_ptr<detail::PaletteBlend> m_pPosedBlend;
    const Transformation *m_pPosedPlacement = nullptr;
    Matrix m_mPosedPlacement;
    const MeshBoneData *m_pPosedWeights = nullptr;
    /// Set while a patch or a flood paints: the joint tree and the preferences cannot change
    /// then, so the joint colour and the painted joint's ancestors are taken once for it.
    bool m_bInPass = false;
    kalvex::Color m_cJointColor;
    MeshBoneData::JointChain m_aAncestors;
    int m_iAncestorsOf = -1; ///< the joint m_aAncestors belongs to
    /// Opens a pass painting the joint (see m_bInPass).
    void BeginPass(uint8_t iJoint);
};

} // namespace kalvex
