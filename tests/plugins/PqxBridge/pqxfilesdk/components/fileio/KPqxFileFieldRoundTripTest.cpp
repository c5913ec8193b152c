// Every value writer and array writer through a whole file and back with its reader, in both
// byte orders and in text; the independent listing reads the same values from binary files.
#include "PqxFieldFixtures.h"

#include "support/pqx/PqxFieldRoundTripTable.h"

#include <algorithm>
#include <functional>

namespace pqxsdk_2012_0::test {
namespace {

/// Every row reads back equal in the current block; the nested block holds them all again.
void PqxExpectRowsReadBack(KPqxFile &pFile, const char *pWhere)
{
    // Relies on the caller having the right block open: the names are looked up there, so one
    // helper serves both the top level and the nested copy.
    for (const PqxFieldRoundTripRow &lRow : PqxFieldRoundTripRows()) {
        // A fatal assertion returns from this helper only, so a missing field skips the remaining
        // rows here while the calling test goes on.
        ASSERT_TRUE(pFile.FieldReadBegin(lRow.mName)) << pWhere << lRow.mName;
        // mListed holds one entry for each value of the row, empty entries included, so its size
        // is also the expected value count.
        EXPECT_EQ(pFile.FieldReadGetCount(), int(lRow.mListed.size())) << pWhere << lRow.mName;
        EXPECT_TRUE(lRow.mRead(pFile)) << pWhere << lRow.mName;
        // A remainder of zero shows that the row's reader consumed the whole field. A reader that
        // compared equal but stopped early would pass the line above and fail here.
        EXPECT_EQ(pFile.FieldReadGetRemain(), 0) << pWhere << lRow.mName;
        pFile.FieldReadEnd();
    }
}

TEST(PqxFieldRoundTrip, EveryWriterReadsBackWithItsReaderInEveryEncoding)
{
    // The file is built afresh for each encoding, so an error left by one cannot leak into the
    // next.
    for (const PqxFieldEncoding &lEncoding : kPqxFieldEncodings) {
        SCOPED_TRACE(lEncoding.mName);
        // The callback fills the file while it is being written. The object then holds the same
        // content opened for reading, which is why the checks below only read.
        PqxOpenedFields f(lEncoding, PqxWriteFieldRoundTripRows);
        ASSERT_TRUE(f.IsOpen()) << f->GetLastErrorString();
        PqxExpectRowsReadBack(f.File(), "top ");
        ASSERT_TRUE(f->FieldReadBegin("Nested"));
        // The field carries a string value of its own ahead of its block. It is read first, then
        // the block is entered.
        EXPECT_STREQ(f->FieldReadString(), "Rows");
        ASSERT_TRUE(f->FieldReadBlockBegin());
        // With the block open, the same row names resolve to the nested copies, so the helper runs
        // unchanged and only the message prefix differs.
        PqxExpectRowsReadBack(f.File(), "nested ");
        f->FieldReadBlockEnd();
        // An id of -1 means that no error is recorded. Checked last, it also catches a read that
        // returned the right value but still reported an error.
        EXPECT_EQ(f->GetLastErrorID(), -1);
    }
}

// The reading back here does not go through KPqxFile, so a mistake that writer and reader share,
// and that cancels out in the round trip above, still shows.
TEST(PqxFieldRoundTrip, TheIndependentListingReadsTheSameValues)
{
    for (const PqxFieldEncoding &lEncoding : kPqxFieldEncodings) {
        // The listing takes binary files only, so the text encoding is skipped.
        if (!lEncoding.mBinary)
            continue;
        SCOPED_TRACE(lEncoding.mName);
        StreamFolder lFolder;
        const std::string lPath = lFolder.File("rows.pqx");
        const std::vector<unsigned char> lBytes = PqxWriteFields(lEncoding, PqxWriteFieldRoundTripRows);
        {
            // The inner scope closes the stream, which flushes the bytes to disk before the
            // listing opens the path. Binary mode keeps the bytes from being translated as line
            // ends.
            std::ofstream lOut(lPath, std::ios::binary);
            lOut.write(reinterpret_cast<const char *>(lBytes.data()), std::streamsize(lBytes.size()));
        }
        const std::vector<std::string> lLines = PqxListing(lPath);
        // Without this stop, an empty listing would give one failure for each value instead of a
        // single clear one.
        ASSERT_FALSE(lLines.empty());
        // The two prefixes stand for the two copies of the rows, one at the top level and one
        // inside the Nested block.
        for (const char *lPrefix : {"/", "/Nested/"}) {
            for (const PqxFieldRoundTripRow &lRow : PqxFieldRoundTripRows()) {
                for (size_t i = 0; i < lRow.mListed.size(); ++i) {
                    // An empty entry marks a value that is not compared here. It still takes up an
                    // index, so the values after it keep their true position in the field.
                    if (lRow.mListed[i].empty())
                        continue;
                    // The line is made of path, value index, then type code and payload from
                    // mListed, in the form "value /Model/Visible 0 I 1".
                    const std::string lLine =
                        std::string("value ") + lPrefix + lRow.mName + " " + std::to_string(i) + " " + lRow.mListed[i];
                    // The whole line must match, but it may stand anywhere in the listing; the
                    // order of the values is carried by the index inside the line.
                    EXPECT_NE(std::find(lLines.begin(), lLines.end(), lLine), lLines.end()) << lLine;
                }
            }
        }
    }
}

/// A whole field written by name and read back by name.
struct PqxFieldByName
{
    // Must equal the name spelled out in both lambdas, since the instance count is looked up by
    // this one.
    const char *mName;
    std::function<void(KPqxFile &)> mWrite;
    // Returns true when the value read equals the one mWrite wrote; the reader and the comparison
    // sit in the same lambda.
    std::function<bool(KPqxFile &)> mRead;
};

TEST(PqxFieldRoundTrip, EveryFieldWriterByNameReadsBackWithItsReaderByName)
{
    // Static, so the lambdas without a capture can use it. The zero in the middle would cut the
    // data short if it were handled as a C string.
    static const unsigned char s_aRaw[] = {9, 0, 8};
    // These values are exact in binary floating point, so comparing them with == is sound after a
    // trip through text as well.
    const float lFloats[4] = {1.5f, -2.5f, 3.5f, 0.125f};
    // 0.1 and 1e100 have no exact binary form. Exact equality therefore requires the text encoding
    // to write enough digits to restore the same double.
    const double lDoubles[4] = {0.1, -2.0, 1e100, 4.0};
    // The lambdas that capture by reference point at the local arrays above, so the table must not
    // outlive this test.
    const PqxFieldByName lFields[] = {
        {"Character", [](KPqxFile &f) { f.FieldWriteCharacterField("Character", 'q'); },
         [](KPqxFile &f) { return f.FieldReadCharacterField("Character") == 'q'; }},
        {"Byte", [](KPqxFile &f) { f.FieldWriteByteField("Byte", -100); },
         [](KPqxFile &f) { return f.FieldReadByteField("Byte") == -100; }},
        {"UnsignedByte", [](KPqxFile &f) { f.FieldWriteUnsignedByteField("UnsignedByte", 255); },
         [](KPqxFile &f) { return f.FieldReadUnsignedByteField("UnsignedByte") == 255; }},
        {"Short", [](KPqxFile &f) { f.FieldWriteShortField("Short", -32000); },
         [](KPqxFile &f) { return f.FieldReadShortField("Short") == -32000; }},
        {"UnsignedShort", [](KPqxFile &f) { f.FieldWriteUnsignedShortField("UnsignedShort", 65535); },
         [](KPqxFile &f) { return f.FieldReadUnsignedShortField("UnsignedShort") == 65535; }},
        {"Int", [](KPqxFile &f) { f.FieldWriteIntField("Int", -123456); },
         [](KPqxFile &f) { return f.FieldReadIntField("Int") == -123456; }},
        {"UnsignedInt", [](KPqxFile &f) { f.FieldWriteUnsignedIntField("UnsignedInt", 0xFFFFFFFFu); },
         [](KPqxFile &f) { return f.FieldReadUnsignedIntField("UnsignedInt") == 0xFFFFFFFFu; }},
        {"Bool", [](KPqxFile &f) { f.FieldWriteBoolField("Bool", true); },
         [](KPqxFile &f) { return f.FieldReadBoolField("Bool", false); }},
        {"Long", [](KPqxFile &f) { f.FieldWriteLongField("Long", -(int64_t(1) << 62)); },
         [](KPqxFile &f) { return f.FieldReadLongField("Long") == -(int64_t(1) << 62); }},
        {"UnsignedLong", [](KPqxFile &f) { f.FieldWriteUnsignedLongField("UnsignedLong", uint64_t(1) << 63); },
         [](KPqxFile &f) { return f.FieldReadUnsignedLongField("UnsignedLong") == uint64_t(1) << 63; }},
        {"Float", [](KPqxFile &f) { f.FieldWriteFloatField("Float", -0.375f); },
         [](KPqxFile &f) { return f.FieldReadFloatField("Float") == -0.375f; }},
        {"Double", [](KPqxFile &f) { f.FieldWriteDoubleField("Double", 1e-200); },
         [](KPqxFile &f) { return f.FieldReadDoubleField("Double") == 1e-200; }},
        {"Floats", [&](KPqxFile &f) { f.FieldWriteFloatsField("Floats", lFloats, 2); },
         [&](KPqxFile &f) {
             // Zeroed first, so a reader that fills in nothing gives a plain mismatch instead of a
             // read of indeterminate values.
             float v[2] = {};
             f.FieldReadFloatsField("Floats", v, nullptr, 2);
             return v[0] == lFloats[0] && v[1] == lFloats[1];
         }},
        {"Float3", [](KPqxFile &f) { const float v[3] = {1, 2, 3}; f.FieldWriteFloatsField("Float3", v); },
         [](KPqxFile &f) {
             // The writer of this field gets no count; it takes the three from the array's type,
             // and the reader of fixed size must agree with it.
             float v[3] = {};
             f.FieldReadFloat3Field("Float3", v);
             return v[0] == 1 && v[1] == 2 && v[2] == 3;
         }},
        {"Float4", [&](KPqxFile &f) { f.FieldWriteFloatsField("Float4", lFloats); },
         [&](KPqxFile &f) {
             float v[4] = {};
             f.FieldReadFloat4Field("Float4", v, nullptr);
             return std::equal(v, v + 4, lFloats);
         }},
        {"Doubles", [&](KPqxFile &f) { f.FieldWriteDoublesField("Doubles", lDoubles, 3); },
         [&](KPqxFile &f) {
             double v[3] = {};
             f.FieldReadDoublesField("Doubles", v, nullptr, 3);
             return std::equal(v, v + 3, lDoubles);
         }},
        {"Double3", [](KPqxFile &f) { const double v[3] = {-1, 0.5, 9}; f.FieldWriteDoublesField("Double3", v); },
         [](KPqxFile &f) {
             double v[3] = {};
             f.FieldReadDouble3Field("Double3", v);
             return v[0] == -1 && v[1] == 0.5 && v[2] == 9;
         }},
        {"Double4", [&](KPqxFile &f) { f.FieldWriteDoublesField("Double4", lDoubles); },
         [&](KPqxFile &f) {
             double v[4] = {};
             f.FieldReadDouble4Field("Double4", v, nullptr);
             return std::equal(v, v + 4, lDoubles);
         }},
        {"String", [](KPqxFile &f) { f.FieldWriteStringField("String", "Model::Sphere"); },
         [](KPqxFile &f) { return f.FieldReadStringField("String") == "Model::Sphere"; }},
        {"KString", [](KPqxFile &f) { f.FieldWriteStringField("KString", KString("a, b")); },
         [](KPqxFile &f) { return f.FieldReadStringField("KString") == "a, b"; }},
        {"Text", [](KPqxFile &f) { f.FieldWriteTextField("Text", "line\nbreak"); },
         [](KPqxFile &f) { return f.FieldReadTextField("Text") == "line\nbreak"; }},
        {"Raw", [](KPqxFile &f) { f.FieldWriteRawField("Raw", s_aRaw, sizeof s_aRaw); },
         [](KPqxFile &f) {
             // The reader reports the size through lSize. The size is compared first, so memcmp
             // runs only when three bytes are there.
             int lSize = 0;
             const void *lData = f.FieldReadRawField("Raw", lSize);
             return lSize == 3 && std::memcmp(lData, s_aRaw, 3) == 0;
         }},
        {"Time", [](KPqxFile &f) { f.FieldWriteTimeField("Time", KTime(987654321)); },
         [](KPqxFile &f) { return f.FieldReadTimeField("Time").Get() == 987654321; }},
        {"TimeSpan", [](KPqxFile &f) { f.FieldWriteTimeSpanField("TimeSpan", KTimeSpan{KTime(1), KTime(2)}); },
         [](KPqxFile &f) {
             // Start and stop differ, so a reader or writer that swapped them would be caught.
             const KTimeSpan lSpan = f.FieldReadTimeSpanField("TimeSpan");
             return lSpan.mStart.Get() == 1 && lSpan.mStop.Get() == 2;
         }},
    };
    for (const PqxFieldEncoding &lEncoding : kPqxFieldEncodings) {
        SCOPED_TRACE(lEncoding.mName);
        // The fields go into one file in table order, and the reads below follow the same order.
        PqxOpenedFields f(lEncoding, [&](KPqxFile &w) {
            for (const PqxFieldByName &lField : lFields)
                lField.mWrite(w);
        });
        ASSERT_TRUE(f.IsOpen()) << f->GetLastErrorString();
        for (const PqxFieldByName &lField : lFields) {
            // Exactly one instance shows that the writer began its field under this name once, and
            // that no other row wrote under the same name.
            EXPECT_EQ(f->FieldGetInstanceCount(lField.mName), 1) << lField.mName;
            EXPECT_TRUE(lField.mRead(f.File())) << lField.mName;
        }
        EXPECT_EQ(f->GetLastErrorID(), -1);
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
