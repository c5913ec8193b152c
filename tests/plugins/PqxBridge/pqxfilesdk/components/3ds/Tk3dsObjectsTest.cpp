/*
 * Checks the mesh, camera and light calls of the 3DS toolkit by putting objects into a chunk
 * database, saving and reloading it, and comparing what comes back. Input files are built as
 * nested chunk strings by the helpers below, or written from filled structures by the Put calls.
 * The fixture keeps the structures and a second database between steps, so one pointer often goes
 * through several Get calls in a row, and a test may rely on what the previous call left in it.
 * Failures arrive through an error list, not return values, so a test clears the list after each
 * expected refusal before going on.
 */
#include "Tk3dsDatabaseFixture.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsLists.h"
#include "3ds/Tk3dsObjects.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

// Owns whatever the tests receive through out-parameters, so an ASSERT that leaves a test early
// still gets its objects released by the destructor. The main database, mDatabase, comes from the
// base class.
class Pqx3dsObjects : public Tk3dsDatabaseScratch
{
protected:
    ~Pqx3dsObjects() override
    {
        Tk3dsReleaseMesh(&mMesh);
        Tk3dsReleaseCamera(&mCamera);
        // Releasing a null light reports ERR_INVALID_ARG, as the end of SpotlightPutAndReadBack
        // shows, hence the test before the call.
        if (mLight)
            Tk3dsReleaseLight(&mLight);
        Tk3dsReleaseStringList(&mNames);
        Tk3dsReleaseDatabase(&mOther);
    }

    // Empties the slot and fills it with a new database of the given kind. Chunk pointers taken
    // from the database that was in the slot must not be used afterwards.
    Tk3dsDatabase *NewDatabase(Tk3dsDatabase **ioDatabase, int pKind = kTk3dsMeshFile)
    {
        Tk3dsReleaseDatabase(ioDatabase);
        Tk3dsInitDatabase(ioDatabase);
        Tk3dsNewDatabase(*ioDatabase, pKind);
        return *ioDatabase;
    }

    // Looks the object up in mDatabase. The result starts as null, so a lookup that stores nothing
    // gives null. The chunk stays part of the database and is not released by the caller.
    Tk3dsChunk *Object(const char *pName)
    {
        Tk3dsChunk *lObject = nullptr;
        Tk3dsFindNamedObject(mDatabase, pName, &lObject);
        return lObject;
    }

    // Copies mNames into a vector that can be compared in one step. A list that was never made
    // gives an empty vector, and a null entry becomes "<null>", since a std::string cannot be
    // built from a null pointer.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> lNames;
        for (uint32_t i = 0; mNames && i < mNames->mCount; ++i)
            lNames.push_back(mNames->mStrings[i] ? mNames->mStrings[i] : "<null>");
        return lNames;
    }

    // Each pointer starts as null and is passed by address to the toolkit, which stores the
    // structure there.
    Tk3dsMesh *mMesh = nullptr;
    Tk3dsCamera *mCamera = nullptr;
    Tk3dsLight *mLight = nullptr;
    Tk3dsStringList *mNames = nullptr;
    // Second database, used as the target of copies and puts while mDatabase stays loaded.
    Tk3dsDatabase *mOther = nullptr;
};

// Wraps the objects in the two outer levels, M3DMAGIC and MDATA, so that an object sits at depth 2
// of the file.
std::string Tk3dsObjectsMeshFile(std::initializer_list<std::string> pObjects)
{
    return Tk3dsJsonChunk(M3DMAGIC, "", {Tk3dsJsonChunk(MDATA, "", pObjects)});
}

/// A mesh object of three vertices and two faces, with more chunks below its FACE_ARRAY.
std::string Tk3dsObjectsTriangle(const std::string &pName, std::initializer_list<std::string> pFaceChildren = {},
                                 std::initializer_list<std::string> pMore = {})
{
    // Each array starts with its count in two bytes. The points are (0,0,0), (1,0,0) and (0,1,0).
    // A face is three vertex indices and a flag word: 0, 1, 2 with flags 7, then 2, 1, 0 with
    // flags 0. The differing flags let a test tell the faces apart.
    std::vector<std::string> lTri{
        Tk3dsJsonChunk(POINT_ARRAY, Tk3dsHexInt(3, 2) + Tk3dsHexFloats({0, 0, 0, 1, 0, 0, 0, 1, 0})),
        Tk3dsJsonChunk(FACE_ARRAY, Tk3dsHexInt(2, 2) + Tk3dsHexInt(0, 2) + Tk3dsHexInt(1, 2) + Tk3dsHexInt(2, 2) +
                                       Tk3dsHexInt(7, 2) + Tk3dsHexInt(2, 2) + Tk3dsHexInt(1, 2) + Tk3dsHexInt(0, 2) +
                                       Tk3dsHexInt(0, 2),
                       pFaceChildren)};
    // The further chunks become siblings of FACE_ARRAY, while pFaceChildren went below it.
    lTri.insert(lTri.end(), pMore.begin(), pMore.end());
    return Tk3dsJsonChunk(NAMED_OBJECT, Tk3dsHexName(pName), {Tk3dsJsonChunkOf(N_TRI_OBJECT, lTri)});
}

// A light at (1,2,3) with no DL_SPOTLIGHT child, which is what makes it count as an omni light.
std::string Tk3dsObjectsOmni(const std::string &pName, std::initializer_list<std::string> pChildren = {})
{
    return Tk3dsJsonChunk(NAMED_OBJECT, Tk3dsHexName(pName),
                          {Tk3dsJsonChunk(N_DIRECT_LIGHT, Tk3dsHexFloats({1, 2, 3}), pChildren)});
}

// The same light chunk becomes a spotlight through its DL_SPOTLIGHT child. The last float, 40,
// reads back as the falloff. No aspect chunk is given, so the aspect reads as 1.
std::string Tk3dsObjectsSpot(const std::string &pName)
{
    return Tk3dsJsonChunk(
        NAMED_OBJECT, Tk3dsHexName(pName),
        {Tk3dsJsonChunk(N_DIRECT_LIGHT, Tk3dsHexFloats({0, 0, 0}),
                        {Tk3dsJsonChunk(DL_SPOTLIGHT, Tk3dsHexFloats({5, 5, 5, 30, 40}))})});
}

// The floats are the position (1,2,3), the target (4,5,6), the roll 0.5 and the lens. CAM_SEE_CONE
// carries no data; its presence alone turns mShowCone on.
std::string Tk3dsObjectsCamera(const std::string &pName, float pLens)
{
    return Tk3dsJsonChunk(NAMED_OBJECT, Tk3dsHexName(pName),
                          {Tk3dsJsonChunk(N_CAMERA, Tk3dsHexFloats({1, 2, 3, 4, 5, 6, 0.5f, pLens}),
                                          {Tk3dsJsonChunk(CAM_SEE_CONE),
                                           Tk3dsJsonChunk(CAM_RANGES, Tk3dsHexFloats({2, 200}))})});
}

/// True when no chunk of the subtree holds data in memory.
bool Tk3dsObjectsHoldNoData(const Tk3dsChunk *pChunk)
{
    if (pChunk->mData)
        return false;
    // Visits the children and, by recursion, everything below them. Siblings of the chunk first
    // passed in are not visited.
    for (const Tk3dsChunk *lChild = pChunk->mChildren; lChild; lChild = lChild->mNext) {
        if (!Tk3dsObjectsHoldNoData(lChild))
            return false;
    }
    return true;
}

TEST_F(Pqx3dsObjects, MeshArraysFollowTheirCounts)
{
    // Without flags only the vertices and faces are allocated; the optional arrays stay null.
    Tk3dsInitMesh(&mMesh, 4, 2, 0);
    ASSERT_NE(mMesh, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mMesh->mVertices[i].mX + mMesh->mVertices[i].mY + mMesh->mVertices[i].mZ, 0.0f);
    for (int i = 0; i < 2; ++i) {
        const Tk3dsFace &lFace = mMesh->mFaces[i];
        // A new face is not zeroed but starts as vertices 0, 1, 2 with no flags.
        EXPECT_EQ(std::vector<int>({lFace.mV1, lFace.mV2, lFace.mV3, lFace.mFlags}), std::vector<int>({0, 1, 2, 0}));
    }
    EXPECT_EQ(mMesh->mTexVerts, nullptr);
    EXPECT_EQ(mMesh->mVertexFlags, nullptr);
    EXPECT_EQ(mMesh->mSmoothGroups, nullptr);
    EXPECT_FLOAT_EQ(mMesh->mTileX, 1.0f);
    // A 1 at index 4 and a 0 at index 5 fit an identity matrix stored three values to a row; a
    // zeroed matrix would fail the first check.
    EXPECT_FLOAT_EQ(mMesh->mMapMatrix[4], 1.0f);
    EXPECT_FLOAT_EQ(mMesh->mMapMatrix[5], 0.0f);

    // The optional arrays take their sizes from the main counts: 4 vertices give 4 texture
    // vertices and 4 vertex flags.
    Tk3dsInitMesh(&mMesh, 4, 2, kTk3dsMeshTexVerts | kTk3dsMeshVertexFlags | kTk3dsMeshSmoothGroups);
    ASSERT_NE(mMesh->mTexVerts, nullptr);
    ASSERT_NE(mMesh->mVertexFlags, nullptr);
    ASSERT_NE(mMesh->mSmoothGroups, nullptr);
    EXPECT_EQ(mMesh->mTexVertCount, 4);
    EXPECT_EQ(mMesh->mVertexFlagCount, 4);
    EXPECT_EQ(mMesh->mSmoothGroups[1], 0u);

    // Resizing keeps what the arrays hold; new faces get the default; a count of 0 releases.
    mMesh->mVertices[3] = {1, 2, 3};
    mMesh->mFaces[1] = {3, 2, 1, 5};
    // The counts have to be set before the call, because Tk3dsAllocMeshArrays reads the wanted
    // sizes from the mesh. The flags choose which arrays it touches.
    mMesh->mVertexCount = 300;
    mMesh->mFaceCount = 3;
    mMesh->mTexVertCount = 0;
    Tk3dsAllocMeshArrays(mMesh, kTk3dsMeshVertices | kTk3dsMeshFaces | kTk3dsMeshTexVerts);
    EXPECT_FLOAT_EQ(mMesh->mVertices[3].mZ, 3.0f);
    EXPECT_FLOAT_EQ(mMesh->mVertices[299].mX, 0.0f);
    EXPECT_EQ(mMesh->mFaces[1].mFlags, 5);
    // Face 2 is the one added by going from 2 to 3 faces, so its third vertex is the default 2.
    EXPECT_EQ(mMesh->mFaces[2].mV3, 2);
    EXPECT_EQ(mMesh->mTexVerts, nullptr);

    // Material groups: the face list of a group that exists, and the two refusals.
    Tk3dsAllocMatGroupFaces(mMesh, 0, 2);
    // The mesh has no material groups yet, so even index 0 is out of range.
    EXPECT_EQ(Errors(), (std::vector<int32_t>{ERR_INVALID_DATA}));
    Tk3dsClearErrors();
    mMesh->mMatGroupCount = 2;
    Tk3dsAllocMeshArrays(mMesh, kTk3dsMeshMatGroups);
    // Needs the group array from the call before. Only group 1 gets a face list, with its entries
    // at 0; group 0 keeps a null list.
    Tk3dsAllocMatGroupFaces(mMesh, 1, 3);
    ASSERT_NE(mMesh->mMatGroups[1].mFaces, nullptr);
    EXPECT_EQ(mMesh->mMatGroups[1].mFaces[2], 0);
    EXPECT_EQ(mMesh->mMatGroups[0].mFaces, nullptr);
    // A count of 0 is refused here, unlike in Tk3dsAllocMeshArrays, where it releases the array.
    Tk3dsAllocMatGroupFaces(mMesh, 1, 0);
    EXPECT_EQ(Errors(), (std::vector<int32_t>{ERR_INVALID_ARG}));
    Tk3dsClearErrors();
    // With two groups the last index is 1, so 2 is the first one past the end.
    Tk3dsAllocMatGroupFaces(mMesh, 2, 1);
    EXPECT_EQ(Errors(), (std::vector<int32_t>{ERR_INVALID_DATA}));
}

// Gives nearly every field a value other than its default, so that a chunk lost on writing or
// reading shows up as a difference.
TEST_F(Pqx3dsObjects, MeshWithEveryFieldRoundTripsInCatalogueOrder)
{
    Tk3dsInitMesh(&mMesh, 3, 2, kTk3dsMeshTexVerts | kTk3dsMeshVertexFlags | kTk3dsMeshSmoothGroups);
    Tk3dsMesh &lIn = *mMesh;
    std::strcpy(lIn.mName, "Teapot");
    lIn.mHidden = lIn.mVisLofter = lIn.mMatte = lIn.mDoesntCast = lIn.mFast = lIn.mDontRcvShadow = lIn.mFrozen = true;
    for (int i = 0; i < 3; ++i) {
        // Vertex 2 becomes (2,4,6), so a swap of components or of vertices would be noticed.
        lIn.mVertices[i] = {float(i), float(i * 2), float(i * 3)};
        lIn.mTexVerts[i] = {0.5f * i, 0.25f * i};
        lIn.mVertexFlags[i] = static_cast<uint16_t>(0x100 + i);
    }
    lIn.mFaces[0] = {0, 1, 2, 7};
    lIn.mFaces[1] = {2, 1, 0, 3};
    lIn.mSmoothGroups[0] = 1;
    // The top bit checks that the full 32-bit mask survives the file.
    lIn.mSmoothGroups[1] = 0x80000000u;
    lIn.mUseMapInfo = true;
    lIn.mMapType = 2;
    lIn.mTileX = 3.0f;
    lIn.mIconPos = {1, 2, 3};
    lIn.mMapMatrix[11] = 9.0f;
    lIn.mCylinderIconHeight = 4.0f;
    for (int i = 0; i < 12; ++i)
        lIn.mMeshMatrix[i] = float(i + 1);
    lIn.mMeshColor = 200;
    lIn.mMatGroupCount = 2;
    Tk3dsAllocMeshArrays(&lIn, kTk3dsMeshMatGroups);
    // Sixteen characters take 17 bytes with the terminator.
    std::strcpy(lIn.mMatGroups[0].mMaterialName, "Sixteen_chars_ab");
    lIn.mMatGroups[0].mFaceCount = 2;
    Tk3dsAllocMatGroupFaces(&lIn, 0, 2);
    lIn.mMatGroups[0].mFaces[1] = 1;
    // This group keeps a face count of 0 and no list, and has to come back the same way instead of
    // being dropped.
    std::strcpy(lIn.mMatGroups[1].mMaterialName, "Empty");
    lIn.mUseBoxMap = true;
    // Writes the names "A" to "F". Only the first character is set, so the rest of each buffer
    // must already be zero for the later string comparison to hold.
    for (int i = 0; i < 6; ++i)
        lIn.mBoxMap[i][0] = static_cast<char>('A' + i);
    lIn.mUseProcedural = true;
    // The size comes before the allocation, which reads it to size mProcData.
    lIn.mProcDataSize = 5;
    Tk3dsAllocMeshArrays(&lIn, kTk3dsMeshProcData);
    std::memcpy(lIn.mProcData, "\x01\x02\x03\x04\x05", 5);
    std::strcpy(lIn.mProcName, "Twister");

    NewDatabase(&mDatabase);
    Tk3dsPutMesh(mDatabase, mMesh);
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    Saved("mesh.3ds");
    std::vector<std::string> lTags;
    bool lInObject = false;
    // Each parsed line starts with a one-digit depth, a space and a four-digit hexadecimal tag, so
    // its first six characters identify the chunk.
    for (const std::string &lLine : RunChunkFixtures({"parse", File("mesh.3ds")})) {
        // Turns on at the object chunk, "2 4000", and stays on while the lines are deeper than 2.
        // For example "4 4110" is kept, while a following line at depth 1 turns it off. The depth
        // is compared as a character, which works for single digits.
        lInObject = lLine.substr(0, 6) == "2 4000" || (lInObject && lLine[0] > '2');
        if (lInObject)
            lTags.push_back(lLine.substr(0, 6));
    }
    // The order is fixed and is not numeric: 4013 comes before 4012, and 4017 before 4016. The
    // face data lies at depth 5 below 4120, with 4130 once for each of the two material groups.
    // The eight chunks from 4010 on stand for the seven flags set together plus mUseProcedural.
    EXPECT_EQ(lTags, (std::vector<std::string>{"2 4000", "3 4100", "4 4110", "4 4140", "4 4170", "4 4111", "4 4160",
                                               "4 4165", "4 4120", "5 4130", "5 4130", "5 4150", "5 4190", "4 4181",
                                               "4 4182", "3 4010", "3 4011", "3 4013", "3 4012", "3 4014", "3 4017",
                                               "3 4016", "3 4015"}));

    LoadedFile("mesh.3ds");
    EXPECT_EQ(Tk3dsCountMeshes(mDatabase), 1u);
    Tk3dsMesh *lOut = nullptr;
    Tk3dsGetMeshByName(mDatabase, "Teapot", &lOut);
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    ASSERT_NE(lOut, nullptr);
    EXPECT_STREQ(lOut->mName, "Teapot");
    EXPECT_TRUE(lOut->mHidden && lOut->mVisLofter && lOut->mMatte && lOut->mDoesntCast && lOut->mFast &&
                lOut->mDontRcvShadow && lOut->mFrozen && lOut->mUseProcedural);
    ASSERT_EQ(lOut->mVertexCount, 3);
    ASSERT_EQ(lOut->mTexVertCount, 3);
    ASSERT_EQ(lOut->mVertexFlagCount, 3);
    // Compares bytes, not nearly equal floats, because the values should pass through the file
    // unchanged. lIn still refers to mMesh, which the reload does not touch.
    EXPECT_EQ(std::memcmp(lOut->mVertices, lIn.mVertices, 3 * sizeof(Tk3dsPoint)), 0);
    EXPECT_EQ(std::memcmp(lOut->mTexVerts, lIn.mTexVerts, 3 * sizeof(Tk3dsTexVert)), 0);
    EXPECT_EQ(std::memcmp(lOut->mVertexFlags, lIn.mVertexFlags, 3 * sizeof(uint16_t)), 0);
    ASSERT_EQ(lOut->mFaceCount, 2);
    EXPECT_EQ(std::memcmp(lOut->mFaces, lIn.mFaces, 2 * sizeof(Tk3dsFace)), 0);
    EXPECT_EQ(std::memcmp(lOut->mSmoothGroups, lIn.mSmoothGroups, 2 * sizeof(uint32_t)), 0);
    EXPECT_TRUE(lOut->mUseMapInfo);
    EXPECT_EQ(lOut->mMapType, 2);
    EXPECT_FLOAT_EQ(lOut->mTileX, 3.0f);
    // mTileY was never set, so this is the default going through the file.
    EXPECT_FLOAT_EQ(lOut->mTileY, 1.0f);
    EXPECT_FLOAT_EQ(lOut->mIconPos.mZ, 3.0f);
    EXPECT_EQ(std::memcmp(lOut->mMapMatrix, lIn.mMapMatrix, sizeof lIn.mMapMatrix), 0);
    EXPECT_FLOAT_EQ(lOut->mCylinderIconHeight, 4.0f);
    EXPECT_EQ(std::memcmp(lOut->mMeshMatrix, lIn.mMeshMatrix, sizeof lIn.mMeshMatrix), 0);
    EXPECT_EQ(lOut->mMeshColor, 200);
    ASSERT_EQ(lOut->mMatGroupCount, 2);
    EXPECT_STREQ(lOut->mMatGroups[0].mMaterialName, "Sixteen_chars_ab");
    ASSERT_EQ(lOut->mMatGroups[0].mFaceCount, 2);
    EXPECT_EQ(lOut->mMatGroups[0].mFaces[1], 1);
    EXPECT_STREQ(lOut->mMatGroups[1].mMaterialName, "Empty");
    EXPECT_EQ(lOut->mMatGroups[1].mFaceCount, 0);
    EXPECT_EQ(lOut->mMatGroups[1].mFaces, nullptr);
    EXPECT_TRUE(lOut->mUseBoxMap);
    EXPECT_STREQ(lOut->mBoxMap[5], "F");
    ASSERT_EQ(lOut->mProcDataSize, 5u);
    EXPECT_EQ(std::memcmp(lOut->mProcData, lIn.mProcData, 5), 0);
    EXPECT_STREQ(lOut->mProcName, "Twister");
    // lOut is a local pointer that the fixture does not know, so the test releases it itself. The
    // call also sets it to null.
    Tk3dsReleaseMesh(&lOut);
    EXPECT_EQ(lOut, nullptr);
    // The get took everything from a copy: no chunk of the object keeps data.
    EXPECT_TRUE(Tk3dsObjectsHoldNoData(Object("Teapot")));
}

// A put of an existing name must keep the object's place among its siblings and the chunks that
// the mesh structure has no field for.
TEST_F(Pqx3dsObjects, MeshPutReplacesInPlaceAndSmoothingFollowsFaces)
{
    // Both meshes have two faces, but A brings one smoothing mask and B three. B also holds an
    // XDATA_SECTION, and C is a light that must not be counted as a mesh.
    Loaded("meshes.3ds",
           Tk3dsObjectsMeshFile(
               {Tk3dsObjectsTriangle("A", {Tk3dsJsonChunk(SMOOTH_GROUP, Tk3dsHexInt(6, 4))}),
                Tk3dsObjectsTriangle("B", {Tk3dsJsonChunk(SMOOTH_GROUP, Tk3dsHexInt(1, 4) + Tk3dsHexInt(2, 4) + Tk3dsHexInt(3, 4))},
                                     {Tk3dsJsonChunk(XDATA_SECTION, "", {Tk3dsJsonChunk(XDATA_ENTRY, "abcd")})}),
                Tk3dsObjectsOmni("C")}));
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    Tk3dsListMeshNames(mDatabase, &mNames);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Tk3dsCountMeshes(mDatabase), 2u);

    // One mask per face: a missing one reads 0, an extra one is dropped.
    Tk3dsGetMeshByIndex(mDatabase, 0, &mMesh);
    ASSERT_NE(mMesh, nullptr);
    ASSERT_EQ(mMesh->mFaceCount, 2);
    EXPECT_EQ(mMesh->mSmoothGroups[0], 6u);
    EXPECT_EQ(mMesh->mSmoothGroups[1], 0u);
    Tk3dsGetMeshByIndex(mDatabase, 1, &mMesh);
    EXPECT_STREQ(mMesh->mName, "B");
    EXPECT_EQ(mMesh->mSmoothGroups[1], 2u);
    EXPECT_EQ(mMesh->mFaces[0].mFlags, 7);

    // Past the count and by an absent name nothing changes; by a light's name neither.
    Tk3dsGetMeshByIndex(mDatabase, 2, &mMesh);
    Tk3dsGetMeshByName(mDatabase, "Z", &mMesh);
    Tk3dsGetMeshByName(mDatabase, "C", &mMesh);
    EXPECT_STREQ(mMesh->mName, "B");
    EXPECT_FALSE(Tk3dsErrorPending()) << FirstError();

    mMesh->mVertices[0].mX = 42.0f;
    Tk3dsPutMesh(mDatabase, mMesh);
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    Tk3dsChunk *lMdata = nullptr;
    Tk3dsFindChunk(mDatabase->mTop, MDATA, &lMdata);
    EXPECT_EQ(ChildTags(lMdata), (std::vector<int32_t>{NAMED_OBJECT, NAMED_OBJECT, NAMED_OBJECT}));
    // B was the second object before the put and has to be the second one still; a delete followed
    // by an append would have moved it behind C.
    Tk3dsChunk *lSecond = lMdata->mChildren->mNext;
    EXPECT_EQ(lSecond, Object("B"));
    Tk3dsChunk *lXData = nullptr;
    Tk3dsFindChunk(lSecond, XDATA_SECTION, &lXData);
    EXPECT_NE(lXData, nullptr);
    Saved("replaced.3ds");
    LoadedFile("replaced.3ds");
    Tk3dsGetMeshByName(mDatabase, "B", &mMesh);
    EXPECT_FLOAT_EQ(mMesh->mVertices[0].mX, 42.0f);
    Tk3dsFindChunk(Object("B"), XDATA_ENTRY, &lXData);
    EXPECT_NE(lXData, nullptr);

    // Deleting by position and copying by name.
    NewDatabase(&mOther);
    Tk3dsCopyMesh(mOther, mDatabase, "A");
    EXPECT_EQ(Tk3dsCountMeshes(mOther), 1u);
    // Index 0 is A at this point, so B remains.
    Tk3dsDeleteMeshByIndex(mDatabase, 0);
    Tk3dsListMeshNames(mDatabase, &mNames);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B"}));
    EXPECT_FALSE(Tk3dsErrorPending()) << FirstError();
}

// A file stores a lens while the structure holds a field of view. The numbers here fit 2400
// divided by the other value in both directions: lens 50 gives 48, and 48 gives lens 50.
TEST_F(Pqx3dsObjects, CameraLensAndFieldOfView)
{
    Loaded("cameras.3ds", Tk3dsObjectsMeshFile({Tk3dsObjectsCamera("Cam", 50.0f), Tk3dsObjectsCamera("Zero", 0.0f),
                                                Tk3dsObjectsTriangle("Box")}));
    EXPECT_EQ(Tk3dsCountCameras(mDatabase), 2u);
    Tk3dsListCameraNames(mDatabase, &mNames);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Cam", "Zero"}));
    Tk3dsGetCameraByName(mDatabase, "Cam", &mCamera);
    ASSERT_NE(mCamera, nullptr);
    EXPECT_FLOAT_EQ(mCamera->mFov, 48.0f);
    EXPECT_FLOAT_EQ(mCamera->mTarget.mZ, 6.0f);
    EXPECT_FLOAT_EQ(mCamera->mRoll, 0.5f);
    EXPECT_TRUE(mCamera->mShowCone);
    EXPECT_FLOAT_EQ(mCamera->mNearRange, 2.0f);
    EXPECT_FLOAT_EQ(mCamera->mFarRange, 200.0f);
    // A lens of 0 gives the default field of view.
    Tk3dsGetCameraByIndex(mDatabase, 1, &mCamera);
    EXPECT_STREQ(mCamera->mName, "Zero");
    EXPECT_FLOAT_EQ(mCamera->mFov, 45.0f);
    EXPECT_FALSE(Tk3dsErrorPending()) << FirstError();
    // Asking for a camera by a mesh's name is an error, whereas the mesh call above stays silent
    // when given a light's name.
    Tk3dsGetCameraByName(mDatabase, "Box", &mCamera);
    EXPECT_EQ(Errors(), (std::vector<int32_t>{ERR_WRONG_OBJECT}));
    Tk3dsClearErrors();

    NewDatabase(&mOther);
    Tk3dsInitCamera(&mCamera);
    std::strcpy(mCamera->mName, "Out");
    mCamera->mFov = 48.0f;
    mCamera->mNearRange = 3.0f;
    Tk3dsPutCamera(mOther, mCamera);
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    Tk3dsChunk *lType = nullptr;
    Tk3dsFindChunk(mOther->mTop, N_CAMERA, &lType);
    ASSERT_NE(lType, nullptr);
    // Looks at the record in memory straight after the put, before any save, to check the
    // converted lens itself.
    EXPECT_FLOAT_EQ(static_cast<const Tk3dsCameraRecord *>(lType->mData)->mFocalLength, 50.0f);
    // The cone is off by default, so no CAM_SEE_CONE is written and the ranges are the only child.
    EXPECT_EQ(ChildTags(lType), (std::vector<int32_t>{CAM_RANGES}));
    Tk3dsReleaseCamera(&mCamera);
    Tk3dsGetCameraByIndex(mOther, 0, &mCamera);
    ASSERT_NE(mCamera, nullptr);
    EXPECT_FALSE(mCamera->mShowCone);
    EXPECT_FLOAT_EQ(mCamera->mNearRange, 3.0f);
    // Only the near range was set, so 1000 is the default far range written with it.
    EXPECT_FLOAT_EQ(mCamera->mFarRange, 1000.0f);

    // The cone and the ranges through a saved file; a put of the same name leaves one camera.
    mCamera->mShowCone = true;
    mCamera->mFarRange = 500.0f;
    // mDatabase still holds the loaded objects. The first put adds "Out" at the end and the second
    // replaces it, so the list shows it once.
    Tk3dsPutCamera(mDatabase, mCamera);
    Tk3dsPutCamera(mDatabase, mCamera);
    Saved("camera.3ds");
    LoadedFile("camera.3ds");
    Tk3dsListCameraNames(mDatabase, &mNames);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Cam", "Zero", "Out"}));
    Tk3dsReleaseCamera(&mCamera);
    Tk3dsGetCameraByName(mDatabase, "Out", &mCamera);
    ASSERT_NE(mCamera, nullptr);
    EXPECT_TRUE(mCamera->mShowCone);
    EXPECT_FLOAT_EQ(mCamera->mNearRange, 3.0f);
    EXPECT_FLOAT_EQ(mCamera->mFarRange, 500.0f);
    EXPECT_FLOAT_EQ(mCamera->mFov, 48.0f);
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();

    // Refusals: a field of view without a finite lens, and a project file.
    mCamera->mFov = 0.0f;
    Tk3dsPutCamera(mOther, mCamera);
    EXPECT_EQ(Errors(), (std::vector<int32_t>{ERR_INVALID_DATA}));
    Tk3dsClearErrors();
    // A valid field of view is restored so that the kind of database is the only reason left for
    // the refusal.
    mCamera->mFov = 45.0f;
    NewDatabase(&mOther, kTk3dsProjectFile);
    Tk3dsPutCamera(mOther, mCamera);
    EXPECT_EQ(Errors(), (std::vector<int32_t>{ERR_WRONG_DATABASE}));
}

// Omni lights and spotlights share one light chunk, so the two families have to be told apart when
// counting, indexing and looking up names.
TEST_F(Pqx3dsObjects, LightsReadTheirChunksAndCountByKind)
{
    Loaded("lights.3ds",
           Tk3dsObjectsMeshFile({Tk3dsObjectsOmni("Red", {Tk3dsJsonChunk(COLOR_24, "ff0033"), Tk3dsJsonChunk(DL_OFF)}),
                                 Tk3dsObjectsSpot("Spot"), Tk3dsObjectsOmni("Fill"), Tk3dsObjectsTriangle("Box")}));
    EXPECT_EQ(Tk3dsCountOmniLights(mDatabase), 2u);
    EXPECT_EQ(Tk3dsCountSpotlights(mDatabase), 1u);
    Tk3dsListOmniLightNames(mDatabase, &mNames);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Red", "Fill"}));
    Tk3dsGetOmniLightByIndex(mDatabase, 0, &mLight);
    ASSERT_NE(mLight, nullptr);
    EXPECT_FLOAT_EQ(mLight->mColor.mRed, 1.0f);
    EXPECT_FLOAT_EQ(mLight->mColor.mGreen, 0.0f);
    // The blue byte 33 is 51 in decimal, and 51 / 255 is 0.2.
    EXPECT_FLOAT_EQ(mLight->mColor.mBlue, 0.2f);
    EXPECT_TRUE(mLight->mOff);
    EXPECT_FLOAT_EQ(mLight->mPosition.mY, 2.0f);
    Tk3dsGetOmniLightByIndex(mDatabase, 1, &mLight);
    EXPECT_STREQ(mLight->mName, "Fill");
    EXPECT_EQ(mLight->mSpot, nullptr);
    // Neither call finds a spotlight: "Fill" is an omni light, and index 1 is past the only
    // spotlight. Both leave mLight as it was, without an error.
    Tk3dsGetSpotlightByName(mDatabase, "Fill", &mLight);
    Tk3dsGetSpotlightByIndex(mDatabase, 1, &mLight);
    EXPECT_STREQ(mLight->mName, "Fill");
    Tk3dsGetSpotlightByName(mDatabase, "Spot", &mLight);
    ASSERT_NE(mLight->mSpot, nullptr);
    EXPECT_FLOAT_EQ(mLight->mSpot->mFalloff, 40.0f);
    EXPECT_FLOAT_EQ(mLight->mSpot->mAspect, 1.0f);
    EXPECT_FALSE(Tk3dsErrorPending()) << FirstError();
    // "Box" is no light at all, which is reported, unlike a light of the other kind.
    Tk3dsGetOmniLightByName(mDatabase, "Box", &mLight);
    EXPECT_EQ(Errors(), (std::vector<int32_t>{ERR_WRONG_OBJECT}));
    Tk3dsClearErrors();

    // Positions of the omni family count omni lights only: the spotlight between stays.
    NewDatabase(&mOther);
    // Omni index 1 is "Fill", although "Spot" is the second object in the file.
    Tk3dsCopyOmniLightByIndex(mOther, mDatabase, 1);
    Tk3dsListOmniLightNames(mOther, &mNames);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Fill"}));
    Tk3dsDeleteOmniLightByIndex(mDatabase, 1);
    Tk3dsListOmniLightNames(mDatabase, &mNames);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Red"}));
    Tk3dsListSpotlightNames(mDatabase, &mNames);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Spot"}));
    EXPECT_FALSE(Tk3dsErrorPending()) << FirstError();
}

// Runs the whole trip twice, because an aspect of 1 is left out of the file and must be restored
// as the default, while 1.5 needs its own chunk.
TEST_F(Pqx3dsObjects, SpotlightPutAndReadBack)
{
    struct Tk3dsSpotCase
    {
        float mAspect;
        bool mAspectChunk;
    };
    for (const Tk3dsSpotCase &lCase : {Tk3dsSpotCase{1.0f, false}, Tk3dsSpotCase{1.5f, true}}) {
        NewDatabase(&mDatabase);
        Tk3dsInitSpotlight(&mLight);
        std::strcpy(mLight->mName, "Key");
        mLight->mSpot->mAspect = lCase.mAspect;
        mLight->mSpot->mLocalShadow = true;
        mLight->mSpot->mShadowMapSize = 1024;
        mLight->mSpot->mProjector = true;
        // The test does not free this copy itself; it stays with the light.
        mLight->mSpot->mProjectorName = KPqxStrDup("slide.png");
        mLight->mAttenuate = true;
        Tk3dsAddToStringList(&mLight->mExclude, "Box");
        Tk3dsAddToStringList(&mLight->mExclude, "Floor");
        Tk3dsPutSpotlight(mDatabase, mLight);
        ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
        Tk3dsChunk *lAspect = nullptr;
        Tk3dsFindChunk(mDatabase->mTop, DL_SPOT_ASPECT, &lAspect);
        EXPECT_EQ(lAspect != nullptr, lCase.mAspectChunk) << lCase.mAspect;
        // std::to_string turns the bool into 0 or 1, so the two cases use spot0.3ds and spot1.3ds.
        const std::string lFile = "spot" + std::to_string(lCase.mAspectChunk) + ".3ds";
        Saved(lFile);
        LoadedFile(lFile);
        // Released before the read, so the values checked below can only come from the file.
        Tk3dsReleaseLight(&mLight);
        Tk3dsGetSpotlightByIndex(mDatabase, 0, &mLight);
        ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
        ASSERT_NE(mLight, nullptr);
        ASSERT_NE(mLight->mSpot, nullptr);
        EXPECT_FLOAT_EQ(mLight->mSpot->mAspect, lCase.mAspect);
        // DL_LOCAL_SHADOW marks the light shadowed as well.
        EXPECT_TRUE(mLight->mSpot->mLocalShadow);
        EXPECT_TRUE(mLight->mSpot->mShadowed);
        EXPECT_EQ(mLight->mSpot->mShadowMapSize, 1024);
        EXPECT_TRUE(mLight->mSpot->mProjector);
        EXPECT_STREQ(mLight->mSpot->mProjectorName, "slide.png");
        // The hotspot and the colour were not set above; these are the defaults of a new spotlight
        // after the trip.
        EXPECT_FLOAT_EQ(mLight->mSpot->mHotspot, 44.0f);
        EXPECT_TRUE(mLight->mAttenuate);
        EXPECT_FLOAT_EQ(mLight->mColor.mGreen, 0.708852f);
        ASSERT_NE(mLight->mExclude, nullptr);
        ASSERT_EQ(mLight->mExclude->mCount, 2u);
        EXPECT_STREQ(mLight->mExclude->mStrings[1], "Floor");
        Tk3dsReleaseLight(&mLight);
    }
    // The loop has already released the light and left the pointer null, so this call checks that
    // a null light is refused.
    Tk3dsReleaseLight(&mLight);
    EXPECT_EQ(Errors(), (std::vector<int32_t>{ERR_INVALID_ARG}));
}

} // namespace
} // namespace pqxsdk_2012_0::test
