#include "plugins/Rayforest/EmbreeScene.h"

#include "Rayforest/BTPicker.h"
#include "Rayforest/Tree.h"

#include "SurfacePoint.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace kalvex;

TEST(BTPickerEmbree, AgreesWithEmbreeOnLargerMeshes)
{
    // Both ends of each segment are random in a box around the mesh; the mesh is large against
    // its faces' spheres, so that no pick is retried on parts, which Embree does not do.
    struct Case
    {
        const char *m_pName;
        test::PickFaceList m_cList;
        Vector m_cLow;
        Vector m_cHigh;
    };
    const Case aCases[] = {
        {"noisy triangle sphere", test::NoisySphere(200, 100, 1000.0f, 0.05f, false, 41), Vector(-1500, -1500, -1500),
         Vector(1500, 1500, 1500)},
        {"wavy quad grid", test::WavyGrid(100, 10.0f, 80.0f, true, 42), Vector(-50, -50, -120), Vector(1050, 1050, 120)}};
    for (const Case &c : aCases)
    {
        auto pMesh = test::MakePickMesh(c.m_cList);
        BTPicker cPicker;
        cPicker.SetMesh(pMesh.get());
        test::EmbreeScene cEmbree(c.m_cList);
        cEmbree.Commit();

        const std::vector<test::PickSegment> aSegments = test::RandomSegments(10000, c.m_cLow, c.m_cHigh, 43);
        unsigned iDisagreements = 0, iHits = 0;
        for (const test::PickSegment &s : aSegments)
        {
            SurfacePoint cPoint;
            const bool bHit = cPicker.Pick(s.m_cFrom, s.m_cTo, true, cPoint, 0.0f);
            const test::EmbreeScene::Hit cTruth = cEmbree.Intersect(s.m_cFrom, s.m_cTo);
            iHits += bHit ? 1 : 0;
            // Embree's own triangle test differs from ours only at edges and vertices, and its
            // distances are single precision.
            if (bHit != cTruth.m_bHit || (bHit && std::fabs(cPoint.m_fSegmentFraction - cTruth.m_fT) > 1e-4f))
                ++iDisagreements;
        }
        std::printf("[ Embree   ] %s: %u of %zu segments disagree, %u hits\n", c.m_pName, iDisagreements,
                    aSegments.size(), iHits);
        EXPECT_EQ(cPicker.CurrentTree()->CurrentStatistics().m_iPickCount, aSegments.size()) << c.m_pName;
        EXPECT_GT(iHits, aSegments.size() / 10) << c.m_pName;
        EXPECT_LE(iDisagreements, aSegments.size() / 10000) << c.m_pName;
    }
}
