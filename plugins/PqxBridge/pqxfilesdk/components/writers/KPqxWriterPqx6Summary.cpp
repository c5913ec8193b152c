// The version-6 writer's summary in the section after the main one: template mark, password
// protection, content counts, scene information and the takes the takes section wrote.
#include "writers/KPqxWriterPqx6.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "scene/KPqxConstraints.h"
#include "writers/KPqxNativeSummaryFields.h"

namespace pqxsdk_2012_0 {

bool KPqxWriterPqx6::WriteSummary(KPqxScene &pScene, int pMediaCount)
{
    if (!mFile || !mFile->ProjectCreateExtendedSection(false))
        return false;
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBegin("Summary");
    lFile.FieldWriteBlockBegin();
    KPqxWriteSummaryHead(lFile, mIOSettings, pScene, mPasswordRecorded);
    KPqxWriteSummaryContentCount(lFile, pScene, pScene.RootProperty.GetSrcObjectCount<KPqxConstraint>(), pMediaCount);
    WriteSceneInfo(pScene.GetDocumentInfo());
    KPqxWriteSummaryTakes(lFile, pScene, [this](KPqxThumbnail *pThumbnail) { WriteThumbnail(pThumbnail); });
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    lFile.ProjectCloseSection();
    return true;
}

} // namespace pqxsdk_2012_0
