// The version-5 writer's summary header in the section after the main one: template mark,
// password protection, content counts, scene information and the list of takes, with the scene
// information and thumbnail blocks the other sections share.
#include "writers/KPqxWriterPqx5.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxThumbnails.h"
#include "core/memory/KPqxArray.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxNode.h"
#include "writers/KPqxDocumentMetaData.h"
#include "writers/KPqxWriterPqx7Options.h"

#include <cstdint>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

/// The name part that marks a scene as a template.
constexpr const char *cPqx5TemplateMark = "~pqxexport~";

/// Whether a node of the scene has the template mark as the part of its prefixed name after
/// the last ':'.
bool KPqxIsTemplateScene(const KPqxScene &pScene)
{
    for (int i = 0; i < pScene.GetNodeCount(); ++i) {
        const KPqxNode *lNode = pScene.GetNode(i);
        if (!lNode)
            continue;
        const KString lName = lNode->GetNameWithPrefix();
        const size_t lCut = lName.ReverseFind(':');
        const KString lPart = lCut == std::string::npos ? lName : lName.Mid(lCut + 1);
        if (lPart == cPqx5TemplateMark)
            return true;
    }
    return false;
}

} // namespace

bool KPqxWriterPqx5::WriteSummary(KPqxScene &pScene, int pMediaCount)
{
    KPqxFile &lFile = *mFile;
    if (!lFile.ProjectCreateExtendedSection(false))
        return false;
    const KString lTemplateOption = KPqxPqx7Option("Template");
    if (mIOSettings) {
        mIOSettings->SetBoolProp(lTemplateOption.BufferConst(), false);
        if (KPqxIsTemplateScene(pScene))
            mIOSettings->SetBoolProp(lTemplateOption.BufferConst(), true);
    }
    const bool lTemplate =
        mIOSettings ? mIOSettings->GetBoolProp(lTemplateOption.BufferConst(), false) : KPqxIsTemplateScene(pScene);
    lFile.FieldWriteBegin("Summary");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", 101);
    lFile.FieldWriteIntField("Template", lTemplate ? 1 : 0);
    // Only a protection the container recorded in this file is claimed.
    lFile.FieldWriteBoolField("PasswordProtection", mPasswordRecorded);
    lFile.FieldWriteBegin("ContentCount");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteStringField("Version", "100");
    lFile.FieldWriteIntField("Model", pScene.GetRootNode() ? pScene.GetRootNode()->GetChildCount(true) : 0);
    lFile.FieldWriteIntField("Device", 0);
    lFile.FieldWriteIntField("Character", pScene.GetCharacterCount());
    lFile.FieldWriteIntField("Actor", 0);
    lFile.FieldWriteIntField("Constraint", pScene.GetCharacterCount());
    lFile.FieldWriteIntField("Media", pMediaCount);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    WriteSceneInfo(pScene.GetDocumentInfo());
    lFile.FieldWriteBegin("Takes");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", 101);
    lFile.FieldWriteStringField("Current", pScene.ActiveAnimStackName.Get());
    KPqxArray<KString *> lStacks;
    pScene.FillAnimStackNameArray(lStacks);
    for (int i = 0; i < lStacks.GetCount(); ++i) {
        const KString &lName = *lStacks[i];
        const KPqxTakeInfo *lInfo = lName == "Default" ? nullptr : pScene.GetTakeInfo(lName);
        if (!lInfo || !lInfo->select)
            continue;
        lFile.FieldWriteBegin("Take");
        lFile.FieldWriteString(lName);
        lFile.FieldWriteBlockBegin();
        if (!lInfo->description.IsEmpty())
            lFile.FieldWriteStringField("Comments", lInfo->description);
        lFile.FieldWriteTimeSpanField("LocalTime", lInfo->localTimeSpan);
        lFile.FieldWriteTimeSpanField("ReferenceTime", lInfo->referenceTimeSpan);
        WriteThumbnail(lInfo->GetTakeThumbnail());
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    lStacks.DeleteAndClear();
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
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
    for (int i = 0; lImage && i < pThumbnail->GetSizeInBytes(); ++i)
        lFile.FieldWriteInt(lImage[i]);
    lFile.FieldWriteEnd();
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

} // namespace pqxsdk_2012_0
