#pragma once
// The joint weights of one mesh level: up to four (joint, weight) pairs per vertex.

#include "Color.h"
#include "Skeleton.h"
#include "VertexDataProvider.h"

#include <QtCore/QVarLengthArray>
#include <QtCore/QVector>

#include <array>
#include <cmath>
#include <cstdint>

namespace kalvex {

namespace detail {

/// Routes the provider's per-vertex read to `VertexComponent`: the weights class below names
/// its per-vertex record `VertexData`, which an operation of that name in its own scope would
/// hide. Callers read through `VertexDataProvider`.
class BoneDataProvider : public VertexDataProvider
{
public:
    const void *VertexData(unsigned iVertex, int iComponent) const final { return VertexComponent(iVertex, iComponent); }

protected:
    virtual const void *VertexComponent(unsigned iVertex, int iComponent) const = 0;
};

} // namespace detail

/// The weights by which a pose moves each vertex of the level it hangs under (its child named
/// "bonedata"), one colour per vertex for the weight display, the parent weights kept for
/// undoing joint creation, and the two painted-weight buffers of a painting stroke.
///
/// Joint 0 is the skeleton itself and takes whatever weight the other joints leave; weights are
/// not forced to add up to 1 in storage. The vertex operations ignore a vertex index at or
/// beyond the record count (answering 0 or false): indices may come from imported files.
/// Thread-safety: GUI thread, except `Joints` and `Weights`, which only read and may run on any
/// thread while nothing writes the records.
class SubdivisionLevel;

class MeshBoneData : public detail::BoneDataProvider
{
    KALVEX_DECLARE_CLASS(MeshBoneData)

public:
    /// Below this magnitude a weight counts as none.
    static constexpr float s_fNoWeight = 1e-6f;
    /// A subtree weight at or above this reads as exactly 1 when clamped.
    static constexpr float s_fClampFrom = 1.000001f;
    /// The marked joint while the marks describe none.
    static constexpr uint8_t s_iNoBone = 255;

    /// The 20 bytes of one vertex, stored in files as they are in memory: four joint indices,
    /// then the four weights of the same slots. Slots are used from the front; an empty slot
    /// holds joint 0 and weight 0. A new record gives joint 0 the whole weight.
    struct VertexData
    {
        uint8_t m_aBones[4] = {0, 0, 0, 0};
        float m_aWeights[4] = {1.0f, 0.0f, 0.0f, 0.0f};

        /// The weight of the first slot holding the joint; 0 when none does. An empty slot
        /// counts as joint 0's, so an absent joint 0 reads as 0.
        float Weight(uint8_t iBone) const
        {
            for (int i = 0; i < 4; ++i)
                if (m_aBones[i] == iBone || (iBone == 0 && std::fabs(m_aWeights[i]) < s_fNoWeight))
                    return m_aWeights[i];
            return 0.0f;
        }
        /// Sets the joint's weight; a weight below 1e-6 in magnitude removes the joint and moves
        /// the later slots down. False, and nothing changed, for a fifth joint.
        bool SetWeight(uint8_t iBone, float fWeight);
    };
    static_assert(sizeof(VertexData) == 20, "the record is stored as its 20 bytes");

    /// The subtree of one joint: 1 for the joint and every joint below it, 0 for the others and
    /// for indices beyond the skeleton's table.
    struct SubtreeMarks
    {
        /// Marks the joint and every joint below it; nothing for no joint.
        void Mark(const Bone *pBone);
        /// The weight the vertex gives to the marked joints; with bClamp a sum of 1.000001 or
        /// more is exactly 1.
        float Sum(const VertexData &cRecord, bool bClamp) const
        {
            const float f = m_aMarks[cRecord.m_aBones[0]] * cRecord.m_aWeights[0] +
                            m_aMarks[cRecord.m_aBones[1]] * cRecord.m_aWeights[1] +
                            m_aMarks[cRecord.m_aBones[2]] * cRecord.m_aWeights[2] +
                            m_aMarks[cRecord.m_aBones[3]] * cRecord.m_aWeights[3];
            return bClamp && f >= s_fClampFrom ? 1.0f : f;
        }

        std::array<float, 256> m_aMarks{};
    };

    /// What undoes and redoes one painting step: per painted-weight buffer the vertices whose
    /// painted value differed from their weight, and the changed vertices' records as they were
    /// (24 bytes each: vertex, four weights, four joint indices), in ascending vertex order.
    struct PaintedChange
    {
        int32_t m_iVertex = 0;
        float m_fValue = 0.0f;
    };
    struct SavedRecord
    {
        int32_t m_iVertex = 0;
        float m_aWeights[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        uint8_t m_aBones[4] = {0, 0, 0, 0};
    };
    struct PaintedWeights
    {
        QVector<PaintedChange> m_aChanges[2];
        QVector<SavedRecord> m_aSaved;
    };

    /// The working values of one vertex's four slots while weights are smoothed.
    struct VertexSmooth
    {
        float m_aValues[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    };

    /// A joint's kept weights, one per vertex; the joint is 255 while unassigned.
    struct ParentWeights
    {
        uint8_t m_iBone = s_iNoBone;
        QVector<float> m_aWeights;
    };

    MeshBoneData();
    MeshBoneData(const MeshBoneData &cOther);
    MeshBoneData &operator=(const MeshBoneData &cOther);
    ~MeshBoneData() override;

    unsigned VertexCount() const { return unsigned(m_aVertexData.size()); }

    /// The joint's own weight on the vertex, or with bSubtree the weight of the joint and every
    /// joint below it (the marks are rebuilt when another joint is asked or the skeleton's
    /// joint count changed); with bClamp a sum of 1.000001 or more is 1. Without a skeleton the
    /// subtree holds no joint. GUI thread only: it rewrites the marks.
    float VertexWeight(unsigned iVertex, uint8_t iBone, bool bSubtree, bool bClamp)
    {
        if (iVertex >= VertexCount())
            return 0.0f;
        const VertexData &cRecord = m_aVertexData.at(iVertex);
        return bSubtree ? MarksOf(iBone).Sum(cRecord, bClamp) : cRecord.Weight(iBone);
    }
    /// The subtree marks are kept for the last two joints asked and the table's length; a
    /// change of the joint tree that keeps the length (a joint moved, or made again in its
    /// freed slot) makes them stale, and whoever changes the tree calls this.
    void ForgetSubtreeMarks()
    {
        m_iMarkedBone = m_iOtherMarkedBone = s_iNoBone;
        m_iMarkedBoneCount = m_iOtherMarkedBoneCount = -1;
    }
    /// Sets the joint's own weight (0 removes it); a fifth joint is dropped.
    void SetVertexWeight(unsigned iVertex, uint8_t iBone, float fWeight);
    /// The joints above a joint, nearest first, as far as the parents are joints: what painting
    /// takes weight from or gives it to. Taken once, it serves every vertex of a pass over which
    /// the joint tree stays as it is.
    using JointChain = QVarLengthArray<const Bone *, 16>;
    JointChain AncestorsOf(uint8_t iBone) const;
    /// Adds a delta above 1e-6 (`AddWeight`) or takes one below −1e-6 (`RemoveWeight`), both
    /// taking from or giving to the ancestors; false and nothing changed otherwise.
    bool PaintWeight(unsigned iVertex, uint8_t iBone, float fDelta)
    {
        return PaintWeight(iVertex, iBone, fDelta, AncestorsOf(iBone));
    }
    /// The same with the joint's ancestors (`AncestorsOf`) given, for passes over many vertices.
    bool PaintWeight(unsigned iVertex, uint8_t iBone, float fDelta, const JointChain &cAncestors);
    /// Takes the amount from the joint's weighted ancestors (nearest first, joint 0 last) when
    /// bAncestors is set, then sets the joint to its subtree weight plus the amount. When the
    /// joint finds no slot (four other joints) the record stays as it was and the answer is false.
    bool AddWeight(unsigned iVertex, uint8_t iBone, float fAmount, bool bAncestors);
    /// Takes the (negative) amount from the joint, giving it to the ancestors when bAncestors is
    /// set; what the joint lacks is taken equally from the subtrees of its weighted children,
    /// and a vertex left below a sum of 1 gives the difference to joint 0.
    bool RemoveWeight(unsigned iVertex, uint8_t iBone, float fAmount, bool bAncestors);
    /// Divides the four values by their sum s and returns s when 1/s is below 1 (a sum above 1
    /// or a negative one); else leaves them and returns 1.
    static float Normalize(float &a, float &b, float &c, float &d);
    /// A hook for consistency checks of a vertex's joints; it changes and reports nothing.
    void ValidateVertex(unsigned) const {}

    /// Stores the colour's channels as bytes (× 255, truncated toward zero, held to 0..255).
    void SetVertexColor(unsigned iVertex, const kalvex::Color &cColor);

    /// The vertex's four joint indices; zeros past the records. Safe from any thread.
    std::array<uint8_t, 4> Joints(unsigned iVertex) const;
    /// The vertex's four weights, normalised (`Normalize`) when asked; zeros past the records.
    /// Safe from any thread.
    std::array<float, 4> Weights(unsigned iVertex, bool bNormalized) const;

    /// Averages the records' weights over the mesh's edge neighbours, iPasses times. Vertices
    /// are visited in index order and read their neighbours' records as they are, so a vertex
    /// visited later sees its earlier neighbours' new weights. Each joint a vertex carries takes
    /// the mean of its own weight on the neighbours; the four are normalised to a sum of 1 and
    /// slots that fell to 0 move behind the others with their joints. No joint is added; a
    /// vertex whose joints no neighbour carries (or without neighbours) keeps its weights.
    /// The records are one per vertex of the mesh.
    static void SmoothWeights(unsigned iPasses, const Mesh *pMesh, QVector<VertexData> &aRecords);

    /// Recomputes the vertex's colour: the joint colour scaled by the selected joint's subtree
    /// weight (with its mirror joint's added and capped at 1 when it has one), from the
    /// weights or, during a stroke, from the painted buffers (clamped to 0..1). Transparent
    /// black from the weights without a joint, or for joint 0 without a mirror joint.
    void UpdateColor(unsigned iVertex, bool bFromWeights) { UpdateColor(iVertex, bFromWeights, Bone::BoneColor()); }
    /// The same with the joint colour given, for passes over every vertex.
    void UpdateColor(unsigned iVertex, bool bFromWeights, const kalvex::Color &cJoint);

    /// 3 components (joint indices, weights, colours) while posing is active, else none.
    int ComponentCount() const override;
    /// (3, 4, 4), (0, 4, 5) and (2, 1, 3); raises "Wrong parameter for MeshBoneData::Component"
    /// for any other component.
    ComponentDescription Component(int iComponent) const override;
    /// Joint index (its low byte), weight (through `VertexData::SetWeight`) or colour
    /// elements 0 to 2; other elements and a null value are ignored.
    void SetVertexData(unsigned iVertex, int iComponent, unsigned iElement, const void *pValue) override;
    QVector<DirtyVertex> &DirtyVertexList() override { return m_aDirtyVertices; }
    /// Appends the vertex, with the value the caller gives, to the dirty list.
    void UpdateVertex(unsigned iVertex, unsigned iValue) { m_aDirtyVertices.append({iVertex, iValue}); }

    /// Loads the painted-weight buffers at the start of a stroke: buffer 0 with the selected
    /// joint's unclamped subtree weights, and with both switches buffer 1 with its mirror
    /// joint's (else buffer 1 is emptied). Nothing without a skeleton or selected joint, off a
    /// level, or when a buffer is loaded already.
    void InitializePaintedWeight(bool bHasMirror, bool bWithMirror);
    /// Applies the loaded buffers to the weights (bUndo false): the record learns what changed
    /// and the changed records as they were, the differences are painted, the buffers emptied
    /// and the parent weights kept current. With bUndo the saved records come back exactly and
    /// the buffers are loaded with the painted values, so that applying again repeats the step.
    /// Both store the parent weights of the selected joint and its mirror joint and recheck
    /// whether the selected joint is empty. Nothing without a skeleton or selected joint.
    void FinalizePaintedWeightsAndInvert(PaintedWeights &cRecord, bool bUndo);
    bool HasPaintedWeights() const { return !m_aPaintedWeights[0].isEmpty() || !m_aPaintedWeights[1].isEmpty(); }

    /// Fills the parent-weight list once for the whole skeleton (nothing when it holds entries
    /// or the skeleton has no joint besides itself): one entry per joint, holding per vertex what
    /// its parent carries outside the joint's own subtree and its siblings' (see
    /// `ParentShare`). Announced on the status line, its duration logged.
    void InitializeSkeletonParentWeights();
    /// Recomputes the entries of the children of the joint and of each of its ancestors.
    void UpdateParentWeights(const Bone *pBone);
    /// The entry of the joint (appended when there is none) takes the source joint's own weights.
    void StoreParentWeights(uint8_t iBone, uint8_t iSource);
    /// Fills the records and the parent-weight list from the weights of the geometry's level of
    /// that index: copied one to one onto a coarser level; onto a finer level of a quad source,
    /// interpolated over each source face (quads, or level 0's triangles or polygons), at most
    /// four joints a vertex, smoothed (ten passes) and scaled back to sums above 1 where the
    /// source had them. A triangle or polygon level 0 reaches levels above 1 through level 1's
    /// faces, in a scratch copy. Painted weights pending on the source are committed first
    /// unless painting is interactive.
    void CopyDataFrom(unsigned iSource);
    /// Whether a transfer to a finer level smooths the result; off only in tests of the
    /// interpolation itself.
    static bool s_bSmoothTransfers;

    /// Under a mesh: every record reset to joint 0 with weight 1, the skeleton found or made,
    /// the skeleton reference's last modified level set or followed, the colours cleared, and
    /// the name "bonedata". Under anything else nothing happens.
    void OnLinked(const TreeNode *pPreviousParent) override;
    /// Writes the version-3 record; reads every version, each count checked against the bytes
    /// left and the record count against the parent mesh's vertex count.
    void Serialize(Stream &cStream) override;
    /// Raises "MeshBoneData has no parent mesh" or "Joint weight array doesn't match vertex array".
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override;

    SubtreeMarks m_cSubtreeMarks;          ///< the cache of VertexWeight
    uint8_t m_iMarkedBone = s_iNoBone;     ///< the joint the marks describe
    int m_iMarkedBoneCount = -1;           ///< the skeleton's joint count the marks were made for
    /// The marks made before them, kept as well: colouring a joint with a mirror partner, and
    /// painting one of the two, ask both in turn for every vertex.
    SubtreeMarks m_cOtherMarks;
    uint8_t m_iOtherMarkedBone = s_iNoBone;
    int m_iOtherMarkedBoneCount = -1;
    QVector<VertexData> m_aVertexData;     ///< one per vertex
    QVector<uint8_t> m_aColors;            ///< R, G, B, A per vertex
    Skeleton *m_pSkeleton = nullptr;       ///< not owned
    QVector<DirtyVertex> m_aDirtyVertices;
    QVector<ParentWeights> m_aParentWeights;
    QVector<float> m_aPaintedWeights[2];   ///< the selected joint's, its mirror joint's

protected:
    /// Component 0: the joint indices as four 16-bit values; 1: the weights (a normalised copy
    /// while the skeleton normalises); other: the four colour bytes. The copies live in
    /// buffers of the calling thread, valid until its next such call. Null past the records.
    const void *VertexComponent(unsigned iVertex, int iComponent) const override;

private:
    /// The marks of the joint, rebuilt when stale. Inline: asked once per vertex.
    const SubtreeMarks &MarksOf(uint8_t iBone)
    {
        const int iCount = m_pSkeleton ? m_pSkeleton->BoneCount() : 0;
        if (iBone == m_iMarkedBone && iCount == m_iMarkedBoneCount)
            return m_cSubtreeMarks;
        if (iBone == m_iOtherMarkedBone && iCount == m_iOtherMarkedBoneCount)
            return m_cOtherMarks;
        RebuildMarks(iBone);
        return m_cSubtreeMarks;
    }
    void RebuildMarks(uint8_t iBone);
    /// `AddWeight` and `RemoveWeight` with the ancestors to take from or give to, none when null.
    bool AddWeight(unsigned iVertex, uint8_t iBone, float fAmount, const JointChain *pAncestors);
    bool RemoveWeight(unsigned iVertex, uint8_t iBone, float fAmount, const JointChain *pAncestors);
    /// The triangle- and polygon-source transfers from level 0 to level 1 (nothing for other
    /// levels), and the same for one value per vertex.
    static void CopyDataFromTriSrc(const SubdivisionLevel &cSource, const SubdivisionLevel &cDestination, unsigned iSource,
                                   unsigned iDestination, QVector<VertexData> aSource, QVector<VertexData> &aDestination);
    static void CopyDataFromNSidedSrc(const SubdivisionLevel &cSource, const SubdivisionLevel &cDestination, unsigned iSource,
                                      unsigned iDestination, QVector<VertexData> aSource, QVector<VertexData> &aDestination);
    static void CopyParentWeightsFromTriSrc(const SubdivisionLevel &cSource, const SubdivisionLevel &cDestination,
                                            unsigned iSource, unsigned iDestination, const QVector<float> &aSource,
                                            QVector<float> &aDestination);
    static void CopyParentWeightsFromNSidedSrc(const SubdivisionLevel &cSource, const SubdivisionLevel &cDestination,
                                               unsigned iSource, unsigned iDestination, const QVector<float> &aSource,
                                               QVector<float> &aDestination);
    /// The quad-source transfer of the weights, and the same for one value per vertex.
    static void CopyDataFromQuadSrc(const SubdivisionLevel &cSource, const SubdivisionLevel &cDestination, unsigned iSource,
                                    unsigned iDestination, QVector<VertexData> aSource, QVector<VertexData> &aDestination);
    static void CopyParentWeightsFromQuadSrc(const SubdivisionLevel &cSource, const SubdivisionLevel &cDestination,
                                             unsigned iSource, unsigned iDestination, const QVector<float> &aSource,
                                             QVector<float> &aDestination);
    /// Per vertex: the parent's subtree weight less the child's subtree below its own weight
    /// and less every other child's subtree, at least 0.
    QVector<float> ParentShare(const Bone &cParent, const Bone &cChild);
    /// Gives every entry of each of the parent's child joints (one value per record) its share.
    void UpdateChildEntries(const Bone &cParent);
    /// The joint of the slot in the skeleton's table; null without a skeleton.
    Bone *BoneAt(uint8_t iBone) const;
};

} // namespace kalvex
