// The version-7 writer's "References" section: the documents the written document's objects
// are instanced from, with their file locations, and one named reference per instancing
// object, which the instancing object's header names after "ReferenceTo".
#include "writers/KPqxWriterPqx7.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxLibrary.h"
#include "core/memory/KPqxArray.h"
#include "fileio/KPqxFile.h"
#include "writers/KPqxWriterPqx7State.h"

#include <string>

namespace pqxsdk_2012_0 {

namespace {

/// "DocumentPath" with the names of the documents from the outermost one down to the
/// document, the order in which readers join them into a path.
void Pqx7WriteDocumentPath(KPqxFile &pFile, const KPqxDocument &pDocument)
{
    KPqxArray<KPqxDocument *> lChain;
    pDocument.GetPathToRootDocument(lChain);
    pFile.FieldWriteBegin("DocumentPath");
    for (int i = 0; i < lChain.GetCount(); ++i)
        pFile.FieldWriteString(lChain[i]->GetName());
    pFile.FieldWriteEnd();
}

void Pqx7WriteFileLocation(KPqxFile &pFile, const KPqxDocument &pDocument)
{
    const KPqxDocumentInfo *lInfo = pDocument.GetDocumentInfo();
    const KString lUrl = lInfo ? lInfo->DocumentUrl.Get() : KString();
    if (lUrl.IsEmpty())
        return;
    pFile.FieldWriteBegin("FilePathUrl");
    pFile.FieldWriteString(pFile.GetRelativeFilePath(lUrl.BufferConst()));
    pFile.FieldWriteBlockBegin();
    const KString lType =
        KPqxCast<KPqxLibrary>(&pDocument) ? KString("Library") : pDocument.GetRuntimeClassId().GetPqxFileTypeName(true);
    pFile.FieldWriteStringField("ObjectType", lType);
    Pqx7WriteDocumentPath(pFile, pDocument);
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
}

} // namespace

bool KPqxWriterPqx7::WriteDocumentReferences()
{
    KPqxWriterPqx7State &s = *mState;
    KPqxFile &lFile = *s.mFile;
    KPqxDocument *lDocument = s.mDocument;
    WriteSectionBanner(lFile, " Document References");
    lFile.FieldWriteBegin("References");
    lFile.FieldWriteBlockBegin();
    KPqxArray<KPqxDocument *> lReferenced;
    if (s.mHasInstances)
        lDocument->GetReferencedDocuments(lReferenced);
    for (int d = 0; d < lReferenced.GetCount(); ++d)
        Pqx7WriteFileLocation(lFile, *lReferenced[d]);
    int lCounter = 0;
    for (int d = 0; d < lReferenced.GetCount(); ++d) {
        const KPqxDocument &lTarget = *lReferenced[d];
        const bool lInternal = IsInsideDocument(&lTarget, lDocument);
        KPqxArray<KPqxObject *> lInstancing;
        lTarget.GetReferencingObjects(lDocument, lInstancing);
        for (int i = 0; i < lInstancing.GetCount(); ++i) {
            KPqxObject *lObject = lInstancing[i]->GetReferencedObject();
            if (!lObject)
                continue;
            const KString lName = KString("Reference_") + std::to_string(++lCounter).c_str();
            // Headers look the instanced object up to name the reference it is written under.
            s.mDocumentReferences->push_back({lObject, lName});
            lFile.FieldWriteBegin("Reference");
            lFile.FieldWriteString(lName);
            lFile.FieldWriteString(lInternal ? "Internal" : "External");
            lFile.FieldWriteBlockBegin();
            lFile.FieldWriteBegin("Object");
            if (lInternal)
                lFile.FieldWriteLong(GetObjectId(lObject));
            lFile.FieldWriteString(lObject->GetNameWithPrefix());
            lFile.FieldWriteEnd();
            Pqx7WriteDocumentPath(lFile, lTarget);
            lFile.FieldWriteBlockEnd();
            lFile.FieldWriteEnd();
        }
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    if (lFile.GetLastErrorID() == -1)
        return true;
    mError.SetLastErrorID(eOutOfDiskSpace);
    return false;
}

} // namespace pqxsdk_2012_0
