// The concrete mesh's boxes around its texture coordinates and the guarded lookup of a face
// corner's coordinate.
#include "Error.h"
#include "mesh/XMesh.h"

#include "support/ExpectError.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kalvex;
using kalvex::test::ServiceFixture;

namespace {

void SetCoordinates(XMesh &cMesh, const std::vector<TC> &aCoordinates)
{
    cMesh.SetTCCount(unsigned(aCoordinates.size()));
    for (unsigned i = 0; i < aCoordinates.size(); ++i)
        cMesh.VertexTC(i) = aCoordinates[i];
}

AxisAlignedBoundingBox Box(float fLowU, float fLowV, float fHighU, float fHighV)
{
    return AxisAlignedBoundingBox(Vector(fLowU, fLowV, 0.0f), Vector(fHighU, fHighV, 0.0f));
}

/// Expects the texture coordinate of the face corner to raise the error with the message.
void ExpectTCError(XMesh &cMesh, unsigned iFace, unsigned iCorner, const char *pMessage)
{
    SCOPED_TRACE(testing::Message() << "face " << iFace << " corner " << iCorner);
    kalvex::test::ExpectError([&] { cMesh.FaceVertexTC(iFace, iCorner); }, QLatin1String(pMessage));
}

} // namespace

TEST(XMeshTCBounds, BoxesCoverTheCoordinatesAndTheirTiles)
{
    const struct
    {
        std::vector<TC> m_aCoordinates;
        bool m_bSpan;
        AxisAlignedBoundingBox m_cBox;
        AxisAlignedBoundingBox m_cTiles;
    } aCases[] = {
        {{{0.1f, 0.2f}, {0.9f, 0.5f}, {0.5f, 0.8f}}, true, Box(0.1f, 0.2f, 0.9f, 0.8f), Box(0, 0, 1, 1)},
        {{{0, 0}, {1, 1}}, true, Box(0, 0, 1, 1), Box(0, 0, 1, 1)},
        // Within the tolerance above a whole number counts as on it.
        {{{0.99995f, 0}, {2.00005f, 1}}, true, Box(0.99995f, 0, 2.00005f, 1), Box(0, 0, 2, 1)},
        {{{0.5f, 0.2f}, {2.5f, 0.8f}}, true, Box(0.5f, 0.2f, 2.5f, 0.8f), Box(0, 0, 3, 1)},
        {{{-0.5f, 0}, {0.5f, 1}}, true, Box(-0.5f, 0, 0.5f, 1), Box(-1, 0, 1, 1)},
        {{{1.5f, 2.25f}, {3.25f, 2.75f}}, true, Box(1.5f, 2.25f, 3.25f, 2.75f), Box(1, 2, 4, 3)},
        // No span in u, one coordinate, none: the unit boxes.
        {{{0.3f, 0.1f}, {0.3f, 0.9f}}, false, Box(0, 0, 1, 1), Box(0, 0, 1, 1)},
        {{{5, 5}}, false, Box(0, 0, 1, 1), Box(0, 0, 1, 1)},
        {{}, false, Box(0, 0, 1, 1), Box(0, 0, 1, 1)},
    };
    for (const auto &c : aCases)
    {
        ServiceFixture cServices;
        XMesh cMesh;
        SetCoordinates(cMesh, c.m_aCoordinates);
        EXPECT_EQ(cMesh.CalculateTCBounds(), c.m_bSpan) << c.m_aCoordinates.size();
        EXPECT_EQ(cMesh.TCBox(false), c.m_cBox);
        EXPECT_EQ(cMesh.IntegerTCBox(false), c.m_cTiles);
        EXPECT_EQ(cServices.m_cApplication.m_sProgressText, QStringLiteral("calculating tc bounds..."));
        EXPECT_EQ(cServices.m_cApplication.m_iProgressEnds, cServices.m_cApplication.m_iProgressStarts);
    }
}

TEST(XMeshTCBounds, BoxesStayCachedWhileTheVirtualBoxRecomputes)
{
    ServiceFixture cServices;
    XMesh cMesh;
    SetCoordinates(cMesh, {{0.25f, 0.25f}, {0.75f, 0.5f}});
    EXPECT_EQ(cMesh.TCBox(false), Box(0.25f, 0.25f, 0.75f, 0.5f));
    EXPECT_EQ(cServices.m_cApplication.m_iProgressStarts, 1);

    cMesh.VertexTC(1) = TC(1.5f, 0.5f);
    EXPECT_EQ(cMesh.TCBox(false), Box(0.25f, 0.25f, 0.75f, 0.5f));
    EXPECT_EQ(cMesh.IntegerTCBox(false), Box(0, 0, 1, 1));
    EXPECT_EQ(cServices.m_cApplication.m_iProgressStarts, 1);
    EXPECT_EQ(cMesh.TCBoundingBox(), Box(0.25f, 0.25f, 1.5f, 0.5f));
    EXPECT_EQ(cMesh.IntegerTCBox(false), Box(0, 0, 2, 1));
    cMesh.VertexTC(0) = TC(0.5f, 0.0f);
    EXPECT_EQ(cMesh.TCBoundingBox(), Box(0.5f, 0.0f, 1.5f, 0.5f));
    EXPECT_EQ(cMesh.TCBox(true), Box(0.5f, 0.0f, 1.5f, 0.5f));

    // 100 coordinates: a progress step every 16.
    std::vector<TC> aMany(100, TC(0.5f, 0.5f));
    aMany[99] = TC(0.75f, 0.75f);
    SetCoordinates(cMesh, aMany);
    cMesh.CalculateTCBounds();
    EXPECT_EQ(cServices.m_cApplication.m_iProgressTotal, 6);
    EXPECT_EQ(cServices.m_cApplication.m_iProgressValue, 7);
}

TEST(XMeshTCBounds, FaceVertexTCRefusesLookupsOutsideTheArrays)
{
    ServiceFixture cServices;
    XMesh cMesh;
    cMesh.SetVertexCount(4);
    cMesh.SetFaceCount(2);
    ExpectTCError(cMesh, 0, 0, "Mesh has no texture coordinates");

    SetCoordinates(cMesh, {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {0.7f, 0.8f}});
    for (unsigned f = 0; f < 2; ++f)
        for (unsigned k = 0; k < 4; ++k)
            cMesh.SetQuadTCI(f, k, (f + k) % 4);
    EXPECT_EQ(cMesh.FaceVertexTC(1, 2), TC(0.7f, 0.8f));
    EXPECT_EQ(&cMesh.FaceVertexTC(0, 1), &cMesh.VertexTC(1));

    cMesh.SetQuadTCI(1, 3, 4); // equal to the TC count
    ExpectTCError(cMesh, 1, 3, "Invalid texture coordinate index");
    ExpectTCError(cMesh, 2, 0, "Invalid texture coordinate index");
    ExpectTCError(cMesh, 0, 4, "Invalid texture coordinate index");

    // Without the TC-index component the mesh has no texture coordinates, whatever it holds.
    cMesh.RemoveFaceComponent(Topology::compTCI);
    ExpectTCError(cMesh, 0, 0, "Mesh has no texture coordinates");
}
