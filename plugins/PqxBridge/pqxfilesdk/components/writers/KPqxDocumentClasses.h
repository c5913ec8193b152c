#pragma once
/// \file KPqxDocumentClasses.h
/// The runtime classes of a document's members, gathered in one walk: asking a document of
/// many members for the members of a class makes and keeps a filtered list of them, which for
/// a class no member belongs to is a walk over every member for nothing. The writer asks here
/// first, while a write of documents that hold still is going on (between `Begin` and `End`);
/// outside it every question goes to the document. A summary is gathered again whenever the
/// document's member count has changed since.

#include "core/memory/KPqxArray.h"
#include "core/objects/KPqxClassId.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxDocument;
class KPqxObject;

/// The members one step of a pass over a large document's members takes, on whichever thread
/// is free for it.
constexpr int kPqxMemberChunk = 8192;

/// What the writer's passes over a document's members read of each member, gathered once: its
/// class (as `Is` tests it), its runtime class (as `IsRuntime` and the type table read it) and
/// its object flags, which nothing changes while a write goes on; the classes are invalid for
/// a member that could not be read.
struct KPqxMemberFacts
{
    KPqxClassId mClass;
    KPqxClassId mRuntimeClass;
    uint32_t mFlags = 0;
};

class KPqxDocumentClasses
{
public:
    /// A summary gathered by a walk over every member of the document before `Begin`: the
    /// member count then, each runtime class of a member once and the members as
    /// `KPqxSourceObjectsOfClass` gives them. `Begin` takes it in; it is gathered again as any
    /// other when the count has changed since.
    /// The members' own facts, one for each member of the list in its order, come with it.
    void Keep(const KPqxDocument &pDocument, int pMembers, std::vector<KPqxClassId> pClasses,
              std::unique_ptr<KPqxArray<KPqxObject *>> pMembersList,
              std::vector<KPqxMemberFacts> pMemberFacts);
    /// Before `Begin`: false when the summary kept for the document, taken at the member count
    /// it has now, shows that no member is of the class or derives from it; true otherwise.
    bool KeptHolds(const KPqxDocument &pDocument, const KPqxClassId &pClassId) const;
    /// Before `Begin`: the first member of the class (as `IsRuntime` answers) in the kept
    /// summary's list, null when none is; false, with nothing found, without a summary taken
    /// at the member count the document has now or when a member that could not be read
    /// comes first.
    bool KeptFirstOf(const KPqxDocument &pDocument, const KPqxClassId &pClassId, KPqxObject *&outObject) const;
    /// Summaries are gathered and kept from now on, until `End`.
    void Begin();
    void End();
    /// Whether some member of the document may be of the class (or derive from it): always
    /// true outside `Begin` and `End`.
    bool Holds(const KPqxDocument &pDocument, const KPqxClassId &pClassId);
    /// The document's members of the class: 0 without asking the document when none is.
    int CountOf(const KPqxDocument &pDocument, const KPqxClassId &pClassId);
    /// The document's members, as `KPqxSourceObjectsOfClass` gives them for the object class,
    /// looked up once for all the sections; null outside `Begin` and `End`.
    const KPqxArray<KPqxObject *> *Members(const KPqxDocument &pDocument);
    /// The facts of each member of `Members`, in its order; null outside `Begin` and `End`.
    const std::vector<KPqxMemberFacts> *MemberFacts(const KPqxDocument &pDocument);

private:
    struct Summary
    {
        int mMembers = -1;
        /// Each runtime class of a member once.
        std::vector<KPqxClassId> mClasses;
        std::unique_ptr<KPqxArray<KPqxObject *>> mMembersList;
        /// One for each item of the list.
        std::vector<KPqxMemberFacts> mMemberFacts;
    };
    const Summary &SummaryOf(const KPqxDocument &pDocument);

    std::map<const KPqxDocument *, Summary> mSummaries;
    std::map<const KPqxDocument *, Summary> mKept;
    bool mActive = false;
};

} // namespace pqxsdk_2012_0
