/*
 * Looks up, deletes and copies named objects, materials and keyframer nodes by name or by
 * position. Each lookup first refreshes the matching index, which is rebuilt from the chunk tree
 * only when its dirty flag is set, and then scans it from the front. Deleting clears the chunk
 * found and marks the index, so the next lookup builds a new one and frees the old names. Copying
 * deletes the destination's namesake, deep-copies the source chunk under MDATA or KFDATA and marks
 * the destination's index. Code that adds, removes or renames chunks by other means has to mark
 * the index itself.
 */
#include "3ds/Tk3dsDatabase.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkData.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsHierarchy.h"
#include "3ds/Tk3dsLists.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"

#include <cstring>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

// One hook serves the indexes of all databases; null means that rebuilds are not reported.
Tk3dsIndexRebuildHook sTk3dsIndexRebuildHook = nullptr;

// The range test relies on the node tags being numbered in one unbroken run from ambient to
// spotlight. A node tag outside that run would be left out of the index.
bool Tk3dsIsIndexedNodeTag(int32_t pTag)
{
    return pTag >= AMBIENT_NODE_TAG && pTag <= SPOTLIGHT_NODE_TAG;
}

/// The first chunk with the tag below start (depth first), then its following siblings with
/// the tag: the chunks an index lists.
template <class Visit>
void Tk3dsForEachIndexed(Tk3dsChunk *pStart, int32_t pTag, Visit pVisit)
{
    // The search is used just once, to reach the first match; from there only the sibling chain is
    // followed. A chunk with the tag under another parent is therefore not listed, and a null
    // start visits nothing.
    Tk3dsChunk *lChunk = nullptr;
    if (pStart)
        Tk3dsFindChunk(pStart, pTag, &lChunk);
    for (; lChunk; lChunk = lChunk->mNext) {
        if (lChunk->mTag == pTag)
            pVisit(lChunk);
    }
}

/// The name in a chunk's name record (read when needed), copied; null when it has none.
char *Tk3dsCopyRecordName(Tk3dsChunk *pChunk)
{
    // The name is duplicated before the chunk's data is dropped, so it does not depend on the
    // record. The caller owns the copy and frees it with KPqxMemFree.
    const auto *lRecord = static_cast<const Tk3dsNameRecord *>(Tk3dsReadChunkData(pChunk));
    char *lName = lRecord && lRecord->mName ? KPqxStrDup(lRecord->mName) : nullptr;
    // Separates the two causes of a null result: a failed copy pushes ERR_NO_MEM, while a chunk
    // without a name pushes nothing.
    if (lRecord && lRecord->mName && !lName)
        Tk3dsPushError(ERR_NO_MEM);
    Tk3dsDropChunkData(pChunk);
    return lName;
}

/// Fills a new index with the chunks and names of the visit, two passes: count, then fill.
template <class Each, class NameOf>
void Tk3dsRebuildIndex(const Tk3dsDatabase &pDatabase, Tk3dsNameList *&pList, Each pEach, NameOf pNameOf)
{
    // pEach runs twice and has to visit the same chunks in the same order both times, because the
    // first pass fixes the size of the list that the second one fills.
    Tk3dsReleaseNameList(&pList);
    uint32_t lCount = 0;
    pEach([&lCount](Tk3dsChunk *) { ++lCount; });
    Tk3dsInitNameList(&pList, lCount);
    if (Tk3dsErrorPending())
        return;
    uint32_t lAt = 0;
    pEach([&](Tk3dsChunk *pChunk) {
        // An error while a name is read stops the filling, and the bound on lAt keeps the second
        // pass inside the counted entries.
        if (Tk3dsErrorPending() || lAt >= lCount)
            return;
        Tk3dsNameListEntry &lEntry = pList->mEntries[lAt++];
        lEntry.mName = pNameOf(pChunk);
        // A node without a name keeps its slot but gets a null chunk, so node lookups pass over
        // it. Objects and materials without a name keep their chunk and can still be reached by
        // index.
        lEntry.mChunk = lEntry.mName || !Tk3dsIsIndexedNodeTag(pChunk->mTag) ? pChunk : nullptr;
    });
    if (sTk3dsIndexRebuildHook)
        sTk3dsIndexRebuildHook(&pDatabase, pList);
}

// Gives null when the tree has no MDATA. The object index is then empty, the material index turns
// to MLIBMAGIC and an object copy creates the chunk.
Tk3dsChunk *Tk3dsObjectArea(const Tk3dsDatabase &pDatabase)
{
    Tk3dsChunk *lMdata = nullptr;
    Tk3dsFindChunk(pDatabase.mTop, MDATA, &lMdata);
    return lMdata;
}

/// The name of a node: its NODE_HDR name, for an object node with an instance name the name,
/// a full stop and the instance name; null without NODE_HDR.
char *Tk3dsNodeIndexName(Tk3dsChunk *pNode)
{
    Tk3dsChunk *lHeader = Tk3dsFindNextChunk(pNode->mChildren, NODE_HDR, nullptr);
    if (!lHeader)
        return nullptr;
    char *lName = Tk3dsCopyRecordName(lHeader);
    Tk3dsChunk *lInstance =
        pNode->mTag == OBJECT_NODE_TAG ? Tk3dsFindNextChunk(pNode->mChildren, INSTANCE_NAME, nullptr) : nullptr;
    // Covers both a header without a usable name, which gives null, and a node without an instance
    // name, which keeps its plain name.
    if (!lName || !lInstance)
        return lName;
    char *lInstanceName = Tk3dsCopyRecordName(lInstance);
    if (lInstanceName) {
        // A node named Box with the instance name Left is indexed as Box.Left, and lookups have to
        // ask for that whole text. lFull holds its own copy, so lName can be freed before it is
        // replaced.
        const std::string lFull = std::string(lName) + "." + lInstanceName;
        KPqxMemFree(lName);
        lName = KPqxStrDup(lFull.c_str());
        if (!lName)
            Tk3dsPushError(ERR_NO_MEM);
    }
    KPqxMemFree(lInstanceName);
    return lName;
}

// Shared lookup of the node operations. With a name, pIndex is ignored and the first node of that
// name and tag wins; with a null name, pIndex counts from zero among the nodes of that tag alone.
Tk3dsChunk *Tk3dsNodeWithTag(Tk3dsDatabase *pDatabase, const char *pName, uint32_t pIndex, int32_t pTag)
{
    Tk3dsUpdateNodeList(pDatabase);
    const Tk3dsNameList *lList = pDatabase->mNodeList;
    uint32_t lSeen = 0;
    for (uint32_t i = 0; lList && i < lList->mCount; ++i) {
        const Tk3dsNameListEntry &lEntry = lList->mEntries[i];
        if (!lEntry.mChunk || lEntry.mChunk->mTag != pTag)
            continue;
        // lSeen advances only in the search by index. For the entries camera, target, camera and
        // index 1 with the camera tag, the first camera compares 0, the target was skipped above,
        // and the second camera compares 1 and is returned.
        if (pName ? lEntry.mName && std::strcmp(lEntry.mName, pName) == 0 : lSeen++ == pIndex)
            return lEntry.mChunk;
    }
    return nullptr;
}

/// The name an index gives a chunk, copied in std::string so it outlives the index.
std::string Tk3dsIndexNameOf(const Tk3dsNameList *pList, const Tk3dsChunk *pChunk)
{
    // Matches by chunk address, so the list must be the one the chunk was just found in. A chunk
    // that is not listed, or has no name, gives an empty string.
    for (uint32_t i = 0; pList && i < pList->mCount; ++i) {
        if (pList->mEntries[i].mChunk == pChunk && pList->mEntries[i].mName)
            return pList->mEntries[i].mName;
    }
    return std::string();
}

// Zero means that the tag has no target. Target tags themselves give zero, which ends the
// recursion in Tk3dsDeleteNode after one step.
int32_t Tk3dsTargetTagOf(int32_t pTag)
{
    return pTag == CAMERA_NODE_TAG ? TARGET_NODE_TAG : pTag == SPOTLIGHT_NODE_TAG ? L_TARGET_NODE_TAG : 0;
}

/// Deep-copies a source chunk below a destination parent by precedence.
void Tk3dsInsertCopy(Tk3dsChunk *pParent, const Tk3dsChunk *pSource)
{
    Tk3dsChunk *lCopy = nullptr;
    Tk3dsCopyChunk(pSource, &lCopy);
    // A copy that failed part way is released here and never reaches the tree; otherwise the
    // parent takes it over.
    if (Tk3dsErrorPending()) {
        Tk3dsReleaseChunk(&lCopy);
        return;
    }
    Tk3dsInsertChildChunk(pParent, lCopy);
}

/// Copies one node into the destination's KFDATA after the destination's node of that name and
/// tag (and its target) are deleted, so a copied target is never deleted again.
void Tk3dsCopyNodeAs(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, Tk3dsChunk *pNode, const std::string &pName)
{
    const int32_t lTag = pNode->mTag;
    Tk3dsDeleteNode(pDestination, pName.c_str(), lTag);
    if (Tk3dsErrorPending())
        return;
    Tk3dsChunk *lKfData = Tk3dsGetKfData(pDestination->mTop, nullptr);
    if (Tk3dsErrorPending())
        return;
    // A camera or spotlight and its target share one name and differ by tag, so the target is
    // looked up in the source under the same name. A source without the target is no error, and
    // the node is then copied alone.
    if (const int32_t lTargetTag = Tk3dsTargetTagOf(lTag)) {
        if (Tk3dsChunk *lTarget = Tk3dsNodeWithTag(pSource, pName.c_str(), 0, lTargetTag))
            Tk3dsInsertCopy(lKfData, lTarget);
        if (Tk3dsErrorPending())
            return;
    }
    Tk3dsInsertCopy(lKfData, pNode);
    Tk3dsMarkNodeListDirty(pDestination);
}

// The source is tested only when the destination passes, so a bad destination is reported without
// a second error for the source.
bool Tk3dsCheckBoth(const Tk3dsDatabase *pDestination, const Tk3dsDatabase *pSource)
{
    return Tk3dsCheckDatabase(pDestination) && Tk3dsCheckDatabase(pSource);
}

void Tk3dsCopyObject(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, Tk3dsChunk *pObject)
{
    // A lookup that found nothing arrives here as null, so copying an object that does not exist
    // changes nothing and pushes no error.
    if (!pObject)
        return;
    char *lName = Tk3dsCopyRecordName(pObject);
    if (Tk3dsErrorPending())
        return;
    Tk3dsChunk *lMdata = Tk3dsObjectArea(*pDestination);
    // A destination without MDATA gets one under its top chunk first, as the copy needs a parent.
    if (!lMdata) {
        Tk3dsInitChunkAs(&lMdata, MDATA);
        if (!Tk3dsErrorPending())
            Tk3dsInsertChildChunk(pDestination->mTop, lMdata);
    }
    // Only a named object can replace another; one without a name is added beside those already
    // there. The namesake has to go before the insertion, or the lookup by name could delete the
    // new copy.
    if (!Tk3dsErrorPending() && lName)
        Tk3dsDeleteNamedObject(pDestination, lName);
    KPqxMemFree(lName);
    if (!Tk3dsErrorPending())
        Tk3dsInsertCopy(lMdata, pObject);
    Tk3dsMarkObjectListDirty(pDestination);
    (void)pSource;
}

} // namespace

void Tk3dsSetIndexRebuildHook(Tk3dsIndexRebuildHook pHook)
{
    sTk3dsIndexRebuildHook = pHook;
}

void Tk3dsUpdateObjectList(Tk3dsDatabase *pDatabase)
{
    if (!pDatabase) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // A clean index is kept as it is, so repeated lookups cost only the scan. Chunk and name
    // pointers taken from the list should not be held across a rebuild.
    if (!pDatabase->mObjectListDirty)
        return;
    pDatabase->mObjectListDirty = false;
    Tk3dsChunk *lMdata = Tk3dsObjectArea(*pDatabase);
    Tk3dsRebuildIndex(
        *pDatabase, pDatabase->mObjectList,
        [lMdata](auto pVisit) { Tk3dsForEachIndexed(lMdata, NAMED_OBJECT, pVisit); }, Tk3dsCopyRecordName);
}

void Tk3dsMarkObjectListDirty(Tk3dsDatabase *pDatabase)
{
    if (!pDatabase) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    pDatabase->mObjectListDirty = true;
}

// The match is exact, including case, and the first of several equal names wins. A name that is
// not found leaves null in outChunk without an error, but a null pName returns before outChunk is
// written.
void Tk3dsFindNamedObject(Tk3dsDatabase *pDatabase, const char *pName, Tk3dsChunk **outChunk)
{
    if (!pName || !outChunk) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    *outChunk = nullptr;
    if (!Tk3dsCheckDatabase(pDatabase))
        return;
    Tk3dsUpdateObjectList(pDatabase);
    const Tk3dsNameList *lList = pDatabase->mObjectList;
    for (uint32_t i = 0; lList && i < lList->mCount; ++i) {
        if (lList->mEntries[i].mName && std::strcmp(lList->mEntries[i].mName, pName) == 0) {
            *outChunk = lList->mEntries[i].mChunk;
            return;
        }
    }
}

// pTag selects objects by what they contain, and pIndex counts only those that match. With the
// objects mesh, camera, mesh, index 1 for the mesh's tag gives the third object. An index past the
// last match gives null without an error.
Tk3dsChunk *Tk3dsGetNamedObjectByIndex(Tk3dsDatabase *pDatabase, int32_t pTag, uint32_t pIndex)
{
    if (!Tk3dsCheckDatabase(pDatabase))
        return nullptr;
    Tk3dsUpdateObjectList(pDatabase);
    const Tk3dsNameList *lList = pDatabase->mObjectList;
    uint32_t lSeen = 0;
    for (uint32_t i = 0; lList && i < lList->mCount; ++i) {
        Tk3dsChunk *lObject = lList->mEntries[i].mChunk;
        if (!lObject)
            continue;
        // Spotlights are told by their DL_SPOTLIGHT below the light's N_DIRECT_LIGHT.
        Tk3dsChunk *lWhere = lObject;
        if (pTag == DL_SPOTLIGHT)
            Tk3dsFindChunk(lObject, N_DIRECT_LIGHT, &lWhere);
        Tk3dsChunk *lFound = nullptr;
        if (lWhere)
            Tk3dsFindChunk(lWhere, pTag, &lFound);
        // The order of the test matters: lSeen must advance only for objects that contain the tag.
        if (lFound && lSeen++ == pIndex)
            return lObject;
    }
    return nullptr;
}

void Tk3dsDeleteNamedObjectByIndex(Tk3dsDatabase *pDatabase, int32_t pTag, uint32_t pIndex)
{
    if (Tk3dsChunk *lObject = Tk3dsGetNamedObjectByIndex(pDatabase, pTag, pIndex)) {
        Tk3dsClearChunk(lObject);
        // Without the mark, the index would go on listing the cleared chunk under its old name.
        Tk3dsMarkObjectListDirty(pDatabase);
    }
}

// An unknown name is no error and deletes nothing. A null name is reported by
// Tk3dsFindNamedObject, and lObject then keeps its initial null.
void Tk3dsDeleteNamedObject(Tk3dsDatabase *pDatabase, const char *pName)
{
    Tk3dsChunk *lObject = nullptr;
    Tk3dsFindNamedObject(pDatabase, pName, &lObject);
    if (lObject) {
        Tk3dsClearChunk(lObject);
        Tk3dsMarkObjectListDirty(pDatabase);
    }
}

void Tk3dsCopyNamedObjectByIndex(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, int32_t pTag, uint32_t pIndex)
{
    if (Tk3dsCheckBoth(pDestination, pSource))
        Tk3dsCopyObject(pDestination, pSource, Tk3dsGetNamedObjectByIndex(pSource, pTag, pIndex));
}

void Tk3dsCopyNamedObject(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, const char *pName)
{
    if (!Tk3dsCheckBoth(pDestination, pSource))
        return;
    Tk3dsChunk *lObject = nullptr;
    Tk3dsFindNamedObject(pSource, pName, &lObject);
    Tk3dsCopyObject(pDestination, pSource, lObject);
}

void Tk3dsCopyNamedObjectChunk(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, Tk3dsChunk *pObject)
{
    if (Tk3dsCheckBoth(pDestination, pSource))
        Tk3dsCopyObject(pDestination, pSource, pObject);
}

void Tk3dsUpdateMaterialList(Tk3dsDatabase *pDatabase)
{
    if (!pDatabase) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!pDatabase->mMaterialListDirty)
        return;
    pDatabase->mMaterialListDirty = false;
    Tk3dsChunk *lArea = Tk3dsObjectArea(*pDatabase);
    // A material library keeps its entries under MLIBMAGIC instead of MDATA, so that is tried
    // second. When neither exists, the index comes out empty.
    if (!lArea)
        Tk3dsFindChunk(pDatabase->mTop, MLIBMAGIC, &lArea);
    Tk3dsRebuildIndex(
        *pDatabase, pDatabase->mMaterialList,
        [lArea](auto pVisit) { Tk3dsForEachIndexed(lArea, MAT_ENTRY, pVisit); },
        [](Tk3dsChunk *pEntry) {
            Tk3dsChunk *lName = nullptr;
            // The name lies in a MAT_NAME chunk below the entry, not in the entry's own data. An
            // entry without one stays in the index with a null name, out of reach of the search by
            // name.
            Tk3dsFindChunk(pEntry, MAT_NAME, &lName);
            return lName ? Tk3dsCopyRecordName(lName) : nullptr;
        });
}

void Tk3dsMarkMaterialListDirty(Tk3dsDatabase *pDatabase)
{
    if (!pDatabase) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    pDatabase->mMaterialListDirty = true;
}

namespace {

// Admits material libraries as well, which the object and node operations refuse.
bool Tk3dsCheckMaterialDatabase(const Tk3dsDatabase *pDatabase)
{
    return Tk3dsCheckDatabaseTop(pDatabase, {MLIBMAGIC, M3DMAGIC, CMAGIC});
}

} // namespace

void Tk3dsFindMaterialChunk(Tk3dsDatabase *pDatabase, const char *pName, Tk3dsChunk **outChunk)
{
    if (!pName || !outChunk) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    *outChunk = nullptr;
    if (!Tk3dsCheckMaterialDatabase(pDatabase))
        return;
    Tk3dsUpdateMaterialList(pDatabase);
    const Tk3dsNameList *lList = pDatabase->mMaterialList;
    for (uint32_t i = 0; lList && i < lList->mCount; ++i) {
        if (lList->mEntries[i].mName && std::strcmp(lList->mEntries[i].mName, pName) == 0) {
            *outChunk = lList->mEntries[i].mChunk;
            return;
        }
    }
}

Tk3dsChunk *Tk3dsGetMaterialChunkByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex)
{
    if (!Tk3dsCheckMaterialDatabase(pDatabase))
        return nullptr;
    Tk3dsUpdateMaterialList(pDatabase);
    const Tk3dsNameList *lList = pDatabase->mMaterialList;
    // The position counts every entry, named or not. One past the end gives null without an error.
    return lList && pIndex < lList->mCount ? lList->mEntries[pIndex].mChunk : nullptr;
}

void Tk3dsUpdateNodeList(Tk3dsDatabase *pDatabase)
{
    if (!pDatabase) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!pDatabase->mNodeListDirty)
        return;
    pDatabase->mNodeListDirty = false;
    Tk3dsChunk *lKfData = nullptr;
    Tk3dsFindChunk(pDatabase->mTop, KFDATA, &lKfData);
    // Walks the direct children of KFDATA instead of using Tk3dsForEachIndexed, since nodes carry
    // several tags and that helper follows only one. Children that are not nodes are passed over.
    const auto lEachNode = [lKfData](auto pVisit) {
        for (Tk3dsChunk *lChild = lKfData ? lKfData->mChildren : nullptr; lChild; lChild = lChild->mNext) {
            if (Tk3dsIsIndexedNodeTag(lChild->mTag))
                pVisit(lChild);
        }
    };
    Tk3dsRebuildIndex(*pDatabase, pDatabase->mNodeList, lEachNode, Tk3dsNodeIndexName);
    // Without any node the index is made again at every use.
    if (pDatabase->mNodeList && pDatabase->mNodeList->mCount == 0)
        pDatabase->mNodeListDirty = true;
}

void Tk3dsMarkNodeListDirty(Tk3dsDatabase *pDatabase)
{
    if (!pDatabase) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    pDatabase->mNodeListDirty = true;
}

// Finds an object node with an instance name only under the joined name. A missing node gives null
// without an error.
Tk3dsChunk *Tk3dsFindNode(Tk3dsDatabase *pDatabase, const char *pName, int32_t pTag)
{
    if (!pDatabase || !pName) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return nullptr;
    }
    return Tk3dsNodeWithTag(pDatabase, pName, 0, pTag);
}

Tk3dsChunk *Tk3dsGetNodeByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex, int32_t pTag)
{
    if (!pDatabase) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return nullptr;
    }
    return Tk3dsNodeWithTag(pDatabase, nullptr, pIndex, pTag);
}

void Tk3dsDeleteNodeByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex, int32_t pTag)
{
    if (!Tk3dsCheckDatabase(pDatabase))
        return;
    Tk3dsChunk *lNode = Tk3dsNodeWithTag(pDatabase, nullptr, pIndex, pTag);
    if (!lNode)
        return;
    // The node is deleted through its name so that a camera's or spotlight's target goes with it.
    // The name must be a copy, because the deletion marks the index and the lookup of the target
    // then rebuilds it, freeing the names it held.
    Tk3dsDeleteNode(pDatabase, Tk3dsIndexNameOf(pDatabase->mNodeList, lNode).c_str(), pTag);
}

void Tk3dsDeleteNode(Tk3dsDatabase *pDatabase, const char *pName, int32_t pTag)
{
    if (!pName) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!Tk3dsCheckDatabase(pDatabase))
        return;
    if (Tk3dsChunk *lNode = Tk3dsNodeWithTag(pDatabase, pName, 0, pTag)) {
        Tk3dsClearChunk(lNode);
        Tk3dsMarkNodeListDirty(pDatabase);
    }
    // Runs even when the node itself was not found, so a target left alone under that name is
    // removed too. Deleting the spotlight Lamp calls this method once more for the
    // L_TARGET_NODE_TAG node Lamp.
    if (const int32_t lTargetTag = Tk3dsTargetTagOf(pTag))
        Tk3dsDeleteNode(pDatabase, pName, lTargetTag);
}

void Tk3dsCopyNode(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, const char *pName, int32_t pTag)
{
    if (!pName) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!Tk3dsCheckBoth(pDestination, pSource))
        return;
    if (Tk3dsChunk *lNode = Tk3dsNodeWithTag(pSource, pName, 0, pTag))
        Tk3dsCopyNodeAs(pDestination, pSource, lNode, pName);
}

void Tk3dsCopyNodeByIndex(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, uint32_t pIndex, int32_t pTag)
{
    if (!Tk3dsCheckBoth(pDestination, pSource))
        return;
    Tk3dsChunk *lNode = Tk3dsNodeWithTag(pSource, nullptr, pIndex, pTag);
    if (!lNode)
        return;
    // The index name holds node and instance name whole, however long they are.
    Tk3dsCopyNodeAs(pDestination, pSource, lNode, Tk3dsIndexNameOf(pSource->mNodeList, lNode));
}

} // namespace pqxsdk_2012_0
