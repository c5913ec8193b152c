// The version-7 reader's "Documents" and "References" sections: the document being read and
// the further documents of the file with their ids, root nodes, properties and scene
// information, then the references to objects of this and other documents.
#include "readers/KPqxReaderNative7.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFile.h"
#include "readers/KPqxModelFields.h"
#include "readers/KPqxReferencesSection.h"
#include "scene/KPqxNode.h"

#include <string>

namespace pqxsdk_2012_0 {

bool KPqxReaderNative7::ReadDocuments(KPqxDocument *pDocument)
{
    KPqxFile *lFile = mData ? mData->mFile : nullptr;
    if (!lFile || !lFile->FieldReadBegin("Documents"))
        return true;
    if (!KPqxModelFields::EnterFieldBlock(*lFile)) {
        lFile->FieldReadEnd();
        return true;
    }
    bool lResult = true;
    if (lFile->FieldReadIntField("Count", 0) <= 0) {
        mError.SetLastErrorWithText(eFileCorrupted, "File is corrupted: the documents section counts no document");
        lResult = false;
    } else {
        for (int lIndex = 0; lResult && lFile->FieldReadBegin("Document"); ++lIndex) {
            const int64_t lId = lFile->FieldReadLong();
            const KString lName = lFile->FieldReadString();
            const KString lType = lFile->FieldReadString();
            // A record without a block is passed over; the result stays as it was.
            if (KPqxModelFields::EnterFieldBlock(*lFile)) {
                lResult = ReadDocumentRecord(lIndex == 0 ? pDocument : nullptr, lId, lName, lType);
                lFile->FieldReadBlockEnd();
            }
            lFile->FieldReadEnd();
        }
    }
    KPqxModelFields::LeaveBlock(*lFile);
    return lResult;
}

bool KPqxReaderNative7::ReadDocumentRecord(KPqxDocument *pBeingRead, int64_t pId, const KString &pName,
                                           const KString &pType)
{
    KPqxFile &lFile = *mData->mFile;
    const int64_t lRootNode = lFile.FieldReadLongField("RootNode", -1);
    KPqxDocument *lDocument =
        pBeingRead ? pBeingRead : CreateDocument(pType.BufferConst(), pName.BufferConst(), lRootNode != -1);
    if (!lDocument) {
        const std::string lText = std::string("File is corrupted: the document \"") + pName.BufferConst() +
                                  "\" has the type \"" + pType.BufferConst() + "\", which is no document";
        mError.SetLastErrorWithText(eFileCorrupted, lText.c_str());
        return false;
    }
    if (pBeingRead) {
        pBeingRead->SetInitialName(pName.BufferConst());
        pBeingRead->SetName(pName.BufferConst());
    }
    RegisterObjectId(pId, lDocument);
    if (lRootNode != -1)
        RegisterDocumentRootNode(lDocument, lRootNode);
    if (!ReadObjectProperties(lDocument)) {
        if (mError.GetLastErrorID() == -1) {
            const std::string lText =
                std::string("File is corrupted: the properties of the document \"") + pName.BufferConst() + "\"";
            mError.SetLastErrorWithText(eFileCorrupted, lText.c_str());
        }
        return false;
    }
    if (KPqxDocumentInfo *lInfo = ReadSceneInfo())
        lDocument->SetDocumentInfo(lInfo);
    return true;
}

KPqxDocument *KPqxReaderNative7::CreateDocument(const char *pTypeName, const char *pName, bool)
{
    const KPqxClassId lClass = FindOrRegisterObjectClass(pTypeName, "", *mManager);
    if (!lClass.IsValid())
        return nullptr;
    KPqxObject *lObject = mManager->CreateObject(lClass, pName);
    if (KPqxDocument *lDocument = KPqxCast<KPqxDocument>(lObject))
        return lDocument;
    // An object of a class that is no document would stay with the manager unused.
    if (lObject)
        lObject->Destroy();
    return nullptr;
}

void KPqxReaderNative7::RegisterDocumentRootNode(KPqxDocument *pDocument, int64_t pRootNodeId)
{
    if (!pDocument)
        return;
    if (KPqxScene *lScene = KPqxCast<KPqxScene>(pDocument)) {
        RegisterObjectId(pRootNodeId, lScene->GetRootNode());
        return;
    }
    if (KPqxNode *lNode = KPqxNode::Create(pDocument, "RootNode"))
        RegisterObjectId(pRootNodeId, lNode);
}

void KPqxReaderNative7::ReadDocumentPath(KString &outRootDocumentName, KString &outDocumentPath,
                                         KString &outLastName)
{
    KPqxDocumentPath lPath;
    if (mData && mData->mFile)
        lPath = KPqxReferencesSection::ReadDocumentPath(*mData->mFile, true);
    outRootDocumentName = lPath.rootDocumentName;
    outDocumentPath = lPath.documentPath;
    outLastName = lPath.lastName;
}

bool KPqxReaderNative7::ReadReferences(KPqxDocument *pDocument, KPqxDocumentReferenceMap &pReferences)
{
    if (mData && mData->mFile)
        KPqxReferencesSection::Read(*mData->mFile, pDocument, pReferences, true);
    return true;
}

} // namespace pqxsdk_2012_0
