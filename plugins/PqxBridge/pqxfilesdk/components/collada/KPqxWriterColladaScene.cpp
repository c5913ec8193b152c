// The COLLADA writer's document frame: the asset, the visual scene with its extras, the scene
// element and the order of the libraries.
#include "collada/KPqxWriterCollada.h"

#include "collada/DaeAttributes.h"
#include "collada/DaeBuild.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxAxisSystem.h"
#include "geometry/KPqxSystemUnit.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxNode.h"

#include <cstdio>
#include <ctime>

namespace pqxsdk_2012_0 {

namespace {

// Formats a time as ISO 8601 text in UTC; time 0 gives "1970-01-01T00:00:00Z". The result is empty
// when the time cannot be split into calendar fields.
KString UtcTimeText(time_t pTime)
{
    struct tm lParts = {};
    if (!gmtime_r(&pTime, &lParts))
        return KString();
    char lText[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    std::snprintf(lText, sizeof lText, "%d-%02d-%02dT%02d:%02d:%02dZ", lParts.tm_year + 1900, lParts.tm_mon + 1,
                  lParts.tm_mday, lParts.tm_hour, lParts.tm_min, lParts.tm_sec);
    return KString(lText);
}

} // namespace

// Makes a library element on first request and returns the same one afterwards. The element has no
// parent until LinkLibraries places it, and a library nobody asks for stays null and is left out
// of the document. Null also comes back when the allocation fails, and the next call then tries
// again.
xmlNode *KPqxWriterCollada::GetLibrary(ELibrary pLibrary)
{
    if (!mLibraries[pLibrary])
        mLibraries[pLibrary] = xmlNewNode(nullptr, reinterpret_cast<const xmlChar *>(cLibraryNames[pLibrary]));
    return mLibraries[pLibrary];
}

// Adds the asset element with its children in the sequence the COLLADA schema prescribes, which is
// why the checks on pInfo are split up instead of merged: created and modified are written even
// without document info and must stay between the optional elements.
xmlNode *KPqxWriterCollada::WriteAsset(xmlNode *pRoot, const KPqxDocumentInfo *pInfo)
{
    xmlNode *lAsset = DaeAddElement(pRoot, "asset");
    if (!lAsset)
        return nullptr;
    xmlNode *lContributor = DaeAddElement(lAsset, "contributor");
    if (pInfo && lContributor) {
        DaeAddElement(lContributor, "author", pInfo->mAuthor.BufferConst());
        DaeAddElement(lContributor, "authoring_tool", "PQX COLLADA exporter");
        DaeAddElement(lContributor, "comments", pInfo->mComment.BufferConst());
    }
    // The clock is read once, so created and modified carry the same text.
    const KString lNow = UtcTimeText(Now());
    DaeAddElement(lAsset, "created", lNow.BufferConst());
    if (pInfo)
        DaeAddElement(lAsset, "keywords", pInfo->mKeywords.BufferConst());
    DaeAddElement(lAsset, "modified", lNow.BufferConst());
    if (pInfo) {
        DaeAddElement(lAsset, "revision", pInfo->mRevision.BufferConst());
        DaeAddElement(lAsset, "subject", pInfo->mSubject.BufferConst());
        DaeAddElement(lAsset, "title", pInfo->mTitle.BufferConst());
    }
    const KPqxGlobalSettings *lSettings = mScene ? mScene->GetGlobalSettings() : nullptr;
    xmlNode *lUnit = DaeAddElement(lAsset, "unit");
    // The scale factor is in centimetres and the attribute in metres: a scene in inches has 2.54
    // and gets 0.0254. Without settings the unit is one centimetre, 0.01.
    const double lCentimetres = lSettings ? lSettings->GetSystemUnit().GetScaleFactor() : 1.0;
    DaeSetAttribute(lUnit, "meter", DaeNumberText(lCentimetres / 100.0).BufferConst());
    DaeSetAttribute(lUnit, "name", "centimeter");

    const KPqxAxisSystem lAxes = lSettings ? lSettings->GetAxisSystem() : KPqxAxisSystem();
    int lSign = 1;
    // GetUpVector also sets lSign, so it has to run before the sign is tested below.
    const KPqxAxisSystem::EUpVector lUp = lAxes.GetUpVector(lSign);
    const char *lAxisName = lUp == KPqxAxisSystem::eXAxis ? "X_UP" : lUp == KPqxAxisSystem::eZAxis ? "Z_UP" : "Y_UP";
    // The up_axis values carry no sign and no handedness, so a negative up axis or a left-handed
    // system can only be reported. Both are warnings, and the export goes on.
    if (lSign < 0)
        AddWarning("Invalid direction for up-axis: exporter should convert scene.");
    if (lAxes.GetCoorSystem() == KPqxAxisSystem::eLeftHanded)
        AddWarning("Axis system is Left Handed: exporter should convert scene.");
    DaeAddElement(lAsset, "up_axis", lAxisName);
    return lAsset;
}

// Builds the visual scene inside its library and returns a separate scene element that refers to
// it. The returned element has no parent, so the caller has to attach it to the document.
xmlNode *KPqxWriterCollada::WriteVisualScene(KPqxScene &pScene)
{
    xmlNode *lVisualScene = xmlNewNode(nullptr, reinterpret_cast<const xmlChar *>("visual_scene"));
    if (!lVisualScene)
        return nullptr;
    const KString lName = pScene.GetNameString();
    DaeSetAttribute(lVisualScene, "id", lName.BufferConst());
    DaeSetAttribute(lVisualScene, "name", lName.BufferConst());
    xmlNode *lLibrary = GetLibrary(eVisualScenes);
    if (!lLibrary) {
        // Until it is added to the library the new element belongs to this method and must be
        // freed here; afterwards it is freed with the library's tree.
        xmlFreeNode(lVisualScene);
        return nullptr;
    }
    xmlAddChild(lLibrary, lVisualScene);

    if (KPqxNode *lRoot = pScene.GetRootNode()) {
        // The root node itself is not exported; its children become the top nodes of the visual
        // scene.
        const int lChildCount = lRoot->GetChildCount();
        for (int i = 0; i < lChildCount; ++i)
            ExportNodeTree(lVisualScene, lRoot->GetChild(i));
    }
    WriteMorphTargetGeometries();
    xmlNode *lExtra = DaeAddElement(lVisualScene, "extra");
    WriteFrameRateExtra(lExtra, pScene);
    WriteTimeSpanExtra(lExtra, pScene);

    xmlNode *lSceneElement = xmlNewNode(nullptr, reinterpret_cast<const xmlChar *>("scene"));
    xmlNode *lInstance = DaeAddElement(lSceneElement, "instance_visual_scene");
    // The url is made from the same name as the id above, and the two must keep matching for the
    // reference to resolve.
    DaeSetAttribute(lInstance, "url", DaeMakeUrl(lName).BufferConst());
    WriteSceneAmbientLight(lVisualScene);
    return lSceneElement;
}

// Stores the frame rate of the scene's time mode, or the default rate when the scene has no
// settings.
void KPqxWriterCollada::WriteFrameRateExtra(xmlNode *pExtra, KPqxScene &pScene)
{
    const KPqxGlobalSettings *lSettings = pScene.GetGlobalSettings();
    const double lRate = lSettings ? KTime::GetFrameRate(lSettings->GetTimeMode()) : cDefaultFrameRate;
    DaeAddElement(DaeAddTechnique(pExtra, "QUADREL3D"), "frame_rate", DaeNumberText(lRate).BufferConst());
}

// Stores the default timeline span, converted to seconds. Without settings the span keeps its
// default-constructed value.
void KPqxWriterCollada::WriteTimeSpanExtra(xmlNode *pExtra, KPqxScene &pScene)
{
    KTimeSpan lSpan;
    if (const KPqxGlobalSettings *lSettings = pScene.GetGlobalSettings())
        lSettings->GetTimelineDefaultTimeSpan(lSpan);
    xmlNode *lTechnique = DaeAddTechnique(pExtra, "FCOLLADA");
    DaeAddElement(lTechnique, "start_time", DaeNumberText(lSpan.mStart.ToSeconds()).BufferConst());
    DaeAddElement(lTechnique, "end_time", DaeNumberText(lSpan.mStop.ToSeconds()).BufferConst());
}

// Puts the libraries into the document in the order of the mLibraries array. The asset must
// already have its parent, and a library first requested after this call would not be linked by
// it.
bool KPqxWriterCollada::LinkLibraries(xmlNode *pAsset)
{
    // Each library goes after the one before, the first right after the asset.
    xmlNode *lAfter = pAsset;
    // Null entries are skipped without moving the insertion point. xmlAddNextSibling returns the
    // node it inserted, which becomes the next anchor; should it fail, the null anchor keeps the
    // remaining libraries from being linked.
    for (xmlNode *lLibrary : mLibraries)
        if (lLibrary && lAfter)
            lAfter = xmlAddNextSibling(lAfter, lLibrary);
    return true;
}

} // namespace pqxsdk_2012_0
