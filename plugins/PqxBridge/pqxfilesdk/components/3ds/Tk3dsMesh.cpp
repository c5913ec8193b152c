/*
 * Creates, sizes, empties and frees the mesh record that the chunk readers and writers fill and
 * read. Tk3dsInitMesh sets defaults and counts and then calls Tk3dsAllocMeshArrays, which sizes
 * the chosen arrays from the counts already in the record, so a count has to be set before its
 * array is requested. Tk3dsFreeMeshArrays drops arrays but leaves their counts alone. Material
 * groups own a face list each and therefore have their own free path. Failures are pushed as
 * errors, not returned.
 */
#include "3ds/Tk3dsObjects.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"

#include <algorithm>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

static_assert(sizeof(Tk3dsMatGroup) == 32);

/// Sizes the array to count elements: kept contents, new elements set by fill; count 0
/// releases it. False with ERR_NO_MEM when the memory is not there.
/// The record keeps no size of its own, so the old length is taken from the block's usable
/// size; every element of that usable size is filled here, so growing later never brings back
/// bytes that were never set.
template <class Element, class Fill>
bool Tk3dsSizeArray(Element *&pArray, size_t pCount, Fill pFill)
{
    if (pCount == 0) {
        KPqxMemFree(pArray);
        pArray = nullptr;
        return true;
    }
    // For uint32_t elements, a block of 24 usable bytes counts as 6 kept elements. Growing to 10
    // asks for 40 bytes; if the new block has 48 usable bytes, lUsable is 12 and elements 6 to 11
    // are filled, two more than were asked for. A later growth to 12 then finds them already set.
    const size_t lKept = pArray ? std::min(KPqxMemMSize(pArray) / sizeof(Element), pCount) : 0;
    auto *lArray = static_cast<Element *>(KPqxMemRealloc(pArray, pCount * sizeof(Element)));
    // pArray is assigned only after success, so on failure the record still points to its old
    // block.
    if (!lArray) {
        Tk3dsPushError(ERR_NO_MEM);
        return false;
    }
    const size_t lUsable = std::max(pCount, KPqxMemMSize(lArray) / sizeof(Element));
    for (size_t i = lKept; i < lUsable; ++i)
        pFill(lArray[i]);
    pArray = lArray;
    return true;
}

template <class Element>
void Tk3dsZero(Element &outElement)
{
    std::memset(static_cast<void *>(&outElement), 0, sizeof(Element));
}

void Tk3dsDefaultFace(Tk3dsFace &outFace)
{
    outFace = Tk3dsFace{0, 1, 2, 0};
}

void Tk3dsFreeMatGroups(Tk3dsMesh &pMesh)
{
    // Each group owns its mFaces, so the lists go before the array that points to them. The walk
    // ends at the smaller of the recorded count and what the block can hold, so a count larger
    // than the allocation does not lead past its end.
    if (pMesh.mMatGroups) {
        const size_t lGroups = std::min<size_t>(KPqxMemMSize(pMesh.mMatGroups) / sizeof(Tk3dsMatGroup), pMesh.mMatGroupCount);
        for (size_t i = 0; i < lGroups; ++i)
            KPqxMemFree(pMesh.mMatGroups[i].mFaces);
    }
    KPqxMemFree(pMesh.mMatGroups);
    pMesh.mMatGroups = nullptr;
}

void Tk3dsSetMeshDefaults(Tk3dsMesh &outMesh)
{
    std::memset(static_cast<void *>(&outMesh), 0, sizeof(Tk3dsMesh));
    outMesh.mTileX = outMesh.mTileY = 1.0f;
    outMesh.mIconScaling = 1.0f;
    outMesh.mMapMatrix[0] = 1.0f;
    outMesh.mMapMatrix[4] = 1.0f;
    outMesh.mPlanarIconWidth = outMesh.mPlanarIconHeight = outMesh.mCylinderIconHeight = 1.0f;
}

} // namespace

void Tk3dsInitMesh(Tk3dsMesh **ioMesh, uint16_t pVertexCount, uint16_t pFaceCount, uint32_t pArrays)
{
    if (!ioMesh) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!*ioMesh) {
        *ioMesh = static_cast<Tk3dsMesh *>(KPqxMemCalloc(1, sizeof(Tk3dsMesh)));
        if (!*ioMesh) {
            Tk3dsPushError(ERR_NO_MEM);
            return;
        }
    }
    Tk3dsMesh &lMesh = **ioMesh;
    // A record used before gives its arrays back before it is set anew.
    Tk3dsFreeMeshArrays(&lMesh, 0x7F);
    // This clears mMatGroupCount, which the freeing above still needs to find the face list of
    // each group.
    Tk3dsSetMeshDefaults(lMesh);
    lMesh.mVertexCount = pVertexCount;
    lMesh.mFaceCount = pFaceCount;
    // Vertices and faces are requested even for zero counts; Tk3dsSizeArray then leaves their
    // pointers null. Of the other bits in pArrays, only texture vertices, vertex flags and
    // smoothing groups are honoured here.
    uint32_t lArrays = kTk3dsMeshVertices | kTk3dsMeshFaces;
    if (pArrays & kTk3dsMeshTexVerts) {
        lMesh.mTexVertCount = pVertexCount;
        lArrays |= kTk3dsMeshTexVerts;
    }
    if (pArrays & kTk3dsMeshVertexFlags) {
        lMesh.mVertexFlagCount = pVertexCount;
        lArrays |= kTk3dsMeshVertexFlags;
    }
    lArrays |= pArrays & kTk3dsMeshSmoothGroups;
    Tk3dsAllocMeshArrays(&lMesh, lArrays);
}

void Tk3dsAllocMeshArrays(Tk3dsMesh *pMesh, uint32_t pArrays)
{
    if (!pMesh) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    Tk3dsMesh &lMesh = *pMesh;
    if ((pArrays & kTk3dsMeshVertices) && !Tk3dsSizeArray(lMesh.mVertices, lMesh.mVertexCount, Tk3dsZero<Tk3dsPoint>))
        return;
    if ((pArrays & kTk3dsMeshTexVerts) && !Tk3dsSizeArray(lMesh.mTexVerts, lMesh.mTexVertCount, Tk3dsZero<Tk3dsTexVert>))
        return;
    if ((pArrays & kTk3dsMeshFaces) && !Tk3dsSizeArray(lMesh.mFaces, lMesh.mFaceCount, Tk3dsDefaultFace))
        return;
    if (pArrays & kTk3dsMeshMatGroups) {
        // A zero count cannot go through Tk3dsSizeArray, which would free the group array but not
        // the face lists its groups own.
        if (lMesh.mMatGroupCount == 0)
            Tk3dsFreeMatGroups(lMesh);
        else if (!Tk3dsSizeArray(lMesh.mMatGroups, lMesh.mMatGroupCount, Tk3dsZero<Tk3dsMatGroup>))
            return;
    }
    if ((pArrays & kTk3dsMeshSmoothGroups) && !Tk3dsSizeArray(lMesh.mSmoothGroups, lMesh.mFaceCount, Tk3dsZero<uint32_t>))
        return;
    if (pArrays & kTk3dsMeshProcData) {
        // mProcData is a void pointer, so it is sized through a typed local and stored back only
        // on success.
        auto *lBytes = static_cast<unsigned char *>(lMesh.mProcData);
        if (!Tk3dsSizeArray(lBytes, lMesh.mProcDataSize, Tk3dsZero<unsigned char>))
            return;
        lMesh.mProcData = lBytes;
    }
    if (pArrays & kTk3dsMeshVertexFlags)
        Tk3dsSizeArray(lMesh.mVertexFlags, lMesh.mVertexFlagCount, Tk3dsZero<uint16_t>);
}

void Tk3dsFreeMeshArrays(Tk3dsMesh *pMesh, uint32_t pArrays)
{
    if (!pMesh) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    Tk3dsMesh &lMesh = *pMesh;
    // Only the pointer is reset. A nonzero count can therefore stand beside a null array, and code
    // that reads the record has to test both.
    const auto lFree = [pArrays](uint32_t pArray, auto *&pPointer) {
        if (pArrays & pArray) {
            KPqxMemFree(pPointer);
            pPointer = nullptr;
        }
    };
    lFree(kTk3dsMeshVertices, lMesh.mVertices);
    lFree(kTk3dsMeshTexVerts, lMesh.mTexVerts);
    lFree(kTk3dsMeshFaces, lMesh.mFaces);
    if (pArrays & kTk3dsMeshMatGroups)
        Tk3dsFreeMatGroups(lMesh);
    lFree(kTk3dsMeshSmoothGroups, lMesh.mSmoothGroups);
    lFree(kTk3dsMeshProcData, lMesh.mProcData);
    lFree(kTk3dsMeshVertexFlags, lMesh.mVertexFlags);
}

void Tk3dsAllocMatGroupFaces(Tk3dsMesh *pMesh, uint16_t pGroup, uint16_t pFaceCount)
{
    if (!pMesh || pFaceCount == 0) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (pMesh->mFaceCount == 0 || !pMesh->mMatGroups || pGroup >= pMesh->mMatGroupCount) {
        Tk3dsPushError(ERR_INVALID_DATA);
        return;
    }
    // The old list is discarded, not resized, and the new one starts as zeros. The group's own
    // mFaceCount is not changed here.
    Tk3dsMatGroup &lGroup = pMesh->mMatGroups[pGroup];
    KPqxMemFree(lGroup.mFaces);
    lGroup.mFaces = static_cast<uint16_t *>(KPqxMemCalloc(pFaceCount, sizeof(uint16_t)));
    if (!lGroup.mFaces)
        Tk3dsPushError(ERR_NO_MEM);
}

void Tk3dsReleaseMesh(Tk3dsMesh **ioMesh)
{
    if (!ioMesh || !*ioMesh)
        return;
    Tk3dsFreeMeshArrays(*ioMesh, 0x7F);
    KPqxMemFree(*ioMesh);
    *ioMesh = nullptr;
}

uint16_t Tk3dsCountMatGroupChunks(Tk3dsChunk *pChunk)
{
    Tk3dsChunk *lGroup = nullptr;
    if (pChunk)
        Tk3dsFindChunk(pChunk, MSH_MAT_GROUP, &lGroup);
    uint32_t lCount = 0;
    for (; lGroup; lGroup = lGroup->mNext)
        lCount += lGroup->mTag == MSH_MAT_GROUP ? 1 : 0;
    // The walk counts in 32 bits and caps the result, because 65536 groups would otherwise wrap to
    // 0 in the 16-bit return value.
    return static_cast<uint16_t>(std::min<uint32_t>(lCount, UINT16_MAX));
}

void Tk3dsCopyFixedName(char *outField, uint32_t pFieldSize, const char *pName)
{
    if (!outField || pFieldSize == 0)
        return;
    // Clearing the whole field first gives the terminator and leaves no bytes of an earlier name
    // behind. With a field of 4, "abcdef" becomes "abc"; a null name gives an empty field.
    std::memset(outField, 0, pFieldSize);
    if (pName)
        std::strncpy(outField, pName, pFieldSize - 1);
}

} // namespace pqxsdk_2012_0
