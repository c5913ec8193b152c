// Blob values of property records: the byte count, the chunks of the "BinaryData" fields, and
// the errors of both holders for counts the chunks do not back; in both native versions.
#include "PropertyBlockFixture.h"

#include "readers/KPqxBlobBuilder.h"

#include <algorithm>

namespace pqxsdk_2012_0::test {
namespace {

using PqxBinaryData = PropertyBlockFixture;

// Text expected from the file for each row that sets a file code, the negative count (11) as well
// as the chunks that fall short (0).
const char cDecodingError[] = "Error decoding binary data chunk.";

// The length is passed explicitly, so the bytes need no terminator and may contain zeros.
KPqxBlob BlobOf(const std::string &pBytes)
{
    KPqxBlob lBlob;
    lBlob.Assign(pBytes.data(), int(pBytes.size()));
    return lBlob;
}

// Walks one builder through its limits: a negative size is refused, a block that would overrun is
// refused whole, and an exact fit is accepted.
TEST(PqxBlobBuilder, AllocatesOnceAndRefusesWhatDoesNotFit)
{
    KPqxBlobBuilder lBuilder;
    EXPECT_FALSE(lBuilder.Allocate(-1));
    ASSERT_TRUE(lBuilder.Allocate(5));
    EXPECT_TRUE(lBuilder.Append("abc", 3));
    // 3 bytes are in and 3 more would make 6 of 5. Nothing is taken, not even the 2 that would
    // fit, so the position stays at 3 and "de" can still complete "abcde".
    EXPECT_FALSE(lBuilder.Append("xyz", 3));
    EXPECT_EQ(lBuilder.GetPosition(), 3);
    EXPECT_TRUE(lBuilder.Append("de", 2));
    EXPECT_EQ(lBuilder.GetBlob(), BlobOf("abcde"));
    // Allocating again drops the five bytes held, and zero is a valid size, unlike -1.
    ASSERT_TRUE(lBuilder.Allocate(0));
    EXPECT_EQ(lBuilder.GetBlob().Size(), 0);
}

// Each row runs for both versions in each encoding on a property that already holds a value. A
// read either replaces that value completely or leaves it untouched and sets an error on both the
// file and the reader.
TEST_F(PqxBinaryData, ChunksMakeTheBlobOrLeaveTheValueWithTheErrors)
{
    struct Row
    {
        const char *mCase;
        // Written as the record's own value, independently of the bytes in the chunks, so the two
        // can disagree.
        int mCount;
        std::vector<std::vector<std::string>> mFields; // chunks of each "BinaryData" field
        std::string mStored;                            // the value afterwards
        int mFileCode;                                  // -1: no error
        // Follows the same convention as the file code: -1 when the reader reports no error.
        int mReaderCode;
    };
    const std::string cOld = "previous";
    // Extra bytes are tolerated and missing ones are not: with 10 announced, 12 bytes store the
    // first ten, while 4 bytes store nothing. A count of 0 is a success that empties the value, so
    // it must not be confused with the rows that keep "previous".
    const Row cRows[] = {
        {"count 0", 0, {}, "", -1, -1},
        {"two fields", 10, {{"abcd"}, {"efghij"}}, "abcdefghij", -1, -1},
        {"two chunks of one field", 10, {{"abcd", "efghij"}}, "abcdefghij", -1, -1},
        {"more than announced", 10, {{"abcdefghijkl"}}, "abcdefghij", -1, -1},
        {"negative count", -1, {{"abcd"}}, cOld, 11, 4},
        {"chunks end early", 10, {{"abcd"}}, cOld, 0, 0},
        {"no chunks", 10, {}, cOld, 0, 0},
        {"a field without values", 4, {{}}, cOld, 0, 0},
        {"huge count", 0x7FFFFFFF, {{"abcd"}}, cOld, 0, 0},
    };
    for (const int lVersion : {6, 7})
        for (const bool lBinary : cEncodings)
            for (const Row &lRow : cRows) {
                SCOPED_TRACE(std::string(lRow.mCase) + " version " + std::to_string(lVersion) +
                             (lBinary ? " binary" : " text"));
                KPqxNode *lNode = KPqxNode::Create(mManager, "n");
                KPqxProperty lBlob = KPqxProperty::CreateOnObject(lNode, DTBlob, "Data");
                const KPqxBlob lOld = BlobOf(cOld);
                // A non-empty start value tells a refused read, which keeps it, from a read that
                // stored an empty blob.
                lBlob.Set(&lOld, ePqxBlob);
                const FileBody lValues = [&](KPqxFile &v) { v.FieldWriteInt(lRow.mCount); };
                // One "BinaryData" field per inner list and one raw value per chunk, which
                // separates "two fields" from "two chunks of one field".
                const FileBody lChunks = [&](KPqxFile &b) {
                    for (const auto &lField : lRow.mFields)
                        WriteRecordField(b, "BinaryData", {}, [&](KPqxFile &v) {
                            for (const std::string &lChunk : lField)
                                v.FieldWriteRaw(lChunk.data(), int64_t(lChunk.size()));
                        });
                };
                // A plain property after the blob. It reads as 5 only if the reader leaves the
                // blob record in the right place, even after an error.
                const FileBody lNext = [](KPqxFile &v) { v.FieldWriteInt(5); };
                // Cleared for each row so that the largest size checked below belongs to this row
                // alone.
                Counts().mSizes.clear();
                if (lVersion == 7)
                    Open7(lBinary, [&](KPqxFile &f) {
                        WriteRecordField(f, "P", {"Data", "Blob", "", ""}, lValues, lRow.mFields.empty() ? FileBody() : lChunks);
                        WriteRecordField(f, "P", {"Next", "int", "", ""}, lNext);
                    }).ReadObjectProperties(lNode);
                else
                    Open6(lBinary, [&](KPqxFile &f) {
                        // Version 6 records carry three strings before the value, where version 7
                        // has four.
                        WriteRecordField(f, "Property", {"Data", "Blob", ""}, lValues, lRow.mFields.empty() ? FileBody() : lChunks);
                        WriteRecordField(f, "Property", {"Next", "int", ""}, lNext);
                    }).ReadObjectProperties(lNode);
                EXPECT_EQ(lBlob.Get<KPqxBlob>(ePqxBlob), BlobOf(lRow.mStored));
                EXPECT_EQ(lNode->FindProperty("Next").Get<int>(ePqxInt), 5);
                EXPECT_EQ(mReader->GetLastErrorID(), lRow.mReaderCode);
                EXPECT_EQ(File().GetLastErrorID(), lRow.mFileCode);
                if (lRow.mFileCode >= 0) {
                    EXPECT_STREQ(File().GetLastErrorString(), cDecodingError);
                }
                // Nothing is sized from a count the chunks do not hold.
                const size_t lLargest =
                    Counts().mSizes.empty() ? 0 : *std::max_element(Counts().mSizes.begin(), Counts().mSizes.end());
                // The limit is 1,048,576. The "huge count" row announces 2,147,483,647 with 4
                // bytes behind it, so a buffer sized from the count would exceed it.
                EXPECT_LT(lLargest, size_t(1) << 20);
            }
}

TEST_F(PqxBinaryData, TheVersion7ReaderFillsACallersBuilder)
{
    KPqxReaderNative7 &lReader = Open7(true, [](KPqxFile &f) {
        WriteRecordField(f, "P", {"Data", "Blob", "", ""}, [](KPqxFile &v) { v.FieldWriteInt(6); },
                   [](KPqxFile &b) { WriteChunks(b, {"abc", "def"}); });
    });
    // The file is positioned by hand, one level at a time, because ReadBinaryData works on the
    // record that is currently open.
    ASSERT_TRUE(File().FieldReadBegin("Properties70"));
    ASSERT_TRUE(File().FieldReadBlockBegin());
    ASSERT_TRUE(File().FieldReadBegin("P"));
    // Consumes the name, the type and the two empty strings, which leaves the count of 6 as the
    // next value.
    for (int i = 0; i < 4; ++i)
        File().FieldReadString();
    // Passed in without an allocation; the test expects the call itself to size it and join both
    // chunks.
    KPqxBlobBuilder lBuilder;
    EXPECT_TRUE(lReader.ReadBinaryData(lBuilder));
    EXPECT_EQ(lBuilder.GetBlob(), BlobOf("abcdef"));
}

} // namespace
} // namespace pqxsdk_2012_0::test
