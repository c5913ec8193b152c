/*
 * Checks the toolkit's error reporting: the text for a code, the bounded list of pushed errors
 * with its separate overflow entry, and the printed form. The tests share one global error state,
 * reached through the push, get, print and clear calls, so the order of pushes within a test
 * decides what is found where. The fixture clears that state before and after a test body, which
 * lets each test count its entries from zero.
 */
#include "Tk3dsFixture.h"

#include "3ds/Tk3dsError.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace pqxsdk_2012_0::test {
namespace {

using Pqx3dsErrors = Tk3dsScratch;

TEST_F(Pqx3dsErrors, EveryCodeHasItsText)
{
    struct Tk3dsTextCase
    {
        int32_t mCode;
        const char *mText;
    };
    // Texts are compared byte for byte, so spacing and wording are part of the contract. Codes 20,
    // 21 and -1 have no text of their own and share the unknown-code text, although 20 and 21 lie
    // between the known codes 19 and 22.
    const Tk3dsTextCase lCases[] = {
        {0, "NO_FTK_ERRORS: No errors are pending"},
        {1, "ERR_NO_MEM: Not enough memory to complete operation"},
        {2, "ERR_INVALID_ARG: The argument passed to the function is invalid.  Usually caused by a NULL pointer or an out of range numeric argument."},
        {3, "ERR_INVALID_DATA: The structure passed as an argument to the function has invalid or out of range data in its fields."},
        {4, "ERR_INVALID_CHUNK: An invalid chunk structure was encountered while reading the database. Usually caused by a corrupt database or file"},
        {5, "ERR_INVALID_DATABASE: The database passed as an argument has not be created yet."},
        {6, "ERR_WRONG_DATABASE: The database passed as an argument is the wrong kind of database for this function."},
        {7, "ERR_UNFOUND_CHUNK: The database is missing important file chunks needed to fill out the requested structure.  Usually caused by a corrupt database or file"},
        {8, "ERR_WRONG_OBJECT: The name passed to the functions exists, but is not the type of object asked for.  For example, asking for a mesh object with the GetCameraByName3ds function."},
        {9, "ERR_NO_SUCH_FILE: The filename passed as an argument for reading does not exist"},
        {10, "ERR_INIT_FAILED: Failed to initialize structure passed as an argument"},
        {11, "ERR_OPENING_FILE: Could not open requested file"},
        {12, "ERR_CLOSING_FILE: Could not close requested file"},
        {13, "ERR_READING_FILE: Error occurred while reading file"},
        {14, "ERR_CREATING_DATABASE: Error occurred while creating database"},
        {15, "ERR_READING_DATABASE: Error occurred while reading database"},
        {16, "ERR_WRITING_DATABASE: Error occurred while writing database"},
        {17, "ERR_WRITING_FILE: Error occurred while writing file"},
        {18, "ERR_STRING_TOO_LONG: String encountered in file, structure, or as an argument was longer than expected.  Possibly caused by an uninitialized pointer, corrupt file or database"},
        {19, "ERR_TOO_MANY_FILES: The toolkit has reached its maximum open file limit of 252 files."},
        {22, "N_ERRORS: More errors were reported then could be recorded."},
        {20, "Unknown error code was encountered"},
        {21, "Unknown error code was encountered"},
        {-1, "Unknown error code was encountered"},
    };
    // The code is added to the failure message because three rows expect the same text, which
    // alone would not tell them apart.
    for (const Tk3dsTextCase &lCase : lCases)
        EXPECT_STREQ(Tk3dsErrorText(lCase.mCode), lCase.mText) << lCase.mCode;
}

TEST_F(Pqx3dsErrors, ListKeepsNineteenThenOverflows)
{
    // Code 0 means no error, so pushing it must neither set the pending state nor take up an
    // entry.
    Tk3dsPushError(0);
    EXPECT_FALSE(Tk3dsErrorPending());
    EXPECT_EQ(Tk3dsGetErrorList()[0].mCode, 0);

    // Codes 1 to 19 fill entries 0 to 18, so entry i holds code i + 1.
    for (int32_t lCode = 1; lCode <= 19; ++lCode)
        Tk3dsPushError(lCode);
    EXPECT_TRUE(Tk3dsErrorPending());
    // This pointer is read again after later pushes and after the clear, so the list has to stay
    // at the same address.
    const Tk3dsError *lList = Tk3dsGetErrorList();
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(lList[i].mCode, i + 1);
        EXPECT_STREQ(lList[i].mText, Tk3dsErrorText(i + 1));
    }
    EXPECT_EQ(lList[19].mCode, 0) << "a walk ends after the 19th entry";
    EXPECT_EQ(Tk3dsGetErrorOverflow()->mCode, 0);

    // The overflow entry first keeps the real code of the error that no longer fits, here
    // ERR_OPENING_FILE. One more error replaces it with N_ERRORS, and further pushes leave that in
    // place.
    Tk3dsPushError(ERR_OPENING_FILE); // the 20th
    EXPECT_EQ(Tk3dsGetErrorOverflow()->mCode, ERR_OPENING_FILE);
    Tk3dsPushError(ERR_READING_FILE); // the 21st
    EXPECT_EQ(Tk3dsGetErrorOverflow()->mCode, N_ERRORS);
    EXPECT_STREQ(Tk3dsGetErrorOverflow()->mText, "N_ERRORS: More errors were reported then could be recorded.");
    Tk3dsPushError(ERR_NO_MEM);
    EXPECT_EQ(Tk3dsGetErrorOverflow()->mCode, N_ERRORS);
    EXPECT_EQ(lList[0].mCode, 1) << "the first errors stay";

    Tk3dsClearErrors();
    EXPECT_FALSE(Tk3dsErrorPending());
    // The clear has to zero the whole list and not just its first entry, or old codes would show
    // up behind the next push.
    for (int i = 0; i < kTk3dsErrorEntryCount; ++i)
        EXPECT_EQ(lList[i].mCode, 0);
    EXPECT_EQ(Tk3dsGetErrorOverflow()->mCode, 0);
}

TEST_F(Pqx3dsErrors, PrintShowsTheNewestFirst)
{
    Tk3dsPushError(ERR_OPENING_FILE);
    Tk3dsPushError(ERR_CLOSING_FILE);
    FILE *lStream = std::tmpfile();
    ASSERT_NE(lStream, nullptr);
    Tk3dsPrintErrors(lStream);
    // The stream was just written, and C requires a repositioning call before the same stream is
    // read.
    std::rewind(lStream);
    std::string lPrinted;
    // The character is kept as an int so that EOF stays distinct from a byte of value 255.
    for (int lChar = std::fgetc(lStream); lChar != EOF; lChar = std::fgetc(lStream))
        lPrinted += static_cast<char>(lChar);
    std::fclose(lStream);
    EXPECT_EQ(lPrinted, "ERR_CLOSING_FILE: Could not close requested file\n"
                        "ERR_OPENING_FILE: Could not open requested file\n");
}

} // namespace
} // namespace pqxsdk_2012_0::test
