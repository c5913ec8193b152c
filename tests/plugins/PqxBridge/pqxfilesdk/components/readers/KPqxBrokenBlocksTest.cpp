// Nested blocks that cannot be parsed inside a section the readers walk: only the broken block
// is lost, and the fields after it in the same parent and the records after it are read at the
// depth they were written at.
#include "ObjectsFixture.h"

#include "readers/KPqxClassTemplates.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>

namespace pqxsdk_2012_0::test {
namespace {

// Builds files with one damaged block. A test places the pair with AddBrokenPair, WriteBroken
// patches the binary image and saves it, and OpenBroken returns a reader standing in the main
// section. The damage is done to bytes, so these files are binary only.
class PqxBrokenBlocks : public ObjectsFixture
{
protected:
    /// Fields "Broken1" and "Broken2" that make the block holding them unreadable once the
    /// file is written by `WriteBroken`.
    static void AddBrokenPair(PqxFixtureField &pBlock)
    {
        // The two must stay adjacent and in this order: WriteBroken takes the end of the first as
        // the start of the second. It patches just the first match, so a fixture should hold one
        // pair.
        pBlock.Field("Broken1").Int(1);
        pBlock.Field("Broken2").Int(2);
    }

    /// The fixture in binary with the end offset of "Broken2" set to the one of "Broken1", so
    /// that the block of the two fails to parse while its parent still does.
    std::string WriteBroken(const PqxFixtureFile &pFixture)
    {
        std::vector<unsigned char> lBytes = pFixture.Binary();
        // The leading byte is the name's length, 7, as stored before a field name. Matching it too
        // locates the header exactly, since that byte is the header's last.
        const std::string lName = std::string(1, char(7)) + "Broken1";
        const auto lAt = std::search(lBytes.begin(), lBytes.end(), lName.begin(), lName.end());
        EXPECT_NE(lAt, lBytes.end()) << pFixture.GetError();
        // EXPECT_NE does not stop the function, so this return keeps the code below from computing
        // a header position from the end iterator.
        if (lAt == lBytes.end())
            return std::string();
        // The record header: end offset, value count, list length (32 bits each), name length.
        const size_t lHeader = size_t(lAt - lBytes.begin()) + 1 - 13;
        // With the length byte found at 112, the header starts at 112 + 1 - 13 = 100, and its
        // first four bytes are the end offset.
        uint32_t lFirstEnd = 0;
        // The offset counts from the start of the file, which is why it can index the byte vector
        // directly. It is copied because the header need not be aligned for a 32-bit read.
        std::memcpy(&lFirstEnd, &lBytes[lHeader], sizeof lFirstEnd);
        EXPECT_LT(size_t(lFirstEnd) + 4, lBytes.size());
        // "Broken2" begins where "Broken1" ends, so this overwrites its end offset with its own
        // start. If "Broken1" ends at 125, "Broken2" starts at 125 and now claims to end there
        // too. No byte is added or removed, so the offsets of the enclosing records still hold.
        std::memcpy(&lBytes[lFirstEnd], &lFirstEnd, sizeof lFirstEnd);
        // The running number gives each file its own name within the scratch folder.
        const std::string lPath = mFolder.File("broken" + std::to_string(++mFiles) + ".pqx");
        std::ofstream(lPath, std::ios::binary).write(reinterpret_cast<const char *>(lBytes.data()),
                                                     std::streamsize(lBytes.size()));
        return lPath;
    }

    // The reader class has to match the version the fixture was built with; nothing here checks
    // that.
    template <typename Reader>
    Owned<Reader> OpenBroken(const PqxFixtureFile &pFixture)
    {
        Owned<Reader> lReader = Make<Reader>();
        EXPECT_TRUE(lReader->FileOpen(WriteBroken(pFixture).c_str())) << lReader->GetLastErrorString();
        EXPECT_TRUE(FileOf(*lReader)->ProjectOpenMainSection());
        return lReader;
    }
};

// Each row breaks a block at a different depth and then looks for data written after it. Reading
// must go on at the right level: stopping at the damage or leaving one level too many or too few
// would lose that data.
TEST_F(PqxBrokenBlocks, OnlyTheBrokenBlockIsLost)
{
    struct Row
    {
        const char *mCase;
        // Given to the fixture file, and it must agree with the reader class that mCheck opens.
        int mVersion;
        /// Fills the fixture with a broken block and data after it.
        std::function<void(PqxFixtureFile &)> mFill;
        /// Reads the fixture and checks the data after the broken block.
        std::function<void(const PqxFixtureFile &)> mCheck;
    };
    const Row cRows[] = {
        {"the object after an object whose block is broken (version 7)", 7100,
         [](PqxFixtureFile &pFile) {
             PqxFixtureField &lObjects = pFile.Field("Objects");
             // The pair lies directly in the object's block, so the whole block of "Model::A" is
             // unreadable. The leading 1 is the id by which version 7 objects are looked up.
             AddBrokenPair(lObjects.Field("Model").Long(1).String("Model::A").String("Null"));
             lObjects.Field("Model").Long(2).String("Model::B").String("Null").Field("Properties70");
         },
         [this](const PqxFixtureFile &pFile) {
             auto lReader = OpenBroken<KPqxReaderNative7>(pFile);
             KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
             std::vector<KString> lTypes = Types({"Model"});
             // The section as a whole still succeeds; a broken object block does not make
             // ReadObjects return false.
             EXPECT_TRUE(lReader->ReadObjects(lScene, lTypes, nullptr));
             // The cast covers two things at once: an object with id 2 exists, and it is a node.
             EXPECT_TRUE(KPqxCast<KPqxNode>(lReader->GetObjectById(2)));
         }},
        {"the object after an object whose block is broken (version 6)", 6100,
         [](PqxFixtureFile &pFile) {
             PqxFixtureField &lObjects = pFile.Field("Objects");
             // Version 6 records have no id, so the check below finds the second object by its
             // full name, "Model::B".
             AddBrokenPair(lObjects.Field("Model").String("Model::A").String("Null"));
             lObjects.Field("Model").String("Model::B").String("Null").Field("Properties60");
         },
         [this](const PqxFixtureFile &pFile) {
             auto lReader = OpenBroken<KPqxReaderNative6>(pFile);
             KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
             KPqxObjectTypeEntries lTypes;
             lTypes.push_back({"Model", "", ""});
             EXPECT_TRUE(lReader->ReadObjects(lScene, lTypes, nullptr));
             EXPECT_TRUE(KPqxCast<KPqxNode>(lReader->mObjectNameMap.Find("Model::B")));
         }},
        {"the object after an object whose property block is broken (version 7)", 7100,
         [](PqxFixtureFile &pFile) {
             PqxFixtureField &lObjects = pFile.Field("Objects");
             // One level deeper than the first row: the object's own block parses and just its
             // property block is damaged. That is why object 1 is expected to exist here as well.
             AddBrokenPair(lObjects.Field("Model").Long(1).String("Model::A").String("Null").Field("Properties70"));
             lObjects.Field("Model").Long(2).String("Model::B").String("Null").Field("Properties70");
         },
         [this](const PqxFixtureFile &pFile) {
             auto lReader = OpenBroken<KPqxReaderNative7>(pFile);
             KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
             std::vector<KString> lTypes = Types({"Model"});
             EXPECT_TRUE(lReader->ReadObjects(lScene, lTypes, nullptr));
             EXPECT_TRUE(KPqxCast<KPqxNode>(lReader->GetObjectById(1)));
             EXPECT_TRUE(KPqxCast<KPqxNode>(lReader->GetObjectById(2)));
         }},
        {"the record after a blob whose chunk block is broken (version 7)", 7100,
         [](PqxFixtureFile &pFile) {
             PqxFixtureField &lObjects = pFile.Field("Objects");
             PqxFixtureField &lProperties =
                 lObjects.Field("Model").Long(1).String("Model::A").String("Null").Field("Properties70");
             // The record announces 4 bytes, but its block holds the broken pair where the chunks
             // would be.
             AddBrokenPair(lProperties.Field("P").String("Data").String("blob").String("").String("U").Int(4));
             // Sits in the same property block as the damaged record, so reading it shows that the
             // loss stays inside that one "P" record.
             lProperties.Field("P").String("After").String("double").String("Number").String("U").Double(5.0);
             lObjects.Field("Model").Long(2).String("Model::B").String("Null").Field("Properties70");
         },
         [this](const PqxFixtureFile &pFile) {
             auto lReader = OpenBroken<KPqxReaderNative7>(pFile);
             KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
             std::vector<KString> lTypes = Types({"Model"});
             EXPECT_TRUE(lReader->ReadObjects(lScene, lTypes, nullptr));
             KPqxObject *lFirst = lReader->GetObjectById(1);
             // Stops this row before the null pointer is used below. ASSERT returns from the
             // lambda alone, so the remaining rows still run.
             ASSERT_TRUE(lFirst);
             const KPqxProperty lAfter = lFirst->FindProperty("After");
             EXPECT_TRUE(lAfter.IsValid());
             EXPECT_EQ(lAfter.Get<double>(ePqxDouble), 5.0);
             // Checks the outer level too: after the property block is left, the next object is
             // still found.
             EXPECT_TRUE(KPqxCast<KPqxNode>(lReader->GetObjectById(2)));
         }},
        {"the object after an object whose property block is broken (version 6)", 6100,
         [](PqxFixtureFile &pFile) {
             PqxFixtureField &lObjects = pFile.Field("Objects");
             // The version 6 form of the damaged property block, checked through the object that
             // follows it.
             AddBrokenPair(lObjects.Field("Model").String("Model::A").String("Null").Field("Properties60"));
             lObjects.Field("Model").String("Model::B").String("Null").Field("Properties60");
         },
         [this](const PqxFixtureFile &pFile) {
             auto lReader = OpenBroken<KPqxReaderNative6>(pFile);
             KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
             KPqxObjectTypeEntries lTypes;
             lTypes.push_back({"Model", "", ""});
             EXPECT_TRUE(lReader->ReadObjects(lScene, lTypes, nullptr));
             EXPECT_TRUE(KPqxCast<KPqxNode>(lReader->mObjectNameMap.Find("Model::B")));
         }},
        {"the object type after a type whose block is broken", 7100,
         [](PqxFixtureFile &pFile) {
             PqxFixtureField &lDefinitions = pFile.Field("Definitions");
             lDefinitions.Field("Version").Int(100);
             // Here the damage is in the definitions: the block of type "Model" is lost, and
             // "Geometry" after it must keep its name and its template.
             AddBrokenPair(lDefinitions.Field("ObjectType").String("Model"));
             PqxFixtureField &lGeometry = lDefinitions.Field("ObjectType").String("Geometry");
             lGeometry.Field("Count").Int(1);
             lGeometry.Field("PropertyTemplate").String("KPqxMesh").Field("Properties70");
         },
         [this](const PqxFixtureFile &pFile) {
             auto lReader = OpenBroken<KPqxReaderNative7>(pFile);
             KPqxObjectTypeNames lNames;
             EXPECT_TRUE(lReader->ReadDefinitions(nullptr, lNames));
             std::vector<std::string> lRead;
             for (const KString &lName : lNames)
                 lRead.emplace_back(lName.BufferConst());
             // Looks for "Geometry" alone, so the row does not fix whether the damaged type is
             // listed.
             EXPECT_NE(std::find(lRead.begin(), lRead.end(), "Geometry"), lRead.end());
             std::vector<std::string> lTemplates;
             for (const auto &lEntry : lReader->GetData()->mClassTemplates)
                 lTemplates.emplace_back(lEntry.first->mName.BufferConst());
             // The whole list is compared, so an additional template, such as one for the damaged
             // type, would fail the row.
             EXPECT_EQ(lTemplates, std::vector<std::string>{"KPqxMesh"});
         }},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // A new fixture for each row keeps a single broken pair in the file, which the search in
        // WriteBroken relies on.
        PqxFixtureFile lFile(lRow.mVersion);
        lRow.mFill(lFile);
        // The damage is applied in here, when the check calls OpenBroken; until then the fixture
        // is well formed.
        lRow.mCheck(lFile);
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
