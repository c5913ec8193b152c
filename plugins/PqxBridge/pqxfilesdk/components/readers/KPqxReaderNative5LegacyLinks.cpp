// Files laid out before version 6 link models by name: children, skin cluster links and
// targets are resolved once every model is read.
#include "readers/KPqxReaderNative5.h"

#include "fileio/KPqxFile.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "readers/KPqxDeformerFields.h"
#include "readers/KPqxNativeReadSteps.h"
#include "scene/KPqxNode.h"

#include <vector>

namespace pqxsdk_2012_0 {

namespace {

KPqxNode *NodeAt(const KPqxNameTable &pTable, int pIndex, const char **pName = nullptr)
{
    return KPqxCast<KPqxNode>(static_cast<KPqxObject *>(pTable.GetFromIndex(pIndex, pName)));
}

/// Whether the node is the model or one of the models above it.
bool IsSelfOrAncestor(const KPqxNode *pNode, const KPqxNode *pModel)
{
    for (const KPqxNode *lStep = pModel; lStep; lStep = lStep->GetParent())
        if (lStep == pNode)
            return true;
    return false;
}

/// The clusters of the geometry's first skin take the nodes their names give.
void ResolveSkinClusters(KPqxNode &pRoot, KPqxGeometry &pGeometry)
{
    auto *lSkin = static_cast<KPqxSkin *>(pGeometry.GetDeformer(0, KPqxDeformer::eSkin));
    if (!lSkin)
        return;
    for (int i = 0; i < lSkin->GetClusterCount(); ++i) {
        KPqxCluster *lCluster = lSkin->GetCluster(i);
        if (!lCluster)
            continue;
        if (KPqxNode *lLink = pRoot.FindChild(lCluster->GetLinkName().BufferConst()))
            lCluster->SetLink(lLink);
        const KString &lAssociate = lCluster->GetAssociateModelName();
        if (KPqxNode *lModel = lAssociate.IsEmpty() ? nullptr : pRoot.FindChild(lAssociate.BufferConst()))
            lCluster->SetAssociateModel(lModel);
    }
}

/// Each model of the table takes the node below the root of the name paired with it, none
/// when there is none.
void ResolveNamedTargets(KPqxNode &pRoot, const KPqxNameTable &pTable, bool (KPqxNode::*pSet)(KPqxNode *))
{
    for (int i = 0; i < pTable.GetCount(); ++i) {
        const char *lName = nullptr;
        if (KPqxNode *lModel = NodeAt(pTable, i, &lName))
            (lModel->*pSet)(pRoot.FindChild(lName ? lName : ""));
    }
}

} // namespace

bool KPqxReaderNative5::ResolveLegacyLinks(KPqxNode *pRoot)
{
    if (!mFile || !pRoot || !mFile->IsBeforeVersion6())
        return true;
    return ResolveLegacyChildren(pRoot) && ResolveLegacyClusterLinks(pRoot) && ResolveLegacyTargets(pRoot) &&
           ResolveLegacyUpVectorTargets(pRoot);
}

bool KPqxReaderNative5::ResolveLegacyChildren(KPqxNode *pRoot)
{
    for (int i = 0; i < mObjectTable.GetCount(); ++i) {
        KPqxNode *lModel = NodeAt(mObjectTable, i);
        for (int c = 0; lModel && c < lModel->GetAddedNameCount(); ++c) {
            auto *lChild = KPqxCast<KPqxNode>(static_cast<KPqxObject *>(mObjectTable.Find(lModel->GetAddedName(c))));
            if (!lChild)
                continue;
            // A model listed below itself would close a loop in the tree.
            if (IsSelfOrAncestor(lChild, lModel)) {
                mFile->GetError().SetLastErrorID(KPqxFile::eInvalidData);
                continue;
            }
            lModel->AddChild(lChild);
        }
    }
    for (int i = 0; i < mObjectTable.GetCount(); ++i) {
        KPqxNode *lModel = NodeAt(mObjectTable, i);
        if (lModel && lModel != pRoot && !lModel->GetParent())
            pRoot->AddChild(lModel);
    }
    return true;
}

bool KPqxReaderNative5::ResolveLegacyClusterLinks(KPqxNode *pRoot)
{
    if (!KPqxNativeReadSteps::Option(mIOSettings, KPqxDeformerFields::cLinkKey))
        return true;
    // Depth first, a node before its children, without recursion.
    std::vector<KPqxNode *> lPending{pRoot};
    while (!lPending.empty()) {
        KPqxNode *lNode = lPending.back();
        lPending.pop_back();
        if (KPqxGeometry *lGeometry = lNode->GetGeometry())
            ResolveSkinClusters(*pRoot, *lGeometry);
        for (int c = lNode->GetChildCount() - 1; c >= 0; --c)
            if (KPqxNode *lChild = lNode->GetChild(c))
                lPending.push_back(lChild);
    }
    return true;
}

bool KPqxReaderNative5::ResolveLegacyTargets(KPqxNode *pRoot)
{
    ResolveNamedTargets(*pRoot, mLookAtNames, &KPqxNode::SetTarget);
    return true;
}

bool KPqxReaderNative5::ResolveLegacyUpVectorTargets(KPqxNode *pRoot)
{
    ResolveNamedTargets(*pRoot, mUpVectorNames, &KPqxNode::SetTargetUp);
    return true;
}

} // namespace pqxsdk_2012_0
