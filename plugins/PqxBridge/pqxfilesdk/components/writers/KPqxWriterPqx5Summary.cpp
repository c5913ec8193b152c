// The version-5 writer's summary header in the section after the main one: template mark,
// password protection, content counts, scene information and the list of takes, with the scene
// information and thumbnail blocks the other sections share.
#include "writers/KPqxWriterPqx5.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxThumbnails.h"
#include "fileio/KPqxFile.h"
#include "writers/KPqxDocumentMetaData.h"
#include "writers/KPqxNativeSummaryFields.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

// Writes the "Summary" block into an extended section of its own, taking the head, counts and take
// list from shared helper functions and the scene information and thumbnails from this class. The
// callback lets the take list use the same WriteThumbnail as the scene information. The password
// state in mPasswordRecorded is only read here, so it has to be settled before this call.
bool KPqxWriterPqx5::WriteSummary(KPqxScene &pScene, int pMediaCount)
{
    KPqxFile &lFile = *mFile;
    // Without the extra section the method returns before opening any field, so there is nothing
    // to close.
    if (!lFile.ProjectCreateExtendedSection(false))
        return false;
    lFile.FieldWriteBegin("Summary");
    lFile.FieldWriteBlockBegin();
    KPqxWriteSummaryHead(lFile, mIOSettings, pScene, mPasswordRecorded);
    KPqxWriteSummaryContentCount(lFile, pScene, pScene.GetCharacterCount(), pMediaCount);
    WriteSceneInfo(pScene.GetDocumentInfo());
    // The lambda captures this, so the helper has to use it during the call, while the writer and
    // its file are available.
    KPqxWriteSummaryTakes(lFile, pScene, [this](KPqxThumbnail *pThumbnail) { WriteThumbnail(pThumbnail); });
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    lFile.ProjectCloseSection();
    return true;
}

void KPqxWriterPqx5::WriteSceneInfo(const KPqxDocumentInfo *pInfo)
{
    if (!pInfo)
        return;
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBegin("SceneInfo");
    lFile.FieldWriteString("SceneInfo::GlobalInfo");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteStringField("Type", "UserData");
    lFile.FieldWriteIntField("Version", 100);
    WriteThumbnail(pInfo->GetSceneThumbnail());
    KPqxWriteMetaDataBlock(lFile, *pInfo);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

void KPqxWriterPqx5::WriteThumbnail(const KPqxThumbnail *pThumbnail)
{
    // A thumbnail whose size is not set is treated like a missing one: no "Thumbnail" field
    // appears.
    if (!pThumbnail || pThumbnail->GetSize() == KPqxThumbnail::eNotSet)
        return;
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBegin("Thumbnail");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", 100);
    lFile.FieldWriteIntField("Format", pThumbnail->GetDataFormat());
    lFile.FieldWriteIntField("Size", pThumbnail->GetSize());
    lFile.FieldWriteIntField("ImageEncoding", 0);
    lFile.FieldWriteBegin("ImageData");
    const uint8_t *lImage = pThumbnail->GetThumbnailImage();
    // Each image byte becomes one integer value, so a byte of 255 is written as 255. A null image
    // pointer ends the loop at once and leaves an "ImageData" field without values.
    for (int i = 0; lImage && i < pThumbnail->GetSizeInBytes(); ++i)
        lFile.FieldWriteInt(lImage[i]);
    lFile.FieldWriteEnd();
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

} // namespace pqxsdk_2012_0
