/*
 * Gathers a document's member list, the facts of each member and the distinct runtime classes into
 * one summary, and answers class questions from it. Two maps keyed by the document's address hold
 * the summaries: Keep fills one ahead of time, Begin moves it into the one used while active, and
 * End drops both. The member count alone tells whether a summary still fits, so the documents have
 * to hold still in between. Where nothing is known the answer is the cautious one, which sends the
 * caller to the document itself.
 */
#include "writers/KPqxDocumentClasses.h"

#include "core/documents/KPqxDocument.h"
#include "core/objects/KPqxObject.h"
#include "core/properties/KPqxProperty.h"
#include "writers/KPqxObjectWalk.h"

#include <algorithm>
#include <utility>

namespace pqxsdk_2012_0 {

const KPqxDocumentClasses::Summary &KPqxDocumentClasses::SummaryOf(const KPqxDocument &pDocument)
{
    Summary &lSummary = mSummaries[&pDocument];
    const int lMembers = pDocument.GetSrcObjectCount();
    // A new entry starts at -1, which no count equals, so even a document with 0 members is
    // gathered on the first request.
    if (lSummary.mMembers == lMembers)
        return lSummary;
    lSummary.mMembers = lMembers;
    lSummary.mClasses.clear();
    // A new gathering replaces the list, so a pointer that Members gave out before the count
    // changed must not be used after it.
    lSummary.mMembersList = std::make_unique<KPqxArray<KPqxObject *>>();
    KPqxArray<KPqxObject *> &lObjects = *lSummary.mMembersList;
    KPqxSourceObjectsOfClass(pDocument, KPqxObject::ClassId, lObjects);
    // Sized to the list up front: a null member keeps its default facts, and index i means the
    // same member in both.
    lSummary.mMemberFacts.assign(size_t(lObjects.GetCount()), KPqxMemberFacts());
    // Members mostly come in runs of one class: the class of the last member is tested first.
    KPqxClassId lLast;
    for (int i = 0; i < lObjects.GetCount(); ++i) {
        KPqxPrefetchAhead(lObjects, i);
        const KPqxObject *lMember = lObjects[i];
        if (!lMember)
            continue;
        const KPqxClassId lClass = lMember->GetRuntimeClassId();
        lSummary.mMemberFacts[size_t(i)] = {lMember->GetClassId(), lClass, lMember->GetAllObjectFlags()};
        if (lClass == lLast)
            continue;
        lLast = lClass;
        // For the runs A A B A the last A passes the test above and is stopped here, leaving the
        // classes A, B.
        if (std::find(lSummary.mClasses.begin(), lSummary.mClasses.end(), lClass) == lSummary.mClasses.end())
            lSummary.mClasses.push_back(lClass);
    }
    return lSummary;
}

void KPqxDocumentClasses::Keep(const KPqxDocument &pDocument, int pMembers, std::vector<KPqxClassId> pClasses,
                               std::unique_ptr<KPqxArray<KPqxObject *>> pMembersList,
                               std::vector<KPqxMemberFacts> pMemberFacts)
{
    Summary &lSummary = mKept[&pDocument];
    // Facts and list are read by the same index, so a summary whose two sizes differ is not taken
    // as a list; the -1 below makes its count match no document.
    const bool lWhole = pMembersList && pMemberFacts.size() == size_t(pMembersList->GetCount());
    lSummary.mMembers = lWhole ? pMembers : -1;
    lSummary.mClasses = std::move(pClasses);
    lSummary.mMembersList = lWhole ? std::move(pMembersList) : nullptr;
    lSummary.mMemberFacts = lWhole ? std::move(pMemberFacts) : std::vector<KPqxMemberFacts>();
}

bool KPqxDocumentClasses::KeptHolds(const KPqxDocument &pDocument, const KPqxClassId &pClassId) const
{
    const auto lKept = mKept.find(&pDocument);
    // Without a summary that fits, true is the answer that makes no caller skip a member.
    if (lKept == mKept.end() || lKept->second.mMembers < 0 ||
        lKept->second.mMembers != pDocument.GetSrcObjectCount())
        return true;
    return std::any_of(lKept->second.mClasses.begin(), lKept->second.mClasses.end(),
                       [&](const KPqxClassId &pClass) { return pClass.Is(pClassId); });
}

bool KPqxDocumentClasses::KeptFirstOf(const KPqxDocument &pDocument, const KPqxClassId &pClassId,
                                      KPqxObject *&outObject) const
{
    outObject = nullptr;
    const auto lKept = mKept.find(&pDocument);
    if (lKept == mKept.end() || !lKept->second.mMembersList || lKept->second.mMembers != pDocument.GetSrcObjectCount())
        return false;
    const KPqxArray<KPqxObject *> &lMembers = *lKept->second.mMembersList;
    for (int i = 0; i < lMembers.GetCount(); ++i) {
        KPqxObject *lMember = lMembers[i];
        // The unread member might itself be of the class, so a match further on could not be
        // called the first.
        if (!lMember)
            return false;
        if (lMember->IsRuntime(pClassId)) {
            outObject = lMember;
            return true;
        }
    }
    return true;
}

void KPqxDocumentClasses::Begin()
{
    // Kept summaries become the active ones as they are; SummaryOf compares their counts on first
    // use.
    mSummaries = std::move(mKept);
    mKept.clear();
    mActive = true;
}

void KPqxDocumentClasses::End()
{
    mSummaries.clear();
    mKept.clear();
    mActive = false;
}

bool KPqxDocumentClasses::Holds(const KPqxDocument &pDocument, const KPqxClassId &pClassId)
{
    if (!mActive)
        return true;
    const Summary &lSummary = SummaryOf(pDocument);
    return std::any_of(lSummary.mClasses.begin(), lSummary.mClasses.end(),
                       [&](const KPqxClassId &pClass) { return pClass.Is(pClassId); });
}

const KPqxArray<KPqxObject *> *KPqxDocumentClasses::Members(const KPqxDocument &pDocument)
{
    return mActive ? SummaryOf(pDocument).mMembersList.get() : nullptr;
}

const std::vector<KPqxMemberFacts> *KPqxDocumentClasses::MemberFacts(const KPqxDocument &pDocument)
{
    return mActive ? &SummaryOf(pDocument).mMemberFacts : nullptr;
}

int KPqxDocumentClasses::CountOf(const KPqxDocument &pDocument, const KPqxClassId &pClassId)
{
    // Outside Begin and End Holds is true, so the count then comes from the document.
    return Holds(pDocument, pClassId) ? pDocument.RootProperty.GetSrcObjectCountOfClass(pClassId) : 0;
}

} // namespace pqxsdk_2012_0
