// The error holder: codes, table texts, specific texts and clearing.
#include "fileio/KPqxError.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

using namespace pqxsdk_2012_0;

namespace k_pqx_error_test {

// A code is the index of its text: 3 gives "File not opened". The order of the entries is
// therefore part of what is tested.
const char *const kFileTexts[] = {"Take failure", "Unknown error", "File corrupted", "File not opened",
                                  "Unable to read", "Section error", "Version error", "File already opened",
                                  "Encrypted", "Password error", "Invalid data", "Unknown version", "Out of memory"};
const char *const kOtherTexts[] = {"First", "Second"};

TEST(PqxError, CodesAndTexts)
{
    KPqxError lEmpty;
    EXPECT_EQ(lEmpty.GetLastErrorID(), -1);
    EXPECT_STREQ(lEmpty.GetLastErrorString(), "");
    EXPECT_EQ(lEmpty.GetMessageCount(), 0);
    // Without a table the code is still kept, and the text is empty rather than null.
    lEmpty.SetLastErrorID(2);
    EXPECT_EQ(lEmpty.GetLastErrorID(), 2) << "a code without a table";
    EXPECT_STREQ(lEmpty.GetLastErrorString(), "");

    KPqxError lError(kFileTexts, int(std::size(kFileTexts)));
    EXPECT_EQ(lError.GetLastErrorID(), -1);
    EXPECT_STREQ(lError.GetLastErrorString(), "");
    EXPECT_EQ(lError.GetMessageCount(), 13);
    EXPECT_STREQ(lError.GetMessageText(10), "Invalid data");

    lError.SetLastErrorID(3);
    EXPECT_EQ(lError.GetLastErrorID(), 3);
    EXPECT_STREQ(lError.GetLastErrorString(), "File not opened");
    // The given text takes the place of "Invalid data", the table's text for code 10, for this
    // error only.
    lError.SetLastErrorWithText(10, "Write field error : Field not opened");
    EXPECT_EQ(lError.GetLastErrorID(), 10) << "a second error replaces the first";
    EXPECT_STREQ(lError.GetLastErrorString(), "Write field error : Field not opened");
    lError.SetLastErrorID(0);
    // The text must follow the code: setting a code drops a specific text, while setting a text
    // leaves the code alone.
    lError.SetLastErrorText("More precise");
    EXPECT_EQ(lError.GetLastErrorID(), 0);
    EXPECT_STREQ(lError.GetLastErrorString(), "More precise");

    // Codes outside the table read nothing outside it.
    for (const int lCode : {-1, 13, 1000}) {
        lError.SetLastErrorID(lCode);
        EXPECT_EQ(lError.GetLastErrorID(), lCode);
        EXPECT_STREQ(lError.GetLastErrorString(), "");
        EXPECT_STREQ(lError.GetMessageText(lCode), "");
    }
    // A specific text needs no table entry for its code.
    lError.SetLastErrorWithText(40, "Given");
    EXPECT_STREQ(lError.GetLastErrorString(), "Given");

    lError.ResetLastError();
    EXPECT_EQ(lError.GetLastErrorID(), -1);
    EXPECT_STREQ(lError.GetLastErrorString(), "");

    // Leaves an error behind, so that the next call has something to clear.
    lError.SetLastErrorID(4);
    lError.SetErrorStringTable(kOtherTexts, 2);
    EXPECT_EQ(lError.GetLastErrorID(), -1) << "a new table clears the error";
    EXPECT_STREQ(lError.GetLastErrorString(), "");
    EXPECT_EQ(lError.GetMessageCount(), 2);
    EXPECT_STREQ(lError.GetMessageText(1), "Second");
}

TEST(PqxError, TheTextIsACopy)
{
    KPqxError lError(kFileTexts, int(std::size(kFileTexts)));
    {
        // The string is destroyed at the end of the inner scope, before the text is compared, so
        // the holder has to keep characters of its own.
        auto lText = std::make_unique<std::string>("Cannot open /data/scene.pqx");
        lError.SetLastErrorWithText(3, lText->c_str());
    }
    EXPECT_STREQ(lError.GetLastErrorString(), "Cannot open /data/scene.pqx");
}

} // namespace k_pqx_error_test
