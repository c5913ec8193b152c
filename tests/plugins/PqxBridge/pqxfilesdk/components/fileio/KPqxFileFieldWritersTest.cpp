// The field writers: refused values, the raw limits, times by section version, every writer of a
// whole field and the object writer, in both encodings.
#include "PqxFileFixtures.h"

#include <functional>

namespace pqxsdk_2012_0::test {
namespace {

/// A file created on disk for the writer tests; its section has the version given.
class WrittenFile
{
public:
    // The checks are EXPECT because a fatal gtest assertion needs a function returning void and
    // cannot be used in a constructor. A failed creation therefore shows as a failure, but the
    // test body still runs.
    WrittenFile(bool pBinary, int pSectionVersion = 7100, bool pVersion7 = true)
        : mPath(mFolder.File("fields.pqx"))
        , mBinary(pBinary)
    {
        mFile.SetVersion7(pVersion7);
        EXPECT_TRUE(mFile.ProjectCreateDirect(mPath.c_str(), nullptr, 7100, pBinary, false));
        // Comes after the creation, which is given 7100 in any case, and before the header, so
        // that the section begun there takes pSectionVersion.
        mFile.SetFileVersion(pSectionVersion);
        EXPECT_TRUE(mFile.ProjectWriteHeader());
    }
    KPqxFile &operator*() { return mFile; }
    KPqxFile *operator->() { return &mFile; }

    /// Binary: the code and payload of each value of the field, from the independent listing.
    /// Text: the text after the field's name, one entry.
    std::vector<std::string> CloseValues(const std::string &pName)
    {
        // This closes the file on the first call, so a test must finish its writing, and its
        // checks of the last error, before asking for values.
        const std::vector<std::string> lLines = CloseLines();
        std::vector<std::string> lValues;
        // For a field Float the prefix is "value /Float " in binary and "Float: " in text. The
        // closing space or colon keeps it from also matching Floats.
        std::string lPrefix = mBinary ? "value /" : "";
        lPrefix.append(pName).append(mBinary ? " " : ": ");
        for (const std::string &lLine : lLines) {
            // Searching backwards from position 0 can match only at the start of the line, so this
            // is a test for the prefix.
            if (lLine.rfind(lPrefix, 0) != 0)
                continue;
            const std::string lRest = lLine.substr(lPrefix.size());
            // In binary the rest starts with the value's index: "0 I -7" becomes "I -7". Only the
            // first space is a cut, so a payload with spaces stays whole.
            lValues.push_back(mBinary ? lRest.substr(lRest.find(' ') + 1) : lRest);
        }
        return lValues;
    }
    /// Binary: the listing; text: the lines of the file.
    std::vector<std::string> CloseLines()
    {
        // Tests ask for several fields one after the other, and the flag makes sure that the
        // project is closed only once.
        if (!mClosed) {
            EXPECT_TRUE(mFile.ProjectClose());
            mClosed = true;
        }
        if (mBinary)
            return PqxListing(mPath);
        const std::vector<unsigned char> lBytes = ReadFileBytes(mPath);
        // Starts with one empty line and opens another at each line feed, so text that ends in a
        // line feed yields a last empty entry. The object test expects that entry.
        std::vector<std::string> lLines(1);
        for (const unsigned char lByte : lBytes) {
            if (lByte == '\n')
                lLines.emplace_back();
            else
                lLines.back() += char(lByte);
        }
        return lLines;
    }

private:
    // The order of the members matters: mPath is built from mFolder, and mFile, declared last, is
    // destroyed before the folder that holds its file.
    StreamFolder mFolder;
    std::string mPath;
    bool mBinary;
    bool mClosed = false;
    KPqxFile mFile;
};

} // namespace

TEST(PqxFieldWrite, BeginningAFieldWhileOneIsOpenIsRefused)
{
    for (const bool lBinary : {true, false}) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        KPqxFile lFile(lBinary);
        ASSERT_TRUE(lFile.ProjectCreateMemory(nullptr, 0, nullptr, lBinary, false));
        lFile.FieldWriteBegin("Open");
        // Taken after the first field is begun, so any byte written for the second one would move
        // it.
        const int64_t lPosition = lFile.GetStreamPosition();
        lFile.FieldWriteBegin("Second");
        EXPECT_EQ(lFile.GetLastErrorID(), KPqxFile::eInvalidData);
        EXPECT_STREQ(lFile.GetLastErrorString(), "Begin Field error last field not closed");
        EXPECT_EQ(lFile.GetStreamPosition(), lPosition) << "nothing of the second field is written";
        // The first field is still open at this point, and the result of closing is left
        // unchecked.
        lFile.ProjectClose();
    }
}

TEST(PqxFieldWrite, RefusedValuesWriteNothingAndSayWhy)
{
    const unsigned char lRaw[] = {1, 2, 3};
    struct Case
    {
        // True begins a field first, so that the value itself is what gets refused. The raw row
        // with valid data leaves it false, and there the missing field is the reason.
        bool mOpenField;
        /// The name a whole-field writer writes before its value is refused.
        std::string mName;
        std::function<void(KPqxFile &)> mWrite;
        const char *mText;
    };
    const Case lCases[] = {
        {true, "", [](KPqxFile &f) { f.FieldWriteString(static_cast<const char *>(nullptr)); },
         "Write field error : NULL value"},
        {false, "Named", [](KPqxFile &f) { f.FieldWriteStringField("Named", nullptr); }, "Write field error : NULL value"},
        {true, "", [](KPqxFile &f) { f.FieldWriteRaw(nullptr, 3); }, "Write field error : NULL value"},
        {false, "", [&](KPqxFile &f) { f.FieldWriteRaw(lRaw, sizeof lRaw); }, "Write field error : Field not opened"},
    };
    for (const bool lBinary : {true, false}) {
        for (const Case &c : lCases) {
            SCOPED_TRACE(testing::Message() << (lBinary ? "binary " : "text ") << c.mText);
            // A new file for each case, so an error left over from the case before cannot satisfy
            // the checks.
            WrittenFile lFile(lBinary);
            if (c.mOpenField)
                lFile->FieldWriteBegin("Open");
            // Measured after the optional begin, so only the bytes of the refused call count.
            const int64_t lPosition = lFile->GetStreamPosition();
            // A whole-field writer begins its field before it sees the bad value, so the name
            // stays in the file. For "Named" in text that is 5 characters plus a colon and a
            // space, 7 bytes; in binary it is the name plus a record header the size of a null
            // record.
            const int64_t lNameBytes =
                c.mName.empty() ? 0 : int64_t(c.mName.size()) + (lBinary ? KPqxFileConstants::kNullRecordSize : 2);
            c.mWrite(*lFile);
            EXPECT_EQ(lFile->GetLastErrorID(), KPqxFile::eInvalidData);
            EXPECT_STREQ(lFile->GetLastErrorString(), c.mText);
            EXPECT_EQ(lFile->GetStreamPosition(), lPosition + lNameBytes);
        }
    }
}

TEST(PqxFieldWrite, RawValuesAreLimitedByTheEncoding)
{
    struct Case
    {
        bool mBinary;
        bool mVersion7;
        int mSize;
        bool mWritten;
    };
    // Rows come in pairs around the text limits: 762 bytes pass and 763 do not without version 7,
    // 2688 pass and 2689 do not with it. The binary rows show that sizes beyond both limits are
    // written.
    const Case lCases[] = {
        {false, false, 762, true},  {false, false, 763, false}, {false, true, 2688, true},
        {false, true, 2689, false}, {true, false, 763, true},   {true, true, 100000, true},
    };
    for (const Case &c : lCases) {
        SCOPED_TRACE(testing::Message() << (c.mBinary ? "binary " : "text ") << c.mVersion7 << " " << c.mSize);
        WrittenFile lFile(c.mBinary, 6100, c.mVersion7);
        const std::vector<unsigned char> lData(size_t(c.mSize), 0x5A);
        lFile->FieldWriteBegin("Raw");
        // The field's name is already written here, so the comparisons below concern the raw value
        // alone.
        const int64_t lPosition = lFile->GetStreamPosition();
        lFile->FieldWriteRaw(lData.data(), c.mSize);
        if (c.mWritten) {
            EXPECT_EQ(lFile->GetLastErrorID(), -1) << lFile->GetLastErrorString();
            // The value takes more room than its data in both encodings. In text it is base64: 762
            // bytes are 254 groups of three, written as 1016 characters.
            EXPECT_GT(lFile->GetStreamPosition(), lPosition + c.mSize);
        } else {
            EXPECT_EQ(lFile->GetLastErrorID(), KPqxFile::eInvalidData);
            EXPECT_STREQ(lFile->GetLastErrorString(), "Raw data size too large for current file mode");
            // The size is checked before anything is put out, so a refused value leaves no partial
            // data behind.
            EXPECT_EQ(lFile->GetStreamPosition(), lPosition);
        }
        // The field was begun whether or not its value was accepted, so it is ended in both cases.
        lFile->FieldWriteEnd();
        // The content is compared for binary only. For text, the checks rest on the error and the
        // stream position.
        if (c.mBinary) {
            const std::vector<std::string> lValues = lFile.CloseValues("Raw");
            ASSERT_EQ(lValues.size(), 1u);
            EXPECT_EQ(lValues[0], std::string("R ").append(PqxHex(lData.data(), lData.size())));
        }
    }
}

TEST(PqxFieldWrite, TimesAreTicksFromSectionVersion2001AndSecondsBefore)
{
    // Half a second is 23093079000 ticks, and it is exactly 0.5 as a double, so both forms have a
    // short and exact expected text.
    const KTime lHalfSecond(KTime::kTicksPerSecond / 2);
    struct Case
    {
        bool mBinary;
        int mSectionVersion;
        const char *mExpected;
    };
    // 2001 and 2000 stand on either side of the switch. In binary the type code changes with the
    // unit, from L for ticks to D for seconds, so a reader can tell them apart.
    const Case lCases[] = {
        {true, 7100, "L 23093079000"}, {true, 2001, "L 23093079000"}, {true, 2000, "D 0.5"},
        {false, 7100, "23093079000"},  {false, 2001, "23093079000"},  {false, 2000, "0.5"},
    };
    for (const Case &c : lCases) {
        SCOPED_TRACE(testing::Message() << (c.mBinary ? "binary " : "text ") << c.mSectionVersion);
        WrittenFile lFile(c.mBinary, c.mSectionVersion);
        // Confirms that the version reached the open section, since the choice between ticks and
        // seconds depends on it.
        EXPECT_EQ(lFile->GetCurrentSectionVersion(), c.mSectionVersion);
        lFile->FieldWriteTimeField("Time", lHalfSecond);
        lFile->FieldWriteTimeSpanField("Span", KTimeSpan{lHalfSecond, lHalfSecond});
        EXPECT_EQ(lFile->GetLastErrorID(), -1);
        const std::string lExpected = c.mExpected;
        // Closes the file, which is why both fields are written before either is looked at.
        const std::vector<std::string> lTimes = lFile.CloseValues("Time");
        EXPECT_EQ(lTimes, std::vector<std::string>{lExpected});
        const std::vector<std::string> lSpan = lFile.CloseValues("Span");
        if (c.mBinary) {
            // The listing gives a span as two values. The text form has a single entry with the
            // two joined by a comma.
            EXPECT_EQ(lSpan, (std::vector<std::string>{lExpected, lExpected}));
        } else {
            EXPECT_EQ(lSpan, std::vector<std::string>{lExpected + "," + lExpected});
        }
    }

    // Before any section is begun a time is written in seconds.
    StreamFolder lFolder;
    KPqxFile lEarly(false);
    ASSERT_TRUE(lEarly.ProjectCreateDirect(lFolder.File("early.pqx").c_str(), nullptr, 7100, false, false));
    // Writes the start of the file without the header call that the WrittenFile helper makes, so
    // no section version is in force yet.
    ASSERT_TRUE(lEarly.WriteFileStart());
    const int64_t lPosition = lEarly.GetStreamPosition();
    lEarly.FieldWriteTimeField("Time", lHalfSecond);
    // Only the length is compared: "Time: 0.5" and its line feed are 10 bytes, while the tick form
    // would be longer.
    EXPECT_EQ(lEarly.GetStreamPosition(), lPosition + int64_t(std::string("Time: 0.5\n").size()));
    lEarly.ProjectClose();
}

TEST(PqxFieldWrite, EveryWholeFieldWriterWritesItsValues)
{
    const unsigned char lRaw[] = {1, 2, 3};
    const float lFloats2[] = {1.5f, 2.5f};
    const float lFloats3[3] = {1, 2, 3};
    const float lFloats4[4] = {1, 2, 3, 4.5f};
    const double lDoubles2[] = {0.25, -1};
    const double lDoubles3[3] = {1, 2, 3};
    const double lDoubles4[4] = {1, 2, 3, 4.5};
    struct Case
    {
        const char *mName;
        // The name is passed in from the table, so the field written and the field looked up
        // afterwards cannot drift apart.
        std::function<void(KPqxFile &, const char *)> mWrite;
        // One entry for each value in the field, whereas mText holds the whole text after the
        // name, commas and quotes included.
        std::vector<std::string> mBinary;
        std::string mText;
    };
    // The binary codes have no unsigned form, so large values are listed as their signed twins:
    // 65000 - 65536 = -536, and 4000000000 - 4294967296 = -294967296. Bytes go the other way, -5
    // being listed as 256 - 5 = 251. Text keeps the number as given. The raw bytes 1, 2, 3 are
    // "AQID" in base64.
    const Case lCases[] = {
        {"Character", [](KPqxFile &f, const char *n) { f.FieldWriteCharacterField(n, 'x'); }, {"C x"}, "x"},
        {"Byte", [](KPqxFile &f, const char *n) { f.FieldWriteByteField(n, -5); }, {"Z 251"}, "-5"},
        {"UnsignedByte", [](KPqxFile &f, const char *n) { f.FieldWriteUnsignedByteField(n, 200); }, {"Z 200"}, "200"},
        {"Short", [](KPqxFile &f, const char *n) { f.FieldWriteShortField(n, -300); }, {"Y -300"}, "-300"},
        {"UnsignedShort", [](KPqxFile &f, const char *n) { f.FieldWriteUnsignedShortField(n, 65000); }, {"Y -536"},
         "65000"},
        {"Int", [](KPqxFile &f, const char *n) { f.FieldWriteIntField(n, -7); }, {"I -7"}, "-7"},
        {"UnsignedInt", [](KPqxFile &f, const char *n) { f.FieldWriteUnsignedIntField(n, 4000000000u); },
         {"I -294967296"}, "4000000000"},
        {"Bool", [](KPqxFile &f, const char *n) { f.FieldWriteBoolField(n, true); }, {"I 1"}, "1"},
        {"Long", [](KPqxFile &f, const char *n) { f.FieldWriteLongField(n, -1234567890123); }, {"L -1234567890123"},
         "-1234567890123"},
        {"UnsignedLong", [](KPqxFile &f, const char *n) { f.FieldWriteUnsignedLongField(n, UINT64_MAX); }, {"L -1"},
         "18446744073709551615"},
        {"Float", [](KPqxFile &f, const char *n) { f.FieldWriteFloatField(n, 1.5f); }, {"F 1.5"}, "1.5"},
        {"Double", [](KPqxFile &f, const char *n) { f.FieldWriteDoubleField(n, 0.1); }, {"D 0.1"}, "0.1"},
        {"Floats", [&](KPqxFile &f, const char *n) { f.FieldWriteFloatsField(n, lFloats2, 2); }, {"F 1.5", "F 2.5"},
         "1.5,2.5"},
        {"Floats3", [&](KPqxFile &f, const char *n) { f.FieldWriteFloatsField(n, lFloats3); },
         {"F 1.0", "F 2.0", "F 3.0"}, "1,2,3"},
        {"Floats4", [&](KPqxFile &f, const char *n) { f.FieldWriteFloatsField(n, lFloats4); },
         {"F 1.0", "F 2.0", "F 3.0", "F 4.5"}, "1,2,3,4.5"},
        {"Doubles", [&](KPqxFile &f, const char *n) { f.FieldWriteDoublesField(n, lDoubles2, 2); },
         {"D 0.25", "D -1.0"}, "0.25,-1"},
        {"Doubles3", [&](KPqxFile &f, const char *n) { f.FieldWriteDoublesField(n, lDoubles3); },
         {"D 1.0", "D 2.0", "D 3.0"}, "1,2,3"},
        {"Doubles4", [&](KPqxFile &f, const char *n) { f.FieldWriteDoublesField(n, lDoubles4); },
         {"D 1.0", "D 2.0", "D 3.0", "D 4.5"}, "1,2,3,4.5"},
        {"String", [](KPqxFile &f, const char *n) { f.FieldWriteStringField(n, "Model::Cube"); }, {"S Model::Cube"},
         "\"Model::Cube\""},
        {"KString", [](KPqxFile &f, const char *n) { f.FieldWriteStringField(n, KString("kay")); }, {"S kay"},
         "\"kay\""},
        {"Text", [](KPqxFile &f, const char *n) { f.FieldWriteTextField(n, "tee"); }, {"S tee"}, "\"tee\""},
        {"Raw", [&](KPqxFile &f, const char *n) { f.FieldWriteRawField(n, lRaw, sizeof lRaw); }, {"R 010203"},
         "\"AQID\""},
        {"Time", [](KPqxFile &f, const char *n) { f.FieldWriteTimeField(n, KTime(92372316000)); }, {"L 92372316000"},
         "92372316000"},
        {"TimeSpan", [](KPqxFile &f, const char *n) { f.FieldWriteTimeSpanField(n, KTimeSpan{KTime(1), KTime(-2)}); },
         {"L 1", "L -2"}, "1,-2"},
    };
    for (const bool lBinary : {true, false}) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        // The rows share one file, so they are written in a first loop and looked up in a second;
        // the first lookup closes the file.
        WrittenFile lFile(lBinary);
        for (const Case &c : lCases)
            c.mWrite(*lFile, c.mName);
        EXPECT_EQ(lFile->GetLastErrorID(), -1) << lFile->GetLastErrorString();
        for (const Case &c : lCases) {
            const std::vector<std::string> lValues = lFile.CloseValues(c.mName);
            EXPECT_EQ(lValues, lBinary ? c.mBinary : std::vector<std::string>{c.mText}) << c.mName;
        }
    }
}

TEST(PqxFieldWrite, AnObjectIsAStringFieldWithABlockStartingWithItsType)
{
    for (const bool lBinary : {true, false}) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        WrittenFile lFile(lBinary);
        // The third argument becomes the Type field at the start of the block. The Material object
        // below passes none, and its block holds no Type.
        lFile->FieldWriteObjectBegin("Model", "Cube", "Mesh");
        lFile->FieldWriteIntField("Visible", 1);
        lFile->FieldWriteObjectEnd();
        lFile->FieldWriteObjectBegin("Material", "Red");
        lFile->FieldWriteObjectEnd();
        EXPECT_EQ(lFile->GetLastErrorID(), -1) << lFile->GetLastErrorString();
        std::vector<std::string> lLines = lFile.CloseLines();
        std::vector<std::string> lShown;
        for (const std::string &lLine : lLines) {
            if (lBinary && lLine.rfind("record ", 0) == 0) {
                // The record's name, the "block" mark kept, its offsets left out.
                const bool lBlock = lLine.size() > 6 && lLine.compare(lLine.size() - 6, 6, " block") == 0;
                // Cutting at " at=" removes the offsets together with the "block" mark behind
                // them, so the mark is added again. The offsets are left out because they depend
                // on what was written before.
                lShown.push_back(lLine.substr(0, lLine.find(" at=")) + (lBlock ? " block" : ""));
            } else if (lBinary && (lLine.rfind("value ", 0) == 0 || lLine.rfind("null 1", 0) == 0)) {
                // The null record listed after each object's block is kept, so a block that was
                // never ended would be missed in the comparison. Other listing lines are dropped.
                lShown.push_back(lLine.substr(0, lLine.find(" at=")));
            } else if (!lBinary) {
                lShown.push_back(lLine);
            }
        }
        // The closing empty string of the text form comes from the line feed after the last brace.
        const std::vector<std::string> lExpected =
            lBinary ? std::vector<std::string>{"record /Model block", "value /Model 0 S Cube", "record /Model/Type",
                                               "value /Model/Type 0 S Mesh", "record /Model/Visible",
                                               "value /Model/Visible 0 I 1", "null 1", "record /Material block",
                                               "value /Material 0 S Red", "null 1"}
                    : std::vector<std::string>{"Model: \"Cube\" {", "    Type: \"Mesh\"", "    Visible: 1", "}",
                                               "Material: \"Red\" {", "}", ""};
        // The header extension's records and lines come first.
        ASSERT_GE(lShown.size(), lExpected.size());
        // Only the tail is compared, as long as the expected list. The size check above keeps the
        // iterator from stepping back past the beginning.
        EXPECT_EQ(std::vector<std::string>(lShown.end() - long(lExpected.size()), lShown.end()), lExpected);
    }
}

} // namespace pqxsdk_2012_0::test
