/*
 * Translates between release numbers 0 to 3 and the version values stored in the chunks of a 3DS
 * database. A version getter tests the database, finds its chunk, copies the stored number, drops
 * the read data and looks the number up in a table; whatever stops it on the way ends in release
 * 3. The setters use the tables the other way round and add the chunks they need. Two further
 * functions pick among these by database kind, and the pending-error state keeps later steps from
 * running after a failed one.
 */
#include "3ds/Tk3dsRelease.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkData.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsHierarchy.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsStrings.h"
#include "3ds/Tk3dsTags.h"

namespace pqxsdk_2012_0 {

namespace {

// Both tables are indexed by release number: release 2 is stored as 3 in a version chunk and as 5
// in the keyframer header. Each needs an entry for every release that Tk3dsIsRelease lets through.
constexpr int32_t kTk3dsVersionValues[] = {1, 2, 3, 4};
constexpr int16_t kTk3dsRevisionValues[] = {1, 2, 5, 6};

// Searches all entries but the last, because the last one and an unknown value give the same
// result: a revision of 5 matches at index 2, while 6 and 40 both fall through to 3. The fixed 3
// suits only tables of four entries.
template <class T, size_t N>
int Tk3dsReleaseOf(T pValue, const T (&pValues)[N])
{
    for (size_t i = 0; i + 1 < N; ++i) {
        if (pValues[i] == pValue)
            return static_cast<int>(i);
    }
    return 3;
}

// Keeps the setters from indexing outside the value tables. They ignore a release that fails this
// test and push no error for it.
bool Tk3dsIsRelease(int pRelease)
{
    return pRelease >= 0 && pRelease <= 3;
}

// Dereferences mTop, so a database test must have passed first; the callers rely on || stopping at
// a failed test.
bool Tk3dsHasMeshTop(const Tk3dsDatabase &pDatabase)
{
    return pDatabase.mTop->mTag == M3DMAGIC || pDatabase.mTop->mTag == CMAGIC;
}

/// The getters' test: null gives ERR_INVALID_ARG, no top ERR_INVALID_DATABASE.
bool Tk3dsCheckForRelease(const Tk3dsDatabase *pDatabase)
{
    return Tk3dsCheckDatabaseTop(pDatabase, {});
}

/// The setters' test of M3D_VERSION and MESH_VERSION: null gives ERR_INVALID_ARG, no top
/// ERR_INVALID_DATA.
bool Tk3dsCheckForVersionSetter(const Tk3dsDatabase *pDatabase)
{
    if (!pDatabase) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return false;
    }
    if (!pDatabase->mTop) {
        Tk3dsPushError(ERR_INVALID_DATA);
        return false;
    }
    return true;
}

/// The first value of a one-value record of the tag below start; the read data is dropped.
template <class Record, class Value>
bool Tk3dsReadOne(Tk3dsChunk *pStart, int32_t pTag, Value &outValue)
{
    Tk3dsChunk *lChunk = nullptr;
    Tk3dsFindChunk(pStart, pTag, &lChunk);
    const auto *lRecord = lChunk ? static_cast<const Record *>(Tk3dsReadChunkData(lChunk)) : nullptr;
    // A missing chunk and unreadable data both end here, with outValue left as the caller set it.
    if (!lRecord)
        return false;
    outValue = lRecord->mValue;
    Tk3dsDropChunkData(lChunk);
    return true;
}

// Indexes the table unchecked, so the release must already have passed Tk3dsIsRelease. Without a
// chunk or a record nothing is stored, and the caller gets no result to tell it so.
void Tk3dsStoreVersion(Tk3dsChunk *pParent, int32_t pTag, int pRelease)
{
    Tk3dsChunk *lChunk = nullptr;
    Tk3dsReplaceChildChunk(pParent, pTag, &lChunk);
    auto *lRecord = lChunk ? static_cast<Tk3dsLongRecord *>(Tk3dsAllocChunkData(lChunk)) : nullptr;
    if (lRecord)
        lRecord->mValue = kTk3dsVersionValues[pRelease];
}

} // namespace

int Tk3dsGetM3dVersion(Tk3dsDatabase *pDatabase)
{
    if (!Tk3dsCheckForRelease(pDatabase) || pDatabase->mTop->mTag != M3DMAGIC)
        return 3;
    int32_t lValue = 0;
    return Tk3dsReadOne<Tk3dsLongRecord>(pDatabase->mTop, M3D_VERSION, lValue)
               ? Tk3dsReleaseOf(lValue, kTk3dsVersionValues)
               : 3;
}

void Tk3dsSetM3dVersion(Tk3dsDatabase *pDatabase, int pRelease)
{
    if (!Tk3dsCheckForVersionSetter(pDatabase))
        return;
    if (pDatabase->mTop->mTag == M3DMAGIC && Tk3dsIsRelease(pRelease))
        Tk3dsStoreVersion(pDatabase->mTop, M3D_VERSION, pRelease);
}

int Tk3dsGetMeshVersion(Tk3dsDatabase *pDatabase)
{
    if (!Tk3dsCheckForRelease(pDatabase) || !Tk3dsHasMeshTop(*pDatabase))
        return 3;
    int32_t lValue = 0;
    return Tk3dsReadOne<Tk3dsLongRecord>(pDatabase->mTop, MESH_VERSION, lValue)
               ? Tk3dsReleaseOf(lValue, kTk3dsVersionValues)
               : 3;
}

void Tk3dsSetMeshVersion(Tk3dsDatabase *pDatabase, int pRelease)
{
    if (!Tk3dsCheckForVersionSetter(pDatabase))
        return;
    // Tested before MDATA is looked up, so that a rejected release does not leave a new, empty
    // MDATA behind.
    if (!Tk3dsHasMeshTop(*pDatabase) || !Tk3dsIsRelease(pRelease))
        return;
    Tk3dsChunk *lMdata = nullptr;
    Tk3dsFindChunk(pDatabase->mTop, MDATA, &lMdata);
    if (!lMdata)
        lMdata = Tk3dsAddNewChild(MDATA, pDatabase->mTop);
    if (lMdata && !Tk3dsErrorPending())
        Tk3dsStoreVersion(lMdata, MESH_VERSION, pRelease);
}

int Tk3dsGetKfRevision(Tk3dsDatabase *pDatabase)
{
    if (!Tk3dsCheckForRelease(pDatabase) || !Tk3dsHasMeshTop(*pDatabase))
        return 3;
    Tk3dsChunk *lKfData = nullptr;
    Tk3dsFindChunk(pDatabase->mTop, KFDATA, &lKfData);
    Tk3dsChunk *lHeader = nullptr;
    if (lKfData)
        Tk3dsFindChunk(pDatabase->mTop, KFHDR, &lHeader);
    const auto *lRecord = lHeader ? static_cast<const Tk3dsKfHeaderRecord *>(Tk3dsReadChunkData(lHeader)) : nullptr;
    if (!lRecord)
        return 3;
    const int lRelease = Tk3dsReleaseOf(lRecord->mRevision, kTk3dsRevisionValues);
    Tk3dsDropChunkData(lHeader);
    return lRelease;
}

// In an existing header only the revision changes; its other fields stay as they were read.
void Tk3dsSetKfRevision(Tk3dsDatabase *pDatabase, int pRelease)
{
    if (!Tk3dsCheckForRelease(pDatabase) || !Tk3dsHasMeshTop(*pDatabase) || !Tk3dsIsRelease(pRelease))
        return;
    Tk3dsChunk *lKfData = nullptr;
    Tk3dsFindChunk(pDatabase->mTop, KFDATA, &lKfData);
    if (!lKfData)
        lKfData = Tk3dsAddNewChild(KFDATA, pDatabase->mTop);
    if (!lKfData || Tk3dsErrorPending())
        return;
    Tk3dsChunk *lHeader = nullptr;
    Tk3dsFindChunk(lKfData, KFHDR, &lHeader);
    Tk3dsKfHeaderRecord *lRecord = nullptr;
    if (lHeader) {
        lRecord = static_cast<Tk3dsKfHeaderRecord *>(Tk3dsReadChunkData(lHeader));
    } else {
        lRecord = static_cast<Tk3dsKfHeaderRecord *>(Tk3dsInitChunkWithData(&lHeader, KFHDR));
        // A new header gets its starting values before it is linked below KFDATA; the revision
        // follows in the step shared with an existing header.
        if (lRecord) {
            lRecord->mFileName = Tk3dsStrDup("");
            lRecord->mAnimationLength = 30;
            Tk3dsInsertChildChunk(lKfData, lHeader);
        }
    }
    if (!lRecord || Tk3dsErrorPending())
        return;
    lRecord->mRevision = kTk3dsRevisionValues[pRelease];
    // The changed record lives in memory from now on: it must not be dropped and read again.
    lHeader->mFileSlot = kTk3dsNoFileSlot;
}

int Tk3dsGetDatabaseRelease(Tk3dsDatabase *pDatabase)
{
    switch (Tk3dsGetDatabaseKind(pDatabase)) {
    case kTk3dsMeshFile: return Tk3dsGetM3dVersion(pDatabase);
    case kTk3dsProjectFile: return Tk3dsGetMeshVersion(pDatabase);
    case kTk3dsMaterialFile: return 2;
    default: return 3;
    }
}

// Stores the release in up to three places, in the order M3D_VERSION, MESH_VERSION, KFHDR
// revision. An error stops the steps after it, but what was already stored stays. Project files
// skip the first step, and other kinds, material libraries among them, are left unchanged.
void Tk3dsSetDatabaseRelease(Tk3dsDatabase *pDatabase, int pRelease)
{
    const int lKind = Tk3dsGetDatabaseKind(pDatabase);
    if (lKind == kTk3dsMeshFile)
        Tk3dsSetM3dVersion(pDatabase, pRelease);
    if (lKind == kTk3dsMeshFile || lKind == kTk3dsProjectFile) {
        if (!Tk3dsErrorPending())
            Tk3dsSetMeshVersion(pDatabase, pRelease);
        if (!Tk3dsErrorPending())
            Tk3dsSetKfRevision(pDatabase, pRelease);
    }
}

} // namespace pqxsdk_2012_0
