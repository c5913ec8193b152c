#pragma once
/// \file DaeParamScope.h
/// The "newparam" and "setparam" elements in scope while effects and their instances are
/// walked: each entered element is pushed and popped again on leaving it, so that a lookup
/// finds the innermost declaration first.

#include "core/memory/KPqxArray.h"

#include <libxml/tree.h>

namespace pqxsdk_2012_0 {

class DaeParamScope
{
public:
    /// Adds the element's "newparam" and "setparam" children, in document order, as one scope.
    void Push(const xmlNode *pElement);
    /// Drops the innermost scope; nothing without one.
    void Pop();
    /// The innermost "newparam" whose "sid" equals the name, or null.
    xmlNode *FindNewparam(const char *pName) const;
    /// The innermost "setparam" whose "ref" equals the name, or null.
    xmlNode *FindSetparam(const char *pName) const;
    /// The setparams in scope, outer scopes first; null at an index outside them.
    int GetSetparamCount() const { return mSetparams.GetCount(); }
    xmlNode *GetSetparam(int pIndex) const;

    /// The scopes pushed and not popped, and the elements in scope (for checks of the stacks).
    int GetScopeCount() const { return mNewparamCounts.GetCount(); }
    int GetNewparamCount() const { return mNewparams.GetCount(); }

private:
    /// The element's children of the name appended to the list, as one more count; on a
    /// failure to grow, nothing of this scope stays and the count is -1.
    static int Collect(const xmlNode *pElement, const char *pName, KPqxArray<void *> &pElements);

    KPqxArray<void *> mNewparams;
    KPqxArray<int> mNewparamCounts;
    KPqxArray<void *> mSetparams;
    KPqxArray<int> mSetparamCounts;
};

} // namespace pqxsdk_2012_0
