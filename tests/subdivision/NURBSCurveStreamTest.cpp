/*
 * Checks how a curve is written to and read from the binary stream across file versions.
 * Hand-built records are turned into bytes for a chosen version, wrapped in a file fixture and
 * read by Serialize into a curve. One test writes a live curve and reads it back instead. Another
 * feeds in records whose counts disagree, expects an error to be thrown, and then checks that the
 * curve left behind still holds matching counts and can be evaluated.
 */
#include "NURBSCurve.h"

#include "objectmodel/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// The fields of one hand-built curve record; Bytes lays them out as a file of the given
// stream version holds them.
struct CurveRecord
{
    QString m_sListName = QStringLiteral("Profile");
    int32_t m_iDegree = 2;
    int32_t m_iCount = 3;
    float m_fTotalLength = 12.5f;
    std::vector<Vector> m_aPoints = {{0, 0, 0}, {1, 2, 0}, {3, 0, 1}};
    // Six knots fit 3 points of degree 2, since a record needs count + degree + 1 of them.
    std::vector<float> m_aKnots = {0, 0, 0, 1, 1, 1};
    float m_aPlacement[4] = {7.0f, 8.0f, 0.25f, 2.0f};
    int32_t m_iOldFalloffPoints = 2;
    bool m_bVisible = false;
    // Borrowed, not owned: copying a record copies only this pointer, so the pressure record must
    // outlive every Bytes call on any copy.
    const CurveRecord *m_pPressure = nullptr;
    bool m_bClosed = true;
    bool m_bPrecalculate = true;
    std::vector<float> m_aTable = {0.5f, 0.25f};
    QString m_sNodeName = QStringLiteral("Loaded curve");

    // The order of these steps is the layout itself, and the version decides which blocks appear.
    // Version 155, for example, gets the placement, the visibility and pressure flags and the
    // closed flag, but no table and no node part.
    QByteArray Bytes(int iVersion) const
    {
        ByteWriter w;
        w.Text(m_sListName).I32(m_iDegree).I32(m_iCount).F32(m_fTotalLength);
        w.I32(int32_t(m_aPoints.size()));
        for (const Vector &cPoint : m_aPoints)
            w.F32(cPoint.x).F32(cPoint.y).F32(cPoint.z);
        w.I32(int32_t(m_aKnots.size()));
        for (float fKnot : m_aKnots)
            w.F32(fKnot);
        if (iVersion >= 132)
            for (float fValue : m_aPlacement)
                w.F32(fValue);
        // A count, then seven floats per point, so the default 2 gives 14 floats. It is the last
        // block of a version 132 record.
        if (iVersion == 132)
        {
            w.I32(m_iOldFalloffPoints);
            for (int i = 0; i < 7 * m_iOldFalloffPoints; ++i)
                w.F32(float(i));
        }
        if (iVersion >= 133)
        {
            // The second byte announces a pressure record. If there is one, it is written whole,
            // in the same version, before the outer record goes on.
            w.U8(m_bVisible).U8(m_pPressure != nullptr);
            if (m_pPressure)
                w.Bytes(m_pPressure->Bytes(iVersion));
        }
        if (iVersion >= 155)
            w.U8(m_bClosed);
        if (iVersion >= 157)
        {
            w.U8(m_bPrecalculate).I32(int32_t(m_aTable.size()));
            for (float fValue : m_aTable)
                w.F32(fValue);
        }
        if (iVersion >= 328)
        {
            // The tree-node part: the node name, then no parent, child or siblings.
            w.Text(m_sNodeName);
            if (iVersion >= 503)
                w.I32(-1).I32(-1).I32(-1).I32(-1);
            else
                for (int i = 0; i < 4; ++i)
                    w.Text(QString()).I32(-1);
            if (iVersion > 344)
                w.U8(0).U8(1);
        }
        return w.Data();
    }
};

// Reads the bytes as the record of a file of that version into the curve. A file written by
// the stream lists the node class with its version, which decides the node part's layout.
void Load(NURBSCurve &cCurve, const QByteArray &aBytes, int iVersion, bool bWrittenByStream = false)
{
    Fixture cFixture = DataFixture(aBytes, iVersion);
    if (bWrittenByStream)
        cFixture.m_aClasses = {{QStringLiteral("Node"), 2}, {QStringLiteral("TreeNode"), 0}};
    OpenFixture cFile(cFixture);
    // An ASSERT in a helper returns from the helper alone, so after a failure here the calling
    // test goes on with an unloaded curve.
    ASSERT_TRUE(cFile.m_cStream.IsValid());
    cCurve.Serialize(cFile.m_cStream);
}

std::vector<float> Values(const Store<float> &aStore)
{
    return {aStore.begin(), aStore.end()};
}

} // namespace

TEST(NURBSCurveStream, CurrentVersionRoundTrip)
{
    // Closing 5 points of degree 3 appends 3 copies, which makes 8 points and 12 knots. The target
    // below starts with degree 2, no points and no pressure curve, so these cannot match by
    // default.
    NURBSCurve cSource(3, true);
    for (const Vector &cPoint : {Vector(0, 0, 0), Vector(10, 5, 1), Vector(20, -5, 2), Vector(30, 0, 3), Vector(40, 8, 4)})
        cSource.AddCP(cPoint, -1);
    cSource.Close();
    cSource.CalculateChordLengths();
    cSource.m_sListName = QStringLiteral("Stroke path");
    cSource.m_aPosition[0] = 11.0f;
    cSource.m_aPosition[1] = -3.0f;
    cSource.m_fRotation = 0.5f;
    cSource.m_fScale = 1.25f;
    cSource.m_bVisible = false;
    cSource.m_bPrecalculate = true;
    cSource.PrecalculateValues();
    // Takes the pressure curve off its default shape, so a target that only built a fresh one and
    // skipped the stored data would fail below.
    cSource.m_pPressureCurve->MoveCP(1, Vector(0.2f, 0.4f, 0));

    const QByteArray aBytes = WrittenBytes([&](Stream &cStream) { cSource.Serialize(cStream); });
    NURBSCurve cTarget(2, false);
    Load(cTarget, aBytes, Stream::s_iCurrentVersion, true);

    EXPECT_EQ(cTarget.m_sListName, cSource.m_sListName);
    EXPECT_EQ(cTarget.GetDegree(), 3);
    EXPECT_EQ(cTarget.m_iCount, cSource.m_iCount);
    EXPECT_EQ(cTarget.m_fTotalLength, cSource.m_fTotalLength);
    ASSERT_EQ(cTarget.m_aCPs.ItemCount(), cSource.m_aCPs.ItemCount());
    for (uint32_t i = 0; i < cSource.m_aCPs.ItemCount(); ++i)
        EXPECT_EQ(cTarget.m_aCPs[i], cSource.m_aCPs[i]);
    EXPECT_EQ(Values(cTarget.m_aKnots), Values(cSource.m_aKnots));
    EXPECT_EQ(cTarget.m_aPosition[0], 11.0f);
    EXPECT_EQ(cTarget.m_aPosition[1], -3.0f);
    EXPECT_EQ(cTarget.m_fRotation, 0.5f);
    EXPECT_EQ(cTarget.m_fScale, 1.25f);
    EXPECT_FALSE(cTarget.m_bVisible);
    EXPECT_TRUE(cTarget.m_bClosed);
    EXPECT_TRUE(cTarget.m_bPrecalculate);
    EXPECT_EQ(Values(cTarget.m_aPrecalc), Values(cSource.m_aPrecalc));
    // The announced pressure curve is created (degree 3) and loaded.
    ASSERT_NE(cTarget.m_pPressureCurve, nullptr);
    EXPECT_EQ(cTarget.m_pPressureCurve->GetDegree(), 3);
    EXPECT_EQ(cTarget.m_pPressureCurve->m_aCPs[1], Vector(0.2f, 0.4f, 0));
    EXPECT_EQ(Values(cTarget.m_pPressureCurve->m_aPrecalc), Values(cSource.m_pPressureCurve->m_aPrecalc));
    EXPECT_EQ(cTarget.Name(), cSource.Name());
}

// Older layouts: each version reads exactly its fields and leaves the later ones as the
// curve had them.
TEST(NURBSCurveStream, OlderVersionsReadTheirOwnFields)
{
    CurveRecord cPressure;
    cPressure.m_sListName = QStringLiteral("Pressure");
    cPressure.m_iDegree = 1;
    cPressure.m_iCount = 2;
    cPressure.m_aPoints = {{0, 0, 0}, {1, 1, 0}};
    cPressure.m_aKnots = {0, 0, 1, 1};
    CurveRecord cRecord;
    cRecord.m_pPressure = &cPressure;

    // From 132 to 328, each number is the first version of a new block or field; 131 comes before
    // the placement. 505 lies past 344 and 503, so it covers the two extra bytes and the short
    // form of the links.
    for (int iVersion : {131, 132, 133, 155, 157, 328, 505})
    {
        SCOPED_TRACE(iVersion);
        NURBSCurve cCurve(4, false);
        Load(cCurve, cRecord.Bytes(iVersion), iVersion);
        EXPECT_EQ(cCurve.m_sListName, QStringLiteral("Profile"));
        EXPECT_EQ(cCurve.GetDegree(), 2);
        EXPECT_EQ(cCurve.m_iCount, 3);
        EXPECT_EQ(cCurve.m_fTotalLength, 12.5f);
        ASSERT_EQ(cCurve.m_aCPs.ItemCount(), 3u);
        EXPECT_EQ(cCurve.m_aCPs[2], Vector(3, 0, 1));
        EXPECT_EQ(Values(cCurve.m_aKnots), cRecord.m_aKnots);

        const bool bPlacement = iVersion >= 132;
        EXPECT_EQ(cCurve.m_aPosition[0], bPlacement ? 7.0f : 0.0f);
        EXPECT_EQ(cCurve.m_aPosition[1], bPlacement ? 8.0f : 0.0f);
        EXPECT_EQ(cCurve.m_fRotation, bPlacement ? 0.25f : 0.0f);
        EXPECT_EQ(cCurve.m_fScale, bPlacement ? 2.0f : 1.0f);

        // The record stores false here and true for the closed and precalculate flags, the
        // opposite of a new curve's defaults, so a field that was read can be told from one that
        // was not.
        EXPECT_EQ(cCurve.m_bVisible, iVersion < 133);
        EXPECT_EQ(cCurve.m_pPressureCurve != nullptr, iVersion >= 133);
        if (cCurve.m_pPressureCurve)
        {
            EXPECT_EQ(cCurve.m_pPressureCurve->m_sListName, QStringLiteral("Pressure"));
            EXPECT_EQ(cCurve.m_pPressureCurve->GetDegree(), 1);
        }
        EXPECT_EQ(cCurve.m_bClosed, iVersion >= 155);
        EXPECT_EQ(cCurve.m_bPrecalculate, iVersion >= 157);
        // The stored table has just 2 values, so equality also shows that loading keeps it as it
        // is and does not refill it with 2000 entries.
        EXPECT_EQ(Values(cCurve.m_aPrecalc), iVersion >= 157 ? cRecord.m_aTable : std::vector<float>{});
        EXPECT_EQ(cCurve.Name(), iVersion >= 328 ? QStringLiteral("Loaded curve") : QStringLiteral("Curve 01"));
    }
}

TEST(NURBSCurveStream, ACurveKeepsItsPressureCurveWhenNoneIsStored)
{
    CurveRecord cRecord;
    NURBSCurve cCurve(2, true);
    // A zero pressure flag means that nothing was stored, not that the curve should drop what it
    // has, so this pointer must survive the load.
    NURBSCurve *pOwn = cCurve.m_pPressureCurve;
    Load(cCurve, cRecord.Bytes(505), 505);
    EXPECT_EQ(cCurve.m_pPressureCurve, pOwn);
    EXPECT_EQ(pOwn->m_iCount, 4);
}

TEST(NURBSCurveStream, RecordsThatDoNotFitTogetherAreCorrupt)
{
    CurveRecord cNested;
    CurveRecord cWithNested;
    cWithNested.m_pPressure = &cNested;
    CurveRecord cWithPressure;
    // Three levels deep: the outer record may have a pressure curve, but that one announces
    // another. The records are locals of the test because the cases below keep pointers to them.
    cWithPressure.m_pPressure = &cWithNested;

    struct Case
    {
        const char *m_pWhat;
        CurveRecord m_cRecord;
        int m_iVersion;
    };
    std::vector<Case> aCases;
    aCases.push_back({"negative degree", CurveRecord(), 505});
    aCases.back().m_cRecord.m_iDegree = -1;
    aCases.push_back({"count field differs from the points", CurveRecord(), 505});
    aCases.back().m_cRecord.m_iCount = 4;
    aCases.push_back({"knot count differs from count + degree + 1", CurveRecord(), 505});
    aCases.back().m_cRecord.m_aKnots = {0, 0, 0, 1, 1};
    aCases.push_back({"negative point count", CurveRecord(), 505});
    aCases.push_back({"negative degree and a points block the file cannot hold", CurveRecord(), 505});
    aCases.back().m_cRecord.m_iDegree = -7;
    aCases.push_back({"old falloff block beyond 64 points", CurveRecord(), 132});
    // Bytes writes all 65 · 7 = 455 floats, so the refusal has to come from the limit and not from
    // the end of the file.
    aCases.back().m_cRecord.m_iOldFalloffPoints = 65;
    aCases.push_back({"pressure curve inside a pressure curve", cWithPressure, 505});

    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pWhat);
        QByteArray aBytes = cCase.m_cRecord.Bytes(cCase.m_iVersion);
        // Keeps the text (11 bytes), three fields (12), the point count (4) and one point (12), 39
        // bytes in all, while the count still promises 3 points.
        if (QByteArray(cCase.m_pWhat).startsWith("negative degree and"))
            aBytes.truncate(4 + 7 + 12 + 4 + 12);
        if (QByteArray(cCase.m_pWhat) == "negative point count")
        {
            // The point count follows the text (4 + 7 bytes) and three 4-byte fields.
            const int32_t iNegative = -3;
            // A vector cannot have a negative size, so the value is patched into the finished
            // bytes at offset 23.
            std::memcpy(aBytes.data() + 4 + 7 + 12, &iNegative, 4);
        }
        NURBSCurve cCurve(2, false);
        cCurve.AddCP(Vector(1, 1, 1), -1);
        OpenFixture cFile(DataFixture(aBytes, cCase.m_iVersion));
        try
        {
            cCurve.Serialize(cFile.m_cStream);
            // ADD_FAILURE does not leave the test, so the checks after the handler run either way.
            ADD_FAILURE() << "no corruption reported";
        }
        catch (Error *pError)
        {
            EXPECT_TRUE(pError->Message().startsWith(QStringLiteral("Corrupt stream file"))) << pError->Message().toStdString();
            pError->Discard();
        }
        // Whatever was read, the curve never holds counts that do not fit its stores.
        EXPECT_EQ(int(cCurve.m_aCPs.ItemCount()), cCurve.m_iCount);
        EXPECT_GE(cCurve.GetDegree(), 0);
        EXPECT_TRUE(cCurve.m_aKnots.ItemCount() == 0 ||
                    int(cCurve.m_aKnots.ItemCount()) == cCurve.m_iCount + cCurve.GetDegree() + 1);
        // The result is not compared; the call exercises evaluation on whatever state the failed
        // load left.
        cCurve(0.5f);
    }
}

TEST(NURBSCurveStream, ACurveWithoutPointsMayHaveNoKnots)
{
    // By the usual sum, 0 points of degree 2 would need 3 knots, but an empty list is accepted
    // too.
    CurveRecord cRecord;
    cRecord.m_iCount = 0;
    cRecord.m_aPoints.clear();
    cRecord.m_aKnots.clear();
    NURBSCurve cCurve(2, false);
    Load(cCurve, cRecord.Bytes(505), 505);
    EXPECT_EQ(cCurve.m_iCount, 0);
    EXPECT_EQ(cCurve.GetMaxParam(), 0.0f);
}
