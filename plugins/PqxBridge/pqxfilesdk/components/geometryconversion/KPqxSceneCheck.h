#pragma once
/// \file KPqxSceneCheck.h
/// Checks run over a node and everything below it, each switched on on its own. Only the
/// duplicate-name check exists: it lists the nodes whose name equals that of a node met
/// before them, walking each node before its children and the children in order.

#include <vector>

namespace pqxsdk_2012_0 {

class KPqxNode;

class KPqxSceneCheck
{
public:
    enum ECheck
    {
        eDuplicateNames,
        eCheckCount
    };

    /// Every check off.
    explicit KPqxSceneCheck(KPqxNode *pRoot);

    void SetCheck(ECheck pCheck, bool pOn);
    bool IsCheckOn(ECheck pCheck) const;
    /// Runs the checks switched on over the root's subtree; true when none found anything.
    bool Run();
    /// The findings of the last run, in walking order.
    const std::vector<KPqxNode *> &GetDuplicateNameNodes() const { return mDuplicateNames; }

private:
    KPqxNode *mRoot;
    bool mChecks[eCheckCount] = {};
    std::vector<KPqxNode *> mDuplicateNames;
};

} // namespace pqxsdk_2012_0
