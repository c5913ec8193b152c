/*
 * Keeps nested parameter scopes as two flat element lists, each with a stack of per-scope counts.
 * Push appends an element's children and records how many there were; Pop uses those counts to cut
 * the lists back. Lookups scan from the end, so inner scopes hide outer ones. The lists hold plain
 * pointers into the XML tree, which must outlive their use here.
 */
#include "collada/DaeParamScope.h"

#include "collada/DaeAttributes.h"
#include "collada/DaeNavigation.h"

namespace pqxsdk_2012_0 {

namespace {

xmlNode *DaeFindInnermost(const KPqxArray<void *> &pElements, const char *pAttribute, const char *pName)
{
    // Walking backwards also means that, of two equal names in one scope, the later one wins.
    for (int i = pElements.GetCount() - 1; i >= 0; --i) {
        xmlNode *lElement = static_cast<xmlNode *>(pElements[i]);
        if (DaeAttributeEquals(lElement, pAttribute, pName))
            return lElement;
    }
    return nullptr;
}

} // namespace

int DaeParamScope::Collect(const xmlNode *pElement, const char *pName, KPqxArray<void *> &pElements)
{
    const int lBefore = pElements.GetCount();
    for (xmlNode *lChild = DaeFindChild(pElement, pName); lChild; lChild = DaeFindChild(pElement, pName, lChild)) {
        if (pElements.InsertAt(pElements.GetCount(), lChild) < 0) {
            pElements.Truncate(lBefore);
            return -1;
        }
    }
    return pElements.GetCount() - lBefore;
}

void DaeParamScope::Push(const xmlNode *pElement)
{
    // A scope is pushed whole or not at all, so that every count matches its elements.
    const int lNewparams = Collect(pElement, "newparam", mNewparams);
    const int lSetparams = lNewparams < 0 ? -1 : Collect(pElement, "setparam", mSetparams);
    // Zero counts are recorded too, so a scope without parameters still has its own entry for Pop.
    if (lSetparams >= 0 && mNewparamCounts.InsertAt(mNewparamCounts.GetCount(), lNewparams) >= 0) {
        if (mSetparamCounts.InsertAt(mSetparamCounts.GetCount(), lSetparams) >= 0)
            return;
        // Both count stacks must stay equally high, since Pop checks only the newparam one.
        mNewparamCounts.Truncate(mNewparamCounts.GetCount() - 1);
    }
    // With 2 newparams collected and a failed setparam pass (-1), only the 2 newparams are removed
    // here; Collect has already undone its own part.
    if (lNewparams > 0)
        mNewparams.Truncate(mNewparams.GetCount() - lNewparams);
    if (lSetparams > 0)
        mSetparams.Truncate(mSetparams.GetCount() - lSetparams);
}

void DaeParamScope::Pop()
{
    if (mNewparamCounts.GetCount() == 0)
        return;
    mNewparams.Truncate(mNewparams.GetCount() - mNewparamCounts.RemoveLast());
    mSetparams.Truncate(mSetparams.GetCount() - mSetparamCounts.RemoveLast());
}

xmlNode *DaeParamScope::FindNewparam(const char *pName) const
{
    return DaeFindInnermost(mNewparams, "sid", pName);
}

xmlNode *DaeParamScope::FindSetparam(const char *pName) const
{
    return DaeFindInnermost(mSetparams, "ref", pName);
}

xmlNode *DaeParamScope::GetSetparam(int pIndex) const
{
    return pIndex >= 0 && pIndex < mSetparams.GetCount() ? static_cast<xmlNode *>(mSetparams[pIndex]) : nullptr;
}

} // namespace pqxsdk_2012_0
