/*
 * Checks chunk trees at the level of single chunks: tag names, linking, searching, copying,
 * dropping data and releasing, plus the string and name lists. Most tests build a small tree in
 * memory, change it and compare tags and pointers. The tests on Pqx3dsChunkCopies instead bind a
 * chunk to a ten-byte file, because copying, dropping and detaching act differently when the data
 * can be read again. A chunk added to a parent is released with it, so the tests release the
 * roots. Errors stay pending until cleared, which is why provoked errors come last in a test or
 * are followed by Tk3dsClearErrors.
 */
#include "Tk3dsFixture.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkData.h"
#include "3ds/Tk3dsChunkIo.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsLists.h"
#include "3ds/Tk3dsStrings.h"
#include "3ds/Tk3dsTags.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

using Pqx3dsChunkTree = Tk3dsScratch;

/// A parent with children of the given tags, in that order.
Tk3dsChunk *Tk3dsTreeWithChildren(int32_t pTag, std::initializer_list<int32_t> pChildren)
{
    // Children are appended by Tk3dsAddChildChunk in the order given, without sorting, so a caller
    // can build any starting order. The caller releases the returned parent, and the children go
    // with it.
    Tk3dsChunk *lParent = nullptr;
    Tk3dsInitChunkAs(&lParent, pTag);
    for (int32_t lTag : pChildren) {
        Tk3dsChunk *lChild = nullptr;
        Tk3dsInitChunkAs(&lChild, lTag);
        Tk3dsAddChildChunk(lParent, lChild);
    }
    return lParent;
}

// Follows the raw sibling links, so a deleted child would show up as NULL_CHUNK. The parent must
// not be null.
std::vector<int32_t> Tk3dsChildTags(const Tk3dsChunk *pParent)
{
    std::vector<int32_t> lTags;
    for (const Tk3dsChunk *lChild = pParent->mChildren; lChild; lChild = lChild->mNext)
        lTags.push_back(lChild->mTag);
    return lTags;
}

TEST_F(Pqx3dsChunkTree, TagNamesFollowTheCatalogue)
{
    EXPECT_STREQ(Tk3dsChunkTagName(0x1234), "UNKNOWN_CHUNK");
    EXPECT_STREQ(Tk3dsChunkTagName(-1), "UNKNOWN_CHUNK");
    // 0x10000 is one past the 16-bit range. Cut to 16 bits it would become 0 and give NULL_CHUNK,
    // so this guards against wrapping.
    EXPECT_STREQ(Tk3dsChunkTagName(0x10000), "UNKNOWN_CHUNK");
    // The blank at the end belongs to the name and has to match exactly. The sweep below counts
    // six names that end this way.
    EXPECT_STREQ(Tk3dsChunkTagName(C_AUTO_WELD), "C_AUTO_WELD ");
    EXPECT_STREQ(Tk3dsChunkTagName(C_SMOOTH_ANG), "C_SMOOTH_ANG ");
    EXPECT_STREQ(Tk3dsChunkTagName(0xFFFF), "DUMMY");
    EXPECT_STREQ(Tk3dsChunkTagName(0), "NULL_CHUNK");
    EXPECT_STREQ(Tk3dsChunkTagName(0x4D4D), "M3DMAGIC");
    int lNamed = 0;
    int lWithBlank = 0;
    // Goes through all 65536 tags. Looking at the last character needs a name of at least one
    // character, so an empty name in the table would read before the string.
    for (int32_t lTag = 0; lTag <= 0xFFFF; ++lTag) {
        const char *lName = Tk3dsChunkTagName(lTag);
        if (std::strcmp(lName, "UNKNOWN_CHUNK") != 0)
            ++lNamed;
        if (lName[std::strlen(lName) - 1] == ' ')
            ++lWithBlank;
    }
    // Counts tags whose name differs from UNKNOWN_CHUNK, so NULL_CHUNK and DUMMY are among the
    // 589. Adding or removing a named tag changes this number.
    EXPECT_EQ(lNamed, 589);
    EXPECT_EQ(lWithBlank, 6);
}

TEST_F(Pqx3dsChunkTree, InsertionKeepsTheOrderOfAFile)
{
    struct Tk3dsInsertCase
    {
        int32_t mParent;
        // An initializer_list does not own its elements. Their array lives as long as lCases
        // because the rows are initialised in place; rows copied out of a temporary would leave
        // this dangling.
        std::initializer_list<int32_t> mChildren;
        int32_t mInserted;
        std::vector<int32_t> mExpected;
    };
    // The rows cover the places a chunk can land: in front (MESH_VERSION before MAT_ENTRY), behind
    // its equals (a third NAMED_OBJECT, a second LIGHT_NODE_TAG), before an unknown tag
    // (MASTER_SCALE before 0x1234), at the end (AMBIENT_NODE_TAG after two object nodes) and into
    // an empty parent.
    const Tk3dsInsertCase lCases[] = {
        {MDATA, {MAT_ENTRY, NAMED_OBJECT}, MESH_VERSION, {MESH_VERSION, MAT_ENTRY, NAMED_OBJECT}},
        {MDATA, {NAMED_OBJECT, NAMED_OBJECT}, NAMED_OBJECT, {NAMED_OBJECT, NAMED_OBJECT, NAMED_OBJECT}},
        {MDATA, {0x1234, NAMED_OBJECT}, MASTER_SCALE, {MASTER_SCALE, 0x1234, NAMED_OBJECT}},
        {KFDATA, {LIGHT_NODE_TAG}, OBJECT_NODE_TAG, {OBJECT_NODE_TAG, LIGHT_NODE_TAG}},
        {KFDATA, {OBJECT_NODE_TAG, OBJECT_NODE_TAG}, AMBIENT_NODE_TAG,
         {OBJECT_NODE_TAG, OBJECT_NODE_TAG, AMBIENT_NODE_TAG}},
        {KFDATA, {KFHDR, OBJECT_NODE_TAG, LIGHT_NODE_TAG}, LIGHT_NODE_TAG,
         {KFHDR, OBJECT_NODE_TAG, LIGHT_NODE_TAG, LIGHT_NODE_TAG}},
        {M3DMAGIC, {}, KFDATA, {KFDATA}},
        {M3DMAGIC, {MDATA, KFDATA}, M3D_VERSION, {M3D_VERSION, MDATA, KFDATA}},
    };
    for (const Tk3dsInsertCase &lCase : lCases) {
        Tk3dsChunk *lParent = Tk3dsTreeWithChildren(lCase.mParent, lCase.mChildren);
        Tk3dsChunk *lChild = nullptr;
        Tk3dsInitChunkAs(&lChild, lCase.mInserted);
        Tk3dsInsertChildChunk(lParent, lChild);
        EXPECT_EQ(Tk3dsChildTags(lParent), lCase.mExpected) << Tk3dsChunkTagName(lCase.mInserted);
        // The inserted node itself stands at its place, not a copy.
        const Tk3dsChunk *lAt = lParent->mChildren;
        // The walk stops at null when the chunk is not linked, so a lost chunk fails the
        // comparison below instead of crashing the test.
        while (lAt && lAt != lChild)
            lAt = lAt->mNext;
        EXPECT_EQ(lAt, lChild);
        Tk3dsReleaseChunk(&lParent);
    }
    // A light node has precedence 0 and still stands behind object nodes in the rows above, so 0
    // must not be read as "goes first".
    EXPECT_EQ(Tk3dsChunkTagPrecedence(LIGHT_NODE_TAG), 0);
    Tk3dsInsertChildChunk(nullptr, nullptr);
    EXPECT_EQ(FirstError(), ERR_INVALID_ARG);
}

TEST_F(Pqx3dsChunkTree, FindWalksTheSubtreeInPreOrderOnly)
{
    Tk3dsChunk *lRoot = Tk3dsTreeWithChildren(M3DMAGIC, {MDATA, KFDATA});
    Tk3dsChunk *lMdata = lRoot->mChildren;
    Tk3dsChunk *lKfdata = lMdata->mNext;
    // Both branches get a NAMED_OBJECT, one below MDATA and one below KFDATA. With the same tag in
    // two places, the chunk that is found tells the search order.
    Tk3dsChunk *lObject = nullptr;
    Tk3dsInitChunkAs(&lObject, NAMED_OBJECT);
    Tk3dsAddChildChunk(lMdata, lObject);
    Tk3dsChunk *lNode = nullptr;
    Tk3dsInitChunkAs(&lNode, NAMED_OBJECT);
    Tk3dsAddChildChunk(lKfdata, lNode);

    Tk3dsChunk *lFound = nullptr;
    Tk3dsFindChunk(lRoot, M3DMAGIC, &lFound);
    EXPECT_EQ(lFound, lRoot) << "start's own tag gives start";
    Tk3dsFindChunk(lRoot, NAMED_OBJECT, &lFound);
    EXPECT_EQ(lFound, lObject) << "the first child's subtree comes first";
    // lFound still holds lObject from the search before, so null here also shows that a search
    // without a match resets the output.
    Tk3dsFindChunk(lMdata, KFDATA, &lFound);
    EXPECT_EQ(lFound, nullptr) << "start's siblings are not searched";
    // A null start means nothing found and is not an error: Tk3dsErrorPending is still false near
    // the end of the test.
    Tk3dsFindChunk(nullptr, KFDATA, &lFound);
    EXPECT_EQ(lFound, nullptr);
    // Looks along the siblings that follow lMdata. The NAMED_OBJECT chunks lie one level deeper,
    // so the next search misses both.
    EXPECT_EQ(Tk3dsFindNextChunk(lMdata, KFDATA, &lFound), lKfdata);
    EXPECT_EQ(Tk3dsFindNextChunk(lMdata, NAMED_OBJECT, &lFound), nullptr) << "no descent";

    // A cleared chunk stays linked as a deleted NULL_CHUNK that searches pass over.
    Tk3dsClearChunk(lMdata);
    // The cleared chunk keeps its place in the list, so pointers to it and to its siblings stay
    // usable. Its children are gone, so lObject must not be used from here on.
    EXPECT_EQ(lRoot->mChildren, lMdata);
    EXPECT_EQ(lMdata->mTag, NULL_CHUNK);
    EXPECT_EQ(lMdata->mChildren, nullptr);
    EXPECT_EQ(lMdata->mFileSlot, kTk3dsNoFileSlot);
    // The same search gave lObject before. With the subtree of MDATA emptied, the one below KFDATA
    // is the first match.
    Tk3dsFindChunk(lRoot, NAMED_OBJECT, &lFound);
    EXPECT_EQ(lFound, lNode);
    EXPECT_EQ(Tk3dsFindNextChunk(lMdata, MDATA, &lFound), nullptr);
    EXPECT_FALSE(Tk3dsErrorPending());
    Tk3dsReleaseChunk(&lRoot);
    EXPECT_EQ(lRoot, nullptr);
}

TEST_F(Pqx3dsChunkTree, ReplaceEmptiesAnExistingChildOrInsertsANewOne)
{
    Tk3dsChunk *lMdata = Tk3dsTreeWithChildren(MDATA, {MESH_VERSION, NAMED_OBJECT});
    Tk3dsChunk *lVersion = lMdata->mChildren;
    // Size, position, data and a child are all set, so that each reset checked below is visible.
    // Size 10 is the six-byte header and four bytes of data.
    lVersion->mSize = 10;
    lVersion->mPosition = 40;
    lVersion->mData = Tk3dsAllocChunkData(lVersion);
    Tk3dsChunk *lInner = nullptr;
    Tk3dsInitChunkAs(&lInner, 0x1234);
    Tk3dsAddChildChunk(lVersion, lInner);

    Tk3dsChunk *lReplaced = nullptr;
    // The existing chunk is emptied and reused at its place, so the returned pointer, the output
    // and lVersion are one chunk, which keeps its tag.
    EXPECT_EQ(Tk3dsReplaceChildChunk(lMdata, MESH_VERSION, &lReplaced), lVersion);
    EXPECT_EQ(lReplaced, lVersion);
    EXPECT_EQ(lVersion->mTag, MESH_VERSION);
    EXPECT_EQ(lVersion->mData, nullptr);
    EXPECT_EQ(lVersion->mChildren, nullptr);
    EXPECT_EQ(lVersion->mSize, 0u);
    EXPECT_EQ(lVersion->mPosition, 0u);

    // There is no MASTER_SCALE yet, so a new chunk is made. It lands between the two children by
    // precedence; plain appending would put it after NAMED_OBJECT.
    Tk3dsChunk *lScale = nullptr;
    Tk3dsReplaceChildChunk(lMdata, MASTER_SCALE, &lScale);
    ASSERT_NE(lScale, nullptr);
    EXPECT_EQ(Tk3dsChildTags(lMdata), (std::vector<int32_t>{MESH_VERSION, MASTER_SCALE, NAMED_OBJECT}));
    EXPECT_FALSE(Tk3dsErrorPending());
    Tk3dsReleaseChunk(&lMdata);
}

TEST_F(Pqx3dsChunkTree, ReleaseCopesWithLongAndDeepTrees)
{
    // Far more siblings and levels than a call stack holds frames for.
    constexpr int kNodes = 300000;
    Tk3dsChunk *lWide = Tk3dsTreeWithChildren(MDATA, {});
    // Points at the link the next node fills, first mChildren and then the mNext of the node just
    // made. Building the list this way never walks it from the start.
    Tk3dsChunk **lLink = &lWide->mChildren;
    for (int i = 0; i < kNodes; ++i) {
        Tk3dsInitChunkAs(lLink, NAMED_OBJECT);
        lLink = &(*lLink)->mNext;
    }
    // A release that called itself for the next sibling would need 300000 nested calls here. The
    // deep tree below asks the same of the levels.
    Tk3dsReleaseChunk(&lWide);
    EXPECT_EQ(lWide, nullptr);

    Tk3dsChunk *lDeep = nullptr;
    Tk3dsInitChunkAs(&lDeep, M3DMAGIC);
    Tk3dsChunk *lAt = lDeep;
    for (int i = 0; i < kNodes; ++i) {
        // Each node becomes the sole child of the one before, so the tree is one chain of 300000
        // levels below the root.
        Tk3dsInitChunkAs(&lAt->mChildren, MDATA);
        lAt = lAt->mChildren;
    }
    Tk3dsReleaseChunk(&lDeep);
    EXPECT_EQ(lDeep, nullptr);
    EXPECT_FALSE(Tk3dsErrorPending());
}

/// A file holding one unknown-tag chunk of four data bytes (the raw record) at offset 0.
class Pqx3dsChunkCopies : public Tk3dsScratch
{
protected:
    Tk3dsChunk *ChunkFromFile()
    {
        // The bytes are the tag 0x1234 and the size 10, both little-endian, then the data. The
        // size counts the six header bytes, so 10 - 6 leaves the four letters.
        mFile = OpenBytes("raw.3ds", {0x34, 0x12, 10, 0, 0, 0, 'a', 'b', 'c', 'd'});
        Tk3dsChunk *lChunk = nullptr;
        Tk3dsInitChunkAs(&lChunk, 0x1234);
        lChunk->mSize = 10;
        // Ties the chunk to the open file. Without a slot the chunk would count as memory-only,
        // and reading its data would fail with ERR_INVALID_DATA.
        lChunk->mFileSlot = mFile->mSlot;
        return lChunk;
    }
    // Kept so that a test can close this one file while another stays open.
    Tk3dsFile *mFile = nullptr;
};

TEST_F(Pqx3dsChunkCopies, CopyTakesFileDataAndCopiesMemoryData)
{
    Tk3dsChunk *lSource = ChunkFromFile();
    // The first read stores the block in mData, and later reads return that same block. It belongs
    // to the chunk, so the test does not free it.
    void *lData = Tk3dsReadChunkData(lSource);
    ASSERT_NE(lData, nullptr);
    EXPECT_EQ(std::memcmp(lData, "abcd", 4), 0);
    EXPECT_EQ(Tk3dsReadChunkData(lSource), lData) << "data in memory is not read again";

    Tk3dsChunk *lCopy = nullptr;
    Tk3dsCopyChunk(lSource, &lCopy);
    ASSERT_NE(lCopy, nullptr);
    EXPECT_EQ(lCopy->mData, lData) << "file-bound data moves";
    EXPECT_EQ(lSource->mData, nullptr);
    EXPECT_EQ(lCopy->mFileSlot, lSource->mFileSlot);
    // The source lost its block to the copy but kept its slot, so it reads a second one. Each
    // chunk then releases its own.
    void *lAgain = Tk3dsReadChunkData(lSource);
    ASSERT_NE(lAgain, nullptr);
    EXPECT_EQ(std::memcmp(lAgain, "abcd", 4), 0) << "the source reads its data again";

    // Memory-only data is copied, and the copy owns its own block.
    Tk3dsChunk *lMemory = nullptr;
    Tk3dsInitChunkAs(&lMemory, 0x1234);
    // The size has to be set before the allocation, which learns from the chunk how much to
    // reserve: 8 - 6 leaves two bytes for "xy".
    lMemory->mSize = 8;
    std::memcpy(Tk3dsAllocChunkData(lMemory), "xy", 2);
    Tk3dsChunk *lChild = nullptr;
    Tk3dsInitChunkAs(&lChild, 0x4321);
    Tk3dsAddChildChunk(lMemory, lChild);
    Tk3dsChunk *lMemoryCopy = nullptr;
    Tk3dsCopyChunk(lMemory, &lMemoryCopy);
    ASSERT_NE(lMemoryCopy, nullptr);
    ASSERT_NE(lMemoryCopy->mData, nullptr);
    // Two blocks are needed because no file could give the data back, and because both chunks are
    // released below.
    EXPECT_NE(lMemoryCopy->mData, lMemory->mData);
    EXPECT_EQ(std::memcmp(lMemoryCopy->mData, "xy", 2), 0);
    ASSERT_NE(lMemoryCopy->mChildren, nullptr);
    EXPECT_EQ(lMemoryCopy->mChildren->mTag, 0x4321);
    EXPECT_FALSE(Tk3dsErrorPending());
    Tk3dsReleaseChunk(&lMemory);
    Tk3dsReleaseChunk(&lMemoryCopy);
    Tk3dsReleaseChunk(&lSource);
    Tk3dsReleaseChunk(&lCopy);
}

TEST_F(Pqx3dsChunkCopies, DetachedTreeReadsNothingAfterItsFileCloses)
{
    Tk3dsChunk *lChunk = ChunkFromFile();
    // Nothing has been read yet, so detaching itself must fetch the data while the file is open.
    // It then takes the slot away.
    Tk3dsDetachChunk(lChunk);
    ASSERT_FALSE(Tk3dsErrorPending());
    EXPECT_EQ(lChunk->mFileSlot, kTk3dsNoFileSlot);
    Tk3dsDropChunkData(lChunk);
    ASSERT_NE(lChunk->mData, nullptr) << "data that cannot be read again is kept";
    Tk3dsCloseAllFiles();
    EXPECT_EQ(std::memcmp(Tk3dsReadChunkData(lChunk), "abcd", 4), 0);
    EXPECT_FALSE(Tk3dsErrorPending());
    Tk3dsReleaseChunk(&lChunk);
}

TEST_F(Pqx3dsChunkCopies, DropFreesOnlyWhatCanBeReadAgain)
{
    Tk3dsChunk *lChunk = ChunkFromFile();
    ASSERT_NE(Tk3dsReadChunkData(lChunk), nullptr);
    Tk3dsDropChunkData(lChunk);
    EXPECT_EQ(lChunk->mData, nullptr);

    // Once the file is closed, a chunk without data reads nothing rather than another file.
    Tk3dsFile *lOther = OpenBytes("other.3ds", {0x34, 0x12, 10, 0, 0, 0, 'w', 'x', 'y', 'z'});
    ASSERT_NE(lOther, nullptr);
    Tk3dsCloseFile(mFile);
    EXPECT_EQ(Tk3dsCurrentFile(), lOther);
    EXPECT_EQ(Tk3dsReadChunkData(lChunk), nullptr);
    EXPECT_EQ(FirstError(), ERR_INVALID_DATA);
    // Without this, FirstError below would still report the failure just checked, and the next
    // check would prove nothing.
    Tk3dsClearErrors();

    Tk3dsChunk *lMemory = nullptr;
    Tk3dsInitChunkAs(&lMemory, 0x1234);
    // Size 7 promises one byte of data, but the chunk has neither a block nor a file slot, so the
    // read has no source.
    lMemory->mSize = 7;
    EXPECT_EQ(Tk3dsReadChunkData(lMemory), nullptr);
    EXPECT_EQ(FirstError(), ERR_INVALID_DATA);
    Tk3dsReleaseChunk(&lMemory);
    Tk3dsReleaseChunk(&lChunk);
}

TEST_F(Pqx3dsChunkTree, ListsGrowAndRelease)
{
    Tk3dsStringList *lStrings = nullptr;
    // A requested size of 0 still reserves five places. Five strings fit exactly, and the sixth
    // makes the list grow to 10.
    Tk3dsInitStringList(&lStrings, 0);
    ASSERT_NE(lStrings, nullptr);
    EXPECT_EQ(lStrings->mCapacity, 5u);
    const char *const lNames[] = {"a", "b", "c", "d", "e", "f"};
    for (int i = 0; i < 5; ++i)
        Tk3dsAddToStringList(&lStrings, lNames[i]);
    EXPECT_EQ(lStrings->mCapacity, 5u);
    Tk3dsAddToStringList(&lStrings, lNames[5]);
    EXPECT_EQ(lStrings->mCapacity, 10u);
    EXPECT_EQ(lStrings->mCount, 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(lStrings->mStrings[i], lNames[i]);
    EXPECT_EQ(lStrings->mStrings[6], nullptr);
    Tk3dsReleaseStringList(&lStrings);
    EXPECT_EQ(lStrings, nullptr);

    Tk3dsNameList *lNamesList = nullptr;
    // With 0 entries the list exists but has no entry array. The second call, on the same list,
    // gives it three.
    Tk3dsInitNameList(&lNamesList, 0);
    ASSERT_NE(lNamesList, nullptr);
    EXPECT_EQ(lNamesList->mEntries, nullptr);
    Tk3dsInitNameList(&lNamesList, 3);
    ASSERT_NE(lNamesList->mEntries, nullptr);
    EXPECT_EQ(lNamesList->mCount, 3u);
    // The name is a heap copy because the list takes it along on release; a string literal must
    // not be put here.
    lNamesList->mEntries[1].mName = Tk3dsStrDup("Box01");
    EXPECT_EQ(lNamesList->mEntries[2].mName, nullptr);
    Tk3dsReleaseNameList(&lNamesList);
    EXPECT_EQ(lNamesList, nullptr);
    EXPECT_FALSE(Tk3dsErrorPending());
    // Comes after the check that no error is pending, since the null list leaves one behind.
    Tk3dsInitStringList(nullptr, 1);
    EXPECT_EQ(FirstError(), ERR_INVALID_ARG);
}

} // namespace
} // namespace pqxsdk_2012_0::test
