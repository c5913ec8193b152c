/*
 * Holds BTPicker::PickNearest to a plain scan over the faces, which serves as the truth. Meshes
 * and query points come from fixed seeds; each point goes through both the scan and the picker,
 * and the found flag, face, squared distance and face coordinates must be equal without tolerance.
 * Further tests compare six threads on one picker with a single thread, and check a picker that
 * was given no mesh and one whose mesh is empty. SetMesh has to come before the first successful
 * query.
 */
#include "plugins/Rayforest/PickMeshes.h"

#include "Rayforest/BTPicker.h"

#include "SurfacePoint.h"
#include "support/TestMeshes.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <thread>
#include <tuple>
#include <vector>

using namespace kalvex;

namespace {

/// The nearest face by a scan of every face in face order: quads as the triangles 0-1-2 and
/// 2-3-0 (the second only when strictly nearer), a later face only when strictly nearer.
struct Nearest
{
    bool m_bFound = false;
    unsigned m_iFace = 0;
    // The u and v are the weights of corners 1 and 2 for a triangle, and coordinates over the
    // whole quad for a quad.
    float m_fDistanceSquared = 0.0f, m_fU = 0.0f, m_fV = 0.0f;
};

Nearest ScanFaces(const Mesh &cMesh, const Vector &p, float fLimit)
{
    Nearest r;
    float fBest = std::numeric_limits<float>::infinity();
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
    {
        float a[3], b[3], d, u, v;
        if (bQuads)
        {
            const float d0 = p.DistanceFromTriangleSquared(cMesh.QuadVertexPosition(f, 0), cMesh.QuadVertexPosition(f, 1),
                                                           cMesh.QuadVertexPosition(f, 2), a);
            const float d1 = p.DistanceFromTriangleSquared(cMesh.QuadVertexPosition(f, 2), cMesh.QuadVertexPosition(f, 3),
                                                           cMesh.QuadVertexPosition(f, 0), b);
            d = d1 < d0 ? d1 : d0;
            // Turns corner weights into quad coordinates, with corners 0 to 3 at (0,0), (1,0),
            // (1,1) and (0,1). Weights 0.2, 0.3, 0.5 in 0-1-2 give u = 0.3 + 0.5 = 0.8 and v =
            // 0.5; the same weights in 2-3-0 give u = 0.2 and v = 0.2 + 0.3 = 0.5.
            u = d1 < d0 ? b[0] : a[1] + a[2];
            v = d1 < d0 ? b[0] + b[1] : a[2];
        }
        else
        {
            d = p.DistanceFromTriangleSquared(cMesh.TriangleVertexPosition(f, 0), cMesh.TriangleVertexPosition(f, 1),
                                              cMesh.TriangleVertexPosition(f, 2), a);
            u = a[1];
            v = a[2];
        }
        // Negated so that a NaN distance is skipped as well as an equal one.
        if (!(d < fBest))
            continue;
        fBest = d;
        r = {true, f, d, u, v};
    }
    // The limit is inclusive and applied once the scan is over. A nearest face beyond it leaves
    // its data in r with m_bFound false, so the flag has to be read first.
    r.m_bFound = r.m_bFound && r.m_fDistanceSquared <= fLimit;
    return r;
}

test::PickFaceList Shifted(test::PickFaceList cList, const Vector &cOffset)
{
    for (Vector &p : cList.m_aPositions)
        p = p + cOffset;
    return cList;
}

std::vector<Vector> RandomPoints(unsigned n, const Vector &cLow, const Vector &cHigh, unsigned iSeed)
{
    std::mt19937 cRandom(iSeed);
    std::uniform_real_distribution<float> x(cLow.x, cHigh.x), y(cLow.y, cHigh.y), z(cLow.z, cHigh.z);
    std::vector<Vector> a;
    for (unsigned i = 0; i < n; ++i)
        a.push_back(Vector(x(cRandom), y(cRandom), z(cRandom)));
    return a;
}

} // namespace

TEST(BTPickerNearest, AgreesWithAScanOfEveryFace)
{
    struct Case
    {
        const char *m_pName;
        test::PickFaceList m_cList;
        Vector m_cLow, m_cHigh;
        // Compared with squared distances: 2500 means 50 units, 400 means 20.
        float m_fLimit;
    };
    const Case aCases[] = {
        {"quad soup", test::FaceSoup(1500, 1000.0f, true, 31), Vector(-100, -100, -100), Vector(1100, 1100, 1100), 1e12f},
        {"triangle soup", test::FaceSoup(2000, 1000.0f, false, 32), Vector(-100, -100, -100), Vector(1100, 1100, 1100), 2500.0f},
        {"quad grid", test::WavyGrid(40, 10.0f, 60.0f, true, 33), Vector(-20, -20, -90), Vector(420, 420, 90), 400.0f},
        {"triangle grid", test::WavyGrid(30, 10.0f, 40.0f, false, 34), Vector(-20, -20, -60), Vector(320, 320, 60), 1e12f},
        // Small faces far from the origin: the rounding of the spheres must not prune a winner.
        {"far from the origin", Shifted(test::NoisySphere(40, 20, 5.0f, 0.05f, true, 35), Vector(20000, -20000, 5000)),
         Vector(19992, -20008, 4992), Vector(20008, -19992, 5008), 1e12f},
    };
    for (const Case &c : aCases)
    {
        auto pMesh = test::MakePickMesh(c.m_cList);
        BTPicker cPicker;
        cPicker.SetMesh(pMesh.get());
        std::vector<Vector> aPoints = RandomPoints(2000, c.m_cLow, c.m_cHigh, 36);
        // Corners, where several faces are equally near.
        for (unsigned v = 0; v < pMesh->VertexCount(); v += 7)
            aPoints.push_back(pMesh->VertexPosition(v));
        unsigned iFound = 0;
        for (size_t i = 0; i < aPoints.size(); ++i)
        {
            const Nearest cTruth = ScanFaces(*pMesh, aPoints[i], c.m_fLimit);
            SurfacePoint cPoint;
            float fDistance = -1.0f;
            const bool bFound = cPicker.PickNearest(aPoints[i], c.m_fLimit, cPoint, fDistance);
            // A wrong found flag or face stops the test, since the comparisons after it would mean
            // nothing.
            ASSERT_EQ(bFound, cTruth.m_bFound) << c.m_pName << " point " << i;
            if (!bFound)
            {
                EXPECT_EQ(cPoint.m_pMesh, nullptr) << "nothing written";
                continue;
            }
            ++iFound;
            ASSERT_EQ(cPoint.m_iFace, cTruth.m_iFace) << c.m_pName << " point " << i;
            EXPECT_EQ(cPoint.m_pMesh, pMesh.get());
            // Compared exactly, so a change in the picker's arithmetic that alters even the last
            // bit fails here.
            EXPECT_EQ(fDistance, cTruth.m_fDistanceSquared);
            EXPECT_EQ(cPoint.m_cFaceCoordinates.x, cTruth.m_fU);
            EXPECT_EQ(cPoint.m_cFaceCoordinates.y, cTruth.m_fV);
            EXPECT_EQ(cPoint.m_cFaceCoordinates.z, 0.0f);
        }
        // Keeps a case from passing on misses alone: more than a tenth of its points must find a
        // face.
        EXPECT_GT(iFound, aPoints.size() / 10) << c.m_pName;
    }
}

TEST(BTPickerNearest, ThreadsQueryingOnePickerGetTheAnswersOfOne)
{
    auto pMesh = test::MakePickMesh(test::WavyGrid(60, 10.0f, 60.0f, true, 41));
    BTPicker cPicker;
    cPicker.SetMesh(pMesh.get());
    const std::vector<Vector> aPoints = RandomPoints(6000, Vector(-20, -20, -90), Vector(620, 620, 90), 42);
    // A miss becomes face −1, which no face of this mesh has, so hits and misses cannot compare
    // equal.
    auto Query = [&](size_t i) {
        SurfacePoint c;
        float d = 0.0f;
        return cPicker.PickNearest(aPoints[i], 900.0f, c, d) ? std::tuple(int(c.m_iFace), d, c.m_cFaceCoordinates.x)
                                                             : std::tuple(-1, 0.0f, 0.0f);
    };
    std::vector<std::tuple<int, float, float>> aOne(aPoints.size()), aMany(aPoints.size());
    for (size_t i = 0; i < aPoints.size(); ++i)
        aOne[i] = Query(i);
    std::vector<std::thread> aThreads;
    for (unsigned t = 0; t < 6; ++t)
        aThreads.emplace_back([&, t] {
            // Thread 1 takes points 1, 7, 13 and so on, so no two threads write the same element
            // and no lock is needed. The step has to equal the number of threads, or points would
            // be left out or done twice.
            for (size_t i = t; i < aPoints.size(); i += 6)
                aMany[i] = Query(i);
        });
    for (std::thread &c : aThreads)
        c.join();
    EXPECT_EQ(aMany, aOne);
}

TEST(BTPickerNearest, WithoutTreeRaisesAnErrorAndAnEmptyMeshFindsNothing)
{
    BTPicker cPicker;
    SurfacePoint cPoint;
    float fDistance = 0.0f;
    try
    {
        cPicker.PickNearest(Vector(), 1.0f, cPoint, fDistance);
        ADD_FAILURE() << "no error raised";
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Message(), QStringLiteral("Mesh not yet specified for balanced picking"));
        EXPECT_STREQ(pError->Function(), "BTPicker::PickNearest");
        // The error arrives as a pointer, so it is discarded once its fields have been read.
        pError->Discard();
    }
    test::PickFaceList cEmpty;
    auto pMesh = test::MakePickMesh(cEmpty);
    cPicker.SetMesh(pMesh.get());
    // The huge limit rules out distance as the reason for finding nothing.
    EXPECT_FALSE(cPicker.PickNearest(Vector(), 1e30f, cPoint, fDistance));
}
