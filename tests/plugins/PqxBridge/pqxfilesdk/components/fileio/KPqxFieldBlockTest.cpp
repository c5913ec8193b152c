/*
 * Builds small block files in memory, in binary and text form, and checks how KPqxFieldBlock turns
 * them into fields, instances, nested blocks and sections, or refuses them. PqxRecord lays out one
 * binary record and PqxAppend chains records, so the tests can work out the absolute offsets that
 * the parser must report. PqxMemoryBlocks puts a stream over the bytes: Block gives a block that
 * is still to be parsed, Parsed a parsed one or null if parsing fails. In binary form 13 zero
 * bytes, the null record, close a list of records.
 */
#include "PqxBlockFixtures.h"

#include <functional>
#include <string>

namespace pqxsdk_2012_0::test {
namespace {

/// One binary record: header, name, value list, then what follows it inside the record.
std::vector<unsigned char> PqxRecord(uint32_t pAt, const std::string &pName, const PqxValueList &pValues,
                                     const std::vector<unsigned char> &pNested = {})
{
    PqxValueList lRecord(pValues.mBigEndian);
    // End offsets are absolute, so pAt must be the exact position at which the record will land.
    // The 13 bytes are three 4-byte numbers (end, value count, list length) and the length byte of
    // the name. "Model" at 0 with a 5-byte list and nothing nested gives 0 + 13 + 5 + 5 = 23.
    const uint32_t lEnd = pAt + 13 + uint32_t(pName.size() + pValues.mBytes.size() + pNested.size());
    lRecord.Number(lEnd).Number(uint32_t(pValues.mCount)).Number(uint32_t(pValues.mBytes.size()));
    // A name can have at most 255 characters, as its length is stored in one byte.
    lRecord.mBytes.push_back(uint8_t(pName.size()));
    lRecord.Bytes(pName.data(), pName.size()).Bytes(pValues.mBytes.data(), pValues.mBytes.size());
    // Bytes between the value list and lEnd are taken for a nested block. Offsets inside pNested
    // must already count from the start of the file, and its closing null record is up to the
    // caller.
    lRecord.Bytes(pNested.data(), pNested.size());
    return lRecord.mBytes;
}

void PqxAppend(std::vector<unsigned char> &pTo, const std::vector<unsigned char> &pBytes)
{
    // pBytes must not be pTo itself, since inserting a vector's own range is undefined. A caller
    // may use pTo's size to build pBytes in the same call, because the arguments are complete
    // before anything is inserted.
    pTo.insert(pTo.end(), pBytes.begin(), pBytes.end());
}

TEST(PqxFieldBlockBinary, RecordsBecomeFieldsWithNestedBlocksThatChildrenRead)
{
    // Model { Inner: 2 } then Model and MODEL as further instances of one field.
    const PqxValueList lOne = PqxValueList().Code('I').Number(int32_t(1));
    // The nested block starts behind Model's header, name and 5-byte list, at 13 + 5 + 5 = 23, so
    // Inner is built for that offset before the record around it exists.
    const uint32_t lModelValues = 13 + 5;
    std::vector<unsigned char> lNested = PqxRecord(lModelValues + 5, "Inner", PqxValueList().Code('I').Number(2));
    // Inner runs from 23 to 46 and the null record to 59, where Model ends and MODEL begins.
    lNested.resize(lNested.size() + 13, 0);
    std::vector<unsigned char> lBytes = PqxRecord(0, "Model", lOne, lNested);
    PqxAppend(lBytes, PqxRecord(uint32_t(lBytes.size()), "MODEL", PqxValueList().Code('I').Number(3)));
    PqxAppend(lBytes, PqxRecord(uint32_t(lBytes.size()), "Flat", lOne));
    lBytes.resize(lBytes.size() + 13, 0);

    PqxMemoryBlocks lBlocks(lBytes);
    std::unique_ptr<KPqxFieldBlock> lBlock = lBlocks.Parsed(0, true);
    ASSERT_TRUE(lBlock);
    // Three records give two fields, as Model and MODEL share one. Fields are not indexed in file
    // order: Flat is written last and comes first.
    EXPECT_EQ(lBlock->GetFieldCount(), 2);
    EXPECT_STREQ(lBlock->GetFieldNameByIndex(0), "Flat");
    KPqxFieldInstances *lModel = lBlock->FindField("model");
    ASSERT_TRUE(lModel);
    ASSERT_EQ(lModel->GetCount(), 2);
    EXPECT_EQ(lModel->GetInstance(0)->mValues.GetNestedBlock(), lModelValues + 5);
    EXPECT_EQ(lModel->GetInstance(1)->mValues.GetInt(0, false), 3);
    // A value list that ends at its record's end has no nested block.
    EXPECT_EQ(lModel->GetInstance(1)->mValues.GetNestedBlock(), 0u);

    KPqxFieldBlock *lChild = lBlock->CreateChildBlock(lModelValues + 5);
    ASSERT_TRUE(lChild);
    EXPECT_EQ(lChild->GetParent(), lBlock.get());
    // A child clears the stream's error as its parent does, and leaves the stream after the
    // name of its last record, where reading through the stream leaves it. (A write past the
    // end of the fixed block fails and writes nothing.)
    lBlocks.mStream.SetPosition(int64_t(lBytes.size()));
    EXPECT_EQ(lBlocks.mStream.Write("x", 1), 0u);
    ASSERT_NE(lBlocks.mStream.GetError(), 0);
    ASSERT_TRUE(lChild->Parse());
    EXPECT_EQ(lBlocks.mStream.GetError(), 0);
    // 23 + 13 + 5 = 41 is the end of Inner's name, before its value list.
    EXPECT_EQ(lBlocks.mStream.Tell(), int64_t(lModelValues + 5 + 13 + 5));
    KPqxFieldValues *lInner = PqxFirstValues(*lChild, "Inner");
    ASSERT_TRUE(lInner);
    EXPECT_EQ(lInner->GetInt(0, false), 2);

    lBlock->SetCurrentFieldIndex(1);
    EXPECT_EQ(lBlock->GetCurrentField(), lModel);
    lModel->SetCurrent(1);
    lBlock->Rewind();
    EXPECT_EQ(lBlock->GetChild(), nullptr);
    EXPECT_EQ(lBlock->GetCurrentFieldIndex(), 0);
    EXPECT_EQ(lModel->GetCurrent(), 0);
    // 2 is the field count, one past the last valid index, and must give null rather than the last
    // field.
    lBlock->SetCurrentFieldIndex(2);
    EXPECT_EQ(lBlock->GetCurrentField(), nullptr);
}

TEST(PqxFieldBlockBinary, FindSectionEntersTheFirstFieldsBlock)
{
    const PqxValueList lOne = PqxValueList().Code('I').Number(int32_t(1));
    std::vector<unsigned char> lNested = PqxRecord(13 + 7 + 5, "Inner", lOne);
    lNested.resize(lNested.size() + 13, 0);
    std::vector<unsigned char> lBytes = PqxRecord(0, "Section", lOne, lNested);
    // Section's nested block starts at 13 + 7 + 5 = 25 and its record ends at 25 + 23 + 13 = 61.
    // The null record added next ends at 74, which is what lAfter must give.
    const uint32_t lEnd = uint32_t(lBytes.size());
    lBytes.resize(lBytes.size() + 13, 0);

    PqxMemoryBlocks lBlocks(lBytes);
    uint32_t lAfter = 0;
    EXPECT_FALSE(lBlocks.Block(0, true)->FindSection("Other", lAfter));
    // A successful FindSection moves the start of the block it is called on, so this search gets a
    // block of its own.
    std::unique_ptr<KPqxFieldBlock> lBlock = lBlocks.Block(0, true);
    ASSERT_TRUE(lBlock->FindSection("Section", lAfter));
    EXPECT_EQ(lAfter, lEnd + 13);
    EXPECT_EQ(lBlock->GetBlockStart(), 13u + 7 + 5);
    // The block now stands for the section: Parse reads Inner from offset 25, not Section from 0.
    ASSERT_TRUE(lBlock->Parse());
    EXPECT_TRUE(PqxFirstValues(*lBlock, "Inner"));
    // A first field without a nested block is no section.
    PqxMemoryBlocks lFlat(PqxRecord(0, "Section", lOne));
    EXPECT_FALSE(lFlat.Block(0, true)->FindSection("Section", lAfter));
}

TEST(PqxFieldBlockText, ALineWithABraceGivesItsFieldANestedBlock)
{
    const std::string lText = "Model: \"Cube\", \"Mesh\" {\n    Version: 232\n    Count: 3\n}\nAfter: 1\n";
    PqxMemoryBlocks lBlocks(lText);
    std::unique_ptr<KPqxFieldBlock> lBlock = lBlocks.Parsed(0, false);
    ASSERT_TRUE(lBlock);
    EXPECT_EQ(lBlock->GetFieldCount(), 2);
    EXPECT_FALSE(lBlock->FindField("Version"));
    KPqxFieldValues *lModel = PqxFirstValues(*lBlock, "Model");
    ASSERT_TRUE(lModel);
    ASSERT_EQ(lModel->GetValueCount(), 2);
    EXPECT_STREQ(lModel->GetString(0, false), "Cube");
    EXPECT_STREQ(lModel->GetString(1, false), "Mesh");
    // The brace is at index 22, so the nested block starts at 23, just behind it.
    EXPECT_EQ(lModel->GetNestedBlock(), uint32_t(lText.find('{') + 1));

    KPqxFieldBlock *lChild = lBlock->CreateChildBlock(lModel->GetNestedBlock());
    ASSERT_TRUE(lChild && lChild->Parse());
    EXPECT_EQ(lChild->GetFieldCount(), 2);
    ASSERT_TRUE(PqxFirstValues(*lChild, "Count"));
    EXPECT_EQ(PqxFirstValues(*lChild, "Count")->GetInt(0, false), 3);
    EXPECT_FALSE(lChild->FindField("After"));

    // Unlike in binary form, a successful search in text must leave lAfter as it was, here 7.
    uint32_t lAfter = 7;
    std::unique_ptr<KPqxFieldBlock> lSection = lBlocks.Block(0, false);
    ASSERT_TRUE(lSection->FindSection("model", lAfter));
    EXPECT_EQ(lSection->GetBlockStart(), lModel->GetNestedBlock());
    EXPECT_EQ(lAfter, 7u);
    EXPECT_FALSE(lBlocks.Block(0, false)->FindSection("After", lAfter));
}

TEST(PqxFieldBlockText, TokensFollowTheTextRules)
{
    struct Case
    {
        const char *mText;
        const char *mField;
        std::vector<std::string> mValues;
        bool mNested;
    };
    // Braces inside quotes are text, one outside them opens a block. An empty quoted value counts,
    // an empty place between commas does not. Blanks before the colon stay in the name. The byte
    // 01 is dropped from the last value, which leaves 12@ as plain text without a nested block.
    // Its digits are written as hex escapes too, because such an escape takes in every hex digit
    // that follows it.
    const Case lCases[] = {
        {"A: \"x{y\", \"}\", 2\nB: 3\n", "A", {"x{y", "}", "2"}, false},
        {"A: 1 { }\nB: 2\n", "A", {"1"}, true},
        {"A: \"\", 1,,2\n", "A", {"", "1", "2"}, false},
        {"My Name : 5\n", "My Name ", {"5"}, false},
        {"A: \"&quot;q&quot;&lf;&cr;\"\n", "A", {"\"q\"\n\r"}, false},
        {"A: x&quot;y, &lf;,&cr;z\n", "A", {"x\"y", "\n", "\rz"}, false},
        {"; comment\n\n  A: 1\n", "A", {"1"}, false},
        {"A: 0@, \"1@\", \x01\x31\x32@\n", "A", {"0@", "1@", "12@"}, false},
    };
    for (const Case &lCase : lCases) {
        PqxMemoryBlocks lBlocks{std::string(lCase.mText)};
        std::unique_ptr<KPqxFieldBlock> lBlock = lBlocks.Parsed(0, false);
        ASSERT_TRUE(lBlock);
        KPqxFieldValues *lValues = PqxFirstValues(*lBlock, lCase.mField);
        ASSERT_TRUE(lValues) << lCase.mText;
        std::vector<std::string> lRead;
        for (int i = 0; i < lValues->GetValueCount(); ++i)
            lRead.push_back(lValues->GetString(i, false));
        EXPECT_EQ(lRead, lCase.mValues) << lCase.mText;
        EXPECT_EQ(lValues->GetNestedBlock() != 0, lCase.mNested) << lCase.mText;
    }
    // Names differing in case are instances of one field.
    PqxMemoryBlocks lCase(std::string("Model: 1\nMODEL: 2\n"));
    std::unique_ptr<KPqxFieldBlock> lBlock = lCase.Parsed(0, false);
    ASSERT_TRUE(lBlock);
    EXPECT_EQ(lBlock->GetFieldCount(), 1);
    EXPECT_EQ(lBlock->FindField("model")->GetCount(), 2);
}

TEST(PqxFieldBlockText, ALongLineArrivesInPiecesJoinedWithoutABlank)
{
    std::string lWord(10000, 'x');
    PqxMemoryBlocks lBlocks("A: " + lWord + "\n");
    std::unique_ptr<KPqxFieldBlock> lBlock = lBlocks.Parsed(0, false);
    ASSERT_TRUE(lBlock);
    KPqxFieldValues *lValues = PqxFirstValues(*lBlock, "A");
    ASSERT_TRUE(lValues);
    ASSERT_EQ(lValues->GetValueCount(), 1);
    EXPECT_EQ(std::string(lValues->GetString(0, false)), lWord);
}

TEST(PqxMalformedBlocks, FixturesAreRefusedOrReadAsNeutralValues)
{
    const std::vector<std::string> lRefused = {
        "end-at-own-record",   "end-equal-previous",      "end-points-back",         "end-past-file",
        "end-inside-header",   "list-length-past-record", "string-length-past-list", "raw-length-past-list",
        "last-value-past-list", "count-without-values",   "unknown-code",            "no-null-record"};
    // In these files only the array's own header or data is wrong, so the block parses and the
    // damage shows when GetArray is called.
    const std::vector<std::string> lEmptyArrays = {
        "array-length-not-count-size", "array-count-too-large", "array-size-wraps",
        "array-encoding-2",            "deflate-too-short",     "deflate-too-long",
        "deflate-trailing-bytes",      "deflate-bomb-claim",    "array-short-header"};
    const PqxBlockFixtureFiles &lFiles = PqxBlockFixtureFiles::Get();
    for (const std::string &lName : lRefused) {
        PqxMemoryBlocks lBlocks(lFiles.Bytes(lName + ".bin"));
        EXPECT_FALSE(lBlocks.Parsed(0, true)) << lName;
    }
    for (const std::string &lName : lEmptyArrays) {
        PqxMemoryBlocks lBlocks(lFiles.Bytes(lName + ".bin"));
        std::unique_ptr<KPqxFieldBlock> lBlock = lBlocks.Parsed(0, true);
        ASSERT_TRUE(lBlock) << lName;
        KPqxFieldValues *lValues = PqxFirstValues(*lBlock, "A");
        ASSERT_TRUE(lValues) << lName;
        // Starting from -1 shows that GetArray sets the count; its pointer must not be null even
        // when that count is 0.
        int lCount = -1;
        EXPECT_NE(lValues->GetArray(KPqxArrayElement::eDouble, 0, false, lBlock.get(), lCount), nullptr);
        EXPECT_EQ(lCount, 0) << lName;
    }
    // The nested block crossing its record's end parses as a parent but not as a child.
    PqxMemoryBlocks lCrossing(lFiles.Bytes("nested-crosses-parent.bin"));
    std::unique_ptr<KPqxFieldBlock> lParent = lCrossing.Parsed(0, true);
    ASSERT_TRUE(lParent);
    KPqxFieldValues *lP = PqxFirstValues(*lParent, "P");
    ASSERT_TRUE(lP && lP->GetNestedBlock());
    // CreateChildBlock must return a block even here, as the refusal comes from the child's Parse.
    EXPECT_FALSE(lParent->CreateChildBlock(lP->GetNestedBlock())->Parse());

    // A marker the file writes itself never points anywhere.
    PqxMemoryBlocks lForged(lFiles.Bytes("text-forged-marker.txt"));
    std::unique_ptr<KPqxFieldBlock> lText = lForged.Parsed(0, false);
    ASSERT_TRUE(lText);
    for (int f = 0; f < lText->GetFieldCount(); ++f)
        for (int i = 0; i < lText->GetFieldByIndex(f)->GetCount(); ++i)
            EXPECT_EQ(lText->GetFieldByIndex(f)->GetInstance(i)->mValues.GetNestedBlock(), 0u);
    // A file that ends inside its blocks was cut: it is refused, not read in part.
    PqxMemoryBlocks lUnclosed(lFiles.Bytes("text-unclosed.txt"));
    EXPECT_FALSE(lUnclosed.Parsed(0, false));
}

TEST(PqxMalformedBlocks, ValuesPastTheirListAreRefusedWhateverBytesFollowIt)
{
    // A block read in place may look at the bytes after a list while it indexes it; a value
    // running past its list is refused all the same, as when the list is read through the
    // stream. Every list is followed by the rest of its record, a record "B" and the null record.
    struct Case
    {
        const char *mName;
        std::function<void(PqxValueList &)> mValues;
        bool mRefused;
    };
    // An overrun of a few bytes still lands inside the record, so only the list's own length can
    // expose it. In the first refused case the string claims 2 bytes in a list of 1 + 4 + 1 = 6.
    const std::vector<Case> lCases = {
        {"fitting", [](PqxValueList &l) { l.Text('S', "ab").Code('D').Number(1.0).Code('I').Number(int32_t(5)); },
         false},
        {"text one byte past", [](PqxValueList &l) { l.Text('S', "ab").mBytes.pop_back(); }, true},
        {"raw past after a number",
         [](PqxValueList &l) {
             l.Code('I').Number(int32_t(1)).Text('R', "abcd");
             // Cuts the list from 5 + 9 = 14 bytes to 11, so one raw byte is left where the length
             // promises four.
             l.mBytes.resize(l.mBytes.size() - 3);
         },
         true},
        {"double one byte short", [](PqxValueList &l) { l.Code('D').Number(int32_t(0)).Bytes("\0\0\0", 3); }, true},
        {"unknown code", [](PqxValueList &l) { l.Code('I').Number(int32_t(1)).Code('Q').Number(int32_t(0)); }, true},
        {"array data past", [](PqxValueList &l) { l.Array('d', 1, 0, std::vector<unsigned char>(8)).mBytes.pop_back(); },
         true},
        {"count past the values",
         [](PqxValueList &l) { l.Code('I').Number(int32_t(1)).Code('I').Number(int32_t(2)).mCount = 3; }, true},
    };
    for (const Case &lCase : lCases) {
        for (const bool lBigEndian : {false, true}) {
            PqxValueList lValues(lBigEndian);
            lCase.mValues(lValues);
            // The 24 zero bytes lie inside A's record behind its list, so reading past the list
            // finds real memory full of zeros. They are never parsed, as no child block is
            // created.
            std::vector<unsigned char> lBytes = PqxRecord(0, "A", lValues, std::vector<unsigned char>(24, 0));
            PqxAppend(lBytes,
                      PqxRecord(uint32_t(lBytes.size()), "B", PqxValueList(lBigEndian).Code('I').Number(int32_t(7))));
            lBytes.resize(lBytes.size() + 13, 0);
            PqxMemoryBlocks lBlocks(lBytes);
            // A block given a buffer reads its lists through the stream into it.
            std::vector<unsigned char> lBuffer(lBytes.size());
            const std::unique_ptr<KPqxFieldBlock> lStreamed(
                KPqxFieldBlock::Create(&lBlocks.mStream, 0, true, lBigEndian, lBuffer.data(), lBuffer.size()));
            ASSERT_TRUE(lStreamed);
            const std::unique_ptr<KPqxFieldBlock> lInPlace = lBlocks.Parsed(0, true, lBigEndian);
            EXPECT_EQ(lInPlace == nullptr, lCase.mRefused) << lCase.mName << " " << lBigEndian;
            EXPECT_EQ(!lStreamed->Parse(), lCase.mRefused) << lCase.mName << " " << lBigEndian;
            // The expectations above do not end the test when they fail, so lInPlace can be null
            // here even for a list that should fit.
            if (lCase.mRefused || !lInPlace)
                continue;
            for (KPqxFieldBlock *lBlock : {lInPlace.get(), lStreamed.get()}) {
                KPqxFieldValues *lA = PqxFirstValues(*lBlock, "A");
                ASSERT_TRUE(lA);
                ASSERT_EQ(lA->GetValueCount(), 3);
                EXPECT_STREQ(lA->GetString(0, lBigEndian), "ab");
                EXPECT_EQ(lA->GetDouble(1, lBigEndian), 1.0);
                EXPECT_EQ(lA->GetInt(2, lBigEndian), 5);
                // B is found only if the parser goes on from A's end offset and not from the end
                // of A's list, 24 bytes earlier.
                KPqxFieldValues *lB = PqxFirstValues(*lBlock, "B");
                ASSERT_TRUE(lB);
                EXPECT_EQ(lB->GetInt(0, lBigEndian), 7);
            }
        }
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
