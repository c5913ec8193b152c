// The "MetaData" block of the native writers' scene information.
#include "writers/KPqxDocumentMetaData.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "fileio/KPqxFile.h"

namespace pqxsdk_2012_0 {

void KPqxWriteMetaDataBlock(KPqxFile &pFile, const KPqxDocumentInfo &pInfo)
{
    // The field is opened before its block and closed after it, so the seven fields nest inside
    // "MetaData". Nothing returns in between, which would leave the block open for whatever is
    // written next.
    pFile.FieldWriteBegin("MetaData");
    pFile.FieldWriteBlockBegin();
    pFile.FieldWriteIntField("Version", 100);
    pFile.FieldWriteStringField("Title", pInfo.mTitle);
    pFile.FieldWriteStringField("Subject", pInfo.mSubject);
    pFile.FieldWriteStringField("Author", pInfo.mAuthor);
    pFile.FieldWriteStringField("Keywords", pInfo.mKeywords);
    pFile.FieldWriteStringField("Revision", pInfo.mRevision);
    pFile.FieldWriteStringField("Comment", pInfo.mComment);
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
}

} // namespace pqxsdk_2012_0
