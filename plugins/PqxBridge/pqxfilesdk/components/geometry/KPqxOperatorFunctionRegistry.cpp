// The process-wide registry of binding operator functions, by name.
#include "geometry/KPqxOperatorFunctions.h"

#include "core/memory/KPqxRedBlackTree.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

// Compares creators by the bytes of their names; the second form takes a bare name, so Find and
// Remove need no creator to search with.
struct CreatorNameOrder
{
    int operator()(const KPqxOperatorFunctionCreator *pLeft, const KPqxOperatorFunctionCreator *pRight) const
    {
        return std::strcmp(pLeft->GetFunctionName(), pRight->GetFunctionName());
    }
    int operator()(const KPqxOperatorFunctionCreator *pLeft, const char *pName) const
    {
        return std::strcmp(pLeft->GetFunctionName(), pName);
    }
};

using CreatorTree = KPqxRedBlackTree<const KPqxOperatorFunctionCreator *, CreatorNameOrder>;

CreatorTree &Creators()
{
    // Built on the first call, so even a registration made during static initialisation finds a
    // constructed tree.
    static CreatorTree s_tree;
    return s_tree;
}

} // namespace

void KPqxOperatorFunctionRegistry::RegisterFunctions()
{
    // The built-in list has no count; its closing null pointer ends the loop, here and in
    // UnregisterFunctions.
    for (const KPqxOperatorFunctionCreator *const *c = KPqxBuiltInOperatorFunctions(); *c; ++c)
        Register(*c);
}

void KPqxOperatorFunctionRegistry::UnregisterFunctions()
{
    for (const KPqxOperatorFunctionCreator *const *c = KPqxBuiltInOperatorFunctions(); *c; ++c)
        Unregister(*c);
}

const KPqxOperatorFunctionCreator *KPqxOperatorFunctionRegistry::FindCreator(const char *pName)
{
    if (!pName)
        return nullptr;
    const CreatorTree::RecordType *lRecord = Creators().Find(pName);
    return lRecord ? lRecord->GetValue() : nullptr;
}

void KPqxOperatorFunctionRegistry::Register(const KPqxOperatorFunctionCreator *pCreator)
{
    // A creator without a name stays out, because strcmp in the ordering cannot take null.
    if (pCreator && pCreator->GetFunctionName())
        Creators().Insert(pCreator);
}

void KPqxOperatorFunctionRegistry::Unregister(const KPqxOperatorFunctionCreator *pCreator)
{
    // Removal goes by name, so the entry goes even when it holds another creator object of that
    // name.
    if (pCreator && pCreator->GetFunctionName())
        Creators().Remove(pCreator->GetFunctionName());
}

} // namespace pqxsdk_2012_0
