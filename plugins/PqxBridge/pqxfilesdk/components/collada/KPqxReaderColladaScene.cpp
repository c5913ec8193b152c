// The COLLADA reader's document settings and visual scene: the asset's axis system, unit and
// texts; the visual scene's nodes, its frame rate, time span and display layer extras, the
// look-at targets, and the conversion of a visual scene written in a unit of its own.
#include "collada/KPqxReaderCollada.h"

#include "collada/DaeAttributes.h"
#include "collada/DaeNavigation.h"
#include "collada/DaeObjects.h"
#include "collada/DaeParse.h"
#include "core/documents/KPqxCollections.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxAxisSystem.h"
#include "geometry/KPqxSystemUnit.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxNode.h"
#include "system/KTime.h"

#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

// Turns the out-parameter form of DaeReadToken into a return value, so that the asset reader can
// assign or compare the text in one expression.
KString DaeFirstToken(const xmlNode *pElement)
{
    KString lToken;
    DaeReadToken(pElement, lToken);
    return lToken;
}

} // namespace

// Converts the meter attribute, the length of one unit in metres, into the centimetres that
// KPqxSystemUnit is built from. It serves both the document's asset and a visual scene's own
// asset, so both follow the same fallback.
void KPqxReaderCollada::ReadUnit(const xmlNode *pUnit, KPqxSystemUnit &outUnit)
{
    double lMeter = 1.0;
    // A missing attribute keeps the default of 1 without a warning. A value that was read must be
    // finite and above zero, so 0, negative numbers, infinity and NaN are reported and replaced.
    if (DaeGetDoubleAttribute(pUnit, "meter", lMeter) && !(std::isfinite(lMeter) && lMeter > 0.0)) {
        ReportWarning("Invalid <unit> meter value; 1 meter is used.");
        lMeter = 1.0;
    }
    // One metre is 100 centimetres: meter="0.0254" gives a scale factor of 2.54, and the fallback
    // of 1 gives 100.
    outUnit = KPqxSystemUnit(lMeter * 100.0, 1.0);
}

// Copies the settings in document order, so when an element is repeated the last one wins; with
// two contributors, the second author replaces the first. A null asset reads nothing, and a
// setting whose element is absent is left as it was.
void KPqxReaderCollada::ReadAsset(xmlNode *pAsset)
{
    for (xmlNode *lChild = pAsset ? pAsset->children : nullptr; lChild; lChild = lChild->next) {
        if (DaeIsElement(lChild, "up_axis")) {
            const KString lAxis = DaeFirstToken(lChild);
            // Y-up is the starting value, which makes it the result for "Y_UP" and also for an
            // unrecognized text, which is only reported.
            KPqxAxisSystem lSystem(KPqxAxisSystem::eYAxis, KPqxAxisSystem::eParityOdd, KPqxAxisSystem::eRightHanded);
            if (lAxis == "X_UP")
                lSystem = KPqxAxisSystem(KPqxAxisSystem::eXAxis, KPqxAxisSystem::eParityOdd, KPqxAxisSystem::eRightHanded);
            else if (lAxis == "Z_UP")
                lSystem = KPqxAxisSystem(KPqxAxisSystem::eZAxis, KPqxAxisSystem::EFrontVector(-KPqxAxisSystem::eParityOdd),
                                         KPqxAxisSystem::eRightHanded);
            else if (lAxis != "Y_UP")
                ReportWarning(KString("Unrecognized up_axis value: ") + lAxis);
            mGlobalSettings->SetAxisSystem(lSystem);
        } else if (DaeIsElement(lChild, "unit")) {
            KPqxSystemUnit lUnit;
            ReadUnit(lChild, lUnit);
            mGlobalSettings->SetSystemUnit(lUnit);
        } else if (DaeIsElement(lChild, "contributor")) {
            for (xmlNode *lText = lChild->children; lText; lText = lText->next)
                if (DaeIsElement(lText, "author"))
                    mDocumentInfo->mAuthor = DaeFirstToken(lText);
                else if (DaeIsElement(lText, "comments"))
                    mDocumentInfo->mComment = DaeFirstToken(lText);
        } else if (DaeIsElement(lChild, "title")) {
            mDocumentInfo->mTitle = DaeFirstToken(lChild);
        } else if (DaeIsElement(lChild, "subject")) {
            mDocumentInfo->mSubject = DaeFirstToken(lChild);
        } else if (DaeIsElement(lChild, "keywords")) {
            mDocumentInfo->mKeywords = DaeFirstToken(lChild);
        } else if (DaeIsElement(lChild, "revision")) {
            mDocumentInfo->mRevision = DaeFirstToken(lChild);
        }
    }
}

// Reads the children first and resolves everything that refers to other nodes afterwards: skins,
// then look-at targets, then the unit conversion. An unknown child element is reported but does
// not stop the scene from being read.
bool KPqxReaderCollada::ReadVisualScene(xmlNode *pVisualScene)
{
    const KString lId = DaeGetAttribute(pVisualScene, "id");
    DaeSetObjectNameAndId(mScene, DaeGetAttribute(pVisualScene, "name"), lId);
    const KPqxSystemUnit lDocumentUnit = GetDocumentUnit();
    // Starts equal to the document unit, so a scene without a unit of its own compares equal at
    // the end and is not converted.
    KPqxSystemUnit lSceneUnit = lDocumentUnit;
    for (xmlNode *lChild = pVisualScene->children; lChild; lChild = lChild->next) {
        if (lChild->type != XML_ELEMENT_NODE || !lChild->name)
            continue;
        if (DaeIsElement(lChild, "node")) {
            // ReadNode can yield null, and then nothing is attached to the root for that element.
            if (KPqxNode *lNode = ReadNode(lChild))
                mScene->GetRootNode()->AddChild(lNode);
        } else if (DaeIsElement(lChild, "extra")) {
            // One extra may hold several techniques. Passing the previous match back to
            // DaeFindChild moves the search on to the next one, and each is dispatched by its own
            // profile.
            for (xmlNode *lTechnique = DaeFindChild(lChild, "technique"); lTechnique;
                 lTechnique = DaeFindChild(lChild, "technique", lTechnique)) {
                const KString lProfile = DaeGetAttribute(lTechnique, "profile");
                if (lProfile == "QUADREL3D")
                    ReadQuadrelSceneExtra(lTechnique);
                else if (lProfile == "FCOLLADA")
                    ReadFColladaSceneExtra(lTechnique);
                else if (lProfile == "TAVRIN")
                    ReadTavrinSceneExtra(lTechnique);
                else
                    ReportWarning(KString("The unsupported technique element with profile \"") + lProfile +
                                  "\" in visual_scene element \"" + lId + "\"");
            }
        } else if (DaeIsElement(lChild, "asset")) {
            // Only the unit is taken from the scene's own asset. It is merely remembered here,
            // because the conversion has to wait for the nodes, whichever side of the asset they
            // stand on.
            if (xmlNode *lUnit = DaeFindChild(lChild, "unit"))
                ReadUnit(lUnit, lSceneUnit);
        } else {
            ReportError(KString("Structure ") + reinterpret_cast<const char *>(lChild->name) + " unknown");
        }
    }
    // Skins bind once their joints, which may come later in the scene, are all read.
    for (const auto &lSkin : mSkins)
        BindSkin(lSkin.second);
    // Targets are matched by id only now, since a node may look at one that stands later in the
    // scene. An id that matches no node leaves the looking node without a target.
    for (const auto &[lNode, lTargetId] : mTargetIds) {
        const auto lTarget = mNodesById.find(lTargetId);
        if (lTarget != mNodesById.end())
            lNode->SetTarget(lTarget->second);
    }
    // Runs last so that one pass covers the finished tree under the root; a node attached after it
    // would keep values in the scene's unit.
    if (lSceneUnit != lDocumentUnit)
        lDocumentUnit.ConvertChildren(mScene->GetRootNode(), lSceneUnit);
    return true;
}

// The callback answers true for an element it has dealt with and false for one it does not know;
// the other two profile readers follow the same convention.
bool KPqxReaderCollada::ReadQuadrelSceneExtra(xmlNode *pTechnique)
{
    WalkExtraTechnique(pTechnique, "visual_scene QUADREL3D", [this](xmlNode *pChild) {
        if (!DaeIsElement(pChild, "frame_rate"))
            return false;
        double lRate = 0.0;
        DaeReadDouble(pChild, lRate);
        // Without global settings the rate is dropped, yet the element still counts as handled.
        if (KPqxGlobalSettings *lSettings = mScene->GetGlobalSettings())
            lSettings->SetTimeMode(KTime::ConvertFrameRateToTimeMode(lRate, 1e-8));
        return true;
    });
    return true;
}

// Handles start_time and end_time with one callback, as they differ only in which end of the
// timeline they set.
bool KPqxReaderCollada::ReadFColladaSceneExtra(xmlNode *pTechnique)
{
    WalkExtraTechnique(pTechnique, "visual_scene FCOLLADA", [this](xmlNode *pChild) {
        const bool lStart = DaeIsElement(pChild, "start_time");
        if (!lStart && !DaeIsElement(pChild, "end_time"))
            return false;
        double lSeconds = 0.0;
        DaeReadDouble(pChild, lSeconds);
        if (KPqxGlobalSettings *lSettings = mScene->GetGlobalSettings()) {
            KTimeSpan lSpan;
            // The two times come as separate elements, so the current span is fetched, one end
            // replaced and the whole written back. With start_time 1 and end_time 5, the first
            // element changes only the start and the second only the stop, giving 1 to 5 seconds;
            // without the fetch, the second would lose the first.
            lSettings->GetTimelineDefaultTimeSpan(lSpan);
            (lStart ? lSpan.mStart : lSpan.mStop).SetSeconds(lSeconds);
            lSettings->SetTimelineDefaultTimeSpan(lSpan);
        }
        return true;
    });
    return true;
}

// Each named layer element becomes a display layer, and its text is a list of ids of the nodes
// that belong to it.
bool KPqxReaderCollada::ReadTavrinSceneExtra(xmlNode *pTechnique)
{
    WalkExtraTechnique(pTechnique, "visual_scene TAVRIN", [this](xmlNode *pChild) {
        if (!DaeIsElement(pChild, "layer"))
            return false;
        const KString lName = DaeGetAttribute(pChild, "name");
        // A layer without a name is consumed without creating anything.
        if (lName.IsEmpty())
            return true;
        KPqxDisplayLayer *lLayer = KPqxDisplayLayer::Create(mScene, lName.BufferConst());
        if (!lLayer)
            return true;
        // libxml2 returns a newly allocated string that the caller must free. lText keeps its
        // start for xmlFree while lAt moves through it token by token.
        xmlChar *lText = xmlNodeGetContent(pChild);
        const char *lAt = reinterpret_cast<const char *>(lText);
        KString lNodeId;
        while (lAt && DaeParseToken(lNodeId, lAt, &lAt)) {
            // Only nodes already registered when the extra is read can become members; other ids
            // are passed over silently.
            const auto lNode = mNodesById.find(lNodeId);
            if (lNode != mNodesById.end())
                lLayer->AddMember(lNode->second);
        }
        xmlFree(lText);
        return true;
    });
    return true;
}

} // namespace pqxsdk_2012_0
