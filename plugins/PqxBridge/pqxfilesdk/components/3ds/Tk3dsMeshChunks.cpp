/*
 * Translates between the mesh record and the chunks of a named object. Reading works on a copy of
 * the object chunk, walks the children of its N_TRI_OBJECT and moves arrays out of the chunk
 * records into the mesh, then takes the flags from the object level. Writing goes the other way:
 * it prepares the named object, adds a new N_TRI_OBJECT and fills it with copies, so the caller's
 * mesh stays as it was. Both directions check for a pending error between steps and stop early,
 * which can leave a partly filled result.
 */
#include "3ds/Tk3dsObjects.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkData.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsObjectChunks.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

// The cast is unchecked, so Record has to be the type that belongs to the chunk's tag. Callers
// treat null as a chunk without usable data and skip it.
template <class Record>
Record *Tk3dsRecordOf(Tk3dsChunk *pChunk)
{
    return static_cast<Record *>(Tk3dsReadChunkData(pChunk));
}

/// One mask per face whatever SMOOTH_GROUP held: missing masks are 0, extra ones dropped.
void Tk3dsTakeSmoothGroups(Tk3dsMesh &pMesh, Tk3dsSmoothGroupRecord &pRecord)
{
    if (pRecord.mCount == pMesh.mFaceCount) {
        Tk3dsTakeArray(pMesh.mSmoothGroups, pRecord.mGroups);
        return;
    }
    // With 5 faces and 3 masks, five zeroed masks are allocated and three copied, so the last two
    // stay 0. With 7 masks, only the first five are copied. Either way the array matches
    // mFaceCount, which Tk3dsPutFaceChunks relies on when it copies that many masks.
    KPqxMemFree(pMesh.mSmoothGroups);
    pMesh.mSmoothGroups = nullptr;
    if (pMesh.mFaceCount == 0)
        return;
    pMesh.mSmoothGroups = static_cast<uint32_t *>(KPqxMemCalloc(pMesh.mFaceCount, sizeof(uint32_t)));
    if (!pMesh.mSmoothGroups) {
        Tk3dsPushError(ERR_NO_MEM);
        return;
    }
    if (pRecord.mGroups)
        std::memcpy(pMesh.mSmoothGroups, pRecord.mGroups, std::min(pRecord.mCount, pMesh.mFaceCount) * sizeof(uint32_t));
}

void Tk3dsReadFaceChildren(Tk3dsChunk *pFaces, Tk3dsMesh &pMesh)
{
    // The old groups are freed while mMatGroupCount still describes them; setting the new count
    // first could leave some of their face lists unfreed.
    Tk3dsFreeMeshArrays(&pMesh, kTk3dsMeshMatGroups);
    pMesh.mMatGroupCount = Tk3dsCountMatGroupChunks(pFaces);
    // The new groups start zeroed, so if reading stops halfway, the remaining ones have an empty
    // name and a null face list that can still be freed.
    Tk3dsAllocMeshArrays(&pMesh, kTk3dsMeshMatGroups);
    Tk3dsChunk *lGroup = nullptr;
    if (pMesh.mMatGroupCount > 0)
        Tk3dsFindChunk(pFaces, MSH_MAT_GROUP, &lGroup);
    // Both the chunk and the index are tested, because the count is capped at 65535 and there may
    // be more chunks than array elements. Siblings with other tags are skipped by the search.
    for (uint16_t i = 0; lGroup && i < pMesh.mMatGroupCount && !Tk3dsErrorPending();
         lGroup = Tk3dsFindNextChunk(lGroup->mNext, MSH_MAT_GROUP, nullptr), ++i) {
        auto *lRecord = Tk3dsRecordOf<Tk3dsMatGroupRecord>(lGroup);
        if (!lRecord)
            break;
        Tk3dsMatGroup &lTo = pMesh.mMatGroups[i];
        Tk3dsCopyFixedName(lTo.mMaterialName, kTk3dsMatGroupNameSize, lRecord->mMaterialName);
        lTo.mFaceCount = lRecord->mCount;
        Tk3dsTakeArray(lTo.mFaces, lRecord->mFaces);
    }
    if (Tk3dsChunk *lSmooth = Tk3dsFindNextChunk(pFaces->mChildren, SMOOTH_GROUP, nullptr);
        lSmooth && !Tk3dsErrorPending()) {
        // The masks are fitted to pMesh.mFaceCount, so the caller has to store the new face count
        // before it reads these children.
        if (auto *lRecord = Tk3dsRecordOf<Tk3dsSmoothGroupRecord>(lSmooth))
            Tk3dsTakeSmoothGroups(pMesh, *lRecord);
    }
    if (Tk3dsChunk *lBox = Tk3dsFindNextChunk(pFaces->mChildren, MSH_BOXMAP, nullptr); lBox && !Tk3dsErrorPending()) {
        if (const auto *lRecord = Tk3dsRecordOf<Tk3dsBoxMapRecord>(lBox)) {
            // Set only once the record could be read, since the flag decides whether
            // Tk3dsPutFaceChunks writes the six names again.
            pMesh.mUseBoxMap = true;
            for (int i = 0; i < 6; ++i)
                Tk3dsCopyFixedName(pMesh.mBoxMap[i], kTk3dsMatGroupNameSize, lRecord->mNames[i]);
        }
    }
}

// Handles one child of N_TRI_OBJECT. Each array is taken together with its count, so the two stay
// in step, and if a tag occurs twice the later chunk replaces the earlier values. Tags without a
// case are skipped without an error.
void Tk3dsReadMeshChild(Tk3dsChunk *pChild, Tk3dsMesh &pMesh)
{
    switch (pChild->mTag) {
    case POINT_ARRAY:
        if (auto *lRecord = Tk3dsRecordOf<Tk3dsPointArrayRecord>(pChild)) {
            pMesh.mVertexCount = lRecord->mCount;
            Tk3dsTakeArray(pMesh.mVertices, lRecord->mPoints);
        }
        break;
    case POINT_FLAG_ARRAY:
        if (auto *lRecord = Tk3dsRecordOf<Tk3dsPointFlagArrayRecord>(pChild)) {
            pMesh.mVertexFlagCount = lRecord->mCount;
            Tk3dsTakeArray(pMesh.mVertexFlags, lRecord->mFlags);
        }
        break;
    case TEX_VERTS:
        if (auto *lRecord = Tk3dsRecordOf<Tk3dsTexVertsRecord>(pChild)) {
            pMesh.mTexVertCount = lRecord->mCount;
            Tk3dsTakeArray(pMesh.mTexVerts, lRecord->mTexVerts);
        }
        break;
    case MESH_MATRIX:
        if (const auto *lRecord = Tk3dsRecordOf<Tk3dsMeshMatrixRecord>(pChild))
            std::memcpy(pMesh.mMeshMatrix, lRecord->mValues, sizeof pMesh.mMeshMatrix);
        break;
    case MESH_COLOR:
        if (const auto *lRecord = Tk3dsRecordOf<Tk3dsByteRecord>(pChild))
            pMesh.mMeshColor = lRecord->mValue;
        break;
    case MESH_TEXTURE_INFO:
        if (const auto *lRecord = Tk3dsRecordOf<Tk3dsMeshTextureInfoRecord>(pChild)) {
            // Records that the chunk was present, so that writing the mesh again produces a
            // MESH_TEXTURE_INFO; without it the defaults from Tk3dsInitMesh stay in place and
            // nothing is written.
            pMesh.mUseMapInfo = true;
            pMesh.mMapType = lRecord->mMapType;
            pMesh.mTileX = lRecord->mTileX;
            pMesh.mTileY = lRecord->mTileY;
            pMesh.mIconPos = lRecord->mIcon;
            pMesh.mIconScaling = lRecord->mScaling;
            std::memcpy(pMesh.mMapMatrix, lRecord->mMatrix, sizeof pMesh.mMapMatrix);
            pMesh.mPlanarIconWidth = lRecord->mPlanarWidth;
            pMesh.mPlanarIconHeight = lRecord->mPlanarHeight;
            pMesh.mCylinderIconHeight = lRecord->mCylinderHeight;
        }
        break;
    case PROC_NAME:
        if (const auto *lRecord = Tk3dsRecordOf<Tk3dsNameRecord>(pChild))
            Tk3dsCopyFixedName(pMesh.mProcName, kTk3dsProcNameSize, lRecord->mName);
        break;
    case PROC_DATA:
        if (auto *lRecord = Tk3dsRecordOf<Tk3dsSizedBlockRecord>(pChild)) {
            pMesh.mProcDataSize = lRecord->mSize;
            // Both sides are void pointers, so the take runs on typed locals and the results have
            // to be carried back by hand. Clearing mData and mSize in the record matters:
            // otherwise the record would still refer to the block that the mesh now holds, and
            // releasing the chunk copy could free it.
            auto *lBytes = static_cast<unsigned char *>(lRecord->mData);
            auto *lField = static_cast<unsigned char *>(pMesh.mProcData);
            Tk3dsTakeArray(lField, lBytes);
            pMesh.mProcData = lField;
            lRecord->mData = nullptr;
            lRecord->mSize = 0;
        }
        break;
    case FACE_ARRAY:
        if (auto *lRecord = Tk3dsRecordOf<Tk3dsFaceArrayRecord>(pChild)) {
            pMesh.mFaceCount = lRecord->mCount;
            Tk3dsTakeArray(pMesh.mFaces, lRecord->mFaces);
            // Masks without faces or faces without masks must not outlive a new face count.
            KPqxMemFree(pMesh.mSmoothGroups);
            pMesh.mSmoothGroups = nullptr;
            // Material groups, smoothing masks and box map names are children of the face chunk
            // and not of N_TRI_OBJECT, so they are read from here, after the face count is known.
            if (pChild->mChildren && !Tk3dsErrorPending())
                Tk3dsReadFaceChildren(pChild, pMesh);
        }
        break;
    default:
        break;
    }
}

// These chunks count by their presence alone and no data is read. The function only ever sets
// flags to true, so it depends on Tk3dsInitMesh having cleared them. It is given the object chunk,
// because the flags are siblings of N_TRI_OBJECT.
void Tk3dsReadMeshFlags(const Tk3dsChunk *pObject, Tk3dsMesh &pMesh)
{
    for (const Tk3dsChunk *lChild = pObject->mChildren; lChild; lChild = lChild->mNext) {
        switch (lChild->mTag) {
        case OBJ_HIDDEN: pMesh.mHidden = true; break;
        case OBJ_VIS_LOFTER: pMesh.mVisLofter = true; break;
        case OBJ_DOESNT_CAST: pMesh.mDoesntCast = true; break;
        case OBJ_MATTE: pMesh.mMatte = true; break;
        case OBJ_FAST: pMesh.mFast = true; break;
        case OBJ_FROZEN: pMesh.mFrozen = true; break;
        case OBJ_DONT_RCVSHADOW: pMesh.mDontRcvShadow = true; break;
        case OBJ_PROCEDURAL: pMesh.mUseProcedural = true; break;
        default: break;
        }
    }
}

/// The record of a new chunk below the parent; a failure to make it is reported as code 21.
template <class Record>
Record *Tk3dsNewMeshRecord(Tk3dsChunk *pParent, int32_t pTag)
{
    return static_cast<Record *>(Tk3dsInsertNewRecord(pParent, pTag, kTk3dsMeshChunkFailure));
}

void Tk3dsPutFaceChunks(Tk3dsChunk *pTri, const Tk3dsMesh &pMesh)
{
    auto *lFaces = Tk3dsNewMeshRecord<Tk3dsFaceArrayRecord>(pTri, FACE_ARRAY);
    if (!lFaces)
        return;
    // The insert returns the record and not its chunk, so the chunk is looked up to serve as
    // parent for the groups, masks and box map. pTri was newly made by Tk3dsPutMesh, so the first
    // FACE_ARRAY found is the one just added.
    Tk3dsChunk *lFaceChunk = Tk3dsFindNextChunk(pTri->mChildren, FACE_ARRAY, nullptr);
    lFaces->mFaces = static_cast<Tk3dsFace *>(Tk3dsCopyElements(pMesh.mFaces, pMesh.mFaceCount, sizeof(Tk3dsFace)));
    // The count follows the copy: if the copy failed it becomes 0, so a record never claims
    // elements it does not have. The other arrays below are stored by the same rule.
    lFaces->mCount = lFaces->mFaces ? pMesh.mFaceCount : 0;
    for (uint16_t i = 0; pMesh.mMatGroups && i < pMesh.mMatGroupCount && !Tk3dsErrorPending(); ++i) {
        const Tk3dsMatGroup &lGroup = pMesh.mMatGroups[i];
        auto *lRecord = Tk3dsNewMeshRecord<Tk3dsMatGroupRecord>(lFaceChunk, MSH_MAT_GROUP);
        if (!lRecord)
            return;
        // A name that fills its whole field has no terminator, so its length is bounded by the
        // field size before it is duplicated.
        lRecord->mMaterialName = KPqxStrDup(std::string(lGroup.mMaterialName, strnlen(lGroup.mMaterialName, kTk3dsMatGroupNameSize)).c_str());
        if (!lRecord->mMaterialName)
            Tk3dsPushError(ERR_NO_MEM);
        // A group without faces is still written, with its name, a null list and a count of 0, so
        // the material assignment is not lost.
        lRecord->mFaces =
            lGroup.mFaceCount ? static_cast<uint16_t *>(Tk3dsCopyElements(lGroup.mFaces, lGroup.mFaceCount, 2)) : nullptr;
        lRecord->mCount = lRecord->mFaces ? lGroup.mFaceCount : 0;
    }
    if (pMesh.mSmoothGroups) {
        if (auto *lRecord = Tk3dsNewMeshRecord<Tk3dsSmoothGroupRecord>(lFaceChunk, SMOOTH_GROUP)) {
            // mSmoothGroups has no count of its own; it has to hold at least mFaceCount masks, as
            // Tk3dsAllocMeshArrays and Tk3dsTakeSmoothGroups arrange.
            lRecord->mGroups = static_cast<uint32_t *>(Tk3dsCopyElements(pMesh.mSmoothGroups, pMesh.mFaceCount, 4));
            lRecord->mCount = lRecord->mGroups ? pMesh.mFaceCount : 0;
        }
    }
    if (pMesh.mUseBoxMap) {
        if (auto *lRecord = Tk3dsNewMeshRecord<Tk3dsBoxMapRecord>(lFaceChunk, MSH_BOXMAP)) {
            for (int i = 0; i < 6 && !Tk3dsErrorPending(); ++i) {
                lRecord->mNames[i] =
                    KPqxStrDup(std::string(pMesh.mBoxMap[i], strnlen(pMesh.mBoxMap[i], kTk3dsMatGroupNameSize)).c_str());
                if (!lRecord->mNames[i])
                    Tk3dsPushError(ERR_NO_MEM);
            }
        }
    }
}

void Tk3dsPutMeshChunks(Tk3dsChunk *pTri, const Tk3dsMesh &pMesh)
{
    // Count and pointer are both tested because Tk3dsFreeMeshArrays leaves counts standing after
    // it drops an array. Empty arrays produce no chunk at all.
    if (pMesh.mVertexCount && pMesh.mVertices) {
        if (auto *lRecord = Tk3dsNewMeshRecord<Tk3dsPointArrayRecord>(pTri, POINT_ARRAY)) {
            lRecord->mPoints =
                static_cast<Tk3dsPoint *>(Tk3dsCopyElements(pMesh.mVertices, pMesh.mVertexCount, sizeof(Tk3dsPoint)));
            lRecord->mCount = lRecord->mPoints ? pMesh.mVertexCount : 0;
        }
    }
    if (pMesh.mTexVertCount && pMesh.mTexVerts) {
        if (auto *lRecord = Tk3dsNewMeshRecord<Tk3dsTexVertsRecord>(pTri, TEX_VERTS)) {
            lRecord->mTexVerts =
                static_cast<Tk3dsTexVert *>(Tk3dsCopyElements(pMesh.mTexVerts, pMesh.mTexVertCount, sizeof(Tk3dsTexVert)));
            lRecord->mCount = lRecord->mTexVerts ? pMesh.mTexVertCount : 0;
        }
    }
    if (pMesh.mUseMapInfo) {
        if (auto *lRecord = Tk3dsNewMeshRecord<Tk3dsMeshTextureInfoRecord>(pTri, MESH_TEXTURE_INFO)) {
            lRecord->mMapType = pMesh.mMapType;
            lRecord->mTileX = pMesh.mTileX;
            lRecord->mTileY = pMesh.mTileY;
            lRecord->mIcon = pMesh.mIconPos;
            lRecord->mScaling = pMesh.mIconScaling;
            std::memcpy(lRecord->mMatrix, pMesh.mMapMatrix, sizeof lRecord->mMatrix);
            lRecord->mPlanarWidth = pMesh.mPlanarIconWidth;
            lRecord->mPlanarHeight = pMesh.mPlanarIconHeight;
            lRecord->mCylinderHeight = pMesh.mCylinderIconHeight;
        }
    }
    if (pMesh.mVertexFlagCount && pMesh.mVertexFlags) {
        if (auto *lRecord = Tk3dsNewMeshRecord<Tk3dsPointFlagArrayRecord>(pTri, POINT_FLAG_ARRAY)) {
            lRecord->mFlags = static_cast<int16_t *>(Tk3dsCopyElements(pMesh.mVertexFlags, pMesh.mVertexFlagCount, 2));
            lRecord->mCount = lRecord->mFlags ? pMesh.mVertexFlagCount : 0;
        }
    }
    // The matrix and the colour have no flag for whether they were set, so they are written for
    // every mesh.
    if (auto *lRecord = Tk3dsNewMeshRecord<Tk3dsMeshMatrixRecord>(pTri, MESH_MATRIX))
        std::memcpy(lRecord->mValues, pMesh.mMeshMatrix, sizeof lRecord->mValues);
    if (auto *lRecord = Tk3dsNewMeshRecord<Tk3dsByteRecord>(pTri, MESH_COLOR))
        lRecord->mValue = pMesh.mMeshColor;
    if (pMesh.mFaceCount && !Tk3dsErrorPending())
        Tk3dsPutFaceChunks(pTri, pMesh);
    // The procedural name is written only together with data. A mesh that has a name but no data
    // therefore comes back with an empty name.
    if (pMesh.mProcData && pMesh.mProcDataSize) {
        if (auto *lRecord = Tk3dsNewMeshRecord<Tk3dsNameRecord>(pTri, PROC_NAME)) {
            lRecord->mName = KPqxStrDup(std::string(pMesh.mProcName, strnlen(pMesh.mProcName, kTk3dsProcNameSize)).c_str());
            if (!lRecord->mName)
                Tk3dsPushError(ERR_NO_MEM);
        }
        if (auto *lRecord = Tk3dsNewMeshRecord<Tk3dsSizedBlockRecord>(pTri, PROC_DATA)) {
            lRecord->mData = Tk3dsCopyElements(pMesh.mProcData, pMesh.mProcDataSize, 1);
            lRecord->mSize = lRecord->mData ? pMesh.mProcDataSize : 0;
        }
    }
}

void Tk3dsPutMeshFlags(Tk3dsChunk *pObject, const Tk3dsMesh &pMesh)
{
    // Pairs each flag with the tag of its empty marker chunk. The procedural marker also needs
    // data, in line with the test in Tk3dsPutMeshChunks, so mUseProcedural set on a mesh without
    // data is not stored and reads back as false.
    const struct
    {
        bool mSet;
        int32_t mTag;
    } kFlags[] = {{pMesh.mHidden, OBJ_HIDDEN},
                  {pMesh.mVisLofter, OBJ_VIS_LOFTER},
                  {pMesh.mMatte, OBJ_MATTE},
                  {pMesh.mDoesntCast, OBJ_DOESNT_CAST},
                  {pMesh.mFast, OBJ_FAST},
                  {pMesh.mDontRcvShadow, OBJ_DONT_RCVSHADOW},
                  {pMesh.mFrozen, OBJ_FROZEN},
                  {pMesh.mUseProcedural && pMesh.mProcData && pMesh.mProcDataSize, OBJ_PROCEDURAL}};
    for (const auto &lFlag : kFlags) {
        if (lFlag.mSet)
            Tk3dsInsertNewChunk(pObject, lFlag.mTag, kTk3dsMeshChunkFailure);
    }
}

} // namespace

void Tk3dsGetMeshFromChunk(Tk3dsChunk *pObject, Tk3dsMesh **ioMesh)
{
    if (!pObject || !ioMesh) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // Tested before the record is touched, so asking for a mesh from another kind of object leaves
    // the caller's record as it was.
    if (!Tk3dsFindNextChunk(pObject->mChildren, N_TRI_OBJECT, nullptr)) {
        Tk3dsPushError(ERR_WRONG_OBJECT);
        return;
    }
    Tk3dsInitMesh(ioMesh, 0, 0, 0);
    // The readers move arrays out of the chunk records, so they run on a copy and the database's
    // own chunk keeps its data.
    Tk3dsChunk *lCopy = Tk3dsCopyForGet(pObject);
    if (!lCopy)
        return;
    Tk3dsMesh &lMesh = **ioMesh;
    if (const auto *lName = Tk3dsRecordOf<Tk3dsNameRecord>(lCopy))
        Tk3dsCopyFixedName(lMesh.mName, kTk3dsObjectNameSize, lName->mName);
    Tk3dsChunk *lTri = Tk3dsFindNextChunk(lCopy->mChildren, N_TRI_OBJECT, nullptr);
    // An error ends the walk, but what was read up to then stays in the mesh, and the copy is
    // still released below.
    for (Tk3dsChunk *lChild = lTri->mChildren; lChild && !Tk3dsErrorPending(); lChild = lChild->mNext)
        Tk3dsReadMeshChild(lChild, lMesh);
    Tk3dsReadMeshFlags(lCopy, lMesh);
    Tk3dsReleaseChunk(&lCopy);
}

void Tk3dsPutMesh(Tk3dsDatabase *pDatabase, const Tk3dsMesh *pMesh)
{
    if (!pMesh) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!Tk3dsCheckDatabase(pDatabase))
        return;
    // The name field may be full and unterminated, so a bounded copy supplies the terminated
    // string that the lookup needs.
    const std::string lName(pMesh->mName, strnlen(pMesh->mName, kTk3dsObjectNameSize));
    Tk3dsChunk *lKept = nullptr;
    Tk3dsChunk *lObject = Tk3dsPrepareNamedObject(pDatabase, lName.c_str(), true, &lKept);
    Tk3dsChunk *lTri = lObject ? Tk3dsInsertNewChunk(lObject, N_TRI_OBJECT, kTk3dsMeshChunkFailure) : nullptr;
    if (lTri) {
        Tk3dsPutMeshChunks(lTri, *pMesh);
        Tk3dsPutMeshFlags(lObject, *pMesh);
    }
    // The kept chunk is put back below the new N_TRI_OBJECT only if everything was written. It
    // then belongs to lTri, and clearing lKept stops the release below from destroying it. After a
    // failure lKept is still set and is released here instead.
    if (lKept && lTri && !Tk3dsErrorPending()) {
        Tk3dsInsertChildChunk(lTri, lKept);
        lKept = nullptr;
    }
    Tk3dsReleaseChunk(&lKept);
}

} // namespace pqxsdk_2012_0
