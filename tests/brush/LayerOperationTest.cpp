/*
 * Covers the part shared by layer records: default values, the serialized prefix and the log texts
 * by kind.
 */
#include "brush/Operations/LayerOperation.h"

#include "objectmodel/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>

using Operations::LayerOperation;

TEST(LayerOperation, StartsEmptyAndExecutesAsNothing)
{
    LayerOperation cRecord;
    EXPECT_TRUE(cRecord.m_bAnnounce);
    EXPECT_EQ(cRecord.m_fTransparency, 0.0f);
    EXPECT_FALSE(cRecord.m_bVisible);
    EXPECT_EQ(cRecord.m_iKind, 0);
    EXPECT_TRUE(cRecord.m_sName.isEmpty());
    EXPECT_EQ(cRecord.TypeCode(), 0);
    // With kind 0 there is nothing to do, and that counts as success.
    EXPECT_TRUE(cRecord.ExecuteAndInvert());
}

TEST(LayerOperation, ThePrefixRoundTripsWithoutTheAnnounceFlag)
{
    LayerOperation cRecord;
    cRecord.m_iKind = LayerOperation::kindRename;
    cRecord.m_fTransparency = 0.5f;
    cRecord.m_bVisible = true;
    cRecord.m_sName = QStringLiteral("Ridge");
    cRecord.m_bAnnounce = false;
    kalvex::detail::MemoryStream cStream;
    cRecord.Serialize(cStream);
    // [kind 11][0.5f][1][5]["Ridge"]
    const char aExpected[] = "\x0b\0\0\0\0\0\0\x3f\x01\x05\0\0\0Ridge";
    // The literal's closing zero is left out: 4 + 4 + 1 + 4 + 5 = 18 bytes for kind, transparency,
    // visibility, name length and name.
    ASSERT_EQ(cStream.Bytes().size(), qsizetype(sizeof(aExpected) - 1));
    EXPECT_EQ(std::memcmp(cStream.Bytes().constData(), aExpected, sizeof(aExpected) - 1), 0);

    // Switches the stream from writing to reading the same bytes.
    cStream.Reopen(false);
    LayerOperation cRead;
    cRead.Serialize(cStream);
    EXPECT_EQ(cRead.m_iKind, LayerOperation::kindRename);
    EXPECT_EQ(cRead.m_fTransparency, 0.5f);
    EXPECT_TRUE(cRead.m_bVisible);
    EXPECT_EQ(cRead.m_sName, QStringLiteral("Ridge"));
    // The flag was false when written but is not in the stream, so the new record keeps its
    // default of true.
    EXPECT_TRUE(cRead.m_bAnnounce);
}

TEST(LayerOperation, LogTextsOfTheSharedKinds)
{
    const char *aTexts[] = {"Delete layer\n",          "Insert new layer\n",    "Flatten layer\n",
                            "Unflatten layer\n",       "Merge layer\n",         "Unmerge layer\n",
                            "Duplicate layer\n",       "Select layer\n",        "Set layer transparency\n",
                            "Set layer visibility\n",  "Rename layer\n",        "Reset layer transparency\n",
                            "Restore layer transparency\n"};
    // Kinds count from 1 and the array from 0: kind 11 is compared with aTexts[10], the rename
    // text. Kinds 0 and 14, just outside the range, give empty texts.
    for (int iKind = 1; iKind <= 13; ++iKind)
        EXPECT_EQ(LayerOperation::LogText(iKind), QLatin1String(aTexts[iKind - 1])) << iKind;
    EXPECT_TRUE(LayerOperation::LogText(0).isEmpty());
    EXPECT_TRUE(LayerOperation::LogText(14).isEmpty());
}
