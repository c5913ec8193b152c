// Every value writer and array writer through a whole file and back with its reader, in both
// byte orders and in text; the independent listing reads the same values from binary files.
#include "PqxFieldFixtures.h"

#include "support/pqx/PqxFieldRoundTripTable.h"

#include <algorithm>

namespace pqxsdk_2012_0::test {
namespace {

/// Every row reads back equal in the current block; the nested block holds them all again.
void PqxExpectRowsReadBack(KPqxFile &pFile, const char *pWhere)
{
    for (const PqxFieldRoundTripRow &lRow : PqxFieldRoundTripRows()) {
        ASSERT_TRUE(pFile.FieldReadBegin(lRow.mName)) << pWhere << lRow.mName;
        EXPECT_EQ(pFile.FieldReadGetCount(), int(lRow.mListed.size())) << pWhere << lRow.mName;
        EXPECT_TRUE(lRow.mRead(pFile)) << pWhere << lRow.mName;
        EXPECT_EQ(pFile.FieldReadGetRemain(), 0) << pWhere << lRow.mName;
        pFile.FieldReadEnd();
    }
}

TEST(PqxFieldRoundTrip, EveryWriterReadsBackWithItsReaderInEveryEncoding)
{
    for (const PqxFieldEncoding &lEncoding : kPqxFieldEncodings) {
        SCOPED_TRACE(lEncoding.mName);
        PqxOpenedFields f(lEncoding, PqxWriteFieldRoundTripRows);
        ASSERT_TRUE(f.IsOpen()) << f->GetLastErrorString();
        PqxExpectRowsReadBack(f.File(), "top ");
        ASSERT_TRUE(f->FieldReadBegin("Nested"));
        EXPECT_STREQ(f->FieldReadString(), "Rows");
        ASSERT_TRUE(f->FieldReadBlockBegin());
        PqxExpectRowsReadBack(f.File(), "nested ");
        f->FieldReadBlockEnd();
        EXPECT_EQ(f->GetLastErrorID(), -1);
    }
}

TEST(PqxFieldRoundTrip, TheIndependentListingReadsTheSameValues)
{
    for (const PqxFieldEncoding &lEncoding : kPqxFieldEncodings) {
        if (!lEncoding.mBinary)
            continue;
        SCOPED_TRACE(lEncoding.mName);
        StreamFolder lFolder;
        const std::string lPath = lFolder.File("rows.pqx");
        const std::vector<unsigned char> lBytes = PqxWriteFields(lEncoding, PqxWriteFieldRoundTripRows);
        {
            std::ofstream lOut(lPath, std::ios::binary);
            lOut.write(reinterpret_cast<const char *>(lBytes.data()), std::streamsize(lBytes.size()));
        }
        const std::vector<std::string> lLines = PqxListing(lPath);
        ASSERT_FALSE(lLines.empty());
        for (const char *lPrefix : {"/", "/Nested/"}) {
            for (const PqxFieldRoundTripRow &lRow : PqxFieldRoundTripRows()) {
                for (size_t i = 0; i < lRow.mListed.size(); ++i) {
                    if (lRow.mListed[i].empty())
                        continue;
                    const std::string lLine =
                        std::string("value ") + lPrefix + lRow.mName + " " + std::to_string(i) + " " + lRow.mListed[i];
                    EXPECT_NE(std::find(lLines.begin(), lLines.end(), lLine), lLines.end()) << lLine;
                }
            }
        }
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
