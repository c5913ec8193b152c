// The version-7 writer's connections section: one "C" record per connection between the
// objects and properties written, visited document by document.
#include "writers/KPqxWriterPqx7.h"

#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxScene.h"
#include "core/objects/KPqxObject.h"
#include "core/properties/KPqxProperty.h"
#include "core/properties/KPqxPropertyPage.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "fileio/KPqxRecordedFields.h"
#include "geometry/KPqxNodeAttribute.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxControlSetPlug.h"
#include "scene/KPqxNode.h"
#include "system/KPqxLinkPoint.h"
#include "writers/KPqxObjectWalk.h"
#include "writers/KPqxWriterPqx7Options.h"
#include "writers/KPqxWriterPqx7State.h"

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The two comment lines a text file gets before a record: an empty one and the names of the
/// two ends.
void Pqx7ConnectionComment(KPqxFile &pFile, const KPqxObject *pSource, const KPqxObject &pDestination)
{
    if (pFile.IsBinary())
        return;
    std::string lText = pSource ? pSource->GetNameWithPrefix().BufferConst() : "";
    lText += ", ";
    lText += pDestination.GetNameWithPrefix().BufferConst();
    pFile.WriteComment("");
    pFile.WriteComment(lText.c_str());
}

/// The connection record between two objects, both identities marked.
void Pqx7RecordObjectConnection(KPqxFile &pScratch, KPqxRecordedFields *pRun)
{
    pScratch.FieldWriteBegin("C");
    pScratch.FieldWriteString("OO");
    if (pRun)
        pRun->MarkScalars(pScratch, 2, 8);
    pScratch.FieldWriteLong(0);
    pScratch.FieldWriteLong(0);
    pScratch.FieldWriteEnd();
}

/// The "Model" option, which decides whether attributes are tied to their nodes.
bool Pqx7ConnectModels(const KPqxWriterPqx7State &pState)
{
    return !pState.mIOSettings || pState.mIOSettings->GetBoolProp(KPqxPqx7Option("Model").BufferConst(), true);
}

} // namespace

bool KPqxWriterPqx7::IsLeftOutOfConnections(const KPqxObject &pObject)
{
    if (pObject.GetObjectFlags(1))
        return true;
    const auto *lCurve = KPqxCast<KPqxAnimCurve>(&pObject);
    return lCurve && lCurve->GetKeyCount() == 0;
}

bool KPqxWriterPqx7::HasNoOwnConnections(const KPqxObject &pObject)
{
    const KPqxPropertyPage *lPage = pObject.RootProperty.GetHandle().GetPage();
    if (lPage && lPage->HasEverHeldConnectionsBelowRoot())
        return false;
    // A node answers from the root point it noted (its parent and its document were found
    // through it), which is the one the page would look up.
    if (const auto *lNode = KPqxCast<KPqxNode>(&pObject)) {
        const KPqxLinkPoint *lPoint = lNode->GetRootLinkPoint();
        return !lPoint || lPoint->GetSrcCount() == 0;
    }
    return pObject.RootProperty.GetSrcCount() == 0 && !pObject.Is(KPqxDocument::ClassId);
}

void KPqxWriterPqx7::WriteObjectConnections(KPqxDocument *pDocument, KPqxObject *pObject)
{
    WriteObjectConnections(pDocument, pObject, Pqx7ConnectModels(*mState));
}

void KPqxWriterPqx7::WriteObjectConnections(KPqxDocument *pDocument, KPqxObject *pObject, bool pModels)
{
    if (!pObject)
        return;
    // A written object is answered from what its header found.
    KPqxWrittenObjects &lWrittenObjects = mState->mWrittenObjects;
    if (const KPqxWrittenObject *lWritten = lWrittenObjects.Find(pObject))
        if (lWritten->mNoOwnConnections || lWritten->mLeftOut)
            return;
    // Only the page's own entries that hold a connection record can have sources; most
    // objects have none below their root, and then the walk is skipped altogether. An object
    // that draws from nothing at all (a leaf of a large hierarchy) has no record to write,
    // unless it is a sub-document.
    KPqxPropertyPage *lPage = pObject->RootProperty.GetHandle().GetPage();
    const bool lConnectedBelowRoot = lPage && lPage->HasEverHeldConnectionsBelowRoot();
    const KPqxProperty &lRoot = pObject->RootProperty;
    if (!lConnectedBelowRoot && lRoot.GetSrcCount() == 0 && !pObject->Is(KPqxDocument::ClassId))
        return;
    if (IsLeftOutOfConnections(*pObject))
        return;
    KPqxFile &lFile = *mState->mFile;
    // One record: the kind, the source's identity (none for the document itself) and property
    // name (for a property end), the destination's likewise.
    const auto lRecord = [&](const char *pKind, KPqxObject *pSource, const KString *pSourceName,
                             KPqxObject &pDestination, const KString *pDestinationName) {
        Pqx7ConnectionComment(lFile, pSource, pDestination);
        // Between two objects the record is the same but for the identities.
        if (pSource && !pSourceName && !pDestinationName && std::strcmp(pKind, "OO") == 0) {
            const uint64_t lIds[2] = {uint64_t(GetObjectId(pSource)), uint64_t(GetObjectId(&pDestination))};
            if (mState->mObjectConnections.Write(lFile, Pqx7RecordObjectConnection, lIds, 2))
                return;
        }
        lFile.FieldWriteBegin("C");
        lFile.FieldWriteString(pKind);
        if (pSource)
            lFile.FieldWriteLong(GetObjectId(pSource));
        if (pSourceName)
            lFile.FieldWriteString(*pSourceName);
        lFile.FieldWriteLong(GetObjectId(&pDestination));
        if (pDestinationName)
            lFile.FieldWriteString(*pDestinationName);
        lFile.FieldWriteEnd();
    };
    if (KPqxDocument *lSub = KPqxCast<KPqxDocument>(pObject)) {
        if (pDocument && lSub != pDocument)
            lRecord("OO", lSub, nullptr, *pDocument, nullptr);
    } else {
        const bool lNode = pObject->Is(KPqxNode::ClassId);
        // Writing records changes no membership: the sources are looked up once.
        KPqxArray<KPqxObject *> lSources;
        KPqxPqx7SourceObjectsOfClass(*pObject, KPqxObject::ClassId, lSources);
        for (int i = 0; i < lSources.GetCount(); ++i) {
            // The sources written in the objects section are not read again.
            if (lWrittenObjects.IsEmpty())
                KPqxPrefetchAhead(lSources, i);
            else if (i + kPqxPrefetchDistance < lSources.GetCount())
                lWrittenObjects.Prefetch(lSources[i + kPqxPrefetchDistance]);
            KPqxObject *lSource = lSources[i];
            if (!lSource || lSource == pObject)
                continue;
            const KPqxWrittenObject *lWritten = lWrittenObjects.Find(lSource);
            if (lWritten ? lWritten->mLeftOut || lWritten->mDocument != pDocument
                         : IsLeftOutOfConnections(*lSource) || lSource->GetDocument() != pDocument)
                continue;
            // Without models the attributes are not written, so they are tied to no node.
            if (!pModels && lNode && lSource->Is(KPqxNodeAttribute::ClassId))
                continue;
            lRecord("OO", lSource, nullptr, *pObject, nullptr);
        }
    }
    for (int lId = lConnectedBelowRoot ? lPage->NextHeldId(0) : -1; lId >= 0; lId = lPage->NextHeldId(lId)) {
        if (!lPage->GetDefinition(lId))
            continue;
        const KPqxProperty lProperty{KPqxPropertyHandle(lPage, lId)};
        if (lProperty.GetHandle().GetSrcCount() == 0)
            continue;
        const int lSourceProperties = lProperty.GetSrcPropertyCount();
        const int lSourceObjects = lProperty.GetSrcObjectCount();
        const KString lName = lProperty.GetHierarchicalName();
        for (int i = 0; i < lSourceProperties; ++i) {
            const KPqxProperty lSource = lProperty.GetSrcProperty(i);
            KPqxObject *lOwner = lSource.GetPqxObject();
            if (!lOwner || IsLeftOutOfConnections(*lOwner))
                continue;
            const KString lSourceName = lSource.GetHierarchicalName();
            lRecord("PP", lOwner, &lSourceName, *pObject, &lName);
        }
        for (int i = 0; i < lSourceObjects; ++i) {
            KPqxObject *lSource = lProperty.GetSrcObject(i);
            if (!lSource || lSource == pObject || IsLeftOutOfConnections(*lSource))
                continue;
            if (lSource == pDocument)
                lRecord("EP", nullptr, nullptr, *pObject, &lName);
            else
                lRecord("OP", lSource, nullptr, *pObject, &lName);
        }
    }
    const int lSourceProperties = lRoot.GetSrcPropertyCount();
    for (int i = 0; i < lSourceProperties; ++i) {
        const KPqxProperty lSource = lRoot.GetSrcProperty(i);
        KPqxObject *lOwner = lSource.GetPqxObject();
        if (!lOwner || lOwner == pObject || IsLeftOutOfConnections(*lOwner))
            continue;
        const KString lSourceName = lSource.GetHierarchicalName();
        lRecord("PO", lOwner, &lSourceName, *pObject, nullptr);
    }
}

void KPqxWriterPqx7::WriteConnections()
{
    KPqxWriterPqx7State &s = *mState;
    KPqxFile &lFile = *s.mFile;
    lFile.WriteComment("");
    lFile.WriteComment(" Object connections");
    lFile.WriteComment(std::string(66, '-').c_str());
    lFile.WriteComment("");
    lFile.FieldWriteBegin("Connections");
    lFile.FieldWriteBlockBegin();
    std::vector<KPqxDocument *> lDocuments;
    DocumentList(s.mDocument, lDocuments);
    const bool lCharacters =
        !s.mIOSettings || s.mIOSettings->GetBoolProp(KPqxPqx7Option("Character").BufferConst(), true);
    const bool lModels = Pqx7ConnectModels(s);
    for (KPqxDocument *lDocument : lDocuments) {
        // A scene's control set plugs and then its characters come first, each once.
        std::set<const KPqxObject *> lWritten;
        auto *lScene = KPqxCast<KPqxScene>(lDocument);
        if (lScene && lCharacters) {
            const int lPlugs =
                s.mDocumentClasses.Holds(*lScene, KPqxControlSetPlug::ClassId) ? lScene->GetControlSetPlugCount() : 0;
            for (int i = 0; i < lPlugs; ++i) {
                KPqxControlSetPlug *lPlug = lScene->GetControlSetPlug(i);
                WriteObjectConnections(lDocument, lPlug, lModels);
                lWritten.insert(lPlug);
            }
            const KPqxProperty &lRoot = lDocument->RootProperty;
            const int lConstraints = s.mDocumentClasses.CountOf(*lDocument, KPqxConstraint::ClassId);
            for (int i = 0; i < lConstraints; ++i) {
                auto *lConstraint = static_cast<KPqxConstraint *>(lRoot.GetSrcObjectOfClass(KPqxConstraint::ClassId, i));
                if (lConstraint->GetConstraintType() != KPqxConstraint::eCharacter)
                    continue;
                WriteObjectConnections(lDocument, lConstraint, lModels);
                lWritten.insert(lConstraint);
            }
        }
        KPqxArray<KPqxObject *> lOwnMembers;
        const KPqxArray<KPqxObject *> *lKept = s.mDocumentClasses.Members(*lDocument);
        if (!lKept)
            KPqxPqx7SourceObjectsOfClass(*lDocument, KPqxObject::ClassId, lOwnMembers);
        const KPqxArray<KPqxObject *> &lMembers = lKept ? *lKept : lOwnMembers;
        for (int i = 0; i < lMembers.GetCount(); ++i) {
            // Written members are answered from what their headers found.
            if (s.mWrittenObjects.IsEmpty())
                KPqxPrefetchAhead(lMembers, i);
            else if (i + kPqxPrefetchDistance < lMembers.GetCount())
                s.mWrittenObjects.Prefetch(lMembers[i + kPqxPrefetchDistance]);
            KPqxObject *lObject = lMembers[i];
            if (lWritten.empty() || lWritten.count(lObject) == 0)
                WriteObjectConnections(lDocument, lObject, lModels);
        }
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

} // namespace pqxsdk_2012_0
