// The version-6 writer's summary in the section after the main one: template mark, password
// protection, content counts, scene information and the takes the takes section wrote.
#include "writers/KPqxWriterPqx6.h"

#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxArray.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxNode.h"
#include "writers/KPqxWriterPqx7Options.h"

#include <string>

namespace pqxsdk_2012_0 {

namespace {

/// The name part that marks a scene as a template.
constexpr const char *cPqx6TemplateMark = "~pqxexport~";

/// Whether a node of the scene has the template mark as the part of its prefixed name after
/// the last ':'.
bool Pqx6IsTemplateScene(const KPqxScene &pScene)
{
    const int lCount = pScene.RootProperty.GetSrcObjectCount<KPqxNode>();
    for (int i = 0; i < lCount; ++i) {
        const KPqxNode *lNode = pScene.RootProperty.GetSrcObject<KPqxNode>(i);
        if (!lNode)
            continue;
        const std::string lName = lNode->GetNameWithPrefix().BufferConst();
        const size_t lCut = lName.rfind(':');
        if ((lCut == std::string::npos ? lName : lName.substr(lCut + 1)) == cPqx6TemplateMark)
            return true;
    }
    return false;
}

} // namespace

bool KPqxWriterPqx6::WriteSummary(KPqxScene &pScene, int pMediaCount)
{
    if (!mFile || !mFile->ProjectCreateExtendedSection(false))
        return false;
    KPqxFile &lFile = *mFile;
    const bool lTemplate = Pqx6IsTemplateScene(pScene);
    // The exporter's settings keep the answer after the write.
    if (mIOSettings)
        mIOSettings->SetBoolProp(KPqxPqx7Option("Template").BufferConst(), lTemplate);
    lFile.FieldWriteBegin("Summary");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", 101);
    lFile.FieldWriteIntField("Template", lTemplate ? 1 : 0);
    // Only a protection the main section recorded is claimed.
    lFile.FieldWriteBoolField("PasswordProtection", mPasswordRecorded);
    lFile.FieldWriteBegin("ContentCount");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteStringField("Version", "100");
    lFile.FieldWriteIntField("Model", pScene.GetRootNode() ? pScene.GetRootNode()->GetChildCount(true) : 0);
    lFile.FieldWriteIntField("Device", 0);
    lFile.FieldWriteIntField("Character", pScene.GetCharacterCount());
    lFile.FieldWriteIntField("Actor", 0);
    lFile.FieldWriteIntField("Constraint", pScene.RootProperty.GetSrcObjectCount<KPqxConstraint>());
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
        lFile.FieldWriteString(lInfo->name);
        lFile.FieldWriteBlockBegin();
        if (!lInfo->description.IsEmpty())
            lFile.FieldWriteStringField("Comments", lInfo->description);
        lFile.FieldWriteTimeSpanField("LocalTime", lInfo->localTimeSpan);
        lFile.FieldWriteTimeSpanField("ReferenceTime", lInfo->referenceTimeSpan);
        if (const KPqxThumbnail *lThumbnail = lInfo->GetTakeThumbnail())
            WriteThumbnail(lThumbnail);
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

} // namespace pqxsdk_2012_0
