// The version-6 writer's "Document" description and "References" section: the documents the
// written document's objects are instanced from, with their files, and one named reference per
// object instanced from, which the instancing objects' headers name after "ReferenceTo".
#include "writers/KPqxWriterPqx6.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxLibrary.h"
#include "core/memory/KPqxArray.h"
#include "fileio/KPqxFile.h"
#include "system/KPqxFilePaths.h"
#include "writers/KPqxWriterPqx7.h"

#include <algorithm>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

/// A document objects are instanced from, with those objects in order of first use.
struct Pqx6ReferencedDocument
{
    KPqxDocument *mDocument = nullptr;
    std::vector<KPqxObject *> mObjects;
};

std::vector<Pqx6ReferencedDocument> Pqx6CollectReferenced(const KPqxDocument &pDocument)
{
    std::vector<Pqx6ReferencedDocument> lDocuments;
    for (int i = 0; i < pDocument.GetSrcObjectCount(); ++i) {
        const KPqxObject *lObject = pDocument.GetSrcObject(i);
        KPqxObject *lReferenced = lObject ? lObject->GetReferencedObject() : nullptr;
        KPqxDocument *lHome = lReferenced ? lReferenced->GetDocument() : nullptr;
        if (!lHome)
            continue;
        auto lEntry = std::find_if(lDocuments.begin(), lDocuments.end(),
                                   [&](const Pqx6ReferencedDocument &pEntry) { return pEntry.mDocument == lHome; });
        if (lEntry == lDocuments.end())
            lEntry = lDocuments.insert(lDocuments.end(), {lHome, {}});
        if (std::find(lEntry->mObjects.begin(), lEntry->mObjects.end(), lReferenced) == lEntry->mObjects.end())
            lEntry->mObjects.push_back(lReferenced);
    }
    return lDocuments;
}

/// One "Document" field per document from the outermost one down to the document, each in
/// the block of the one before, the order in which readers join them into a path.
void Pqx6WriteDocumentChain(KPqxFile &pFile, const KPqxDocument &pDocument)
{
    KPqxArray<KPqxDocument *> lChain;
    pDocument.GetPathToRootDocument(lChain);
    for (int i = 0; i < lChain.GetCount(); ++i) {
        pFile.FieldWriteBegin("Document");
        pFile.FieldWriteString(KPqxObject::StripPrefix(lChain[i]->GetName()));
        pFile.FieldWriteBlockBegin();
    }
    for (int i = 0; i < lChain.GetCount(); ++i) {
        pFile.FieldWriteBlockEnd();
        pFile.FieldWriteEnd();
    }
}

/// "FilePathUrl" with the document's file relative to the written file's folder, its type and
/// its chain; nothing for a document without a file.
void Pqx6WriteFileLocation(KPqxFile &pFile, const KPqxDocument &pDocument)
{
    const KPqxDocumentInfo *lInfo = pDocument.GetDocumentInfo();
    const KString lUrl = lInfo ? lInfo->DocumentUrl.Get() : KString();
    if (lUrl.IsEmpty())
        return;
    const KString lAbsolute = KPqxMakeAbsolutePath(lUrl.BufferConst());
    pFile.FieldWriteBegin("FilePathUrl");
    pFile.FieldWriteString(pFile.GetRelativeFilePath(lAbsolute.BufferConst()));
    pFile.FieldWriteBlockBegin();
    const KString lType = pDocument.GetClassId() == KPqxLibrary::ClassId
                              ? KString("Library")
                              : pDocument.GetRuntimeClassId().GetPqxFileTypeName(true);
    pFile.FieldWriteStringField("ObjectType", lType);
    Pqx6WriteDocumentChain(pFile, pDocument);
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
}

} // namespace

bool KPqxWriterPqx6::WriteDocumentDescription(KPqxDocument *pDocument)
{
    KPqxFile &lFile = *mFile;
    WriteSectionBanner(" Document Description");
    lFile.FieldWriteBegin("Document");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteStringField("Name", pDocument->GetName());
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    return !CheckFileError();
}

bool KPqxWriterPqx6::WriteDocumentReferences(KPqxDocument *pDocument)
{
    KPqxFile &lFile = *mFile;
    WriteSectionBanner(" Document References");
    lFile.FieldWriteBegin("References");
    lFile.FieldWriteBlockBegin();
    const std::vector<Pqx6ReferencedDocument> lReferenced = Pqx6CollectReferenced(*pDocument);
    for (const Pqx6ReferencedDocument &lEntry : lReferenced)
        Pqx6WriteFileLocation(lFile, *lEntry.mDocument);
    int lCounter = 0;
    for (const Pqx6ReferencedDocument &lEntry : lReferenced) {
        const bool lInternal = KPqxWriterPqx7::IsInsideDocument(lEntry.mDocument, pDocument);
        for (KPqxObject *lObject : lEntry.mObjects) {
            const KString lName = KString("Reference_") + std::to_string(++lCounter).c_str();
            if (mReferenceTable)
                mReferenceTable->push_back({lObject, lName});
            lFile.FieldWriteBegin("Reference");
            lFile.FieldWriteString(lName);
            lFile.FieldWriteString(lInternal ? "Internal" : "External");
            lFile.FieldWriteBlockBegin();
            lFile.FieldWriteBegin("Object");
            lFile.FieldWriteString(lObject->GetNameWithPrefix());
            lFile.FieldWriteBlockBegin();
            lFile.FieldWriteBlockEnd();
            lFile.FieldWriteEnd();
            Pqx6WriteDocumentChain(lFile, *lEntry.mDocument);
            lFile.FieldWriteBlockEnd();
            lFile.FieldWriteEnd();
        }
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    return !CheckFileError();
}

} // namespace pqxsdk_2012_0
