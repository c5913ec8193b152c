#include "system/KPqxSceneRenamer.h"

#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxMemory.h"
#include "scene/KPqxNode.h"
#include "system/KPqxNameHandler.h"
#include "system/KPqxRenamableObjects.h"
#include "system/KPqxRenamer.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

KPqxSceneRenamer::~KPqxSceneRenamer()
{
    KPqxDelete(mStrategy);
}

bool KPqxSceneRenamer::RenameFor(int pMode)
{
    if (!mScene || (pMode != eXmlIdMode && pMode != ePlainTextMode))
        return false;
    if (pMode == eXmlIdMode)
        mStrategy = KPqxNew<KPqxXmlIdRenamer>();
    else
        mStrategy = KPqxNew<KPqxPlainNameRenamer>();
    for (const std::vector<KPqxObject *> &lObjects : KPqxRenamableObjects(*mScene)) {
        mStrategy->Clear();
        for (KPqxObject *lObject : lObjects) {
            KPqxNameHandler lName(lObject->GetName());
            if (!mStrategy->RenameObject(lName))
                continue;
            lObject->SetName(lName.GetCurrentName());
            lObject->SetInitialName(lName.GetCurrentName());
        }
    }
    if (pMode == eXmlIdMode)
        RemoveClashMarkers();
    else
        NumberRepeatedNodeNames();
    KPqxDelete(mStrategy);
    mStrategy = nullptr;
    return true;
}

std::vector<KPqxNode *> KPqxSceneRenamer::WalkNodes() const
{
    std::vector<KPqxNode *> lNodes;
    KPqxNode *lRoot = mScene->GetRootNode();
    std::vector<KPqxNode *> lPending;
    if (lRoot)
        lPending.push_back(lRoot);
    while (!lPending.empty()) {
        KPqxNode *lNode = lPending.back();
        lPending.pop_back();
        lNodes.push_back(lNode);
        for (int i = lNode->GetChildCount() - 1; i >= 0; --i)
            if (KPqxNode *lChild = lNode->GetChild(i))
                lPending.push_back(lChild);
    }
    return lNodes;
}

void KPqxSceneRenamer::NumberRepeatedNodeNames()
{
    KPqxUniqueNameRenamer lTaken;
    for (KPqxNode *lNode : WalkNodes()) {
        KPqxNameHandler lName(lNode->GetName());
        if (!lTaken.RenameObject(lName))
            continue;
        lNode->SetName(lName.GetCurrentName());
        lNode->SetInitialName(lName.GetCurrentName());
    }
}

void KPqxSceneRenamer::RemoveClashMarkers()
{
    const std::vector<KPqxNode *> lNodes = WalkNodes();
    // The repeat counts of the class pass go on from the names the nodes hold now.
    KPqxXmlIdRenamer lTaken;
    for (KPqxNode *lNode : lNodes) {
        KPqxNameHandler lName(lNode->GetName());
        lTaken.RenameObject(lName);
    }
    const size_t lMarkerLength = std::strlen(cClashMarker);
    for (KPqxNode *lNode : lNodes) {
        std::string lName = lNode->GetName();
        if (lName.find(cClashMarker) == std::string::npos)
            continue;
        for (size_t lAt = lName.find(cClashMarker); lAt != std::string::npos; lAt = lName.find(cClashMarker, lAt))
            lName.erase(lAt, lMarkerLength);
        KPqxNameHandler lRecord(lName.c_str());
        lTaken.RenameObject(lRecord);
        lNode->SetName(lRecord.GetCurrentName());
        lNode->SetInitialName(lRecord.GetCurrentName());
    }
}

} // namespace pqxsdk_2012_0
