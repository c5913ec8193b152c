#pragma once
// The root joint of a set of joints, and the way posing reaches the meshes.

#include "AttributeEnumeration.h"
#include "AttributeInstance.h"
#include "AttributePointer.h"
#include "AttributeWatch.h"
#include "Bone.h"
#include "EventGate.h"
#include "TransformationPalette.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QVector>

#include <cstdint>

namespace kalvex {

class Displayer;
class Geometry;
class Mesh;
class Pose;
class SubdivisionLevel;
class Transformation;

/// A skeleton is itself a joint, holding slot 0 of its own joint table, and a transformation
/// palette offering one transformation per slot. It lives in the scene under a transformation
/// node of its own; each geometry it poses has one `SkeletonReference` child pointing to it.
/// One skeleton is the active one (`s_pActiveSkeleton`): the newest, or the one the kernel's
/// skeleton link was last set to. The skeleton owns its saved poses, not its joints (they are
/// its children in the scene tree).
/// Thread-safety: GUI thread only.
class Skeleton : public Bone, public TransformationPalette
{
    Q_DECLARE_TR_FUNCTIONS(Skeleton)
    KALVEX_DECLARE_CLASS(Skeleton)

public:
    /// Named "Skeleton", in slot 0 of its own table, connected to the kernel's command,
    /// selection and skeleton links, and the active skeleton.
    Skeleton();
    /// Copies member by member; the table and the geometry list name the same joints and
    /// geometries. The poses are copied, so that each skeleton deletes only its own.
    Skeleton(const Skeleton &cOther);
    Skeleton &operator=(const Skeleton &cOther);
    /// Deletes the poses; the active skeleton is none afterwards when it was this one.
    ~Skeleton() override;

    /// The skeleton of the mesh's geometry (through its reference). Without a reference: null,
    /// or with bCreate the active skeleton (a new one under a new transformation node in the
    /// scene, placed like the geometry, when there is none) with a new reference to it.
    static Skeleton *ByMesh(const Mesh *pMesh, bool bCreate);

    /// The joint in the slot; null for a free slot or past the table.
    kalvex::Bone *Bone(unsigned char iIndex) const;
    /// The table's length, free slots included.
    int BoneCount() const { return int(m_aBones.size()); }
    /// The parent node when it is a transformation, else null.
    kalvex::Transformation *TransformationNode() const;

    /// True when some joint of the table has a live transformation other than the identity.
    bool IsDirty() const;
    /// True when some joint other than the skeleton itself has a live transformation, the
    /// identity included.
    bool IsPosed() const;

    /// The table's length while posing is active, 0 otherwise.
    int TransformationCount() const override;
    /// Matrices when some joint of the table is in mode 2, else dual quaternions.
    TransformationType Type() const override;
    /// The live transformation of the joint in the slot; the identity for a free slot and
    /// for an index outside the table (a joint deleted while weights still name it).
    Matrix AsMatrix(int iIndex) const override;
    DualQuaternion AsDualQuaternion(int iIndex) const override;

    /// The blended live transformation of one vertex from its weight record (a
    /// `MeshBoneData::VertexData`): see `detail::PaletteBlend`.
    template <class Record>
    Matrix VertexTransformation(const Record &cRecord) const
    {
        return BlendTransformation(cRecord.m_aBones, cRecord.m_aWeights);
    }
    Matrix BlendTransformation(const uint8_t aBones[4], const float aWeights[4]) const;
    /// weight × the live position of p under the joint in the slot; zero for a free slot.
    Vector BoneEffect(const Vector &cPoint, unsigned char iIndex, float fWeight) const;
    /// Sets whether the blend scales down weights adding up to more than 1; the posed meshes'
    /// weights and levels are marked changed and the view redrawn.
    void SetNormalization(bool bNormalize);

    /// Makes the live pose permanent on one mesh level: each vertex moves by its blended
    /// transformation (or, with an active sculpt layer, the move lands in that layer), and
    /// without an active layer the coarser and finer levels of the geometry follow. Nothing
    /// for a level without skeleton reference or without weights.
    void FinalizeMesh(Mesh *pMesh);
    /// Makes the live pose permanent on every geometry's active level, then finalises every
    /// joint and redraws.
    void Finalize();

    /// Shows the joint's weights (with its mirror joint's when asked and it has one) as the
    /// vertex colours of every geometry's active level, selects it (no joint: none) and makes
    /// this skeleton active. A joint of another skeleton is ignored.
    void SelectBone(kalvex::Bone *pBone, bool bWithMirror);

    /// Selects the joint of the slot through the posing operation; nothing for an index of 1
    /// or more naming no joint. An index below 0 selects none.
    static void DoSelectBone(Skeleton *pSkeleton, int iIndex, bool bGrouped, bool bWithMirror);
    /// Makes the live pose permanent through the posing operation when some joint other than
    /// the skeleton is posed; false, and nothing done, otherwise.
    static bool DoFinalize(Skeleton *pSkeleton, bool bGrouped);
    /// Deletes the skeleton through the posing operation; pNode is a node going with it
    /// (the skeleton reference being destroyed), which is left alone.
    static void DoDelete(Skeleton *pSkeleton, Node *pNode, bool bGrouped);
    /// Commits the weights painted so far on the skeleton's geometries through the posing
    /// operation.
    static void DoFinalizePaintedWeights(Skeleton *pSkeleton, bool bGrouped);
    /// Deletes the saved pose of the index through the posing operation, never grouped.
    static void DoDeletePose(Skeleton *pSkeleton, int iPose);

    /// Saves the live pose under the name. A name already listed asks whether to overwrite
    /// that pose (captured again, the list unchanged) or to choose another name; a new name
    /// is appended to the list and chosen.
    void CreateNewPose(const QString &sName);
    /// Captures the chosen pose again; without poses an error box says so.
    void UpdatePose();
    /// Asks for a new name for the chosen pose until it is new or the user gives none;
    /// without poses an error box says so.
    void RenamePose();
    /// Deletes the chosen pose through the posing operation; without poses an error box says so.
    void DeletePose();
    /// Gives every joint of a stored slot its stored total as its live transformation
    /// (children are not visited) and records the script command "recallpose". On the active
    /// skeleton, while posing is off or no joint is selected, the pose is made permanent at
    /// once on every posed geometry. Nothing for an index outside the list.
    void RecallPose(int iIndex);

    /// The pose window of the chosen skeleton: none without skeletons (a heads-up message
    /// says why), the only one's, or the one the user picks by name. Weights painted so far
    /// are committed first while the weight tool is current.
    static void ShowPoses();
    /// The pose window: the skeleton's settings above a help button and OK.
    QWidget *CreatePropertiesWindow(QWidget *pParent) override;

    /// Marks the joint weights and every level of the geometry changed, so that the view
    /// shows them again.
    static void MarkWeightsChanged(const Geometry &cGeometry);

    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    /// The pose gates run their commands; "deletethis" asks for a deferred event, which
    /// deletes the skeleton from the event loop.
    void OnEvent(const EventGate &cGate) override;
    void Serialize(Stream &cStream) override;
    /// Raises the first problem found with the geometries, their references and the joints.
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override;

    /// The plug-in's initialisation, run once after every plug-in is loaded: the four posing
    /// tools, the joint display and the Windows menu's "Poses" entry (a repeated call adds
    /// nothing).
    static void Initializer();

    bool m_bNormalizeWeights = false;          ///< not stored
    QVector<kalvex::Bone *> m_aBones;          ///< slot i holds joint i, null when free
    QVector<Geometry *> m_aSkeletonGeometries; ///< every geometry attached by ByMesh
    kalvex::Bone *m_pSelectedBone = nullptr;
    AttributePointer<Node> m_cSelectionLink;   ///< hidden; follows the kernel's selected node
    EventGate m_eSaveNewPose;
    AttributeEnumeration m_eGoToPose;
    EventGate m_eUpdatePose;
    EventGate m_eDeletePose;
    EventGate m_eRenamePose;
    EventGate m_eDeleteThis;                   ///< hidden
    QVector<Pose *> m_aPoses;                  ///< owned
    bool m_bPosingActive = true;               ///< while false no transformations are offered
    bool m_bMirrorColoring = false;
    AttributeInstance<QString> m_sCommandLink; ///< hidden; follows the kernel's "nextcommand"
    AttributeWatch m_cSkeletonLinkWatch;       ///< hidden; hears the kernel's skeleton link

    static Skeleton *s_pActiveSkeleton;
    /// The joint display of the posing tools; null while there is none.
    static Displayer *s_pDisplayer;

private:
    /// Carries a finalised level's change to the coarser levels (their weights, their layer
    /// offsets turned, their changes applied) and to the finer ones (their detail turned with
    /// the surface).
    void FinalizeLowerLevels(SubdivisionLevel *pLevel);
    void FinalizeHigherLevels(SubdivisionLevel *pLevel);
    /// The pose attributes' display names, the hidden flags and the links to the kernel.
    void SetUpAttributes();
    /// Handles a choice of "Go to Pose:" and a played "recallpose" line; false for other events.
    bool OnPoseEvent(const Attribute &cAttribute, NodeEventType eType);
    /// The index of the pose of that name, -1 when none has it.
    int PoseIndex(const QString &sName) const;
    /// Fills "Go to Pose:" with the pose names, or the placeholder when there are none.
    void RebuildPoseList();
    void DeletePoses();
};

} // namespace kalvex
