// libFuzzer target of the curve record: arbitrary bytes are opened as a stream file and read
// as one curve record, the way the settings file and scene files carry curves. A damaged
// record must end in an Error with counts and knots that fit the stored points; a crash, a
// sanitizer report, a hang or any other exception is a finding. The curve is evaluated after
// every load, since evaluation indexes points and knots by the loaded counts.
#include "FuzzRecordRead.h"
#include "NURBSCurve.h"
#include "objectmodel/XStream.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-curve-fuzz-%2.kvx"));
    fuzz::RemoveInputFileAtExit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (!fuzz::WriteInputFile(pData, iSize))
        return 0;
    const QSet<kalvex::Node *> aBefore = fuzz::ExistingNodes();
    {
        kalvex::XStream cStream;
        kalvex::NURBSCurve cCurve(2, false);
        fuzz::ReadRecordRaised(cStream, cCurve);
        const int n = cCurve.m_iCount;
        const int p = cCurve.GetDegree();
        const auto iKnots = int64_t(cCurve.m_aKnots.ItemCount());
        if (n != int(cCurve.m_aCPs.ItemCount()) || p < 0 || (iKnots != 0 && iKnots != int64_t(n) + p + 1))
            std::abort();
        // Bounded work per input: evaluation, a few projections and the chords of short curves.
        if (n <= 64 && p <= 8)
        {
            const float fMax = cCurve.GetMaxParam();
            for (int i = 0; i <= 8; ++i)
                cCurve(fMax * float(i) / 8.0f);
            float fParam = 0.0f;
            kalvex::Vector cPosition;
            cCurve.ProjectPoint(kalvex::Vector(1, 2, 0), 0.5f, fParam, cPosition, 0.001f, 0.0f, 20);
            // Chords are halved down to 2 units: their number grows with the curve's length,
            // which the control polygon's length bounds only while the knots never decrease
            // and the chord table's parameters stay inside the knots' domain. Other knots give
            // basis functions of any size and a curve of any length, whose chords then run to
            // the depth limit: bounded, but too slow for a fuzz run on a loaded machine.
            double fPolygon = 0.0;
            for (int i = 1; i < n; ++i)
                fPolygon += double((cCurve.m_aCPs[uint32_t(i)] - cCurve.m_aCPs[uint32_t(i - 1)]).Length());
            bool bBounded = iKnots == int64_t(n) + p + 1;
            for (int64_t i = 1; bBounded && i < iKnots; ++i)
                bBounded = cCurve.m_aKnots[uint32_t(i - 1)] <= cCurve.m_aKnots[uint32_t(i)];
            const float fStart = cCurve.m_bClosed ? float(p) : 0.0f;
            bBounded = bBounded && cCurve.m_aKnots[uint32_t(p)] <= fStart && cCurve.m_aKnots[uint32_t(n)] >= fMax - fStart;
            cCurve.m_aChordLengths.SetItemCount(0);
            if (std::isfinite(fMax) && fMax <= 64.0f && fPolygon <= 1024.0 && bBounded)
                cCurve.CalculateChordLengths();
        }
    }
    fuzz::DeleteNodesAfter(aBefore);
    return 0;
}
