#include "PqxFileFixtures.h"

#include "fileio/KPqxStream.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace pqxsdk_2012_0::test {
namespace {

/// A text file created in memory (version-7 flag on, so that arrays may be written).
class TextFile
{
public:
    explicit TextFile(int pVersion = 7100)
    {
        mFile.SetVersion7(true);
        KPqxFileHeaderInfo lInfo;
        lInfo.mFileVersion = pVersion;
        EXPECT_TRUE(mFile.ProjectCreateMemory(nullptr, 0, nullptr, false, false, &lInfo));
    }
    KPqxFile &operator*() { return mFile; }
    KPqxFile *operator->() { return &mFile; }
    /// The whole file as text.
    std::string Close()
    {
        const std::vector<unsigned char> lBytes = PqxCloseToBytes(mFile);
        return std::string(lBytes.begin(), lBytes.end());
    }
    /// The text after the five header lines and the header extension.
    std::string CloseBody()
    {
        const std::string lText = Close();
        size_t lAt = 0;
        for (int i = 0; i < 5 && lAt != std::string::npos; ++i)
            lAt = lText.find('\n', lAt) + 1;
        return lText.substr(PqxTextHeaderExtensionEnd(lText, lAt));
    }

private:
    KPqxFile mFile;
};

std::vector<std::string> SplitLines(const std::string &pText)
{
    std::vector<std::string> lLines;
    size_t lStart = 0;
    for (size_t lAt = pText.find('\n'); lAt != std::string::npos; lAt = pText.find('\n', lStart)) {
        lLines.push_back(pText.substr(lStart, lAt - lStart));
        lStart = lAt + 1;
    }
    lLines.push_back(pText.substr(lStart));
    return lLines;
}

TEST(PqxTextEncoding, TheFileStartsWithItsVersionLineAndComments)
{
    for (const auto &[lVersion, lFirst] : {std::pair{7100, "; PQX 7.1.0 project file"}, std::pair{6100, "; PQX 6.1.0 project file"}}) {
        TextFile lFile(lVersion);
        const std::vector<std::string> lLines = SplitLines(lFile.Close());
        ASSERT_GE(lLines.size(), 6u);
        EXPECT_EQ(lLines[0], lFirst);
        EXPECT_EQ(lLines[1].rfind("; ", 0), 0u);
        EXPECT_EQ(lLines[2].rfind("; Copyright", 0), 0u);
        EXPECT_EQ(lLines[3], "; " + std::string(52, '-'));
        EXPECT_EQ(lLines[4], "");
        EXPECT_EQ(lLines[5], "PQXHeaderExtension:  {");
    }
}

TEST(PqxTextEncoding, CommentsAreTextLinesOnlyAndNeedAnOpenStream)
{
    TextFile lText;
    lText->WriteComment("");
    lText->WriteComment(" note");
    EXPECT_EQ(lText.CloseBody(), "\n; note\n");

    KPqxFile lBinary;
    ASSERT_TRUE(lBinary.ProjectCreateMemory(nullptr, 0, nullptr, true, false));
    const int64_t lPosition = lBinary.GetStreamPosition();
    lBinary.WriteComment(" ignored");
    EXPECT_EQ(lBinary.GetStreamPosition(), lPosition);
    EXPECT_EQ(lBinary.GetLastErrorID(), -1);

    KPqxFile lClosed;
    lClosed.ResetStream();
    lClosed.WriteComment(" nowhere");
    EXPECT_EQ(lClosed.GetLastErrorID(), KPqxFile::eFileNotOpened);
}

TEST(PqxTextEncoding, HeaderLinesGiveTheirVersions)
{
    const std::pair<const char *, int> lLines[] = {
        {"; PQX 7.1.0 project file", 7100},     {"; PQX 7.1 project file", 7100},
        {"; PQX 7.1.0 Project File", 7100},     {"; Cinetrex 2.7 project file", 2001},
        {"; Cinetrex 2.7.0 project file", 2700}, {"; Cinetrex 1.5 project file", 1000},
        {"; Cinetrex 3.0 project file", 3000},  {"; Cinetrex 4.0 project file", 4000},
        {"; Cinetrex 4.1 project file", 4001},  {"; Cinetrex 4.5 project file", 4050},
        {"; Cinetrex 2.8 project file", 2800},  {"; PQX 7.1.0 project file\n", 7100},
        {"PQX 7.1.0 project file", 0},          {"; PQX 710 project file", 0},
        {"; PQX 7.1.0 project", 0},             {"; PQX 7.1.0 scene file", 0},
        {"; PQX 9999999999.1.0 project file", 1319151100}, {"; PQX 4294965.0.0 project file", 0},
        {"; PQX 0.0.0 project file", 0},        {"", 0},
        {"; PQX 1234567890123456789.1.0 project file", 0},
    };
    for (const auto &[lLine, lVersion] : lLines) {
        int lRead = 0;
        EXPECT_EQ(KPqxFile::ParseAsciiHeader(lLine, lRead), lVersion != 0) << lLine;
        if (lVersion != 0) {
            EXPECT_EQ(lRead, lVersion) << lLine;
        }
    }
    // Through a stream, which stays where it was, as the opening uses it.
    std::string lText = "; Cinetrex 4.5 project file\nModel: 1\n";
    KPqxFile lFile;
    ASSERT_TRUE(lFile.ProjectOpenMemory(lText.data(), lText.size(), nullptr, false, false));
    EXPECT_EQ(lFile.GetFileVersion(), 4050);
    EXPECT_FALSE(lFile.IsBinary());
    EXPECT_EQ(lFile.GetStreamPosition(), 0);
    EXPECT_TRUE(lFile.ReadAsciiHeader());
    EXPECT_EQ(lFile.GetStreamPosition(), 0);
}

TEST(PqxTextEncoding, FieldNamesAreQuotedWhenTheyHoldSeparators)
{
    const std::pair<const char *, const char *> lNames[] = {
        {"Model", "Model"},           {"Model::Cube", "\"Model::Cube\""}, {"a b", "\"a b\""},
        {"a,b", "\"a,b\""},           {"a@b", "\"a@b\""},                 {"a;b", "\"a;b\""},
        {"a\tb", "\"a\tb\""},         {"a\nb", "\"a\nb\""},               {"a\rb", "\"a\rb\""},
        {"end\"", "\"end\""},         {"\"start", "\"start\""},           {"\"both\"", "\"both\""},
        {"", ""},
    };
    for (const auto &[lName, lQuoted] : lNames)
        EXPECT_STREQ(KPqxFile::QuoteFieldName(lName).BufferConst(), lQuoted) << lName;
}

TEST(PqxTextEncoding, ValuesAreWrittenLiterally)
{
    TextFile lFile;
    lFile->FieldWriteBegin("Floats");
    for (const float lValue : {1.5f, 2.0f, 0.0f, 100.0f, -0.25f})
        lFile->FieldWriteFloat(lValue);
    lFile->FieldWriteEnd();
    lFile->FieldWriteBegin("Doubles");
    lFile->FieldWriteDouble(0.1);
    lFile->FieldWriteDouble(123456.789);
    lFile->FieldWriteEnd();
    lFile->FieldWriteBegin("Ints");
    for (const int lValue : {1, 2, 3})
        lFile->FieldWriteInt(lValue);
    lFile->FieldWriteEnd();
    lFile->FieldWriteBegin("Mixed");
    lFile->FieldWriteString("say \"hi\"\nthen\r");
    lFile->FieldWriteCharacter('"');
    lFile->FieldWriteString("two");
    lFile->FieldWriteUnsignedLong(18446744073709551615ull);
    lFile->FieldWriteShort(-2);
    lFile->FieldWriteByte(-3);
    lFile->FieldWriteBool(true);
    lFile->FieldWriteEnd();
    const unsigned char lRaw[] = {1, 2, 3};
    lFile->FieldWriteBegin("Raw");
    lFile->FieldWriteRaw(lRaw, sizeof lRaw);
    lFile->FieldWriteRaw(lRaw, 2);
    lFile->FieldWriteEnd();
    const int lPairs[] = {1, 2, 3, 4, 5, 6};
    lFile->FieldWriteBegin("Array");
    lFile->FieldWriteIntArray(3, lPairs, 2);
    lFile->FieldWriteEnd();
    EXPECT_EQ(lFile->GetLastErrorID(), -1);
    EXPECT_EQ(lFile.CloseBody(), "Floats: 1.5,2,0,100,-0.25\n"
                                 "Doubles: 0.1,123456.789\n"
                                 "Ints: 1,2,3\n"
                                 "Mixed: \"say &quot;hi&quot;&lf;then&cr;\",&quot;, \"two\",18446744073709551615,-2,-3,1\n"
                                 "Raw: \"AQID\",\n \"AQI=\"\n"
                                 "Array: *6 {\na: 1,2,3,4,5,6\n} \n");
}

TEST(PqxTextEncoding, LongLinesWrapAfterTheMaximumWithTheSquareOfTheDepthPlusFour)
{
    for (const int lDepth : {0, 2}) {
        TextFile lFile;
        lFile->SetVersion7(false);
        for (int d = 0; d < lDepth; ++d) {
            lFile->FieldWriteBegin("B");
            lFile->FieldWriteBlockBegin();
        }
        lFile->FieldWriteBegin("Values");
        for (int i = 0; i < 40; ++i)
            lFile->FieldWriteInt(1234);
        lFile->FieldWriteEnd();
        const std::vector<std::string> lLines = SplitLines(lFile.CloseBody());
        ASSERT_GE(lLines.size(), size_t(lDepth) + 2);
        const std::string &lFirst = lLines[size_t(lDepth)];
        const std::string &lNext = lLines[size_t(lDepth) + 1];
        const std::string lIndent(size_t(lDepth * lDepth + 4), ' ');
        // 4 + d x d counted at the name, 4 for the first value, 5 for each later one.
        const int lValuesOnFirst = 1 + (120 - (lDepth * lDepth + 4) - 4) / 5 + 1;
        EXPECT_EQ(lFirst, std::string(size_t(lDepth) * 4, ' ') + "Values: 1234" +
                              [&] {
                                  std::string lMore;
                                  for (int i = 1; i < lValuesOnFirst; ++i)
                                      lMore += ",1234";
                                  return lMore;
                              }())
            << lDepth;
        EXPECT_EQ(lNext.rfind(lIndent + ",1234", 0), 0u) << lNext;
    }
}

TEST(PqxTextEncoding, ArrayLinesBreakOnceTheyPass2048Characters)
{
    std::vector<int32_t> lItems(1500);
    for (size_t i = 0; i < lItems.size(); ++i)
        lItems[i] = int32_t(100000 + i);
    TextFile lFile;
    lFile->FieldWriteBegin("A");
    lFile->FieldWriteIntArray(500, lItems.data(), 3);
    lFile->FieldWriteEnd();
    const std::vector<std::string> lLines = SplitLines(lFile.CloseBody());
    ASSERT_GE(lLines.size(), 5u);
    EXPECT_EQ(lLines[0], "A: *1500 {");
    EXPECT_EQ(lLines[1].rfind("a: 100000,100001,", 0), 0u);
    std::string lJoined;
    size_t lLine = 1;
    for (; lLine < lLines.size() && lLines[lLine] != "} "; ++lLine) {
        // A break comes after the tuple that passes 2048 (the count of the first line starts with the
        // field's header): at most one tuple (3 x 7 characters) more.
        EXPECT_LE(lLines[lLine].size(), 2048u + 21u) << lLine;
        EXPECT_GT(lLines[lLine].size(), lLine + 1 < lLines.size() && lLines[lLine + 1] != "} " ? 2020u : 0u) << lLine;
        lJoined += lLines[lLine];
    }
    EXPECT_GT(lLine, 3u) << "several lines";
    std::string lExpected = "a: ";
    for (size_t i = 0; i < lItems.size(); ++i)
        lExpected += std::to_string(lItems[i]) + (i + 1 < lItems.size() ? "," : "");
    EXPECT_EQ(lJoined, lExpected);
}

TEST(PqxTextEncoding, AFieldWithABlockReadsAsThreeLines)
{
    TextFile lFile;
    lFile->FieldWriteBegin("Name");
    lFile->FieldWriteString("text");
    lFile->FieldWriteInt(1);
    lFile->FieldWriteDouble(2.5);
    lFile->FieldWriteBlockBegin();
    lFile->FieldWriteIntField("Child", 7);
    lFile->FieldWriteBlockEnd();
    lFile->FieldWriteEnd();
    EXPECT_EQ(lFile.CloseBody(), "Name: \"text\",1,2.5 {\n    Child: 7\n}\n");
}

TEST(PqxTextEncoding, FloatTextsReadBackAsTheFloatsWritten)
{
    const float lValues[] = {1.5f, 3e-8f, 1.2345e-5f, 1.0000001f, -0.25f, 16777217.0f, 3.4028235e38f, 1e-45f};
    TextFile lFile;
    lFile->FieldWriteBegin("F");
    for (const float lValue : lValues)
        lFile->FieldWriteFloat(lValue);
    lFile->FieldWriteEnd();
    lFile->FieldWriteBegin("A");
    lFile->FieldWriteFloatArray(int(std::size(lValues)), lValues);
    lFile->FieldWriteEnd();
    const double lDoubles[] = {0.1, 1e300, -2.5e-300, 123456.789};
    lFile->FieldWriteBegin("D");
    for (const double lValue : lDoubles)
        lFile->FieldWriteDouble(lValue);
    lFile->FieldWriteEnd();
    const std::vector<std::string> lLines = SplitLines(lFile.CloseBody());
    ASSERT_GE(lLines.size(), 5u);
    const auto lItems = [](std::string pText) {
        std::vector<std::string> lItems;
        size_t lStart = 0;
        for (size_t lAt = pText.find(','); ; lAt = pText.find(',', lStart)) {
            lItems.push_back(pText.substr(lStart, lAt == std::string::npos ? std::string::npos : lAt - lStart));
            if (lAt == std::string::npos)
                break;
            lStart = lAt + 1;
        }
        return lItems;
    };
    const std::vector<std::string> lFloats = lItems(lLines[0].substr(3));
    const std::vector<std::string> lElements = lItems(lLines[2].substr(3));
    const std::vector<std::string> lDoubleTexts = lItems(lLines[4].substr(3));
    ASSERT_EQ(lFloats.size(), std::size(lValues));
    ASSERT_EQ(lElements.size(), std::size(lValues));
    ASSERT_EQ(lDoubleTexts.size(), std::size(lDoubles));
    EXPECT_EQ(lFloats[0], "1.5");
    EXPECT_NE(lFloats[1], "0");
    EXPECT_NE(lElements[3], "1");
    StreamFolder lFolder;
    std::string lChecks;
    for (size_t i = 0; i < std::size(lValues); ++i) {
        const std::string lHex = PqxHex(reinterpret_cast<const unsigned char *>(&lValues[i]), 4);
        lChecks += "f " + lFloats[i] + " " + lHex + "\nf " + lElements[i] + " " + lHex + "\n";
    }
    for (size_t i = 0; i < std::size(lDoubles); ++i)
        lChecks += "d " + lDoubleTexts[i] + " " + PqxHex(reinterpret_cast<const unsigned char *>(&lDoubles[i]), 8) + "\n";
    lChecks.pop_back();
    WriteFileBytes(lFolder.File("numbers"), std::vector<unsigned char>(lChecks.begin(), lChecks.end()));
    const std::vector<std::string> lVerdicts = PqxValueOracle("numbers '" + lFolder.File("numbers") + "'");
    EXPECT_EQ(lVerdicts, std::vector<std::string>(2 * std::size(lValues) + std::size(lDoubles), "ok"));
}

} // namespace
} // namespace pqxsdk_2012_0::test
