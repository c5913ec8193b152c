// The COLLADA reader's steps through an opened document: root and version, the scene's
// settings, the indexes, the instanced visual scene, and the library objects made on demand.
#include "collada/KPqxReaderCollada.h"

#include "collada/DaeAttributes.h"
#include "collada/DaeNavigation.h"
#include "core/documents/KPqxScene.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxNode.h"
#include "system/KPqxColor.h"

#include <cstring>

namespace pqxsdk_2012_0 {

// Works in a fixed order: state reset, root check, scene settings, indexes, then the scene. False
// comes back for a missing root or one not named COLLADA. The result of ReadScene is not passed
// on, so a document without a <scene> element still gives true, with the error reported on the
// way.
bool KPqxReaderCollada::ReadDocument(KPqxScene *pScene, xmlNode *pRoot)
{
    mScene = pScene;
    // The nodes under way and the instance counters belong to one document; values left from an
    // earlier read would count against this one.
    mNodesReading.clear();
    mInstanceDepth = 0;
    mInstancedNodes = 0;
    mNodeLimitReached = false;
    if (!pRoot || !pRoot->name || std::strcmp(reinterpret_cast<const char *>(pRoot->name), "COLLADA") != 0)
        return false;
    CheckVersion(DaeGetAttribute(pRoot, "version"));
    // The system unit has to be in place before ReadScene, because GetGeometry converts a geometry
    // with a unit of its own to the unit held here.
    if (KPqxGlobalSettings *lSettings = pScene->GetGlobalSettings()) {
        lSettings->SetAmbientColor(KPqxColor(0.0, 0.0, 0.0, 1.0));
        if (mGlobalSettings) {
            lSettings->SetSystemUnit(mGlobalSettings->GetSystemUnit());
            lSettings->SetAxisSystem(mGlobalSettings->GetAxisSystem());
        }
    }
    if (mDocumentInfo)
        pScene->SetDocumentInfo(mDocumentInfo);
    // Both indexes must be filled before the scene is read: ReadVertices finds its sources through
    // mSourceIndex, while GetGeometry and GetLibraryObject find their elements through mIdIndex.
    IndexSourcesAndChannels(pRoot);
    BuildLibraryIndex();
    ReadScene(pRoot);
    return true;
}

// Warns at most, and gives true for any version. The comparison is of text: "1.3.9" sorts before
// "1.4" and counts as old, "1.4.1" falls between the two bounds and passes silently, and "1.5"
// equals the upper bound and counts as newer.
bool KPqxReaderCollada::CheckVersion(const KString &pVersion)
{
    // Up to the first four bytes with the terminating zero: "1.4" and "1.4.1" are alike, and a
    // shorter text is never read past its end.
    if (std::strncmp(pVersion.BufferConst(), "1.4", 4) < 0)
        ReportWarning(KString("Old Collada format (") + pVersion + "). " +
                      "This format is weakly supported and could cause read errors. " +
                      "There is strong support for Collada format 1.4.*.");
    else if (std::strncmp(pVersion.BufferConst(), "1.5", 4) >= 0)
        ReportWarning(KString("Collada format (") + pVersion + ") " +
                      " newer than supported format 1.4.*. Might be weakly supported.");
    return true;
}

// Follows the url of the scene's instance to the visual scene with that id. Each link that is
// missing reports its own error and ends the reading with false.
bool KPqxReaderCollada::ReadScene(xmlNode *pRoot)
{
    xmlNode *lScene = DaeFindChild(pRoot, "scene");
    if (!lScene) {
        ReportError("There is no <scene> element in this COLLADA file.");
        return false;
    }
    xmlNode *lInstance = DaeFindChild(lScene, "instance_visual_scene");
    if (!lInstance) {
        ReportError("There is no <instance_visual_scene> element in the <scene> element.");
        return false;
    }
    const KString lId = DaeGetUrlId(lInstance);
    xmlNode *lLibrary = DaeFindChild(pRoot, "library_visual_scenes");
    if (!lLibrary) {
        ReportError("There is no <library_visual_scene> element in this COLLADA file.");
        return false;
    }
    xmlNode *lVisualScene = DaeFindChildByAttribute(lLibrary, "id", lId, "");
    if (!lVisualScene) {
        ReportError(KString("There is no <visual_scene> element with ID \"") + lId + "\".");
        return false;
    }
    return ReadVisualScene(lVisualScene);
}

// Creates the object of an id on the first request and hands out the stored one afterwards. A
// creation that failed stores null, which reads as "not made yet", so the next request tries
// again.
KPqxObject *KPqxReaderCollada::GetLibraryObject(const LibraryPair &pLibrary, const KString &pId)
{
    const auto lFound = mIdIndex.find(pId);
    if (lFound == mIdIndex.end()) {
        ReportError(KString("No <") + pLibrary.mItem + "> element with ID \"" + pId + "\" exists.");
        return nullptr;
    }
    if (lFound->second.mObject)
        return lFound->second.mObject;
    // Creating may index more (nested reads): the entry is looked up again to store the result.
    xmlNode *lElement = lFound->second.mElement;
    KPqxObject *lObject = CreateLibraryObject(pLibrary, lElement);
    // Library nodes are not stored: a further request runs ReadNode again instead of handing out
    // the node of an earlier one.
    if (std::strcmp(pLibrary.mLibrary, "library_nodes") != 0) {
        const auto lEntry = mIdIndex.find(pId);
        if (lEntry != mIdIndex.end())
            lEntry->second.mObject = lObject;
    }
    return lObject;
}

// Picks the read method by the library's name. Geometries and controllers are not among the names,
// since GetGeometry and GetController look into mIdIndex themselves; a name not listed gives null.
KPqxObject *KPqxReaderCollada::CreateLibraryObject(const LibraryPair &pLibrary, xmlNode *pElement)
{
    const char *lLibrary = pLibrary.mLibrary;
    if (std::strcmp(lLibrary, "library_effects") == 0)
        return ReadEffect(pElement);
    if (std::strcmp(lLibrary, "library_materials") == 0)
        return ReadMaterial(pElement);
    if (std::strcmp(lLibrary, "library_images") == 0)
        return ReadImage(pElement);
    if (std::strcmp(lLibrary, "library_lights") == 0)
        return ReadLight(pElement);
    if (std::strcmp(lLibrary, "library_cameras") == 0)
        return ReadCamera(pElement);
    if (std::strcmp(lLibrary, "library_nodes") == 0)
        return ReadNode(pElement);
    return nullptr;
}

} // namespace pqxsdk_2012_0
