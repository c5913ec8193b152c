/*
 * Checks loading and saving of whole files, and what happens when the input is of the wrong kind
 * or damaged. The fixture has chunk_fixtures.py write a file from a description, loads it, and the
 * tests compare the tree with the script's own parse or with the bytes on disk. Loading takes in
 * chunk headers; data is read later, so the file must stay open until it is no longer needed. An
 * error stays pending and blocks further opening of files, so tests clear it between steps.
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
#include "3ds/Tk3dsStrings.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

using Pqx3dsDatabase = Tk3dsDatabaseScratch;

/// A mesh file of release 2: a material, two objects named Box, a camera and a spotlight, and
/// the keyframer nodes of Box and of the camera with its target.
std::string Tk3dsMeshFileDescription()
{
    // Hex digits, two to a byte: 64 zeros are the 32 bytes of the camera record.
    const std::string lZeros32(64, '0');
    // The POINT_ARRAY data is a little-endian count of 1 followed by 12 zero bytes, one point of
    // three floats. MASTER_SCALE holds the bytes of the float 1.0, lowest first.
    return Tk3dsJsonChunk(
        M3DMAGIC, "",
        {Tk3dsJsonChunk(M3D_VERSION, Tk3dsHexInt(3, 4)),
         Tk3dsJsonChunk(MDATA, "",
                        {Tk3dsJsonChunk(MESH_VERSION, Tk3dsHexInt(3, 4)),
                         Tk3dsJsonChunk(MAT_ENTRY, "", {Tk3dsJsonChunk(MAT_NAME, Tk3dsHexName("Red"))}),
                         Tk3dsJsonChunk(MASTER_SCALE, "0000803f"),
                         Tk3dsJsonChunk(NAMED_OBJECT, Tk3dsHexName("Box"),
                                        {Tk3dsJsonChunk(N_TRI_OBJECT, "",
                                                        {Tk3dsJsonChunk(POINT_ARRAY, "0100" + std::string(24, '0'))})}),
                         Tk3dsJsonChunk(NAMED_OBJECT, Tk3dsHexName("Cam"), {Tk3dsJsonChunk(N_CAMERA, lZeros32)}),
                         Tk3dsJsonChunk(NAMED_OBJECT, Tk3dsHexName("Spot"),
                                        {Tk3dsJsonChunk(N_DIRECT_LIGHT, std::string(24, '0'),
                                                        {Tk3dsJsonChunk(DL_SPOTLIGHT, std::string(40, '0'))})}),
                         Tk3dsJsonChunk(NAMED_OBJECT, Tk3dsHexName("Box"), {Tk3dsJsonChunk(N_TRI_OBJECT)})}),
         Tk3dsJsonChunk(KFDATA, "",
                        {Tk3dsJsonChunk(KFHDR, Tk3dsHexInt(5, 2) + Tk3dsHexName("") + Tk3dsHexInt(30, 4)),
                         Tk3dsJsonNode(OBJECT_NODE_TAG, "Box", 0, -1),
                         Tk3dsJsonNode(CAMERA_NODE_TAG, "Cam", 1, -1),
                         Tk3dsJsonNode(TARGET_NODE_TAG, "Cam", 2, -1)})});
}

bool Tk3dsAnyData(const Tk3dsChunk *pChunk)
{
    // Covers the chunk, its following siblings and everything below them; a null chunk gives
    // false. Siblings are walked in a loop, so the recursion goes only as deep as the tree.
    for (; pChunk; pChunk = pChunk->mNext) {
        if (pChunk->mData || Tk3dsAnyData(pChunk->mChildren))
            return true;
    }
    return false;
}

TEST_F(Pqx3dsDatabase, KindsFollowTheTopChunk)
{
    struct Tk3dsKindCase
    {
        // The kind depends on the tag of the top chunk alone. MDATA is a valid chunk but no top of
        // a known kind, so it gives 0.
        int32_t mTop;
        int mKind;
    };
    for (const Tk3dsKindCase &lCase : {Tk3dsKindCase{M3DMAGIC, 1}, Tk3dsKindCase{CMAGIC, 2},
                                       Tk3dsKindCase{MLIBMAGIC, 3}, Tk3dsKindCase{MDATA, 0}}) {
        Tk3dsDatabase *lDatabase = nullptr;
        Tk3dsInitDatabase(&lDatabase);
        // Sets the top directly, without Tk3dsNewDatabase, so that tags can be tried for which no
        // kind of database exists.
        Tk3dsInitChunkAs(&lDatabase->mTop, lCase.mTop);
        EXPECT_EQ(Tk3dsGetDatabaseKind(lDatabase), lCase.mKind) << Tk3dsChunkTagName(lCase.mTop);
        Tk3dsReleaseDatabase(&lDatabase);
        EXPECT_EQ(lDatabase, nullptr);
    }
    EXPECT_EQ(Tk3dsGetDatabaseKind(nullptr), 0);

    Tk3dsChunk *lFound = nullptr;
    // The same lookup fails in three ways as the database gets further: null is an invalid
    // argument, one without a top is an invalid database, and a material library is the wrong
    // kind.
    Tk3dsFindNamedObject(nullptr, "Box", &lFound);
    EXPECT_EQ(FirstError(), ERR_INVALID_ARG);
    // FirstError gives the oldest code in the list, so without clearing it would repeat this one
    // for the next step.
    Tk3dsClearErrors();
    Tk3dsInitDatabase(&mDatabase);
    EXPECT_EQ(Tk3dsGetDatabaseKind(mDatabase), 0);
    Tk3dsFindNamedObject(mDatabase, "Box", &lFound);
    EXPECT_EQ(FirstError(), ERR_INVALID_DATABASE);
    Tk3dsClearErrors();
    Tk3dsNewDatabase(mDatabase, kTk3dsMaterialFile);
    Tk3dsFindNamedObject(mDatabase, "Box", &lFound);
    EXPECT_EQ(FirstError(), ERR_WRONG_DATABASE);
}

TEST_F(Pqx3dsDatabase, LoadingReadsTheHeadersOfTheWholeTree)
{
    ASSERT_NE(Loaded("mesh.3ds", Tk3dsMeshFileDescription()), nullptr);
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    std::vector<std::string> lOurs;
    Tk3dsTreeLines(mDatabase->mTop, 0, lOurs);
    // The script reads the file by itself, so tags, nesting, positions and sizes are checked
    // against a second reader. Its data column is cut off because the loaded tree holds no data
    // yet.
    EXPECT_EQ(lOurs, Tk3dsParsedWithoutData(File("mesh.3ds")));
    EXPECT_FALSE(Tk3dsAnyData(mDatabase->mTop)) << "loading reads headers only";

    // Another top is kept alone, without an error; a file open for writing loads nothing.
    Loaded("other.3ds", Tk3dsJsonChunk(MDATA, "", {Tk3dsJsonChunk(MESH_VERSION, Tk3dsHexInt(3, 4))}));
    EXPECT_FALSE(Tk3dsErrorPending());
    ASSERT_NE(mDatabase->mTop, nullptr);
    EXPECT_EQ(mDatabase->mTop->mTag, MDATA);
    // The file does have a MESH_VERSION below MDATA. Loading stops at a top it does not know and
    // leaves the children unread.
    EXPECT_EQ(mDatabase->mTop->mChildren, nullptr);
    // The unknown top was accepted silently by the load; the error comes with the first call that
    // needs a mesh database.
    EXPECT_EQ(Tk3dsGetNamedObjectByIndex(mDatabase, N_TRI_OBJECT, 0), nullptr);
    EXPECT_EQ(FirstError(), ERR_WRONG_DATABASE);
    Tk3dsClearErrors();

    Tk3dsFile *lWriting = Tk3dsOpenFile(File("w.3ds").c_str(), "wb");
    Tk3dsDatabase *lEmpty = nullptr;
    Tk3dsInitDatabase(&lEmpty);
    // The database keeps its null top and no error is recorded, so a caller has to look at mTop to
    // notice that nothing was loaded.
    Tk3dsLoadDatabase(lWriting, lEmpty);
    EXPECT_EQ(lEmpty->mTop, nullptr);
    EXPECT_FALSE(Tk3dsErrorPending());
    Tk3dsReleaseDatabase(&lEmpty);
}

TEST_F(Pqx3dsDatabase, ExtendedDataEndsAtForeignChunks)
{
    const std::string lApp = Tk3dsJsonChunk(XDATA_APPNAME, Tk3dsHexName("app"));
    // An entry: its name, a chunk that reaches past the entry (dropped; reading goes on after its
    // header, where a string stands), then a named object that ends the entry.
    const std::string lEntry = "{\"tag\": 32769, \"data\": \"\", \"children\": [" + lApp +
                               ", {\"tag\": 32771, \"size\": 200, \"data\": \"\"}, " +
                               Tk3dsJsonChunk(XDATA_STRING, Tk3dsHexName("s")) + ", " +
                               Tk3dsJsonChunk(NAMED_OBJECT, Tk3dsHexName("x")) + ", " +
                               Tk3dsJsonChunk(XDATA_STRING, Tk3dsHexName("late")) + "]}";
    // The version chunk follows the section so that a reader that loses its place inside the entry
    // would miss it.
    Loaded("xdata.3ds", Tk3dsJsonChunk(M3DMAGIC, "", {Tk3dsJsonChunk(XDATA_SECTION, "", {lEntry}),
                                                       Tk3dsJsonChunk(M3D_VERSION, Tk3dsHexInt(3, 4))}));
    // The chunk of size 200 does not fit into the entry, yet no error is recorded. Elsewhere in
    // the tree a child past its parent is one, as the test of damaged trees shows.
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    const Tk3dsChunk *lSection = mDatabase->mTop->mChildren;
    ASSERT_NE(lSection, nullptr);
    const Tk3dsChunk *lRead = lSection->mChildren;
    ASSERT_NE(lRead, nullptr);
    std::vector<int32_t> lTags;
    for (const Tk3dsChunk *lChild = lRead->mChildren; lChild; lChild = lChild->mNext)
        lTags.push_back(lChild->mTag);
    // The oversized chunk is dropped, and the string "s" after its header is still read. The named
    // object then ends the entry, so the string "late" behind it is skipped too.
    EXPECT_EQ(lTags, (std::vector<int32_t>{XDATA_APPNAME, XDATA_STRING}));
    ASSERT_NE(lSection->mNext, nullptr);
    EXPECT_EQ(lSection->mNext->mTag, M3D_VERSION) << "the entry's end is the end of what was skipped";
}

TEST_F(Pqx3dsDatabase, DamagedTreesStopWithinTheirParent)
{
    std::string lDeep = Tk3dsJsonChunk(M3D_VERSION, Tk3dsHexInt(3, 4));
    // Wraps the version chunk in 70 MDATA levels, enough to go past the limit of 64.
    for (int i = 0; i < 70; ++i)
        lDeep = Tk3dsJsonChunk(MDATA, "", {lDeep});
    struct Tk3dsDamagedTree
    {
        const char *mWhat;
        std::string mDescription;
    };
    // A size of 3 is less than the six bytes of the header it should include. In the second row
    // the child claims 40 bytes but carries four of data, and a sound chunk follows its parent.
    const Tk3dsDamagedTree lCases[] = {
        {"a size below the header",
         Tk3dsJsonChunk(M3DMAGIC, "", {"{\"tag\": 2, \"size\": 3, \"data\": \"03000000\"}"})},
        {"a child past its parent",
         Tk3dsJsonChunk(M3DMAGIC, "", {Tk3dsJsonChunk(MDATA, "", {"{\"tag\": 2, \"size\": 40, \"data\": \"03000000\"}"}),
                                       Tk3dsJsonChunk(M3D_VERSION, Tk3dsHexInt(3, 4))})},
        {"nesting deeper than 64", Tk3dsJsonChunk(M3DMAGIC, "", {lDeep})},
    };
    for (const Tk3dsDamagedTree &lCase : lCases) {
        // A pending error makes Tk3dsOpenFile return null, as shown after the loop, so without a
        // reset the second case would never be read.
        Tk3dsResetState();
        Loaded("damaged.3ds", lCase.mDescription);
        const std::vector<int32_t> lErrors = Errors();
        // At least three codes: the bad chunk, one or more levels that were reading it, and the
        // creation of the database. They are listed from the inside out.
        ASSERT_GE(lErrors.size(), 3u) << lCase.mWhat;
        EXPECT_EQ(lErrors.front(), ERR_INVALID_CHUNK) << lCase.mWhat;
        EXPECT_EQ(lErrors[1], ERR_READING_DATABASE) << lCase.mWhat;
        // Each level adds its code on the way out; past 19 codes the overflow entry says so.
        if (lErrors.size() < 19)
            EXPECT_EQ(lErrors.back(), ERR_CREATING_DATABASE) << lCase.mWhat;
        else
            EXPECT_EQ(Tk3dsGetErrorOverflow()->mCode, N_ERRORS) << lCase.mWhat;
    }
    // The flag stays set until cleared; then a sound file loads.
    EXPECT_EQ(Tk3dsOpenFile(File("damaged.3ds").c_str(), "wb"), nullptr);
    Tk3dsClearErrors();
    // Loading leaves its file open, so the files of the damaged cases are closed here.
    Tk3dsCloseAllFiles();
    Loaded("mesh.3ds", Tk3dsMeshFileDescription());
    EXPECT_FALSE(Tk3dsErrorPending());
}

TEST_F(Pqx3dsDatabase, SavingWritesWhatWasLoaded)
{
    Loaded("mesh.3ds", Tk3dsMeshFileDescription());
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    // No data is in memory yet, so saving has to fetch it from mesh.3ds, which is still open.
    EXPECT_EQ(Saved("same.3ds"), ReadFileBytes(File("mesh.3ds")));
    EXPECT_FALSE(Tk3dsErrorPending()) << FirstError();

    // A longer name: the sizes of the object and of everything around it follow.
    Tk3dsChunk *lBox = nullptr;
    // Two objects have this name; the lookup gives the first in tree order.
    Tk3dsFindNamedObject(mDatabase, "Box", &lBox);
    ASSERT_NE(lBox, nullptr);
    auto *lName = static_cast<Tk3dsNameRecord *>(Tk3dsReadChunkData(lBox));
    ASSERT_NE(lName, nullptr);
    // Makes the changed record count as memory-only, so it is kept and not read again from the
    // file with the old name. This must come after the read above, because a chunk with neither
    // slot nor data has nothing to read.
    lBox->mFileSlot = kTk3dsNoFileSlot;
    // The record owns its name, so the old one is freed and the new one is a heap copy that can be
    // freed the same way.
    KPqxMemFree(lName->mName);
    lName->mName = Tk3dsStrDup("A longer box");
    Tk3dsDeleteNamedObject(mDatabase, "Cam");
    Saved("changed.3ds");
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    // The script marks chunks whose sizes do not fit with "damaged", so a parent size that did not
    // follow the longer name would show here.
    for (const std::string &lLine : RunChunkFixtures({"parse", File("changed.3ds")}))
        EXPECT_EQ(lLine.find("damaged"), std::string::npos) << lLine;
    Tk3dsCloseAllFiles();
    // Reads the saved file into a new database, so the names found below come from disk and not
    // from the edited tree. lBox and lName point into the old tree and are no longer valid.
    LoadedFile("changed.3ds");
    ASSERT_FALSE(Tk3dsErrorPending());
    Tk3dsChunk *lFound = nullptr;
    Tk3dsFindNamedObject(mDatabase, "A longer box", &lFound);
    EXPECT_NE(lFound, nullptr);
    Tk3dsFindNamedObject(mDatabase, "Cam", &lFound);
    EXPECT_EQ(lFound, nullptr) << "a deleted object is not written";

    // Saving to a file open for reading stores the release and writes nothing.
    const std::vector<unsigned char> lBefore = ReadFileBytes(File("changed.3ds"));
    Tk3dsDatabase *lNew = nullptr;
    Tk3dsInitDatabase(&lNew);
    // A top without a version chunk, so that a release stored by saving can be told apart from one
    // already there.
    Tk3dsInitChunkAs(&lNew->mTop, M3DMAGIC);
    // mFile was opened for reading by LoadedFile above, and it is changed.3ds itself, so an
    // unwanted write would alter the bytes compared below.
    Tk3dsSaveDatabase(mFile, lNew);
    EXPECT_FALSE(Tk3dsErrorPending());
    // A missing version chunk would read as 3, so the 2 shows that saving added one to the tree.
    EXPECT_EQ(Tk3dsGetM3dVersion(lNew), 2);
    EXPECT_EQ(ReadFileBytes(File("changed.3ds")), lBefore);
    Tk3dsReleaseDatabase(&lNew);
}

} // namespace
} // namespace pqxsdk_2012_0::test
