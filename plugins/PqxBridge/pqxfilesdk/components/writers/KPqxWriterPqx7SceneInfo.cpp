// The version-7 writer's document-level blocks: the scene information with its thumbnail, and
// the global settings.
#include "writers/KPqxWriterPqx7.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxThumbnails.h"
#include "fileio/KPqxFile.h"
#include "scene/KPqxGlobalSettings.h"
#include "writers/KPqxDocumentMetaData.h"
#include "writers/KPqxWriterPqx7State.h"


namespace pqxsdk_2012_0 {

namespace {

/// The version of the scene information, its metadata and its thumbnail.
constexpr int cPqx7SceneInfoVersion = 100;
constexpr int cPqx7GlobalSettingsVersion = 1000;

} // namespace

void KPqxWriterPqx7::WriteSceneInfo(KPqxDocumentInfo &pInfo)
{
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteBegin("SceneInfo");
    lFile.FieldWriteString("SceneInfo::GlobalInfo");
    lFile.FieldWriteString("UserData");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteStringField("Type", "UserData");
    lFile.FieldWriteIntField("Version", cPqx7SceneInfoVersion);
    if (KPqxThumbnail *lThumbnail = pInfo.GetSceneThumbnail())
        WriteThumbnailBlock(*lThumbnail);
    KPqxWriteMetaDataBlock(lFile, pInfo);
    WriteObjectProperties(&pInfo);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

void KPqxWriterPqx7::WriteGlobalSettings(KPqxGlobalSettings &pSettings)
{
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteBegin("GlobalSettings");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", cPqx7GlobalSettingsVersion);
    // Reading the axis system brings its cache in line with the axis properties.
    pSettings.GetAxisSystem();
    WriteObjectProperties(&pSettings);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

} // namespace pqxsdk_2012_0
