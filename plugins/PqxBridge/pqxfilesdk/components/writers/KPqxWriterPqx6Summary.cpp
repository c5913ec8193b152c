// The version-6 writer's summary in the section after the main one: template mark, password
// protection, content counts, scene information and the takes the takes section wrote.
#include "writers/KPqxWriterPqx6.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "scene/KPqxConstraints.h"
#include "writers/KPqxNativeSummaryFields.h"
#include "writers/KPqxWriterPqx7Options.h"

namespace pqxsdk_2012_0 {

bool KPqxWriterPqx6::WriteSummary(KPqxScene &pScene, int pMediaCount)
{
    if (!mFile || !mFile->ProjectCreateExtendedSection(false))
        return false;
    KPqxFile &lFile = *mFile;
    const bool lTemplate = KPqxIsTemplateScene(pScene);
    // The exporter's settings keep the answer after the write.
    if (mIOSettings)
        mIOSettings->SetBoolProp(KPqxPqx7Option("Template").BufferConst(), lTemplate);
    lFile.FieldWriteBegin("Summary");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", 101);
    lFile.FieldWriteIntField("Template", lTemplate ? 1 : 0);
    // Only a protection the main section recorded is claimed.
    lFile.FieldWriteBoolField("PasswordProtection", mPasswordRecorded);
    KPqxWriteSummaryContentCount(lFile, pScene, pScene.RootProperty.GetSrcObjectCount<KPqxConstraint>(), pMediaCount);
    WriteSceneInfo(pScene.GetDocumentInfo());
    KPqxWriteSummaryTakes(lFile, pScene, [this](const KPqxThumbnail *pThumbnail) { WriteThumbnail(pThumbnail); });
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    lFile.ProjectCloseSection();
    return true;
}

} // namespace pqxsdk_2012_0
