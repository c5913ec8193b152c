// Meshes made, written and read back by OpenMesh (grids, closed subdivided boxes, a triangulated
// box and random polygon soups with n-gons and texture coordinates per corner), translated into
// the SDK's mesh polygon by polygon: counts, sizes, control points, positions, the triangle test
// and the UVs of every polygon vertex must be OpenMesh's.
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"

#include "../../ManagedObjects.h"

#include <OpenMesh/Core/IO/MeshIO.hh>
#include <OpenMesh/Core/Mesh/PolyMesh_ArrayKernelT.hh>
#include <OpenMesh/Core/System/omstream.hh>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_mesh_oracle_test {

using OracleMesh = OpenMesh::PolyMesh_ArrayKernelT<>;
using OracleVertex = OracleMesh::VertexHandle;

/// A grid of w × h quadrilaterals in the XY plane, UVs from the positions.
void MakeGrid(OracleMesh &pMesh, int pWidth, int pHeight)
{
    std::vector<OracleVertex> lVertices;
    for (int y = 0; y <= pHeight; ++y)
        for (int x = 0; x <= pWidth; ++x)
            lVertices.push_back(pMesh.add_vertex(OracleMesh::Point(float(x), float(y), 0.0f)));
    for (int y = 0; y < pHeight; ++y)
        for (int x = 0; x < pWidth; ++x) {
            const int lCorner = y * (pWidth + 1) + x;
            pMesh.add_face(std::vector<OracleVertex>{lVertices[lCorner], lVertices[lCorner + 1],
                                                     lVertices[lCorner + pWidth + 2], lVertices[lCorner + pWidth + 1]});
        }
}

/// The surface of the box [0, n]^3 cut into n × n quadrilaterals per side, sides sharing their
/// edge vertices, every face turned outwards.
void MakeBox(OracleMesh &pMesh, int pCuts)
{
    std::map<std::array<int, 3>, OracleVertex> lVertices;
    auto lVertex = [&](const std::array<int, 3> &pAt) {
        auto lFound = lVertices.find(pAt);
        if (lFound != lVertices.end())
            return lFound->second;
        const OracleVertex lNew = pMesh.add_vertex(OracleMesh::Point(float(pAt[0]), float(pAt[1]), float(pAt[2])));
        lVertices.emplace(pAt, lNew);
        return lNew;
    };
    for (int a = 0; a < 3; ++a)
        for (int lSide : {0, pCuts}) {
            const int u = (a + 1) % 3;
            const int v = (a + 2) % 3;
            for (int i = 0; i < pCuts; ++i)
                for (int j = 0; j < pCuts; ++j) {
                    std::vector<OracleVertex> lQuad;
                    for (const auto &lStep : {std::array<int, 2>{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
                        std::array<int, 3> lAt{};
                        lAt[a] = lSide;
                        lAt[u] = i + lStep[0];
                        lAt[v] = j + lStep[1];
                        lQuad.push_back(lVertex(lAt));
                    }
                    // u × v points along +a: the far side keeps the order, the near one reverses it.
                    if (lSide == 0)
                        std::reverse(lQuad.begin(), lQuad.end());
                    pMesh.add_face(lQuad);
                }
        }
}

/// Polygons of 3 to 9 corners, each with vertices of its own at random places.
void MakeSoup(OracleMesh &pMesh, int pPolygons, unsigned pSeed)
{
    std::mt19937 lRandom(pSeed);
    std::uniform_int_distribution<int> lCorners(3, 9);
    std::uniform_real_distribution<float> lPlace(-10.0f, 10.0f);
    for (int p = 0; p < pPolygons; ++p) {
        const int lCount = lCorners(lRandom);
        const float cx = lPlace(lRandom), cy = lPlace(lRandom), cz = lPlace(lRandom);
        std::vector<OracleVertex> lPolygon;
        // A convex n-gon around its centre, so that every polygon is a valid face.
        for (int c = 0; c < lCount; ++c) {
            const float lAngle = 6.2831853f * float(c) / float(lCount);
            lPolygon.push_back(pMesh.add_vertex(OracleMesh::Point(cx + std::cos(lAngle), cy + std::sin(lAngle), cz)));
        }
        pMesh.add_face(lPolygon);
    }
}

/// Texture coordinates on every face corner: random ones, or for lattice meshes the position.
void SetCornerUVs(OracleMesh &pMesh, unsigned pSeed)
{
    std::mt19937 lRandom(pSeed);
    std::uniform_real_distribution<float> lUV(0.0f, 1.0f);
    for (auto lFace : pMesh.faces())
        for (auto lCorner : pMesh.fh_range(lFace))
            pMesh.set_texcoord2D(lCorner, OracleMesh::TexCoord2D(lUV(lRandom), lUV(lRandom)));
}

/// Written by OpenMesh as a file, then read back by OpenMesh with the corner UVs.
OracleMesh WriteAndReadBack(OracleMesh &pMesh, const std::string &pName)
{
    const std::filesystem::path lFile =
        std::filesystem::temp_directory_path() / ("kalvex_pqx_mesh_" + std::to_string(getpid()) + "_" + pName + ".obj");
    OpenMesh::IO::Options lWrite = OpenMesh::IO::Options::FaceTexCoord;
    // The writer reports every file on its log; the test's output stays its own.
    omlog().disable();
    EXPECT_TRUE(OpenMesh::IO::write_mesh(pMesh, lFile.string(), lWrite, 10));
    omlog().enable();
    OracleMesh lRead;
    lRead.request_halfedge_texcoords2D();
    OpenMesh::IO::Options lReadOptions = OpenMesh::IO::Options::FaceTexCoord;
    EXPECT_TRUE(OpenMesh::IO::read_mesh(lRead, lFile.string(), lReadOptions));
    EXPECT_TRUE(lReadOptions.face_has_texcoord());
    std::filesystem::remove(lFile);
    return lRead;
}

/// The OpenMesh mesh as the SDK's: control points, then each face with a UV per corner.
void Translate(const OracleMesh &pFrom, KPqxMesh &pTo)
{
    pTo.InitControlPoints(int(pFrom.n_vertices()));
    for (auto lVertex : pFrom.vertices()) {
        const OracleMesh::Point &lPoint = pFrom.point(lVertex);
        pTo.SetControlPointAt(KPqxVector4(lPoint[0], lPoint[1], lPoint[2]), lVertex.idx());
    }
    pTo.InitTextureUVIndices(KPqxLayerElement::eBY_POLYGON_VERTEX);
    int lUVIndex = 0;
    for (auto lFace : pFrom.faces()) {
        pTo.BeginPolygon();
        for (auto lCorner : pFrom.fh_range(lFace)) {
            const OracleMesh::TexCoord2D &lUV = pFrom.texcoord2D(lCorner);
            pTo.AddTextureUV(KPqxVector2(lUV[0], lUV[1]));
            pTo.AddPolygon(pFrom.to_vertex_handle(lCorner).idx(), lUVIndex++);
        }
        pTo.EndPolygon();
    }
}

class PqxMeshOracle : public ManagedObjects
{
};

TEST_F(PqxMeshOracle, TranslatedMeshesAnswerWhatOpenMeshReads)
{
    struct Case
    {
        std::string mName;
        std::function<void(OracleMesh &)> mMake;
    };
    const Case lCases[] = {
        {"grid", [](OracleMesh &m) { MakeGrid(m, 7, 5); }},
        {"strip", [](OracleMesh &m) { MakeGrid(m, 40, 1); }},
        {"box", [](OracleMesh &m) { MakeBox(m, 1); }},
        {"subdivided box", [](OracleMesh &m) { MakeBox(m, 6); }},
        {"triangulated box",
         [](OracleMesh &m) {
             MakeBox(m, 3);
             m.triangulate();
         }},
        {"soup", [](OracleMesh &m) { MakeSoup(m, 300, 17); }},
        {"soup of other seed", [](OracleMesh &m) { MakeSoup(m, 120, 2024); }},
    };
    for (const Case &c : lCases) {
        SCOPED_TRACE(c.mName);
        OracleMesh lMade;
        lMade.request_halfedge_texcoords2D();
        c.mMake(lMade);
        ASSERT_GT(lMade.n_faces(), 0u);
        SetCornerUVs(lMade, unsigned(c.mName.size()));
        const OracleMesh lOracle = WriteAndReadBack(lMade, std::to_string(&c - lCases));
        ASSERT_EQ(lOracle.n_faces(), lMade.n_faces()) << "OpenMesh reads what it wrote";

        KPqxMesh *lMesh = KPqxMesh::Create(mManager, c.mName.c_str());
        Translate(lOracle, *lMesh);

        ASSERT_EQ(lMesh->GetPolygonCount(), int(lOracle.n_faces()));
        ASSERT_EQ(lMesh->GetControlPointsCount(), int(lOracle.n_vertices()));
        bool lTriangles = true;
        int lCorners = 0;
        KPqxArray<KPqxVector2> lAllUVs;
        ASSERT_TRUE(lMesh->GetPolygonVertexUVs("", lAllUVs));
        for (auto lFace : lOracle.faces()) {
            const int p = lFace.idx();
            const int lValence = int(lOracle.valence(lFace));
            lTriangles = lTriangles && lValence == 3;
            ASSERT_EQ(lMesh->GetPolygonSize(p), lValence) << "polygon " << p;
            EXPECT_EQ(lMesh->GetPolygonVertexStart(p), lCorners);
            int i = 0;
            for (auto lCorner : lOracle.fh_range(lFace)) {
                const OracleVertex lVertex = lOracle.to_vertex_handle(lCorner);
                ASSERT_EQ(lMesh->GetPolygonVertex(p, i), lVertex.idx()) << "polygon " << p << " corner " << i;
                const OracleMesh::Point &lPoint = lOracle.point(lVertex);
                const KPqxVector4 &lControl = lMesh->GetControlPoints()[lVertex.idx()];
                EXPECT_EQ(lControl, KPqxVector4(lPoint[0], lPoint[1], lPoint[2])) << "vertex " << lVertex.idx();
                const OracleMesh::TexCoord2D &lExpected = lOracle.texcoord2D(lCorner);
                KPqxVector2 lUV;
                ASSERT_TRUE(lMesh->GetPolygonVertexUV(p, i, "", lUV));
                EXPECT_EQ(lUV, KPqxVector2(lExpected[0], lExpected[1])) << "polygon " << p << " corner " << i;
                EXPECT_EQ(lAllUVs[lCorners + i], lUV);
                ++i;
            }
            lCorners += lValence;
        }
        EXPECT_EQ(lMesh->GetPolygonVertexCount(), lCorners);
        EXPECT_EQ(lAllUVs.GetCount(), lCorners);
        EXPECT_EQ(lMesh->IsTriangleMesh(), lTriangles);
        EXPECT_FALSE(lMesh->HasBadPolygons());
    }
}

} // namespace pqx_mesh_oracle_test
