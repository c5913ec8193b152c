/*
 * Finds, lists, reads, deletes and copies the meshes, cameras, omni lights and spotlights of a
 * database, by position or by name. Calls by position go through Tk3dsEachObject, which refreshes
 * the object index, filters it by kind and numbers the matches from 0, so a position has meaning
 * only within its own kind. Calls by name skip that walk, and of these only the mesh and spotlight
 * gets test the kind here. Failures travel through the shared pending error, which also ends a
 * running walk, so a count of 0 or a null object has to be read together with that error.
 */
#include "3ds/Tk3dsObjects.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsLists.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

namespace {

// The kind is told by the chunks below an object. Both light kinds share N_DIRECT_LIGHT and differ
// only in whether it holds DL_SPOTLIGHT, so an object with a light chunk is exactly one of the
// two.
enum class Tk3dsObjectKind
{
    kMesh,
    kCamera,
    kOmniLight,
    kSpotlight,
};

bool Tk3dsIsObjectOfKind(Tk3dsChunk *pObject, Tk3dsObjectKind pKind)
{
    // Stays null when the search finds nothing, and the answer is taken from this pointer alone.
    Tk3dsChunk *lFound = nullptr;
    switch (pKind) {
    case Tk3dsObjectKind::kMesh: Tk3dsFindChunk(pObject, N_TRI_OBJECT, &lFound); return lFound != nullptr;
    case Tk3dsObjectKind::kCamera: Tk3dsFindChunk(pObject, N_CAMERA, &lFound); return lFound != nullptr;
    case Tk3dsObjectKind::kOmniLight:
    case Tk3dsObjectKind::kSpotlight: {
        Tk3dsFindChunk(pObject, N_DIRECT_LIGHT, &lFound);
        Tk3dsChunk *lSpot = nullptr;
        // The spot part is looked for below the light chunk, not below the whole object.
        if (lFound)
            Tk3dsFindChunk(lFound, DL_SPOTLIGHT, &lSpot);
        // For an object with a light chunk but no DL_SPOTLIGHT, the second test is false == false
        // for kOmniLight, which accepts it, and false == true for kSpotlight, which rejects it.
        // With a spot part the two answers swap.
        return lFound && (lSpot != nullptr) == (pKind == Tk3dsObjectKind::kSpotlight);
    }
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return false;
}

/// Calls visit with each object of the kind in index order, with its position among them,
/// until visit answers true; gives the number of objects visited.
template <class Visit>
uint32_t Tk3dsEachObject(Tk3dsDatabase *pDatabase, Tk3dsObjectKind pKind, Visit pVisit)
{
    // A refused database looks like an empty one to the caller, as both give 0.
    if (!Tk3dsCheckDatabase(pDatabase))
        return 0;
    // The index must be brought up to date before its list pointer is taken, because puts and
    // deletes only mark it dirty.
    Tk3dsUpdateObjectList(pDatabase);
    const Tk3dsNameList *lList = pDatabase->mObjectList;
    uint32_t lSeen = 0;
    // The pending error is tested before each entry, so an error pushed by visit ends the walk
    // even when visit answers false, and one left from earlier keeps it from starting.
    for (uint32_t i = 0; lList && i < lList->mCount && !Tk3dsErrorPending(); ++i) {
        const Tk3dsNameListEntry &lEntry = lList->mEntries[i];
        if (!lEntry.mChunk || !Tk3dsIsObjectOfKind(lEntry.mChunk, pKind))
            continue;
        // The position is handed over before it is raised, so the object that stops the walk is
        // still counted. With mesh A, camera B and mesh C, a mesh walk visits A at 0 and C at 1
        // and gives 2.
        if (pVisit(lEntry, lSeen++))
            break;
    }
    return lSeen;
}

// The visitor never stops the walk, so the number of visits is the count. An error on the way
// leaves it partial or 0.
uint32_t Tk3dsCountObjects(Tk3dsDatabase *pDatabase, Tk3dsObjectKind pKind)
{
    return Tk3dsEachObject(pDatabase, pKind, [](const Tk3dsNameListEntry &, uint32_t) { return false; });
}

// Gives null without pushing an error of its own when the position is past the last object of the
// kind.
Tk3dsChunk *Tk3dsObjectAt(Tk3dsDatabase *pDatabase, Tk3dsObjectKind pKind, uint32_t pIndex)
{
    Tk3dsChunk *lFound = nullptr;
    Tk3dsEachObject(pDatabase, pKind, [&](const Tk3dsNameListEntry &pEntry, uint32_t pAt) {
        if (pAt == pIndex)
            lFound = pEntry.mChunk;
        // Entries without a chunk are never visited, so this turns true exactly at the wanted
        // position and the rest of the index is skipped.
        return lFound != nullptr;
    });
    return lFound;
}

// Walks the index twice: once to size the list, once to fill it with copies of the names.
void Tk3dsListObjects(Tk3dsDatabase *pDatabase, Tk3dsObjectKind pKind, Tk3dsStringList **ioList)
{
    if (!ioList) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    const uint32_t lCount = Tk3dsCountObjects(pDatabase, pKind);
    // Tells a failed count apart from a scene without such objects; the latter goes on and gets a
    // list of size 0.
    if (Tk3dsErrorPending())
        return;
    Tk3dsInitStringList(ioList, lCount);
    if (Tk3dsErrorPending())
        return;
    char **lStrings = (*ioList)->mStrings;
    Tk3dsEachObject(pDatabase, pKind, [&](const Tk3dsNameListEntry &pEntry, uint32_t pAt) {
        // Keeps the second walk inside the array that was sized by the first.
        if (pAt >= lCount)
            return true;
        // The list gets its own copy, and an object without a name still takes its slot as an
        // empty string, so list positions match those of the calls by index.
        lStrings[pAt] = KPqxStrDup(pEntry.mName ? pEntry.mName : "");
        if (!lStrings[pAt])
            Tk3dsPushError(ERR_NO_MEM);
        // Answering false is right after a failed copy too, since the pushed error ends the walk
        // before the next object.
        return false;
    });
}

// The result starts as null so that a lookup that finds nothing gives null.
Tk3dsChunk *Tk3dsObjectNamed(Tk3dsDatabase *pDatabase, const char *pName)
{
    Tk3dsChunk *lObject = nullptr;
    Tk3dsFindNamedObject(pDatabase, pName, &lObject);
    return lObject;
}

// A position without an object changes nothing and leaves the index as it is.
void Tk3dsDeleteObjectAt(Tk3dsDatabase *pDatabase, Tk3dsObjectKind pKind, uint32_t pIndex)
{
    if (Tk3dsChunk *lObject = Tk3dsObjectAt(pDatabase, pKind, pIndex)) {
        Tk3dsClearChunk(lObject);
        // Without this the next walk could go by an index that still describes the cleared object.
        Tk3dsMarkObjectListDirty(pDatabase);
    }
}

void Tk3dsCopyObjectAt(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, Tk3dsObjectKind pKind, uint32_t pIndex)
{
    // Checked first so that a bad destination is refused before the source is walked; the source
    // is checked by that walk.
    if (!Tk3dsCheckDatabase(pDestination))
        return;
    if (Tk3dsChunk *lObject = Tk3dsObjectAt(pSource, pKind, pIndex))
        Tk3dsCopyNamedObjectChunk(pDestination, pSource, lObject);
}

} // namespace

uint32_t Tk3dsCountMeshes(Tk3dsDatabase *pDatabase)
{
    return Tk3dsCountObjects(pDatabase, Tk3dsObjectKind::kMesh);
}

void Tk3dsListMeshNames(Tk3dsDatabase *pDatabase, Tk3dsStringList **ioList)
{
    Tk3dsListObjects(pDatabase, Tk3dsObjectKind::kMesh, ioList);
}

void Tk3dsGetMeshByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex, Tk3dsMesh **ioMesh)
{
    if (!ioMesh) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (Tk3dsChunk *lObject = Tk3dsObjectAt(pDatabase, Tk3dsObjectKind::kMesh, pIndex))
        Tk3dsGetMeshFromChunk(lObject, ioMesh);
}

void Tk3dsGetMeshByName(Tk3dsDatabase *pDatabase, const char *pName, Tk3dsMesh **ioMesh)
{
    if (!ioMesh) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // An object of another kind leaves the record untouched, and no error is pushed here. The test
    // looks at direct children only.
    Tk3dsChunk *lObject = Tk3dsObjectNamed(pDatabase, pName);
    if (lObject && Tk3dsFindNextChunk(lObject->mChildren, N_TRI_OBJECT, nullptr))
        Tk3dsGetMeshFromChunk(lObject, ioMesh);
}

void Tk3dsDeleteMeshByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex)
{
    Tk3dsDeleteObjectAt(pDatabase, Tk3dsObjectKind::kMesh, pIndex);
}

// The name alone selects the object; unlike the call by position, no kind takes part.
void Tk3dsDeleteMesh(Tk3dsDatabase *pDatabase, const char *pName)
{
    Tk3dsDeleteNamedObject(pDatabase, pName);
}

void Tk3dsCopyMeshByIndex(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, uint32_t pIndex)
{
    Tk3dsCopyObjectAt(pDestination, pSource, Tk3dsObjectKind::kMesh, pIndex);
}

void Tk3dsCopyMesh(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, const char *pName)
{
    Tk3dsCopyNamedObject(pDestination, pSource, pName);
}

uint32_t Tk3dsCountCameras(Tk3dsDatabase *pDatabase)
{
    return Tk3dsCountObjects(pDatabase, Tk3dsObjectKind::kCamera);
}

void Tk3dsListCameraNames(Tk3dsDatabase *pDatabase, Tk3dsStringList **ioList)
{
    Tk3dsListObjects(pDatabase, Tk3dsObjectKind::kCamera, ioList);
}

void Tk3dsGetCameraByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex, Tk3dsCamera **ioCamera)
{
    if (!ioCamera) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (Tk3dsChunk *lObject = Tk3dsObjectAt(pDatabase, Tk3dsObjectKind::kCamera, pIndex))
        Tk3dsGetCameraFromChunk(lObject, ioCamera);
}

void Tk3dsGetCameraByName(Tk3dsDatabase *pDatabase, const char *pName, Tk3dsCamera **ioCamera)
{
    if (!ioCamera) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // The kind is not tested here, so an object that is no camera reaches Tk3dsGetCameraFromChunk,
    // which has to refuse it.
    if (Tk3dsChunk *lObject = Tk3dsObjectNamed(pDatabase, pName))
        Tk3dsGetCameraFromChunk(lObject, ioCamera);
}

void Tk3dsDeleteCameraByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex)
{
    Tk3dsDeleteObjectAt(pDatabase, Tk3dsObjectKind::kCamera, pIndex);
}

void Tk3dsDeleteCamera(Tk3dsDatabase *pDatabase, const char *pName)
{
    Tk3dsDeleteNamedObject(pDatabase, pName);
}

void Tk3dsCopyCameraByIndex(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, uint32_t pIndex)
{
    Tk3dsCopyObjectAt(pDestination, pSource, Tk3dsObjectKind::kCamera, pIndex);
}

void Tk3dsCopyCamera(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, const char *pName)
{
    Tk3dsCopyNamedObject(pDestination, pSource, pName);
}

uint32_t Tk3dsCountOmniLights(Tk3dsDatabase *pDatabase)
{
    return Tk3dsCountObjects(pDatabase, Tk3dsObjectKind::kOmniLight);
}

void Tk3dsListOmniLightNames(Tk3dsDatabase *pDatabase, Tk3dsStringList **ioList)
{
    Tk3dsListObjects(pDatabase, Tk3dsObjectKind::kOmniLight, ioList);
}

void Tk3dsGetOmniLightByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex, Tk3dsLight **ioLight)
{
    if (!ioLight) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (Tk3dsChunk *lObject = Tk3dsObjectAt(pDatabase, Tk3dsObjectKind::kOmniLight, pIndex))
        Tk3dsGetLightFromChunk(lObject, ioLight);
}

void Tk3dsGetOmniLightByName(Tk3dsDatabase *pDatabase, const char *pName, Tk3dsLight **ioLight)
{
    if (!ioLight) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (Tk3dsChunk *lObject = Tk3dsObjectNamed(pDatabase, pName))
        Tk3dsGetLightFromChunk(lObject, ioLight);
}

// The record decides what is written: Tk3dsPutLight looks for a spot part, whichever of the two
// light puts was called.
void Tk3dsPutOmniLight(Tk3dsDatabase *pDatabase, const Tk3dsLight *pLight)
{
    if (!pDatabase || !pLight) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    Tk3dsPutLight(pDatabase, pLight);
}

void Tk3dsDeleteOmniLightByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex)
{
    Tk3dsDeleteObjectAt(pDatabase, Tk3dsObjectKind::kOmniLight, pIndex);
}

void Tk3dsDeleteOmniLight(Tk3dsDatabase *pDatabase, const char *pName)
{
    Tk3dsDeleteNamedObject(pDatabase, pName);
}

void Tk3dsCopyOmniLightByIndex(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, uint32_t pIndex)
{
    Tk3dsCopyObjectAt(pDestination, pSource, Tk3dsObjectKind::kOmniLight, pIndex);
}

void Tk3dsCopyOmniLight(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, const char *pName)
{
    Tk3dsCopyNamedObject(pDestination, pSource, pName);
}

uint32_t Tk3dsCountSpotlights(Tk3dsDatabase *pDatabase)
{
    return Tk3dsCountObjects(pDatabase, Tk3dsObjectKind::kSpotlight);
}

void Tk3dsListSpotlightNames(Tk3dsDatabase *pDatabase, Tk3dsStringList **ioList)
{
    Tk3dsListObjects(pDatabase, Tk3dsObjectKind::kSpotlight, ioList);
}

void Tk3dsGetSpotlightByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex, Tk3dsLight **ioLight)
{
    if (!ioLight) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (Tk3dsChunk *lObject = Tk3dsObjectAt(pDatabase, Tk3dsObjectKind::kSpotlight, pIndex))
        Tk3dsGetLightFromChunk(lObject, ioLight);
}

void Tk3dsGetSpotlightByName(Tk3dsDatabase *pDatabase, const char *pName, Tk3dsLight **ioLight)
{
    if (!ioLight) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    Tk3dsChunk *lObject = Tk3dsObjectNamed(pDatabase, pName);
    // An omni light of that name is passed over here, without an error from this function and with
    // the caller's record unchanged.
    if (lObject && Tk3dsIsObjectOfKind(lObject, Tk3dsObjectKind::kSpotlight))
        Tk3dsGetLightFromChunk(lObject, ioLight);
}

void Tk3dsPutSpotlight(Tk3dsDatabase *pDatabase, const Tk3dsLight *pLight)
{
    if (!pDatabase || !pLight) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    Tk3dsPutLight(pDatabase, pLight);
}

void Tk3dsDeleteSpotlightByIndex(Tk3dsDatabase *pDatabase, uint32_t pIndex)
{
    Tk3dsDeleteObjectAt(pDatabase, Tk3dsObjectKind::kSpotlight, pIndex);
}

void Tk3dsDeleteSpotlight(Tk3dsDatabase *pDatabase, const char *pName)
{
    Tk3dsDeleteNamedObject(pDatabase, pName);
}

void Tk3dsCopySpotlightByIndex(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, uint32_t pIndex)
{
    Tk3dsCopyObjectAt(pDestination, pSource, Tk3dsObjectKind::kSpotlight, pIndex);
}

void Tk3dsCopySpotlight(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource, const char *pName)
{
    Tk3dsCopyNamedObject(pDestination, pSource, pName);
}

} // namespace pqxsdk_2012_0
