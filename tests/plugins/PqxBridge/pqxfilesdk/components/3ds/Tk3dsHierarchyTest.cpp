/*
 * Checks how keyframer nodes keep their parent links: as ids in a file and as names in a loaded
 * database, with a temporary global hierarchy list to translate between the two. Loading turns
 * parent ids into PARENT_NAME chunks, and saving numbers the nodes and turns the names back into
 * ids. The list exists between a build call and Tk3dsReleaseHierarchy, so lookups and printing
 * have to happen in between. Further tests cover the keyframer builders and finders, the limit on
 * node ids, and the exact text of the dump functions.
 */
#include "Tk3dsDatabaseFixture.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkData.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsDumps.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsHierarchy.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsStrings.h"
#include "3ds/Tk3dsTags.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

using Pqx3dsHierarchy = Tk3dsDatabaseScratch;
using Pqx3dsDumps = Tk3dsScratch;

// Describes a small file as nested JSON: the version chunk, a mesh section holding its own
// version, and a keyframer section with KFHDR followed by the given nodes in order. That order
// matters, as tests expect ids to follow it.
std::string Tk3dsKfFile(std::initializer_list<std::string> pNodes)
{
    return Tk3dsJsonChunk(M3DMAGIC, "",
                          {Tk3dsJsonChunk(M3D_VERSION, Tk3dsHexInt(3, 4)),
                           Tk3dsJsonChunk(MDATA, "", {Tk3dsJsonChunk(MESH_VERSION, Tk3dsHexInt(3, 4))}),
                           "{\"tag\": 45056, \"data\": \"\", \"children\": [" +
                               Tk3dsJsonChunk(KFHDR, Tk3dsHexInt(5, 2) + Tk3dsHexName("") + Tk3dsHexInt(30, 4)) +
                               [&] {
                                   // Each node brings its own leading comma, since KFHDR always
                                   // stands before it. An empty list therefore still gives a valid
                                   // array.
                                   std::string lNodes;
                                   for (const std::string &lNode : pNodes)
                                       lNodes += ", " + lNode;
                                   return lNodes;
                               }() +
                               "]}"});
}

/// The parent name below a node's NODE_HDR, or "(none)".
std::string Tk3dsParentNameOf(Tk3dsChunk *pNode)
{
    // The pointer starts as null, so a search that finds nothing gives "(none)". A link whose
    // record is not in memory gives the same answer and is not dereferenced.
    Tk3dsChunk *lLink = nullptr;
    Tk3dsFindChunk(pNode, PARENT_NAME, &lLink);
    if (!lLink || !lLink->mData)
        return "(none)";
    return static_cast<const Tk3dsNameRecord *>(lLink->mData)->mName;
}

// Gives the parent id stored in the node's header record. A missing record gives -2, because -1 is
// already the value for a node without a parent.
int16_t Tk3dsParentIdOf(Tk3dsChunk *pNode)
{
    Tk3dsChunk *lHeader = nullptr;
    Tk3dsFindChunk(pNode, NODE_HDR, &lHeader);
    const auto *lRecord = static_cast<const Tk3dsNodeHeaderRecord *>(Tk3dsReadChunkData(lHeader));
    return lRecord ? lRecord->mParentIndex : -2;
}

// Runs a print function on a temporary stream and returns what it wrote. The rewind is needed
// between writing and reading the same stream.
std::string Tk3dsPrinted(void (*pPrint)(FILE *))
{
    FILE *lStream = std::tmpfile();
    pPrint(lStream);
    std::rewind(lStream);
    std::string lText;
    for (int lChar = std::fgetc(lStream); lChar != EOF; lChar = std::fgetc(lStream))
        lText += static_cast<char>(lChar);
    std::fclose(lStream);
    return lText;
}

TEST_F(Pqx3dsHierarchy, ParentIdsBecomeNamesAndBack)
{
    // Box has id 0 and no parent, Lid has id 1 and parent 0. After loading, Lid's link therefore
    // reads "Box" and Box has no link at all.
    Loaded("boxlid.3ds", Tk3dsKfFile({Tk3dsJsonNode(OBJECT_NODE_TAG, "Box", 0, -1),
                                      Tk3dsJsonNode(OBJECT_NODE_TAG, "Lid", 1, 0)}));
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    EXPECT_EQ(Tk3dsHierarchyList(), nullptr) << "the list is empty between operations";
    Tk3dsChunk *lBox = Tk3dsFindNode(mDatabase, "Box", OBJECT_NODE_TAG);
    Tk3dsChunk *lLid = Tk3dsFindNode(mDatabase, "Lid", OBJECT_NODE_TAG);
    ASSERT_NE(lLid, nullptr);
    EXPECT_EQ(Tk3dsParentNameOf(lBox), "(none)");
    EXPECT_EQ(Tk3dsParentNameOf(lLid), "Box");
    // Room for a name of 20 characters and the terminator.
    char lParent[21];
    Tk3dsGetParentName(lLid, lParent, sizeof lParent);
    EXPECT_STREQ(lParent, "Box");

    // Saved: parent 0 and no PARENT_NAME, the file it was loaded from.
    EXPECT_EQ(Saved("saved.3ds"), ReadFileBytes(File("boxlid.3ds")));
    EXPECT_FALSE(Tk3dsErrorPending()) << FirstError();
    // Saving also updates the header in memory: Lid's parent is again id 0, looked up from the
    // name "Box".
    EXPECT_EQ(Tk3dsParentIdOf(lLid), 0);

    // Printed while listed.
    Tk3dsBuildHierarchyFromFile(mDatabase);
    EXPECT_EQ(Tk3dsPrinted(Tk3dsPrintHierarchy), "ID:0\tName:Box\tParent:-1\nID:1\tName:Lid\tParent:0\n");
    // The tree shows depth as one dash per level, so Lid, a child of the root Box, gets a single
    // dash.
    EXPECT_EQ(Tk3dsPrinted(Tk3dsPrintHierarchyTree), "Box\n-Lid\n");
    Tk3dsReleaseHierarchy();
}

TEST_F(Pqx3dsHierarchy, InstanceNamesAndNumbering)
{
    // The parent Box.2 is the entry Box with instance 2, not the plain Box.
    Loaded("instances.3ds",
           Tk3dsKfFile({Tk3dsJsonNode(OBJECT_NODE_TAG, "Box", 0, -1, {Tk3dsJsonChunk(INSTANCE_NAME, Tk3dsHexName("2"))}),
                        Tk3dsJsonNode(OBJECT_NODE_TAG, "Box", 1, -1), Tk3dsJsonNode(OBJECT_NODE_TAG, "Lid", 2, 0)}));
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    Tk3dsChunk *lLid = Tk3dsFindNode(mDatabase, "Lid", OBJECT_NODE_TAG);
    EXPECT_EQ(Tk3dsParentNameOf(lLid), "Box.2");
    Tk3dsBuildHierarchyFromFile(mDatabase);
    // A name with an instance is matched as name, dot, instance. "Box.2" finds the first node and
    // plain "Box" the second, so two nodes of the same name stay distinct.
    const Tk3dsHierarchyEntry *lWithInstance = Tk3dsFindHierarchyEntryByName("Box.2");
    const Tk3dsHierarchyEntry *lPlain = Tk3dsFindHierarchyEntryByName("Box");
    ASSERT_NE(lWithInstance, nullptr);
    ASSERT_NE(lPlain, nullptr);
    EXPECT_EQ(lWithInstance->mId, 0);
    EXPECT_EQ(lPlain->mId, 1) << "Box does not match the entry with an instance name";
    EXPECT_EQ(Tk3dsFindHierarchyEntryByName("Box.3"), nullptr);
    Tk3dsReleaseHierarchy();
    Saved("instances-out.3ds");
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    // The link "Box.2" has to lead back to id 0. Matching on the plain name alone would give 1,
    // the id of the other Box.
    EXPECT_EQ(Tk3dsParentIdOf(lLid), 0);

    // A node without NODE_ID: the list numbers all nodes 0, 1, 2 in keyframer order.
    Tk3dsCloseAllFiles();
    Loaded("unnumbered.3ds", Tk3dsKfFile({Tk3dsJsonNode(OBJECT_NODE_TAG, "A", 5, -1),
                                          Tk3dsJsonNode(OBJECT_NODE_TAG, "B", -2, -1),
                                          Tk3dsJsonNode(OBJECT_NODE_TAG, "C", 9, -1)}));
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    Tk3dsBuildHierarchyFromFile(mDatabase);
    std::vector<int> lIds;
    for (const Tk3dsHierarchyEntry *lEntry = Tk3dsHierarchyList(); lEntry; lEntry = lEntry->mNext)
        lIds.push_back(lEntry->mId);
    // One node without an id is enough to renumber them all: the ids 5 and 9 given for A and C are
    // dropped too.
    EXPECT_EQ(lIds, (std::vector<int>{0, 1, 2}));
    Tk3dsReleaseHierarchy();
}

TEST_F(Pqx3dsHierarchy, SavingNumbersNodesInKeyframerOrder)
{
    // All four nodes carry the same id 7, so distinct ids after the save can come only from the
    // renumbering.
    Loaded("nodes.3ds", Tk3dsKfFile({Tk3dsJsonNode(AMBIENT_NODE_TAG, "$AMBIENT$", 7, -1),
                                     Tk3dsJsonNode(CAMERA_NODE_TAG, "Cam", 7, -1),
                                     Tk3dsJsonNode(TARGET_NODE_TAG, "Cam", 7, -1),
                                     Tk3dsJsonNode(LIGHT_NODE_TAG, "Lamp", 7, -1)}));
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    Saved("numbered.3ds");
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    // The saved file is loaded again so that the ids checked below come from its bytes and not
    // from the chunks used for saving.
    Tk3dsCloseAllFiles();
    LoadedFile("numbered.3ds");
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    std::vector<int> lIds;
    Tk3dsChunk *lKfData = nullptr;
    Tk3dsFindChunk(mDatabase->mTop, KFDATA, &lKfData);
    for (Tk3dsChunk *lNode = lKfData->mChildren; lNode; lNode = lNode->mNext) {
        // KFHDR is a sibling of the nodes and has no id to collect.
        if (lNode->mTag != KFHDR)
            lIds.push_back(Tk3dsGetNodeId(lNode));
    }
    EXPECT_EQ(lIds, (std::vector<int>{-1, 0, 1, 2})) << "ambient -1, then camera, target and light";
    Tk3dsBuildHierarchyForSave(mDatabase);
    int lEntries = 0;
    for (const Tk3dsHierarchyEntry *lEntry = Tk3dsHierarchyList(); lEntry; lEntry = lEntry->mNext)
        lEntries += lEntry->mTag == AMBIENT_NODE_TAG ? 100 : 1;
    EXPECT_EQ(lEntries, 3) << "the ambient node has no entry";
    Tk3dsReleaseHierarchy();
}

TEST_F(Pqx3dsHierarchy, KeyframerBuildersAndFinders)
{
    Tk3dsInitDatabase(&mDatabase);
    Tk3dsNewDatabase(mDatabase, kTk3dsMeshFile);
    Tk3dsChunk *lKfData = Tk3dsGetKfData(mDatabase->mTop, nullptr);
    ASSERT_NE(lKfData, nullptr);
    // A second call must return the existing section and not add another one.
    EXPECT_EQ(Tk3dsGetKfData(mDatabase->mTop, nullptr), lKfData);
    Tk3dsChunk *lNode = Tk3dsAddNewChild(OBJECT_NODE_TAG, lKfData);
    Tk3dsAddNodeId(lNode);
    Tk3dsAddNodeHeader("Box", 0, 0, "A parent name longer than twenty", lNode);
    // With a key count of 0 the null arrays are accepted and no chunk is added, so the search
    // below finds nothing.
    Tk3dsAddPosTrack(0, 0, nullptr, nullptr, lNode);
    EXPECT_EQ(Tk3dsFindNextChunk(lNode->mChildren, POS_TRACK_TAG, nullptr), nullptr) << "no keys, no track";
    const Tk3dsKeyHeader lKeys[2] = {{0, 0, 0, 0, 0, 0, 0}, {10, 0, 0, 0, 0, 0, 0}};
    const Tk3dsPoint lPositions[2] = {{1, 2, 3}, {4, 5, 6}};
    Tk3dsAddPosTrack(2, 0, lKeys, lPositions, lNode);
    Tk3dsChunk *lTrack = Tk3dsFindNextChunk(lNode->mChildren, POS_TRACK_TAG, nullptr);
    ASSERT_NE(lTrack, nullptr);
    EXPECT_EQ(static_cast<const Tk3dsTrack *>(lTrack->mData)->mHeader.mKeyCount, 2u);

    char lParent[21];
    Tk3dsGetParentName(lNode, lParent, sizeof lParent);
    // The stored parent name has 32 characters. The copy is cut to fit the 21 bytes passed in and
    // is still terminated.
    EXPECT_EQ(std::string(lParent), "A parent name longer") << "20 characters and the terminator";

    Tk3dsChunk *lFound = nullptr;
    Tk3dsFindNodeChunkByName(mDatabase, "Box", OBJECT_NODE_TAG, &lFound);
    EXPECT_EQ(lFound, lNode);

    // The node's extended data is handed back as a copy; the node is deleted.
    Tk3dsChunk *lXData = Tk3dsAddNewChild(XDATA_SECTION, lNode);
    Tk3dsAddNewChild(XDATA_ENTRY, lXData);
    // The chunks were attached directly to the node, so the node list is marked dirty before the
    // next lookup by name.
    Tk3dsMarkNodeListDirty(mDatabase);
    Tk3dsChunk *lTaken = nullptr;
    Tk3dsTakeNodeXData(mDatabase, "Box", OBJECT_NODE_TAG, &lTaken);
    ASSERT_NE(lTaken, nullptr);
    // The result has to be a separate chunk, because the original goes away with its node.
    EXPECT_NE(lTaken, lXData);
    EXPECT_EQ(lTaken->mTag, XDATA_SECTION);
    ASSERT_NE(lTaken->mChildren, nullptr);
    // Deleting turns the node into a NULL_CHUNK and leaves its memory in place, which is why lNode
    // can still be read here.
    EXPECT_EQ(lNode->mTag, NULL_CHUNK);
    // The copy belongs to the caller, who has to release it.
    Tk3dsReleaseChunk(&lTaken);
    EXPECT_FALSE(Tk3dsErrorPending()) << FirstError();
}

TEST_F(Pqx3dsHierarchy, MoreNodesThanIdsDoNotSave)
{
    // Ids are signed 16-bit: 32768 numbered nodes fit, one more does not.
    Tk3dsInitDatabase(&mDatabase);
    Tk3dsNewDatabase(mDatabase, kTk3dsMeshFile);
    Tk3dsChunk *lKfData = Tk3dsGetKfData(mDatabase->mTop, nullptr);
    // lLink points at the null link that ends the child list. Each new node is created in that
    // link, which then moves on to the node's own mNext, so appending does not walk the growing
    // list again.
    Tk3dsChunk **lLink = &lKfData->mChildren;
    while (*lLink)
        lLink = &(*lLink)->mNext;
    // The bound is inclusive and makes 32769 nodes. Ids 0 to 32767 cover the first 32768, and the
    // last would need 32768, which a signed 16-bit value cannot hold.
    for (int i = 0; i <= 32768; ++i) {
        Tk3dsChunk *lNode = Tk3dsInitChunkAs(lLink, OBJECT_NODE_TAG);
        Tk3dsAddNodeId(lNode);
        Tk3dsAddNodeHeader("n", 0, 0, nullptr, lNode);
        lLink = &lNode->mNext;
    }
    ASSERT_FALSE(Tk3dsErrorPending());
    Saved("many.3ds");
    ASSERT_TRUE(Tk3dsErrorPending());
    EXPECT_EQ(Errors().back(), ERR_WRITING_DATABASE);
    // A failed save has to release the hierarchy list as well, or its entries would still be there
    // for the next operation.
    EXPECT_EQ(Tk3dsHierarchyList(), nullptr);
}

TEST_F(Pqx3dsDumps, TextsOfHeadersKeysAndTrees)
{
    EXPECT_STREQ(Tk3dsIndent(0), "");
    EXPECT_STREQ(Tk3dsIndent(1), "|  ");
    // Each level adds three characters, and the depth is capped at 14 levels: 14 * 3 = 42. Level
    // 20 gives the same text as level 14.
    EXPECT_EQ(std::string(Tk3dsIndent(14)).size(), 42u);
    EXPECT_STREQ(Tk3dsIndent(20), Tk3dsIndent(14));

    FILE *lStream = std::tmpfile();
    Tk3dsChunk lChunk = {};
    lChunk.mTag = M3DMAGIC;
    lChunk.mSize = 300;
    Tk3dsPrintChunkHeader(lStream, &lChunk, 1);
    // With flags 0x03 the first two values are printed. The three values of 9.0 are there to show
    // up in the text if a flag were misread.
    const Tk3dsKeyHeader lKey = {10, 0x03, 0.5f, 0.25f, 9.0f, 9.0f, 9.0f};
    Tk3dsPrintKeyHeader(lStream, &lKey, 1);
    std::rewind(lStream);
    std::string lText;
    for (int lChar = std::fgetc(lStream); lChar != EOF; lChar = std::fgetc(lStream))
        lText += static_cast<char>(lChar);
    std::fclose(lStream);
    EXPECT_EQ(lText, "\n|  Chunk M3DMAGIC (4d4dH) \n|  Length is 300 (0000012cH) \n"
                     "|  Frame 10, Tens 0.50, Cont 0.25\n");

    // A cycle of parent ids ends.
    for (int i = 0; i < 3; ++i) {
        Tk3dsHierarchyEntry *lEntry = Tk3dsAppendHierarchyEntry(nullptr);
        lEntry->mId = static_cast<int16_t>(i);
        // Entry 0 is a root, while entries 1 and 2 name each other as parent: A has parent 2 and B
        // has parent 1.
        lEntry->mParent = static_cast<int16_t>(i == 0 ? -1 : i == 1 ? 2 : 1);
        lEntry->mName = Tk3dsStrDup(i == 0 ? "Root" : i == 1 ? "A" : "B");
        lEntry->mInstanceName = i == 0 ? Tk3dsStrDup("2") : nullptr;
    }
    // The tree starts from entries without a parent, so A and B are never reached, while the flat
    // list below shows all three. The flat list also adds the instance to the name, as in Root.2,
    // and the tree does not.
    EXPECT_EQ(Tk3dsPrinted(Tk3dsPrintHierarchyTree), "Root\n");
    EXPECT_EQ(Tk3dsPrinted(Tk3dsPrintHierarchy), "ID:0\tName:Root.2\tParent:-1\nID:1\tName:A\tParent:2\nID:2\tName:B\tParent:1\n");
    lStream = std::tmpfile();
    // Starting inside the cycle prints A at depth 1 and its child B at depth 2. A is in turn a
    // child of B, so the walk has to stop there or it would never end.
    Tk3dsPrintHierarchyBranch(lStream, Tk3dsHierarchyList()->mNext, 1);
    std::rewind(lStream);
    lText.clear();
    for (int lChar = std::fgetc(lStream); lChar != EOF; lChar = std::fgetc(lStream))
        lText += static_cast<char>(lChar);
    std::fclose(lStream);
    EXPECT_EQ(lText, "-A\n--B\n");
    Tk3dsReleaseHierarchy();
    EXPECT_EQ(Tk3dsHierarchyList(), nullptr);
}

} // namespace
} // namespace pqxsdk_2012_0::test
