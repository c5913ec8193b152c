// What the version-5 and version-6 writers share of their summary and takes sections.
#include "writers/KPqxNativeSummaryFields.h"

#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxArray.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxNode.h"
#include "writers/KPqxWriterPqx7Options.h"

#include <string>

namespace pqxsdk_2012_0 {

// "Take 001" becomes "Take_001.tak"; other characters are kept as they are.
KString KPqxTakeFileName(const KString &pStackName)
{
    std::string lName = pStackName.BufferConst();
    for (char &c : lName)
        if (c == ' ' || c == '\t')
            c = '_';
    return KString((lName + ".tak").c_str());
}

bool KPqxIsTemplateScene(const KPqxScene &pScene)
{
    for (int i = 0; i < pScene.GetNodeCount(); ++i) {
        const KPqxNode *lNode = pScene.GetNode(i);
        if (!lNode)
            continue;
        const std::string lName = lNode->GetNameWithPrefix().BufferConst();
        const size_t lCut = lName.rfind(':');
        // The last ':' decides: "a:b:~pqxexport~" marks the scene, "~pqxexport~:cube" does not.
        // Without a ':' the whole name is compared.
        if ((lCut == std::string::npos ? lName : lName.substr(lCut + 1)) == "~pqxexport~")
            return true;
    }
    return false;
}

void KPqxWriteSummaryHead(KPqxFile &pFile, KPqxIOSettings *pSettings, const KPqxScene &pScene, bool pPasswordRecorded)
{
    // Worked out once, so the settings and the "Template" field below can't disagree.
    const bool lTemplate = KPqxIsTemplateScene(pScene);
    // The exporter's settings keep the answer after the write.
    if (pSettings)
        pSettings->SetBoolProp(KPqxPqx7Option("Template").BufferConst(), lTemplate);
    pFile.FieldWriteIntField("Version", 101);
    pFile.FieldWriteIntField("Template", lTemplate ? 1 : 0);
    // Only a protection the container recorded in this file is claimed.
    pFile.FieldWriteBoolField("PasswordProtection", pPasswordRecorded);
}

void KPqxWriteSummaryContentCount(KPqxFile &pFile, const KPqxScene &pScene, int pConstraintCount, int pMediaCount)
{
    pFile.FieldWriteBegin("ContentCount");
    pFile.FieldWriteBlockBegin();
    pFile.FieldWriteStringField("Version", "100");
    // The root itself is not counted, and a scene without a root writes 0.
    pFile.FieldWriteIntField("Model", pScene.GetRootNode() ? pScene.GetRootNode()->GetChildCount(true) : 0);
    // "Device" and "Actor" are fixed at 0, whatever the scene holds.
    pFile.FieldWriteIntField("Device", 0);
    pFile.FieldWriteIntField("Character", pScene.GetCharacterCount());
    pFile.FieldWriteIntField("Actor", 0);
    pFile.FieldWriteIntField("Constraint", pConstraintCount);
    pFile.FieldWriteIntField("Media", pMediaCount);
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
}

void KPqxWriteSummaryTakes(KPqxFile &pFile, const KPqxScene &pScene,
                           const std::function<void(KPqxThumbnail *)> &pWriteThumbnail)
{
    pFile.FieldWriteBegin("Takes");
    pFile.FieldWriteBlockBegin();
    pFile.FieldWriteIntField("Version", 101);
    pFile.FieldWriteStringField("Current", pScene.ActiveAnimStackName.Get());
    // The array holds pointers to strings this function has to delete, which happens after the
    // loop; nothing in the loop may return early.
    KPqxArray<KString *> lStacks;
    pScene.FillAnimStackNameArray(lStacks);
    for (int i = 0; i < lStacks.GetCount(); ++i) {
        const KString &lName = *lStacks[i];
        // The name "Default" is never looked up: the null stands for it as for a stack without
        // take information, and both are skipped.
        const KPqxTakeInfo *lInfo = lName == "Default" ? nullptr : pScene.GetTakeInfo(lName);
        // Skipping comes before the "Take" field is opened, so no half-written block is left
        // behind.
        if (!lInfo || !lInfo->select)
            continue;
        pFile.FieldWriteBegin("Take");
        pFile.FieldWriteString(lInfo->name);
        pFile.FieldWriteBlockBegin();
        // An empty description writes no field at all, so "Comments" may be missing from a take.
        if (!lInfo->description.IsEmpty())
            pFile.FieldWriteStringField("Comments", lInfo->description);
        pFile.FieldWriteTimeSpanField("LocalTime", lInfo->localTimeSpan);
        pFile.FieldWriteTimeSpanField("ReferenceTime", lInfo->referenceTimeSpan);
        // The callback runs while the take's block is open, so what it writes lands inside that
        // take; it has to close every field and block it opens.
        if (KPqxThumbnail *lThumbnail = lInfo->GetTakeThumbnail())
            pWriteThumbnail(lThumbnail);
        pFile.FieldWriteBlockEnd();
        pFile.FieldWriteEnd();
    }
    // Deletes the strings as well as emptying the array, so the lName references of the loop end
    // here.
    lStacks.DeleteAndClear();
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
}

} // namespace pqxsdk_2012_0
