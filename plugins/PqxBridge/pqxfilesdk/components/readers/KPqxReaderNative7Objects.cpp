// The Objects section of version-7 files: the walk over the records type by type, each
// record's header ("ReferenceTo" and "Doc" after the id, name and sub-type), and the id maps
// the records are registered in.
#include "readers/KPqxReaderNative7.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxScene.h"
#include "core/objects/KPqxObject.h"
#include "fileio/KPqxFile.h"
#include "readers/KPqxClassTemplates.h"
#include "readers/KPqxDocumentReferenceMap.h"
#include "readers/KPqxModelFields.h"
#include "readers/KPqxObjectsSection.h"
#include "scene/KPqxNode.h"
#include "system/KPqxProgress.h"

#include <algorithm>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// The values after the sub-type of a record header.
struct RecordTail
{
    KString mReferenceName;
    bool mHasReference = false;
    int64_t mDocumentId = 0;
};

RecordTail ReadRecordTail(KPqxFile &pFile)
{
    RecordTail lTail;
    KString lWord = pFile.FieldReadString();
    if (lWord == "ReferenceTo") {
        lTail.mHasReference = true;
        lTail.mReferenceName = pFile.FieldReadString();
    }
    if (!lWord.IsEmpty() && lWord != "Doc")
        lWord = pFile.FieldReadString();
    if (lWord == "Doc")
        lTail.mDocumentId = pFile.FieldReadLong();
    return lTail;
}

/// The object name of a record's full name: what follows its first "::", or all of it. Copied
/// once from the file's text, which the next value read may overwrite.
KString NameAfterPrefix(const char *pFullName)
{
    if (!pFullName)
        return KString();
    const char *lAt = std::strstr(pFullName, "::");
    return KString(lAt ? lAt + 2 : pFullName);
}

/// Moves the name to the front or the back of the list when it is there.
void MoveName(std::vector<KString> &pList, const char *pName, bool pToFront)
{
    const auto lFound = std::find(pList.begin(), pList.end(), KString(pName));
    if (lFound == pList.end())
        return;
    if (pToFront)
        std::rotate(pList.begin(), lFound, lFound + 1);
    else
        std::rotate(lFound, lFound + 1, pList.end());
}

/// Keeps what the cache learns while it lives, unless an enclosing scope does already.
template <typename Cache>
class SectionScope
{
public:
    explicit SectionScope(Cache &pCache)
        : mCache(pCache)
        , mOwned(!pCache.IsActive())
    {
        if (mOwned)
            mCache.Start();
    }
    ~SectionScope()
    {
        if (mOwned)
            mCache.Stop();
    }
    SectionScope(const SectionScope &) = delete;
    SectionScope &operator=(const SectionScope &) = delete;

private:
    Cache &mCache;
    const bool mOwned;
};

} // namespace

void KPqxReaderNative7::OrderObjectTypes(std::vector<KString> &pObjectTypes)
{
    for (const char *lName : {"Video", "Texture", "ProceduralTexture", "Material", "Model", "NodeAttribute"})
        MoveName(pObjectTypes, lName, true);
    for (const char *lName : {"Constraint", "TimelineX", "TimelineXTrack", "Clip", "Folder"})
        MoveName(pObjectTypes, lName, false);
}

bool KPqxReaderNative7::ReadObjects(KPqxDocument *pDocument, std::vector<KString> &pObjectTypes,
                                    KPqxDocumentReferenceMap *pReferences)
{
    if (!mData || !mData->mFile)
        return !(mData && mData->mCancelled);
    KPqxFile &lFile = *mData->mFile;
    if (lFile.FieldGetInstanceCount("Objects") > 0)
        OrderObjectTypes(pObjectTypes);
    KPqxScene *lScene = KPqxCast<KPqxScene>(pDocument);
    // The classes of the types met and the template plans are kept for the section only (an
    // enclosing read keeps its own).
    const SectionScope<KPqxRecordClassCache> lClassCache(mData->mRecordClasses);
    const SectionScope<KPqxClassTemplates::Plans> lTemplatePlans(*mData->mTemplatePlans);
    bool lCounted = false;
    const auto lRecord = [&](const KString &pType) {
        if (!lCounted) {
            // At the first record, both id maps make room for every record of the types to be
            // read, instead of growing step by step.
            lCounted = true;
            size_t lRecords = 0;
            for (const KString &lType : pObjectTypes)
                lRecords += size_t(lFile.FieldGetInstanceCount(lType.BufferConst()));
            mData->mObjectsById.reserve(mData->mObjectsById.size() + lRecords);
            mData->mIdsByObject.reserve(mData->mIdsByObject.size() + lRecords);
        }
        const int64_t lId = lFile.FieldReadLong();
        const KString lName = NameAfterPrefix(lFile.FieldReadString());
        const KString lSubType = lFile.FieldReadString();
        const RecordTail lTail = ReadRecordTail(lFile);

        KPqxObject *lReference = nullptr;
        if (lTail.mHasReference && pReferences)
            if (const KPqxDocumentReference *lEntry = pReferences->Find(lTail.mReferenceName.BufferConst()))
                lReference = lEntry->isExternal ? lEntry->object : GetObjectById(lEntry->objectId, lScene);

        KPqxDocument *lTarget = pDocument;
        if (lTail.mDocumentId != 0)
            if (KPqxDocument *lNamed = KPqxCast<KPqxDocument>(GetObjectById(lTail.mDocumentId)))
                lTarget = lNamed;

        if (KPqxModelFields::EnterFieldBlock(lFile)) {
            ReadObject(lTarget, pType, lSubType, lName, lId, lReference, pReferences);
            if (mData->mProgress)
                mData->mCancelled = mData->mProgress->IsCancelled();
            lFile.FieldReadBlockEnd();
        }
    };
    KPqxObjectsSection::Walk(
        lFile, pObjectTypes, [](const KString &pType) { return pType.BufferConst(); }, lRecord,
        [&] { return !mData->mCancelled; });
    return !mData->mCancelled;
}

void KPqxReaderNative7::RegisterObjectId(int64_t pId, KPqxObject *pObject)
{
    if (!mData || !pObject)
        return;
    mData->mObjectsById.emplace(pId, pObject);
    mData->mIdsByObject.emplace(pObject, pId);
}

void KPqxReaderNative7::RegisterAndConnectObject(int64_t pId, KPqxObject *pObject, KPqxDocument *pDocument)
{
    RegisterObjectId(pId, pObject);
    if (pObject && pDocument)
        pDocument->GetRootProperty().ConnectSrcObject(pObject);
}

void KPqxReaderNative7::UnregisterObject(KPqxObject *pObject)
{
    if (!mData || !pObject)
        return;
    const auto lId = mData->mIdsByObject.find(pObject);
    if (lId == mData->mIdsByObject.end())
        return;
    const auto lObject = mData->mObjectsById.find(lId->second);
    if (lObject != mData->mObjectsById.end() && lObject->second == pObject)
        mData->mObjectsById.erase(lObject);
    mData->mIdsByObject.erase(lId);
}

KPqxObject *KPqxReaderNative7::GetObjectById(int64_t pId, KPqxScene *pScene) const
{
    if (pId == 0 && pScene)
        return pScene->GetRootNode();
    if (!mData)
        return nullptr;
    const auto lFound = mData->mObjectsById.find(pId);
    return lFound == mData->mObjectsById.end() ? nullptr : lFound->second;
}

} // namespace pqxsdk_2012_0
