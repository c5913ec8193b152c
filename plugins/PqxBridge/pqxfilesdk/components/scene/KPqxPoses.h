#pragma once
/// \file KPqxPoses.h
/// Poses and character poses.

#include "core/math/KPqxMatrix.h"
#include "core/memory/KPqxArray.h"
#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxNode;
class KPqxSdkManager;

/// A set of (node, matrix) entries: in a bind pose the nodes' global matrices at binding time.
class KPqxPose : public KPqxObjectOf<KPqxPose, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// Adds the node's entry, or gives the entry it has the new matrix and flag, and answers its
    /// index; -1 for a null node, for short memory, and for a bind pose when multiple bind poses
    /// are not allowed and the node is already in another bind pose of the manager's scenes.
    int Add(KPqxNode *pNode, const KPqxMatrix &pMatrix, bool pLocalMatrix = false, bool pMultipleBindPose = true);
    int GetCount() const { return mEntries.GetCount(); }
    /// Null out of range.
    KPqxNode *GetNode(int pIndex) const;
    /// The identity out of range.
    const KPqxMatrix &GetMatrix(int pIndex) const;
    bool IsLocalMatrix(int pIndex) const;
    /// The node's entry, or -1.
    int Find(const KPqxNode *pNode) const;

    /// A bind pose ('b', the kind of a new pose) or a rest pose ('r').
    void SetIsBindPose(bool pIsBindPose) { mKind = pIsBindPose ? 'b' : 'r'; }
    bool IsBindPose() const { return mKind == 'b'; }
    bool IsRestPose() const { return mKind == 'r'; }

private:
    struct Entry
    {
        KPqxNode *mNode;
        KPqxMatrix mMatrix;
        bool mLocal;
    };

    char mKind = 'b';
    KPqxArray<Entry> mEntries;
};

/// For every scene of the manager and every bind pose of that scene holding the node, appends
/// the pose and the node's entry in it; true when any was found.
bool KPqxIsBindPoseMember(const KPqxSdkManager *pManager, const KPqxNode *pNode, KPqxArray<KPqxPose *> &pPoses,
                          KPqxArray<int> &pIndices);

class KPqxCharacterPose : public KPqxObjectOf<KPqxCharacterPose, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
