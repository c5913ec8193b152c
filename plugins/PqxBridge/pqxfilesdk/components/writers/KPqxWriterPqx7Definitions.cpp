// The version-7 writer's documents description and object definitions: the documents of the
// file, and the object types it holds with their counts and property templates.
#include "writers/KPqxWriterPqx7.h"

#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxNode.h"
#include "system/KPqxProgress.h"
#include "writers/KPqxObjectWalk.h"
#include "writers/KPqxWriterPqx7Options.h"
#include "writers/KPqxWriterPqx7State.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The definitions' version of their own layout.
constexpr int cPqx7DefinitionsVersion = 100;

} // namespace

// The title is framed by an empty comment above and a rule of 66 dashes and another empty comment
// below. It is written as given, so a caller passes the leading space itself, as in " Object
// definitions".
void KPqxWriterPqx7::WriteSectionBanner(KPqxFile &pFile, const char *pTitle)
{
    pFile.WriteComment("");
    pFile.WriteComment(pTitle);
    pFile.WriteComment(std::string(66, '-').c_str());
    pFile.WriteComment("");
}

// Gathers depth first, a document ahead of its sub-documents, so the document first passed in ends
// up at the front of an empty list. The search before the push makes a document reached twice
// appear once and ends the recursion when documents contain each other. A null document adds
// nothing.
void KPqxWriterPqx7::DocumentList(KPqxDocument *pDocument, std::vector<KPqxDocument *> &ioList) const
{
    if (!pDocument || std::find(ioList.begin(), ioList.end(), pDocument) != ioList.end())
        return;
    ioList.push_back(pDocument);
    // The number comes from the kept classes of the document while the sub-documents are fetched
    // from its root property by index, so both must speak of the same connections.
    const int lSubDocuments = mState->mDocumentClasses.CountOf(*pDocument, KPqxDocument::ClassId);
    for (int i = 0; i < lSubDocuments; ++i)
        DocumentList(static_cast<KPqxDocument *>(pDocument->RootProperty.GetSrcObjectOfClass(KPqxDocument::ClassId, i)),
                     ioList);
}

bool KPqxWriterPqx7::WriteDocumentsDescription()
{
    KPqxWriterPqx7State &s = *mState;
    KPqxFile &lFile = *s.mFile;
    std::vector<KPqxDocument *> lDocuments;
    // The whole list is gathered before anything is written, because "Count" stands ahead of the
    // documents in the block.
    DocumentList(s.mDocument, lDocuments);
    WriteSectionBanner(lFile, " Documents Description");
    lFile.FieldWriteBegin("Documents");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Count", int(lDocuments.size()));
    bool lOk = true;
    for (KPqxDocument *lDocument : lDocuments) {
        lFile.FieldWriteBegin("Document");
        lFile.FieldWriteLong(GetObjectId(lDocument));
        lFile.FieldWriteString(lDocument->GetName());
        lFile.FieldWriteString(lDocument->GetRuntimeClassId().GetPqxFileTypeName(true));
        lFile.FieldWriteBlockBegin();
        WriteObjectProperties(lDocument);
        if (auto *lScene = KPqxCast<KPqxScene>(lDocument))
            lFile.FieldWriteLongField("RootNode", GetObjectId(lScene->GetRootNode()));
        // The front of the list is the written document itself, so only sub-documents that have an
        // info get it written here.
        if (lDocument != lDocuments.front() && lDocument->GetDocumentInfo())
            WriteSceneInfo(*lDocument->GetDocumentInfo());
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
        // An error ID of -1 means no error. After a failure the loop stops, but the outer block is
        // still closed below, so begin and end calls stay paired.
        lOk = lFile.GetLastErrorID() == -1;
        if (!lOk)
            break;
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    // The section check stands first so that it runs even when the loop has already failed.
    return !CheckSectionError() && lOk;
}

// Starts a count with an empty list of visited documents. The type table is not cleared here: the
// counts add to what it holds, and WriteDefinitions empties it first.
void KPqxWriterPqx7::CountObjects(KPqxDocument *pDocument)
{
    std::vector<KPqxDocument *> lCounted;
    CountObjects(pDocument, lCounted);
}

void KPqxWriterPqx7::CountObjects(KPqxDocument *pDocument, std::vector<KPqxDocument *> &ioCounted)
{
    // Each document once: a damaged file may make a document its own sub-document.
    if (!pDocument || std::find(ioCounted.begin(), ioCounted.end(), pDocument) != ioCounted.end())
        return;
    ioCounted.push_back(pDocument);
    KPqxWriterPqx7State &s = *mState;
    auto *lScene = KPqxCast<KPqxScene>(pDocument);
    // The scene's root node is left out of the counts on both paths below. For a document that is
    // not a scene this is null, and null members are passed over anyway.
    const KPqxNode *lRoot = lScene ? lScene->GetRootNode() : nullptr;
    // Characters get their own type name unless the settings switch the option off; without
    // settings they do too.
    const bool lCharacters =
        !s.mIOSettings || s.mIOSettings->GetBoolProp(KPqxPqx7Option("Character").BufferConst(), true);
    KPqxArray<KPqxObject *> lOwnMembers;
    // The member list kept by an earlier walk is used again where there is one; otherwise the
    // members are gathered here. The facts exist only beside a kept list.
    const KPqxArray<KPqxObject *> *lKept = s.mDocumentClasses.Members(*pDocument);
    if (!lKept)
        KPqxSourceObjectsOfClass(*pDocument, KPqxObject::ClassId, lOwnMembers);
    const KPqxArray<KPqxObject *> &lMembers = lKept ? *lKept : lOwnMembers;
    const std::vector<KPqxMemberFacts> *lFacts = lKept ? s.mDocumentClasses.MemberFacts(*pDocument) : nullptr;
    // Facts and members are matched by index, so a list of another length cannot be used and each
    // object is read directly instead.
    if (lFacts && lFacts->size() != size_t(lMembers.GetCount()))
        lFacts = nullptr;
    // With the members' facts gathered, a member is read only when it is of a class counted
    // by more than its classes. The table reads nothing of an object but its classes, so the
    // first member of the same classes is counted in the place of each later one.
    std::vector<std::pair<KPqxMemberFacts, KPqxObject *>> lFirstOfClasses;
    KPqxObject *lLastFirst = nullptr;
    KPqxMemberFacts lLastFacts;
    for (int i = 0; i < lMembers.GetCount(); ++i) {
        KPqxObject *lObject = lMembers[i];
        if (lFacts) {
            const KPqxMemberFacts &lMember = (*lFacts)[size_t(i)];
            if (!lObject || lObject == lRoot || (lMember.mFlags & 1) != 0)
                continue;
            // The test for a first member keeps the still empty facts from matching before
            // anything has been remembered.
            const bool lSameAsLast = lLastFirst && lMember.mClass == lLastFacts.mClass &&
                                     lMember.mRuntimeClass == lLastFacts.mRuntimeClass;
            // A match with the last facts can skip the three class tests, because facts are
            // remembered only after passing them. Curves, documents and constraints therefore fall
            // through to the checks below, which need the object itself.
            if (lSameAsLast || (!lMember.mClass.Is(KPqxAnimCurve::ClassId) &&
                                !lMember.mClass.Is(KPqxDocument::ClassId) &&
                                !lMember.mClass.Is(KPqxConstraint::ClassId))) {
                if (!lSameAsLast) {
                    // The search runs only where the classes change. For the members mesh, mesh,
                    // node, mesh it runs at the first, third and fourth; the second matches the
                    // last facts, and the fourth finds the first mesh again.
                    auto lFound = std::find_if(lFirstOfClasses.begin(), lFirstOfClasses.end(), [&](const auto &pFirst) {
                        return pFirst.first.mClass == lMember.mClass &&
                               pFirst.first.mRuntimeClass == lMember.mRuntimeClass;
                    });
                    if (lFound == lFirstOfClasses.end())
                        lFound = lFirstOfClasses.insert(lFound, {lMember, lObject});
                    lLastFirst = lFound->second;
                    lLastFacts = lMember;
                }
                // Called once per member, though with the first object of its classes, so 1000
                // meshes in a row still count as 1000.
                s.mObjectTypeTable.AddObject(*lLastFirst);
                continue;
            }
        } else {
            KPqxPrefetchAhead(lMembers, i);
            // Flag 1 is the one SkipForVersion sets, so objects the 2011 layout leaves out are not
            // counted here.
            if (!lObject || lObject == lRoot || lObject->GetObjectFlags(1))
                continue;
        }
        // A curve without keys gets no block, so it is not counted either.
        if (auto *lCurve = KPqxCast<KPqxAnimCurve>(lObject); lCurve && lCurve->GetKeyCount() == 0)
            continue;
        // A sub-document adds its members to the same table but no entry for itself.
        if (auto *lSub = KPqxCast<KPqxDocument>(lObject)) {
            CountObjects(lSub, ioCounted);
            continue;
        }
        auto *lConstraint = KPqxCast<KPqxConstraint>(lObject);
        if (lConstraint && lConstraint->GetConstraintType() == KPqxConstraint::eCharacter && lCharacters)
            s.mObjectTypeTable.Add("Character", lObject->GetRuntimeClassId(), lObject->IsRuntimeClass());
        else
            s.mObjectTypeTable.AddObject(*lObject);
    }
}

void KPqxWriterPqx7::WriteDefinitions()
{
    KPqxWriterPqx7State &s = *mState;
    KPqxFile &lFile = *s.mFile;
    // The table is filled anew before the first field is written, since both the progress total
    // and "Count" are taken from it.
    s.mObjectTypeTable.Clear();
    CountObjects(s.mDocument);
    if (s.mProgress)
        s.mProgress->SetTotal(float(s.mObjectTypeTable.GetTotal()));
    MarkObjectTypes();
    // Stays set until the closing fields are written. No path returns in between; an early return
    // added here would have to reset it.
    s.mWritingDefinitions = true;
    const int lPlugins = mManager->GetPluginCount();
    WriteSectionBanner(lFile, " Object definitions");
    lFile.FieldWriteBegin("Definitions");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", cPqx7DefinitionsVersion);
    // Plugins add 1 to the total, however many there are: 40 counted objects and 3 plugins give 41
    // here and 3 in the "PluginParameters" entry.
    lFile.FieldWriteIntField("Count", s.mObjectTypeTable.GetTotal() + (lPlugins > 0 ? 1 : 0));
    for (int i = 0; i < s.mObjectTypeTable.GetCount(); ++i) {
        const KPqxObjectTypeInfo &lEntry = s.mObjectTypeTable.GetEntry(i);
        lFile.FieldWriteBegin("ObjectType");
        lFile.FieldWriteString(lEntry.mTypeName);
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteIntField("Count", lEntry.mCount);
        // Entries without a template hold their count alone.
        if (lEntry.mTemplate)
            WritePropertyTemplate(lEntry.mClassId);
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    if (lPlugins > 0) {
        lFile.FieldWriteBegin("ObjectType");
        lFile.FieldWriteString("PluginParameters");
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteIntField("Count", lPlugins);
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    s.mWritingDefinitions = false;
}

} // namespace pqxsdk_2012_0
