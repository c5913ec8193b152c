#include "render/ViewSettingsRecord.h"

#include "Error.h"
#include "Preferences.h"
#include "objectmodel/StreamTestSupport.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace kalvex {
namespace {

class ViewSettingsRecordTest : public ::testing::Test
{
protected:
    ViewSettingsRecordTest()
    {
        m_pPreferences = std::make_unique<Preferences>();
        m_pPreferences->cull.SetValue(false, Attribute::tfSilent);
        m_pPreferences->wireonshaded.SetValue(false, Attribute::tfSilent);
        m_pPreferences->wirelevel.SetValue(7, Attribute::tfSilent);
    }

    /// Reads a hand-made record of the version followed by a marker, which must come next.
    ViewSettingsRecord Read(const QByteArray &aRecord, int iVersion, bool bMerging = false)
    {
        test::OpenFixture cFile(test::DataFixture(test::ByteWriter().Bytes(aRecord).I32(0x55).Data(), iVersion));
        cFile.m_cStream.m_bMerging = bMerging;
        ViewSettingsRecord cRecord;
        cRecord.m_bShowCurves = false; // a switch no old file holds: must stay as it was
        SerializeViewSettings(cFile.m_cStream, cRecord, m_pPreferences.get());
        EXPECT_EQ(cFile.m_cStream.ReadInt(), 0x55) << "record of version " << iVersion << " read misaligned";
        return cRecord;
    }

    test::ServiceFixture m_cServices;
    std::unique_ptr<Preferences> m_pPreferences;
};

// A current record is 11 bytes in a fixed order and reads back to the same switches.
TEST_F(ViewSettingsRecordTest, CurrentRecordWritesElevenBytesAndReadsBack)
{
    ViewSettingsRecord cWritten;
    cWritten.m_bShowGrid = false;
    cWritten.m_bReserved1 = true;
    cWritten.m_bLight = false;
    cWritten.m_bShowGeometry = false;
    cWritten.m_bShowCube = true;
    cWritten.m_bReserved2 = true;
    cWritten.m_bSelectionHighlight = false;
    const QByteArray aBytes =
        test::WrittenBytes([&](Stream &cStream) { SerializeViewSettings(cStream, cWritten, m_pPreferences.get()); });
    // grid, gradient, 0, reserved 1, light, shading, geometry, cube, reserved 2, highlight, curves
    EXPECT_EQ(aBytes.toHex(), QByteArray("0001000100010001010001"));

    ViewSettingsRecord cNew;
    EXPECT_EQ(test::WrittenBytes([&](Stream &cStream) { SerializeViewSettings(cStream, cNew, nullptr); }).toHex(),
              QByteArray("0101000001010100000101"));

    const ViewSettingsRecord cRead = Read(aBytes, 505);
    EXPECT_EQ(cRead.m_bShowGrid, false);
    EXPECT_EQ(cRead.m_bReserved1, true);
    EXPECT_EQ(cRead.m_bLight, false);
    EXPECT_EQ(cRead.m_bShowGeometry, false);
    EXPECT_EQ(cRead.m_bShowCube, true);
    EXPECT_EQ(cRead.m_bReserved2, true);
    EXPECT_EQ(cRead.m_bSelectionHighlight, false);
    EXPECT_EQ(cRead.m_bShowCurves, true);
    EXPECT_FALSE(m_pPreferences->cull.Value());
}

// Each version threshold adds or drops fields: the record must end exactly where the file's does.
TEST_F(ViewSettingsRecordTest, EveryVersionReadsItsOwnLength)
{
    const struct
    {
        int m_iVersion;
        int m_iBytes;
    } aCases[] = {{22, 9}, {23, 10}, {59, 11}, {80, 12}, {122, 17}, {154, 18}, {305, 18},
                  {306, 17}, {307, 12}, {313, 12}, {314, 11}, {505, 11}};
    for (const auto &cCase : aCases)
        Read(QByteArray(cCase.m_iBytes, '\0'), cCase.m_iVersion);
}

// Version 120: the cull byte sets the preference, the unused byte is skipped, and neither the
// curve switch nor the wireframe preferences are touched.
TEST_F(ViewSettingsRecordTest, Version120SetsCullAndKeepsTheRest)
{
    // grid, gradient, 0, reserved, cull, light, shading, geometry, cube, reserved 2, unused, highlight
    const ViewSettingsRecord cRead =
        Read(QByteArray::fromHex("000009010100000001010900"), 120);
    EXPECT_TRUE(m_pPreferences->cull.Value());
    EXPECT_FALSE(cRead.m_bShowGrid);
    EXPECT_FALSE(cRead.m_bGradientBackground);
    EXPECT_TRUE(cRead.m_bReserved1);
    EXPECT_FALSE(cRead.m_bLight);
    EXPECT_FALSE(cRead.m_bSmoothShading);
    EXPECT_FALSE(cRead.m_bShowGeometry);
    EXPECT_TRUE(cRead.m_bShowCube);
    EXPECT_TRUE(cRead.m_bReserved2);
    EXPECT_FALSE(cRead.m_bSelectionHighlight);
    EXPECT_FALSE(cRead.m_bShowCurves);
    EXPECT_FALSE(m_pPreferences->wireonshaded.Value());
    EXPECT_EQ(m_pPreferences->wirelevel.Value(), 7);
}

TEST_F(ViewSettingsRecordTest, Version122SetsTheWireframePreferences)
{
    Read(test::ByteWriter().Zeros(12).U8(1).I32(3).Data(), 122);
    EXPECT_TRUE(m_pPreferences->wireonshaded.Value());
    EXPECT_EQ(m_pPreferences->wirelevel.Value(), 3);
}

// A merged file keeps the open view's grid and background, yet reads past their bytes.
TEST_F(ViewSettingsRecordTest, MergeSkipsGridAndGradient)
{
    const ViewSettingsRecord cRead = Read(QByteArray::fromHex("0000000000000000000000"), 505, true);
    EXPECT_TRUE(cRead.m_bShowGrid);
    EXPECT_TRUE(cRead.m_bGradientBackground);
    EXPECT_FALSE(cRead.m_bLight);
}

TEST_F(ViewSettingsRecordTest, ShortRecordReportsCorruption)
{
    test::LogCapture cLog;
    test::OpenFixture cFile(test::DataFixture(QByteArray(5, '\1'), 505));
    ViewSettingsRecord cRecord;
    try
    {
        SerializeViewSettings(cFile.m_cStream, cRecord, nullptr);
        ADD_FAILURE() << "a cut record was read as whole";
    }
    catch (Error *pError)
    {
        EXPECT_TRUE(pError->Message().startsWith(QStringLiteral("Corrupt stream file"))) << pError->Message().toStdString();
        pError->Discard();
    }
}

} // namespace
} // namespace kalvex
