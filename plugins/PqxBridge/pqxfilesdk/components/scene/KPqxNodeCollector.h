#pragma once
/// \file KPqxNodeCollector.h
/// Gathers the nodes below a root node, depth first, together with the curve nodes of their
/// "Lcl Translation", "Lcl Rotation" and "Lcl Scaling" in the first layer of every animation
/// stack of their scene (looked up, never made).
///
/// It is also a walker that derived collectors specialise: `Run` walks a tree, each node
/// before its children, and collects into the node list the nodes that `Test` accepts (here
/// every node).

#include "core/memory/KPqxArray.h"

namespace pqxsdk_2012_0 {

class KPqxAnimCurveNode;
class KPqxNode;

class KPqxNodeCollector
{
public:
    virtual ~KPqxNodeCollector() = default;

    enum EMode : int
    {
        /// The root's children.
        eChildren = 0,
        /// Every node below the root, each before its subtree.
        eDescendants = 1,
        /// From the root's grandchildren down, the nodes whose "InheritType" is 2 ("Rrs") or
        /// that belong to no scene; the walk goes on below the others too.
        eRrsBelowChildren = 2
    };

    /// Remembers the root and gathers (appending to what is gathered already). A node whose
    /// default attribute's type is excluded is skipped with its subtree.
    void Collect(KPqxNode *pRoot, int pMode, const KPqxArray<int> &pExcludedAttributeTypes = KPqxArray<int>());
    /// Empties the four lists and forgets the root.
    virtual void Clear();
    /// Appends every node of the subtree that `Test` accepts, in walking order; the children of
    /// a refused node are walked all the same.
    virtual void Walk(KPqxNode *pNode);
    /// Whether the walk collects the node.
    virtual bool Test(KPqxNode *pNode);
    /// Remembers the root, walks it and answers the collected nodes (appended to those there).
    const KPqxArray<KPqxNode *> &Run(KPqxNode *pRoot);

    KPqxNode *GetRoot() const { return mRoot; }
    const KPqxArray<KPqxNode *> &GetNodes() const { return mNodes; }
    const KPqxArray<KPqxAnimCurveNode *> &GetTranslationCurveNodes() const { return mTranslationCurveNodes; }
    const KPqxArray<KPqxAnimCurveNode *> &GetRotationCurveNodes() const { return mRotationCurveNodes; }
    const KPqxArray<KPqxAnimCurveNode *> &GetScalingCurveNodes() const { return mScalingCurveNodes; }

private:
    void Visit(KPqxNode *pNode, int pMode, const KPqxArray<int> &pExcluded);
    void Gather(KPqxNode *pNode);

    KPqxNode *mRoot = nullptr;
    KPqxArray<KPqxNode *> mNodes;
    KPqxArray<KPqxAnimCurveNode *> mTranslationCurveNodes;
    KPqxArray<KPqxAnimCurveNode *> mRotationCurveNodes;
    KPqxArray<KPqxAnimCurveNode *> mScalingCurveNodes;
};

} // namespace pqxsdk_2012_0
