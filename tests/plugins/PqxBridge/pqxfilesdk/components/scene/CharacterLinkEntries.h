#pragma once
// The character back-reference entries a node holds, as comparable values for the tests.
#include "scene/KPqxNode.h"

#include <ostream>
#include <vector>

namespace pqxsdk_2012_0::test {

/// One back-reference entry of a node.
struct Entry
{
    KPqxObject *mObject;
    int mKind;
    int mId;
    int mSub;
    bool operator==(const Entry &pOther) const
    {
        return mObject == pOther.mObject && mKind == pOther.mKind && mId == pOther.mId && mSub == pOther.mSub;
    }
};

inline void PrintTo(const Entry &pEntry, std::ostream *pStream)
{
    *pStream << "{kind " << pEntry.mKind << ", id " << pEntry.mId << ", sub " << pEntry.mSub << "}";
}

inline std::vector<Entry> EntriesOf(const KPqxNode *pNode)
{
    std::vector<Entry> lEntries;
    for (int i = 0; i < pNode->GetCharacterLinkCount(); ++i) {
        Entry lEntry{};
        pNode->GetCharacterLink(i, &lEntry.mObject, &lEntry.mKind, &lEntry.mId, &lEntry.mSub);
        lEntries.push_back(lEntry);
    }
    return lEntries;
}

} // namespace pqxsdk_2012_0::test
