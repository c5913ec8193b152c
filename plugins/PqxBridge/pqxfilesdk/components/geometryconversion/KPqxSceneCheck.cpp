/*
 * Walks a node tree depth first from the root and collects nodes whose name was already seen. The
 * switches set beforehand decide whether a run does any work, and each run replaces the previous
 * findings.
 */
#include "geometryconversion/KPqxSceneCheck.h"

#include "scene/KPqxNode.h"

#include <set>
#include <string>

namespace pqxsdk_2012_0 {

KPqxSceneCheck::KPqxSceneCheck(KPqxNode *pRoot)
    : mRoot(pRoot)
{
}

void KPqxSceneCheck::SetCheck(ECheck pCheck, bool pOn)
{
    if (pCheck >= 0 && pCheck < eCheckCount)
        mChecks[pCheck] = pOn;
}

bool KPqxSceneCheck::IsCheckOn(ECheck pCheck) const
{
    return pCheck >= 0 && pCheck < eCheckCount && mChecks[pCheck];
}

bool KPqxSceneCheck::Run()
{
    mDuplicateNames.clear();
    if (!mRoot || !mChecks[eDuplicateNames])
        return true;
    std::set<std::string> lSeen;
    // An explicit stack: a deep hierarchy read from a file must not exhaust the call stack.
    std::vector<KPqxNode *> lPending{mRoot};
    while (!lPending.empty()) {
        KPqxNode *lNode = lPending.back();
        lPending.pop_back();
        const char *lName = lNode->GetName();
        // A null name counts as empty, so a second unnamed node is listed too.
        if (!lSeen.insert(lName ? lName : "").second)
            mDuplicateNames.push_back(lNode);
        // Pushed last to first, so that child 0 is popped next.
        for (int i = lNode->GetChildCount() - 1; i >= 0; --i)
            if (KPqxNode *lChild = lNode->GetChild(i))
                lPending.push_back(lChild);
    }
    return mDuplicateNames.empty();
}

} // namespace pqxsdk_2012_0
