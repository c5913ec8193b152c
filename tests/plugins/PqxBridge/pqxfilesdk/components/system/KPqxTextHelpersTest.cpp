// Lines of a C file and the sorted name table.
#include "system/KPqxNameTable.h"
#include "system/KPqxReadTextLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;

namespace k_pqx_text_helpers_test {

/// The lines `ReadTextLine` gives for the content with the buffer size, "<null>" for the end.
std::vector<std::string> ReadLines(const std::string &pContent, int pSize, int pCount)
{
    // tmpfile opens in binary update mode, so the "\r" and "\n" bytes of the content reach
    // ReadTextLine unchanged.
    FILE *lFile = std::tmpfile();
    std::fwrite(pContent.data(), 1, pContent.size(), lFile);
    std::rewind(lFile);
    std::vector<std::string> lLines;
    // One byte more than the size passed on, so sizes 0 and -1 still come with a real buffer. The
    // 'z' filling makes a missing terminator show up in the compared text.
    std::vector<char> lBuffer(size_t(pSize > 0 ? pSize : 1) + 1, 'z');
    for (int i = 0; i < pCount; ++i) {
        const char *lLine = ReadTextLine(lBuffer.data(), pSize, lFile);
        // Copied at once, because the next call reuses the same buffer.
        lLines.push_back(lLine ? lLine : "<null>");
    }
    std::fclose(lFile);
    return lLines;
}

TEST(PqxTextHelpers, ReadTextLine)
{
    using Lines = std::vector<std::string>;
    struct Row
    {
        std::string mContent;
        int mSize;
        Lines mLines;
    };
    // The size counts the terminator: with 3, "abc\n" comes as "ab" and then "c\n". With 4, "ab\r"
    // fills the buffer, so the "\n" of the pair becomes a line of its own.
    const Row lRows[] = {
        {"ab\r\ncd", 100, {"ab\r\n", "cd", "<null>"}},
        {"ab\rcd", 100, {"ab\r", "cd", "<null>"}},
        {"ab\r", 100, {"ab\r", "<null>"}},
        {"ab\n\ncd\n", 100, {"ab\n", "\n", "cd\n", "<null>"}},
        {"abc\n", 3, {"ab", "c\n", "<null>"}},
        {"ab\r\n", 4, {"ab\r", "\n", "<null>"}},
        {"abc", 0, {"<null>"}},
        {"abc", -1, {"<null>"}},
        {"", 100, {"<null>"}},
    };
    // The expected list also sets the number of reads, so its closing "<null>" is asked for too.
    for (const Row &r : lRows)
        EXPECT_EQ(ReadLines(r.mContent, r.mSize, int(r.mLines.size())), r.mLines) << r.mContent << " " << r.mSize;
    EXPECT_EQ(ReadTextLine(nullptr, 10, nullptr), nullptr);
}

TEST(PqxTextHelpers, NameTableSortedCaseBlindOrNot)
{
    int lB = 0, lUpperA = 0, lC = 0;
    // With false, "B" finds "b". The names go in as b, A, c and come out as A, b, c, which puts
    // "b" at index 1.
    KPqxNameTable lBlind(false, 20);
    lBlind.Add("b", &lB);
    lBlind.Add("A", &lUpperA);
    lBlind.Add("c", &lC);
    ASSERT_EQ(lBlind.GetCount(), 3);
    const char *lName = nullptr;
    std::string lOrder;
    for (int i = 0; i < 3; ++i) {
        lBlind.GetFromIndex(i, &lName);
        lOrder += lName;
    }
    EXPECT_EQ(lOrder, "Abc");
    // Neither an index nor the -1 of a miss, so a Find that left it alone would be noticed.
    int lIndex = -2;
    EXPECT_EQ(lBlind.Find("B", &lIndex), &lB);
    EXPECT_EQ(lIndex, 1);
    EXPECT_EQ(lBlind.Find("d", &lIndex), nullptr);
    EXPECT_EQ(lIndex, -1);
    EXPECT_EQ(lBlind.GetFromIndex(3), nullptr);

    KPqxNameTable lExact(true, 20);
    lExact.Add("b", &lB);
    EXPECT_EQ(lExact.Find("B", &lIndex), nullptr);
    EXPECT_EQ(lIndex, -1);
    lBlind.Clear();
    EXPECT_EQ(lBlind.GetCount(), 0);
}

} // namespace k_pqx_text_helpers_test
