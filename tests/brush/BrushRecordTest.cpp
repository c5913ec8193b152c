/*
 * Checks the stored form of a brush entry in three ways: reading back record files of several
 * versions, writing the current record and comparing it byte by byte, and feeding in damaged
 * records that must raise an error. A table of getters and expected values drives both the
 * per-version reads and the round trip, so a new stored field needs a row there as well as its
 * bytes in the record generator. The files on disk are first compared with that generator, so a
 * failure in the reading test can be told apart from stale files.
 */
#include "brush/BrushEntryFixture.h"
#include "brush/BrushRecordFixtures.h"
#include "brush/Stamp.h"
#include "objectmodel/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include <cstring>
#include <functional>

using namespace kalvex;
using namespace kalvex::test;

namespace {

using BrushRecord = BrushEntryFixture;

// The number is padded to three digits, so version 13 gives brush-013.kvx. The folder macro has to
// expand to a string literal, because it is joined to the file name at compile time.
QString FixtureFile(int iVersion)
{
    return QStringLiteral(KALVEX_BRUSH_FIXTURES "/brush-%1.kvx").arg(iVersion, 3, 10, QLatin1Char('0'));
}

/// One stored field: the version that added it, how to read it off an entry, the fixture value.
struct StoredField
{
    const char *m_pName;
    // Versions below this expect the default of a new entry instead of the stored value. The
    // falloff row has 135 although curve blocks exist from 57 on, since the older blocks hold
    // plain points and not the preset.
    int m_iAdded;
    // Flags come back as 0 or 1 and numbers as double, which holds the float and int fixture
    // values exactly, so plain equality is enough.
    std::function<double(const Brush &)> m_fGet;
    double m_dStored;
};

// The global sizes are statics of Brush, so their getters ignore the entry passed in. The falloff
// getter tests for four points before it reads the third. The kind has no row, because what a read
// gives for it depends on the version in another way.
const std::vector<StoredField> &StoredFields()
{
    static const std::vector<StoredField> s_aFields = {
        {"size", 0, [](const Brush &b) { return b.m_fSize; }, 31},
        {"strength", 0, [](const Brush &b) { return b.m_fStrength; }, 32},
        {"screen size", 0, [](const Brush &b) { return b.m_fScreenSize; }, 33},
        {"screen strength", 0, [](const Brush &b) { return b.m_fScreenStrength; }, 34},
        {"screen space", 0, [](const Brush &b) { return b.m_bScreenSpace; }, 1},
        {"pressure size", 0, [](const Brush &b) { return b.m_bPressureControlsSize; }, 0},
        {"pressure strength", 0, [](const Brush &b) { return b.m_bPressureControlsStrength; }, 0},
        {"curved stroke", 14, [](const Brush &b) { return b.m_bCurvedStroke; }, 1},
        {"orient to surface", 14, [](const Brush &b) { return b.m_bOrientToSurface; }, 1},
        {"project through", 14, [](const Brush &b) { return b.m_bProjectThrough; }, 1},
        {"size bias", 14, [](const Brush &b) { return b.m_iSizeBias; }, 41},
        {"join dabs", 15, [](const Brush &b) { return b.m_bJoinDabs; }, 0},
        {"global size", 21, [](const Brush &) { return Brush::s_fGlobalSize; }, 51},
        {"global screen size", 21, [](const Brush &) { return Brush::s_fGlobalScreenSize; }, 52},
        {"string id", 22, [](const Brush &b) { return double(b.StringID() == "Move"); }, 1},
        {"operation type", 22, [](const Brush &b) { return b.m_iOperationType; }, 7},
        {"inverted", 45, [](const Brush &b) { return b.m_bInverted; }, 1},
        {"maximum size", 53, [](const Brush &b) { return b.m_fMaxSize; }, 61},
        {"maximum strength", 53, [](const Brush &b) { return b.m_fMaxStrength; }, 62},
        {"first value", 53, [](const Brush &b) { return b.m_fFirstValue; }, 63},
        {"second value", 53, [](const Brush &b) { return b.m_fSecondValue; }, 64},
        {"type lookup excluded", 56, [](const Brush &b) { return b.m_bTypeLookupExcluded; }, 1},
        {"falloff of the preset", 135,
         [](const Brush &b) { return double(b.Falloff().m_aCPs.ItemCount() == 4 && b.Falloff().m_aCPs[2].y == 0.555f); }, 1},
        {"strength bias", 71, [](const Brush &b) { return b.m_iStrengthBias; }, 71},
        {"direction", 73, [](const Brush &b) { return b.m_iDirection; }, 73},
        {"not all layers", 86, [](const Brush &b) { return b.m_bNotAllLayers; }, 1},
        {"number", 88, [](const Brush &b) { return b.m_iNumber; }, 88},
        {"flag", 94, [](const Brush &b) { return b.m_bFlag; }, 1},
        {"strength enabled", 94, [](const Brush &b) { return b.m_bStrengthEnabled; }, 0},
        {"shared size", 120, [](const Brush &b) { return b.m_bSharedSize; }, 0},
        {"stamp option", 125, [](const Brush &b) { return b.m_bStampOption; }, 1},
        {"patches at release", 125, [](const Brush &b) { return b.m_bPatchesAtRelease; }, 1},
        {"prevent overlap", 151, [](const Brush &b) { return b.m_bPreventOverlap; }, 1},
        {"radius percentage", 151, [](const Brush &b) { return b.m_iRadiusPercentage; }, 51},
        {"sculpt entry", 324, [](const Brush &b) { return b.m_bSculptEntry; }, 1},
        {"brush class", 359, [](const Brush &b) { return double(b.m_pBrushClass == Stamp::StaticClass()); }, 1},
        {"blur radius", 0, [](const Brush &b) { return b.m_fBlurRadius; }, 12.5},
    };
    return s_aFields;
}

} // namespace

TEST(BrushRecordFiles, CheckedInFilesAreTheGeneratorsOutput)
{
    const bool bWrite = qEnvironmentVariableIsSet("KALVEX_WRITE_BRUSH_FIXTURES");
    for (int iVersion : s_aBrushRecordVersions)
    {
        // Setting the variable, even to an empty value, rewrites the files before they are
        // compared. Run that way, the test shows just that saving and loading agree.
        if (bWrite)
        {
            ASSERT_TRUE(SaveBytes(FixtureFile(iVersion), BrushRecordFile(iVersion)));
        }
        EXPECT_EQ(LoadBytes(FixtureFile(iVersion)), BrushRecordFile(iVersion)) << iVersion;
    }
}

TEST_F(BrushRecord, EachVersionHoldsItsFields)
{
    for (int iVersion : s_aBrushRecordVersions)
    {
        Reset();
        const Brush cDefault;
        OpenFixture cFile(LoadBytes(FixtureFile(iVersion)));
        ASSERT_TRUE(cFile.m_cStream.IsValid()) << iVersion;
        Brush cRead;
        cRead.Serialize(cFile.m_cStream);
        for (const StoredField &cField : StoredFields())
        {
            // For example, size bias was added in 14: version 13 must leave the default, version
            // 14 must give 41.
            const double dExpected = iVersion >= cField.m_iAdded ? cField.m_dStored : cField.m_fGet(cDefault);
            EXPECT_EQ(cField.m_fGet(cRead), dExpected) << cField.m_pName << " in version " << iVersion;
        }
        // The whole record was read, and nothing more.
        EXPECT_TRUE(cFile.m_cStream.IsValid()) << iVersion;
        // Of the listed versions, 505 alone has four bytes after the record; a reader that took
        // one field too many or too few would change this count.
        EXPECT_EQ(cFile.m_cStream.RemainingBytes(), iVersion > 502 ? 4u : 0u) << iVersion;
        // "Move" became a deformer in files before 219; later files keep the stored kind.
        if (iVersion >= 22)
        {
            // 218 and 219 lie on either side of the change. Versions 13 and 14 store no kind and
            // are skipped.
            EXPECT_EQ(cRead.m_sKind, iVersion < 219 ? "deform" : "sculpting") << iVersion;
        }
    }
}

TEST_F(BrushRecord, CurrentRecordRoundTripsByteForByte)
{
    Brush cSource(QStringLiteral("Source"));
    ApplyFixtureValues(cSource);
    const QByteArray aWritten = WrittenBytes([&](Stream &cStream) { cSource.Serialize(cStream); });
    // The curve is written by its own code and handed to the generator, so the comparison tests
    // the entry's layout around it and not the curve's format.
    const QByteArray aCurve = WrittenBytes([&](Stream &cStream) { cSource.Falloff().Serialize(cStream); });
    EXPECT_EQ(aWritten, BrushRecordData(505, aCurve));

    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("record.kvx"));
    {
        // The inner scope ends the writing stream, and its close is checked, before the same file
        // is opened for reading.
        XStream cStream;
        cStream.Open(sFile, true);
        cSource.Serialize(cStream);
        ASSERT_TRUE(cStream.Close());
    }
    Reset();
    XStream cStream;
    cStream.Open(sFile, false);
    Brush cRead;
    cRead.Serialize(cStream);
    // No version test is needed here, as the current record holds all the fields of the table.
    for (const StoredField &cField : StoredFields())
        EXPECT_EQ(cField.m_fGet(cRead), cField.m_dStored) << cField.m_pName;
    EXPECT_EQ(cRead.m_sKind, "sculpting");
}

TEST_F(BrushRecord, DamagedRecordsAreCorruptAndBounded)
{
    // An old falloff block of more than 64 points, or fewer than none, is corrupt; before 118
    // the count is not used.
    for (int32_t iPoints : {65, -1, 1 << 30})
    {
        // No curve is needed, since 118 uses the point block. The largest count is also an
        // overflow case: 2^30 points of 28 bytes wrap to 0 in 32-bit arithmetic, so a size check
        // done after multiplying would miss it.
        QByteArray aData = BrushRecordData(118, QByteArray());
        // Before the block: 19 + 7 + 1 + 8 bytes, id, kind and type (8 + 13 + 4), 1 + 16 + 1,
        // and the dropped text (11).
        const qsizetype iCount = 19 + 7 + 1 + 8 + 25 + 1 + 16 + 1 + 11;
        // Guards the hand-counted offset, 89 in sum: if the layout shifts, the test stops here
        // instead of damaging some other field. The explicit length keeps the zero bytes in the
        // expected value.
        ASSERT_EQ(aData.mid(iCount, 4), QByteArray("\x03\0\0\0", 4));
        std::memcpy(aData.data() + iCount, &iPoints, 4);
        OpenFixture cFile(DataFixture(aData, 118));
        Brush cRead;
        EXPECT_TRUE(RaisedGeneralError([&] { cRead.Serialize(cFile.m_cStream); })) << iPoints;
    }

    // A cut record is reported wherever it ends.
    // (Version 501: the file ends with the record.)
    const QByteArray aWhole = BrushRecordData(501, FixtureCurveBytes(501));
    // Length 10 ends inside the third float and 30 inside the first global size; the last two drop
    // all of the blur radius or its final byte. In a 505 file the four bytes after the record
    // could stand in for the missing radius and hide the cut.
    for (qsizetype iLength : {qsizetype(0), qsizetype(10), qsizetype(30), aWhole.size() / 2, aWhole.size() - 4, aWhole.size() - 1})
    {
        Reset();
        OpenFixture cFile(DataFixture(aWhole.left(iLength), 501));
        Brush cRead;
        EXPECT_TRUE(RaisedGeneralError([&] { cRead.Serialize(cFile.m_cStream); })) << iLength;
    }
}
