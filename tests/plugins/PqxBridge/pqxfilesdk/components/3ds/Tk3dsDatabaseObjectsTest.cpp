/*
 * Checks whole databases: how a release number is stored and read back, how objects, materials and
 * nodes are looked up, and how they are copied between databases or detached from their file. Most
 * tests load a tree that Tk3dsObjectsDescription describes and that the fixture writes to disk
 * first. Lookups go through three indexes, for objects, materials and nodes, which are rebuilt
 * when marked dirty; a counting hook makes those rebuilds visible. The fixture owns mDatabase and
 * releases it, while a second database made in a test has to be released there.
 */
#include "Tk3dsDatabaseFixture.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkData.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsHierarchy.h"
#include "3ds/Tk3dsLists.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsRelease.h"
#include "3ds/Tk3dsTags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

using Pqx3dsDatabase = Tk3dsDatabaseScratch;

// Global because the hook is a plain function that gets the database and the list but no context
// of the caller. A test sets it to 0 before installing the hook.
int sTk3dsIndexRebuilds = 0;

void Tk3dsCountIndexRebuild(const Tk3dsDatabase *, const Tk3dsNameList *)
{
    // Both arguments are ignored, so the count does not tell which index was rebuilt.
    ++sTk3dsIndexRebuilds;
}

std::string Tk3dsObjectsDescription()
{
    // Chosen for ambiguity: two objects named Box, a plain light and a spotlight, and a camera and
    // a target node that share the name Cam. Data is given as hex, two digits a byte, so 24 zeros
    // are 12 bytes. The KFHDR holds a two-byte revision 5, an empty name of one NUL and a
    // four-byte 30, seven bytes in all.
    return Tk3dsJsonChunk(
        M3DMAGIC, "",
        {Tk3dsJsonChunk(M3D_VERSION, Tk3dsHexInt(3, 4)),
         Tk3dsJsonChunk(MDATA, "",
                        {Tk3dsJsonChunk(MESH_VERSION, Tk3dsHexInt(3, 4)),
                         Tk3dsJsonChunk(MAT_ENTRY, "", {Tk3dsJsonChunk(MAT_NAME, Tk3dsHexName("Red"))}),
                         Tk3dsJsonChunk(MAT_ENTRY, "", {Tk3dsJsonChunk(MAT_NAME, Tk3dsHexName("Blue"))}),
                         Tk3dsJsonChunk(NAMED_OBJECT, Tk3dsHexName("Box"), {Tk3dsJsonChunk(N_TRI_OBJECT)}),
                         Tk3dsJsonChunk(NAMED_OBJECT, Tk3dsHexName("Lamp"),
                                        {Tk3dsJsonChunk(N_DIRECT_LIGHT, std::string(24, '0'))}),
                         Tk3dsJsonChunk(NAMED_OBJECT, Tk3dsHexName("Spot"),
                                        {Tk3dsJsonChunk(N_DIRECT_LIGHT, std::string(24, '0'),
                                                        {Tk3dsJsonChunk(DL_SPOTLIGHT, std::string(40, '0'))})}),
                         Tk3dsJsonChunk(NAMED_OBJECT, Tk3dsHexName("Box"), {Tk3dsJsonChunk(N_TRI_OBJECT)})}),
         Tk3dsJsonChunk(
             KFDATA, "",
             {Tk3dsJsonChunk(KFHDR, Tk3dsHexInt(5, 2) + Tk3dsHexName("") + Tk3dsHexInt(30, 4)),
              Tk3dsJsonNode(OBJECT_NODE_TAG, "Box", 0, -1, {Tk3dsJsonChunk(INSTANCE_NAME, Tk3dsHexName("2"))}),
              Tk3dsJsonNode(CAMERA_NODE_TAG, "Cam", 1, -1), Tk3dsJsonNode(TARGET_NODE_TAG, "Cam", 2, -1)})});
}

TEST_F(Pqx3dsDatabase, ReleaseValuesMapBothWays)
{
    struct Tk3dsReleaseCase
    {
        // The release is the number callers use; the other two are what the chunks store. The
        // version is the release plus one, but the revision follows no such step: 1, 2, 5, 6.
        int mRelease;
        int32_t mVersion;
        int16_t mRevision;
    };
    for (const Tk3dsReleaseCase &lCase : {Tk3dsReleaseCase{0, 1, 1}, Tk3dsReleaseCase{1, 2, 2},
                                          Tk3dsReleaseCase{2, 3, 5}, Tk3dsReleaseCase{3, 4, 6}}) {
        // On the first pass mDatabase is still null, which releasing accepts. A fresh database in
        // each pass keeps values of the previous release from passing the checks.
        Tk3dsReleaseDatabase(&mDatabase);
        Tk3dsInitDatabase(&mDatabase);
        Tk3dsNewDatabase(mDatabase, kTk3dsMeshFile);
        Tk3dsSetDatabaseRelease(mDatabase, lCase.mRelease);
        Tk3dsChunk *lChunk = nullptr;
        Tk3dsFindChunk(mDatabase->mTop, M3D_VERSION, &lChunk);
        ASSERT_NE(lChunk, nullptr);
        // mData can be used directly because this database was made in memory. In a loaded one it
        // stays null until Tk3dsReadChunkData is called.
        EXPECT_EQ(static_cast<Tk3dsLongRecord *>(lChunk->mData)->mValue, lCase.mVersion);
        Tk3dsFindChunk(mDatabase->mTop, MESH_VERSION, &lChunk);
        ASSERT_NE(lChunk, nullptr);
        EXPECT_EQ(static_cast<Tk3dsLongRecord *>(lChunk->mData)->mValue, lCase.mVersion);
        Tk3dsFindChunk(mDatabase->mTop, KFHDR, &lChunk);
        ASSERT_NE(lChunk, nullptr);
        EXPECT_EQ(static_cast<Tk3dsKfHeaderRecord *>(lChunk->mData)->mRevision, lCase.mRevision);
        // Values 4 and 6 are no release of their own: they read as 3, like the release they store.
        EXPECT_EQ(Tk3dsGetDatabaseRelease(mDatabase), lCase.mRelease);
        // These return release numbers, not stored values: for release 2 the chunks hold version 3
        // and revision 5, and both calls give 2.
        EXPECT_EQ(Tk3dsGetMeshVersion(mDatabase), lCase.mRelease);
        EXPECT_EQ(Tk3dsGetKfRevision(mDatabase), lCase.mRelease);
    }
    EXPECT_FALSE(Tk3dsErrorPending());

    // A new mesh database holds release 2: M3D_VERSION 3, MDATA with MESH_VERSION 3, KFDATA with
    // a KFHDR of revision 5, an empty name and 30.
    Tk3dsReleaseDatabase(&mDatabase);
    Tk3dsInitDatabase(&mDatabase);
    Tk3dsNewDatabase(mDatabase, kTk3dsMeshFile);
    std::vector<std::string> lLines;
    Tk3dsTreeLines(mDatabase->mTop, 0, lLines);
    // Each line is depth, tag, position and size. Positions and sizes are 0 because the tree has
    // not been laid out in a file.
    EXPECT_EQ(lLines, (std::vector<std::string>{"0 4D4D 0 0", "1 0002 0 0", "1 3D3D 0 0", "2 3D3E 0 0", "1 B000 0 0",
                                                "2 B00A 0 0"}));
    Tk3dsChunk *lHeader = nullptr;
    Tk3dsFindChunk(mDatabase->mTop, KFHDR, &lHeader);
    const auto *lKf = static_cast<const Tk3dsKfHeaderRecord *>(lHeader->mData);
    EXPECT_EQ(lKf->mRevision, 5);
    EXPECT_STREQ(lKf->mFileName, "");
    EXPECT_EQ(lKf->mAnimationLength, 30);

    // A missing chunk reads as 3; a material library is release 2.
    Tk3dsClearChunk(mDatabase->mTop->mChildren);
    // The first child of the top is M3D_VERSION, as the lines above show. Cleared, it is passed
    // over by searches, so the value comes from the default and no longer from the stored 3, which
    // would read as 2.
    EXPECT_EQ(Tk3dsGetM3dVersion(mDatabase), 3);
    Tk3dsReleaseDatabase(&mDatabase);
    Tk3dsInitDatabase(&mDatabase);
    Tk3dsNewDatabase(mDatabase, kTk3dsMaterialFile);
    // The top has no children here, so the 2 cannot come from a version chunk.
    EXPECT_EQ(Tk3dsGetDatabaseRelease(mDatabase), 2);
    EXPECT_EQ(mDatabase->mTop->mChildren, nullptr);
    EXPECT_FALSE(Tk3dsErrorPending());
}

TEST_F(Pqx3dsDatabase, IndexesListObjectsMaterialsAndNodes)
{
    Loaded("objects.3ds", Tk3dsObjectsDescription());
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    Tk3dsChunk *lFound = nullptr;
    Tk3dsFindMaterialChunk(mDatabase, "Blue", &lFound);
    EXPECT_EQ(lFound, Tk3dsGetMaterialChunkByIndex(mDatabase, 1));
    // The comparison above would also hold if both lookups gave null, so this check is needed.
    // Indexes start at 0, which makes Blue number 1.
    EXPECT_NE(lFound, nullptr);
    // One past the last material gives null without recording an error, as the final check of the
    // test confirms.
    EXPECT_EQ(Tk3dsGetMaterialChunkByIndex(mDatabase, 2), nullptr);

    // Two objects of one name: the first in tree order.
    Tk3dsFindNamedObject(mDatabase, "Box", &lFound);
    EXPECT_EQ(lFound, Tk3dsGetNamedObjectByIndex(mDatabase, N_TRI_OBJECT, 0));
    EXPECT_NE(lFound, Tk3dsGetNamedObjectByIndex(mDatabase, N_TRI_OBJECT, 1));
    // The index counts within the tag asked for: Spot is the first spotlight but the second light,
    // after Lamp.
    Tk3dsChunk *lSpot = Tk3dsGetNamedObjectByIndex(mDatabase, DL_SPOTLIGHT, 0);
    EXPECT_EQ(lSpot, Tk3dsGetNamedObjectByIndex(mDatabase, N_DIRECT_LIGHT, 1)) << "every light counts as a light";
    EXPECT_EQ(Tk3dsGetNamedObjectByIndex(mDatabase, DL_SPOTLIGHT, 1), nullptr);

    // Nodes are found by name and tag together; an instance name is part of the name.
    Tk3dsChunk *lCamera = Tk3dsFindNode(mDatabase, "Cam", CAMERA_NODE_TAG);
    Tk3dsChunk *lTarget = Tk3dsFindNode(mDatabase, "Cam", TARGET_NODE_TAG);
    ASSERT_NE(lCamera, nullptr);
    ASSERT_NE(lTarget, nullptr);
    EXPECT_NE(lCamera, lTarget);
    // The node is called Box and its INSTANCE_NAME is 2, so its full name is "Box.2". The bare
    // name finds nothing.
    EXPECT_NE(Tk3dsFindNode(mDatabase, "Box.2", OBJECT_NODE_TAG), nullptr);
    EXPECT_EQ(Tk3dsFindNode(mDatabase, "Box", OBJECT_NODE_TAG), nullptr);
    EXPECT_EQ(Tk3dsCountNodes(mDatabase, CAMERA_NODE_TAG), 1u);
    // The call creates the list and hands it to the caller, who releases it.
    Tk3dsStringList *lNames = nullptr;
    Tk3dsListNodeNames(mDatabase, OBJECT_NODE_TAG, &lNames);
    ASSERT_NE(lNames, nullptr);
    ASSERT_EQ(lNames->mCount, 1u);
    EXPECT_STREQ(lNames->mStrings[0], "Box.2");
    Tk3dsReleaseStringList(&lNames);

    // Deleting a camera node deletes its target; each change marks only its own index dirty.
    sTk3dsIndexRebuilds = 0;
    Tk3dsSetIndexRebuildHook(Tk3dsCountIndexRebuild);
    Tk3dsDeleteNode(mDatabase, "Cam", CAMERA_NODE_TAG);
    // The pointers may still be read, because a deleted chunk stays linked and just turns into a
    // NULL_CHUNK.
    EXPECT_EQ(lCamera->mTag, NULL_CHUNK);
    EXPECT_EQ(lTarget->mTag, NULL_CHUNK);
    EXPECT_TRUE(mDatabase->mNodeListDirty);
    EXPECT_FALSE(mDatabase->mObjectListDirty);
    EXPECT_FALSE(mDatabase->mMaterialListDirty);
    // Taken as the starting point, so that the checks below hold however many rebuilds the
    // deletion itself causes.
    const int lRebuildsOfTheDelete = sTk3dsIndexRebuilds;
    Tk3dsFindNamedObject(mDatabase, "Lamp", &lFound);
    Tk3dsFindMaterialChunk(mDatabase, "Red", &lFound);
    EXPECT_EQ(sTk3dsIndexRebuilds, lRebuildsOfTheDelete) << "clean indexes are not rebuilt";
    // The node index was left dirty, so this lookup costs exactly one rebuild, and the deleted
    // target is no longer listed.
    EXPECT_EQ(Tk3dsFindNode(mDatabase, "Cam", TARGET_NODE_TAG), nullptr);
    EXPECT_EQ(sTk3dsIndexRebuilds, lRebuildsOfTheDelete + 1);
    // The hook is set without naming a database, so left in place it would go on counting in later
    // tests.
    Tk3dsSetIndexRebuildHook(nullptr);
    EXPECT_FALSE(Tk3dsErrorPending());
}

TEST_F(Pqx3dsDatabase, CopiesGoBelowTheirAreaByPrecedence)
{
    Loaded("objects.3ds", Tk3dsObjectsDescription());
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    // Built by hand with a version chunk and no MDATA, so that the first copy has to create the
    // area itself.
    Tk3dsDatabase *lTarget = nullptr;
    Tk3dsInitDatabase(&lTarget);
    Tk3dsInitChunkAs(&lTarget->mTop, M3DMAGIC);
    Tk3dsChunk *lVersion = nullptr;
    Tk3dsInitChunkAs(&lVersion, M3D_VERSION);
    Tk3dsAddChildChunk(lTarget->mTop, lVersion);

    // Lamp is copied twice with Spot in between, so a replacement shows in the order: the old
    // Lamp's place is emptied and the new one stands after Spot.
    Tk3dsCopyNamedObject(lTarget, mDatabase, "Lamp");
    Tk3dsCopyNamedObjectByIndex(lTarget, mDatabase, DL_SPOTLIGHT, 0);
    Tk3dsCopyNamedObject(lTarget, mDatabase, "Lamp");
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    std::vector<std::string> lLines;
    Tk3dsTreeLines(lTarget->mTop, 0, lLines);
    ASSERT_GE(lLines.size(), 5u);
    // Compares depth and tag, the first six characters, and leaves position and size out.
    EXPECT_EQ(lLines[1].substr(0, 6), "1 0002");
    EXPECT_EQ(lLines[2].substr(0, 6), "1 3D3D") << "MDATA is made below the top, after the version";
    Tk3dsChunk *lMdata = lTarget->mTop->mChildren->mNext;
    std::vector<int32_t> lTags;
    // Walks the links itself because the fixture's ChildTags leaves deleted chunks out, and the
    // NULL_CHUNK is what this check is about.
    for (const Tk3dsChunk *lChild = lMdata->mChildren; lChild; lChild = lChild->mNext)
        lTags.push_back(lChild->mTag);
    // The second copy of Lamp replaced the first, which stays as a deleted chunk.
    EXPECT_EQ(lTags, (std::vector<int32_t>{NULL_CHUNK, NAMED_OBJECT, NAMED_OBJECT}));
    Tk3dsChunk *lLamp = nullptr;
    Tk3dsFindNamedObject(lTarget, "Lamp", &lLamp);
    // Third child: the deleted Lamp, Spot, then the new Lamp. The lookup by name has to skip the
    // deleted one.
    EXPECT_EQ(lLamp, lMdata->mChildren->mNext->mNext);

    // A node copied by position keeps node and instance names of 63 characters each whole.
    const std::string lLong(63, 'n');
    const std::string lInstance(63, 'i');
    // Loading releases the earlier source database, while lTarget and the chunks copied into it
    // stay in use.
    Loaded("long.3ds", Tk3dsJsonChunk(M3DMAGIC, "",
                                      {Tk3dsJsonChunk(KFDATA, "",
                                                      {Tk3dsJsonNode(OBJECT_NODE_TAG, lLong, 0, -1,
                                                                     {Tk3dsJsonChunk(INSTANCE_NAME, Tk3dsHexName(lInstance))})})}));
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    Tk3dsCopyNodeByIndex(lTarget, mDatabase, 0, OBJECT_NODE_TAG);
    Tk3dsCopyNodeByIndex(lTarget, mDatabase, 0, OBJECT_NODE_TAG);
    // The full name has 63 + 1 + 63 = 127 characters, and a buffer needs one more for the NUL.
    // Both halves must survive whole for the lookup below to match.
    EXPECT_EQ(Tk3dsCountNodes(lTarget, OBJECT_NODE_TAG), 1u) << "the second copy replaced the first";
    EXPECT_NE(Tk3dsFindNode(lTarget, (lLong + "." + lInstance).c_str(), OBJECT_NODE_TAG), nullptr);
    EXPECT_FALSE(Tk3dsErrorPending());
    Tk3dsReleaseDatabase(&lTarget);
}

TEST_F(Pqx3dsDatabase, DetachedDatabaseOutlivesItsFile)
{
    Loaded("objects.3ds", Tk3dsObjectsDescription());
    // Has to happen while the file is open, since loading took in the headers alone and the data
    // still lies in the file.
    Tk3dsDetachDatabase(mDatabase);
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    Tk3dsCloseAllFiles();
    Tk3dsChunk *lFound = nullptr;
    // Material and object names are chunk data, so finding them after the close shows that the
    // data came into memory.
    Tk3dsFindMaterialChunk(mDatabase, "Blue", &lFound);
    EXPECT_NE(lFound, nullptr);
    Tk3dsFindNamedObject(mDatabase, "Spot", &lFound);
    ASSERT_NE(lFound, nullptr);
    EXPECT_FALSE(Tk3dsErrorPending()) << FirstError();
    // Saved elsewhere, it is the file it came from.
    EXPECT_EQ(Saved("again.3ds"), ReadFileBytes(File("objects.3ds")));
    EXPECT_FALSE(Tk3dsErrorPending()) << FirstError();
}

} // namespace
} // namespace pqxsdk_2012_0::test
