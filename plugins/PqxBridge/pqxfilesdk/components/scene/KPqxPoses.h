#pragma once
/// \file KPqxPoses.h
/// Poses; the character pose has its own header, included here for the callers of both.

#include "core/math/KPqxMatrix.h"
#include "core/memory/KPqxArray.h"
#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "fileio/KPqxError.h"
#include "system/KPqxNameHandler.h"
#include "scene/KPqxCharacterPose.h"

namespace pqxsdk_2012_0 {

class KPqxNode;
class KPqxScene;
class KPqxSdkManager;
class KPqxUserNotification;

/// One node's matrix in a pose; made and freed by its pose.
struct KPqxPoseEntry
{
    /// The node's matrix in the pose: its local matrix when `mLocal`, else its global one.
    KPqxMatrix mMatrix;
    bool mLocal = false;
    /// Not owned; a destroyed node takes its entries out of the poses first.
    KPqxNode *mNode = nullptr;
};

/// One matrix per node for a set of scene nodes: a bind pose ('b') holds the matrices of a
/// skinned mesh and of the bones that deform it when the skin was bound, a rest pose ('r')
/// any matrices a format stores as such; the two differ only in their kind. A new pose is a
/// rest pose. Poses live as sources of a scene; the pose keeps at most one entry per node
/// (through `Add`), in the order of adding, and tells each node which poses hold it, so that a
/// destroyed node leaves no pointer behind. Used from one thread at a time, like its scene.
class KPqxPose : public KPqxObjectOf<KPqxPose, KPqxObject>
{
public:
    /// The error codes the bind-pose validation records; their texts are the pose's table.
    enum EError
    {
        eError,
        eNotABindPose,
        eNullRoot,
        eMissingAncestors,
        eMissingLinks,
        eMissingLinkAncestors,
        eMismatchedMatrices
    };
    /// Two matrices of a node agree when no element differs by more than this.
    static constexpr double cMatrixTolerance = 1e-6;

    KPqxPose(KPqxSdkManager *pManager, const char *pName);

    /// The other pose's object data and kind; the entries stay as they are.
    KPqxObject &Copy(const KPqxObject &pOther) override;
    /// "BindPose" or "RestPose": the type text the writers store.
    const char *GetTypeName() const override;

    void SetIsBindPose(bool pIsBindPose) { mKind = pIsBindPose ? 'b' : 'r'; }
    bool IsBindPose() const { return mKind == 'b'; }
    bool IsRestPose() const { return mKind == 'r'; }

    // Entries. An index outside 0 .. count - 1 gives null, false, the identity or an empty name.
    int GetCount() const { return mEntries.GetCount(); }
    KPqxPoseEntry *GetEntry(int pIndex) const;
    KPqxNode *GetNode(int pIndex) const;
    /// The entry's matrix, or an identity no caller can change.
    const KPqxMatrix &GetMatrix(int pIndex) const;
    bool IsLocalMatrix(int pIndex) const;
    /// The node's initial and current names.
    KPqxNameHandler GetNodeName(int pIndex) const;
    /// The first entry of the node, or -1.
    int Find(const KPqxNode *pNode) const;
    /// Mode bits: 1 compares initial names, 2 current names, each after cutting everything up
    /// to and including its first "::"; the first entry with any equal name, or -1.
    int FindByName(const KPqxNameHandler &pName, int pCompareMode) const;
    /// The node's entry index. A node the pose holds keeps its entry as it is (matrix and
    /// flag); a new node gets an entry with a copy of the matrix. -1 for a null node, without
    /// memory, and, when multiple bind poses are not allowed, for a matrix that differs from
    /// the node's matrix in this pose or in another bind pose of the manager's scenes.
    int Add(KPqxNode *pNode, const KPqxMatrix &pMatrix, bool pLocalMatrix, bool pMultipleBindPose);
    /// Takes entry i out (later ones move down); nothing for an invalid index.
    void Remove(int pIndex);

    KPqxError &GetError() { return mError; }
    int GetLastErrorID() const { return mError.GetLastErrorID(); }
    const char *GetLastErrorString() const { return mError.GetLastErrorString(); }

    // Bind-pose validation below a root: every ancestor of the posed nodes up to the root (or
    // the root node of the scene that lists the pose), every link node of the skins of posed
    // geometries and the links' ancestors must be in the pose, and each cluster's two matrices
    // must put mesh and link where their entries do, within the tolerance. Without lists the
    // first fault ends it with false; with lists every fault is appended and the verdict given
    // at the end. The code of the last fault is the pose's last error.
    bool ValidateBindPose(KPqxNode *pRoot, KPqxArray<KPqxNode *> *pMissingAncestors,
                          KPqxArray<KPqxNode *> *pMissingLinks, KPqxArray<KPqxNode *> *pMissingLinkAncestors,
                          KPqxArray<KPqxNode *> *pMismatchedLinks, double pTolerance);
    bool CheckBindPose(KPqxNode *pRoot, double pTolerance);
    /// The validation with lists, its findings handed to the notification's bind-pose entries:
    /// the pose's name for a pose that is no bind pose, an empty detail for a null root, then
    /// the names of the missing ancestors, links and link ancestors and of the mismatched
    /// links. A null notification checks only.
    bool ReportBindPose(KPqxNode *pRoot, KPqxUserNotification *pNotification, double pTolerance);

    // The poses of a scene, or of every scene of a manager in order, that hold the node, any
    // kind, bind or rest poses only: each found pose and the index of the node's first entry
    // are appended to the arrays (which are not emptied first); true when any was found.
    static bool FindPosesWithNode(const KPqxScene *pScene, const KPqxNode *pNode, KPqxArray<KPqxPose *> &pPoses,
                                  KPqxArray<int> &pIndices);
    static bool FindPosesWithNode(const KPqxSdkManager *pManager, const KPqxNode *pNode,
                                  KPqxArray<KPqxPose *> &pPoses, KPqxArray<int> &pIndices);
    static bool FindBindPosesWithNode(const KPqxScene *pScene, const KPqxNode *pNode, KPqxArray<KPqxPose *> &pPoses,
                                      KPqxArray<int> &pIndices);
    static bool FindBindPosesWithNode(const KPqxSdkManager *pManager, const KPqxNode *pNode,
                                      KPqxArray<KPqxPose *> &pPoses, KPqxArray<int> &pIndices);
    static bool FindRestPosesWithNode(const KPqxScene *pScene, const KPqxNode *pNode, KPqxArray<KPqxPose *> &pPoses,
                                      KPqxArray<int> &pIndices);
    static bool FindRestPosesWithNode(const KPqxSdkManager *pManager, const KPqxNode *pNode,
                                      KPqxArray<KPqxPose *> &pPoses, KPqxArray<int> &pIndices);

protected:
    ~KPqxPose() override;
    /// Frees every entry, then the object's destruction.
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    /// Frees the entries, telling their nodes.
    void FreeEntries();
    /// The kind of pose a query lists: 0 any, 'b' or 'r'.
    static bool FindPosesOfKind(const KPqxScene *pScene, const KPqxNode *pNode, char pKind,
                                KPqxArray<KPqxPose *> &pPoses, KPqxArray<int> &pIndices);
    static bool FindPosesOfKind(const KPqxSdkManager *pManager, const KPqxNode *pNode, char pKind,
                                KPqxArray<KPqxPose *> &pPoses, KPqxArray<int> &pIndices);
    /// The node's first entry into the position (-1 when none); true when there is none or its
    /// matrix agrees.
    bool OwnEntryAccepts(const KPqxNode *pNode, const KPqxMatrix &pMatrix, int &outPosition) const;
    /// For a bind pose, false when another bind pose with entries, in a scene of the manager,
    /// holds the node with another matrix; then the own-entry check.
    bool OtherBindPosesAccept(const KPqxNode *pNode, const KPqxMatrix &pMatrix, int &outPosition) const;
    /// The node that ends the walks up the hierarchy besides the root: the root node of the
    /// manager's first scene that lists this pose; the root's parent for a pose of no manager.
    KPqxNode *FindStopNode(const KPqxNode *pRoot) const;

    KPqxError mError;
    char mKind = 'r';
    KPqxArray<KPqxPoseEntry *> mEntries;
};

/// The bind poses of the manager's scenes that hold the node; see `FindBindPosesWithNode`.
bool KPqxIsBindPoseMember(const KPqxSdkManager *pManager, const KPqxNode *pNode, KPqxArray<KPqxPose *> &pPoses,
                          KPqxArray<int> &pIndices);

} // namespace pqxsdk_2012_0
