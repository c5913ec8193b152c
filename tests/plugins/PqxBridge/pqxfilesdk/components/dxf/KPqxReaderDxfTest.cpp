// The DXF reader: 3DFACEs, polyface POLYLINEs, colours and materials, the three object
// derivations, blocks and their placement, the reference node and axes, the driver's errors
// and numbers under a decimal-comma locale. Fixtures are small DXF texts written into a
// scratch folder.
#include "dxf/KPqxReaderDxf.h"

#include "../../DecimalCommaLocale.h"
#include "DxfTestText.h"
#include "core/documents/KPqxScene.h"
#include "dxf/DxfColors.h"
#include "fileio/KPqxFormatOptions.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"
#include "support/pqx/PqxFormatFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace pqx_dxf_reader_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;
namespace fs = std::filesystem;

class PqxDxfReader : public PqxFormatFixture
{
protected:
    PqxDxfReader()
        : mFolder(fs::path(PQX_FORMATS_SCRATCH) /
                  ("dxf_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()))
        , mSettings(KPqxIOSettings::Create(mManager, "IOSRoot"))
    {
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
        DxfImportOptionsFiller(*mSettings, nullptr);
    }
    ~PqxDxfReader() override
    {
        mSettings->Destroy();
        std::error_code lError;
        fs::remove_all(mFolder, lError);
    }

    std::string WriteDxf(const std::string &pText) const
    {
        const fs::path lPath = mFolder / "in.dxf";
        std::ofstream(lPath, std::ios::binary) << pText;
        return lPath.string();
    }
    /// Reads the text into a fresh scene with the options; whether the read succeeded. The
    /// message text and the error code are kept.
    bool ReadDxf(const std::string &pText, int pDerivation = 0, bool pWeld = true, bool pReferenceNode = false)
    {
        mSettings->SetEnumProp("Import|AdvOptGrp|Dxf|ObjectDerivation", pDerivation);
        mSettings->SetBoolProp("Import|AdvOptGrp|Dxf|WeldVertices", pWeld);
        mSettings->SetBoolProp("Import|AdvOptGrp|Dxf|ReferenceNode", pReferenceNode);
        const std::string lPath = WriteDxf(pText);
        mScene->Clear();
        KPqxReaderDxf lReader(*mManager, 2);
        lReader.SetIOSettings(mSettings);
        EXPECT_TRUE(lReader.FileOpen(lPath.c_str()));
        const bool lRead = lReader.Read(mScene);
        KString lMessages;
        lReader.GetMessageText(lMessages);
        mMessages = lMessages.BufferConst();
        mErrorCode = lReader.GetLastErrorID();
        lReader.FileClose();
        return lRead;
    }
    KPqxNode *Root() const { return mScene->GetRootNode(); }
    static std::vector<std::string> ChildNames(KPqxNode *pNode)
    {
        std::vector<std::string> lNames;
        for (int i = 0; i < pNode->GetChildCount(); ++i)
            lNames.emplace_back(pNode->GetChild(i)->GetName());
        return lNames;
    }
    KPqxMesh *MeshAt(int pIndex) const
    {
        KPqxNode *lNode = pIndex < Root()->GetChildCount() ? Root()->GetChild(pIndex) : nullptr;
        return lNode ? lNode->GetMesh() : nullptr;
    }
    static std::vector<int> PolygonVertices(const KPqxMesh &pMesh)
    {
        return std::vector<int>(pMesh.GetPolygonVertices(), pMesh.GetPolygonVertices() + pMesh.GetPolygonVertexCount());
    }
    static std::vector<int> MaterialIndices(const KPqxMesh &pMesh)
    {
        std::vector<int> lIndices;
        KPqxLayerElementArrayTemplate<int> *lArray = nullptr;
        if (pMesh.GetMaterialIndices(&lArray))
            for (int i = 0; i < lArray->GetCount(); ++i)
                lIndices.push_back(lArray->GetAt(i));
        return lIndices;
    }
    static void ExpectVector(const pqxDouble3 &pActual, const DxfCorner &pExpected)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pActual[c], pExpected[size_t(c)], 1e-9) << "component " << c;
    }
    static void ExpectPoint(const KPqxVector4 &pActual, const DxfCorner &pExpected)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pActual[c], pExpected[size_t(c)], 1e-9) << "component " << c;
    }

    /// The scene holds one node "3DFACE" whose mesh is the polygon of the first corners given,
    /// in reverse order; or no node for a count of 0.
    void ExpectFaceMesh(const std::array<DxfCorner, 4> &pCorners, int pCount) const
    {
        if (pCount == 0) {
            EXPECT_EQ(Root()->GetChildCount(), 0);
            return;
        }
        ASSERT_EQ(ChildNames(Root()), std::vector<std::string>{"3DFACE"});
        const KPqxMesh &lMesh = *MeshAt(0);
        ASSERT_EQ(lMesh.GetControlPointsCount(), pCount);
        ASSERT_EQ(lMesh.GetPolygonCount(), 1);
        EXPECT_EQ(lMesh.GetPolygonSize(0), pCount);
        // As its own mesh, the last corner comes first; DXF's (x, y, z) is (x, z, -y).
        for (int c = 0; c < pCount; ++c) {
            const DxfCorner &lCorner = pCorners[size_t(pCount - 1 - c)];
            ExpectPoint(lMesh.GetControlPoints()[c], {lCorner[0], lCorner[2], -lCorner[1]});
            EXPECT_EQ(lMesh.GetPolygonVertex(0, c), c);
        }
    }

    fs::path mFolder;
    KPqxIOSettings *mSettings;
    std::string mMessages;
    int mErrorCode = -1;
};

// A unit square's corners in DXF's xy plane at height 3.
const std::array<DxfCorner, 4> cDxfSquare = {{{0, 0, 3}, {1, 0, 3}, {1, 1, 3}, {0, 1, 3}}};

TEST_F(PqxDxfReader, AFaceBecomesAQuadATriangleOrNothing)
{
    struct Case
    {
        const char *mWhat;
        std::array<DxfCorner, 4> mCorners;
        int mExpectedCorners;
    };
    const Case cCases[] = {
        {"quad", cDxfSquare, 4},
        {"fourth on third", {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}}}, 3},
        {"fourth within 1e-6 of third", {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1 + 5e-7, 0}}}, 3},
        {"first two equal, fourth on third", {{{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}}}, 0},
        {"triangle with a repeated corner", {{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}}}, 0},
        {"all four on one point", {{{2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}}}, 0},
    };
    for (const Case &lCase : cCases) {
        SCOPED_TRACE(lCase.mWhat);
        ASSERT_TRUE(ReadDxf(DxfFile(DxfFace("0", lCase.mCorners)), 1));
        ExpectFaceMesh(lCase.mCorners, lCase.mExpectedCorners);
    }

    // A triangle written with its first corner repeated is the triangle of the other three.
    ASSERT_TRUE(ReadDxf(DxfFile(DxfFace("0", {{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}})), 1));
    ExpectFaceMesh({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}}}, 3);
}

TEST_F(PqxDxfReader, FacesOfALayerShareWeldedPoints)
{
    // Two triangles on layer "A" sharing the edge from (1, 0, 0) to (0, 1, 0).
    const std::string lFaces = DxfFace("A", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}}}) +
                               DxfFace("A", {{{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 0}}});
    for (const bool lWeld : {true, false}) {
        SCOPED_TRACE(lWeld);
        ASSERT_TRUE(ReadDxf(DxfFile(lFaces), 0, lWeld));
        ASSERT_EQ(ChildNames(Root()), std::vector<std::string>{"A"});
        const KPqxMesh &lMesh = *MeshAt(0);
        EXPECT_EQ(lMesh.GetControlPointsCount(), lWeld ? 4 : 6);
        EXPECT_EQ(lMesh.GetPolygonCount(), 2);
        // Gathered corners run in reverse order too: the second face's (0, 1, 0) is welded to
        // the first face's.
        EXPECT_EQ(PolygonVertices(lMesh), lWeld ? (std::vector<int>{0, 1, 2, 0, 3, 1})
                                                : (std::vector<int>{0, 1, 2, 3, 4, 5}));
    }
}

TEST_F(PqxDxfReader, PolyfaceFacesNameTheirPolylinesPoints)
{
    const std::vector<DxfCorner> lPoints = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    struct Case
    {
        const char *mWhat;
        std::array<int, 4> mFace;
        std::vector<int> mVertices; // empty: skipped
    };
    const Case cCases[] = {
        {"triangle, reversed", {1, 2, 3, 0}, {2, 1, 0}},
        {"quad, reversed", {1, 2, 3, 4}, {3, 2, 1, 0}},
        {"invisible edges", {-1, 2, -3, 0}, {2, 1, 0}},
        {"zero in 71", {0, 2, 3, 0}, {}},
        {"zero in 73", {1, 2, 0, 4}, {}},
        {"triangle with a repeated number", {1, 2, 2, 0}, {}},
        {"triangle with a repeated point, one edge invisible", {1, 2, -1, 0}, {}},
        {"a point the polyline does not have", {1, 2, 5, 0}, {}},
        {"far beyond the points", {1, 2, 2147483647, 0}, {}},
    };
    for (const Case &lCase : cCases) {
        SCOPED_TRACE(lCase.mWhat);
        ASSERT_TRUE(ReadDxf(DxfFile(DxfPolyface("0", lPoints, {lCase.mFace, {1, 2, 3, 0}}))));
        ASSERT_EQ(Root()->GetChildCount(), 1);
        const KPqxMesh &lMesh = *MeshAt(0);
        EXPECT_EQ(lMesh.GetControlPointsCount(), 4);
        std::vector<int> lExpected = lCase.mVertices;
        lExpected.insert(lExpected.end(), {2, 1, 0});
        EXPECT_EQ(PolygonVertices(lMesh), lExpected);
    }

    // A second polyline of the layer numbers its own points, after the first one's.
    ASSERT_TRUE(ReadDxf(DxfFile(DxfPolyface("L", lPoints, {{1, 2, 3, 4}}) +
                                DxfPolyface("L", {{5, 5, 5}, {6, 5, 5}, {6, 6, 5}}, {{1, 2, 3, 0}, {1, 2, 4, 0}}))));
    ASSERT_EQ(ChildNames(Root()), std::vector<std::string>{"L"});
    EXPECT_EQ(MeshAt(0)->GetControlPointsCount(), 7);
    EXPECT_EQ(PolygonVertices(*MeshAt(0)), (std::vector<int>{3, 2, 1, 0, 6, 5, 4}));
}

TEST_F(PqxDxfReader, ALargePolyfaceIsOneMesh)
{
    // An 8 by 24 grid of points and its 7 by 23 quads less a few, numbered in the file's way.
    std::vector<DxfCorner> lPoints;
    for (int j = 0; j < 24; ++j)
        for (int i = 0; i < 8; ++i)
            lPoints.push_back({double(i), double(j), 0.0});
    std::vector<std::array<int, 4>> lFaces;
    for (int j = 0; j < 23 && lFaces.size() < 128; ++j)
        for (int i = 0; i < 7 && lFaces.size() < 128; ++i)
            lFaces.push_back({j * 8 + i + 1, j * 8 + i + 2, (j + 1) * 8 + i + 2, -((j + 1) * 8 + i + 1)});
    ASSERT_TRUE(ReadDxf(DxfFile(DxfPolyface("0", lPoints, lFaces)), 1));
    ASSERT_EQ(ChildNames(Root()), std::vector<std::string>{"POLYLINE"});
    EXPECT_EQ(MeshAt(0)->GetControlPointsCount(), 192);
    EXPECT_EQ(MeshAt(0)->GetPolygonCount(), 128);
    EXPECT_EQ(MeshAt(0)->GetPolygonVertex(127, 0), lFaces[127][3] * -1 - 1);
}

TEST_F(PqxDxfReader, ColoursBecomeSharedLambertMaterials)
{
    const std::string lLayers = DxfLayer("Red", 1) + DxfLayer("Green", 3) + DxfLayer("Off", -3);
    // Materials are numbered as the meshes are built, layer by layer in name order.
    // Colour 1, colour 1 again, colour 3, "by layer" (256, no material), no code 62 on a
    // green layer.
    const std::string lFaces = DxfTriangle("A", {0, 0, 0}, 1) + DxfTriangle("A", {2, 0, 0}, 1) +
                               DxfTriangle("A", {4, 0, 0}, 3) + DxfTriangle("A", {6, 0, 0}, 256) +
                               DxfTriangle("Green", {8, 0, 0}) + DxfTriangle("Off", {10, 0, 0});
    ASSERT_TRUE(ReadDxf(DxfFile(lFaces, lLayers)));
    ASSERT_EQ(ChildNames(Root()), (std::vector<std::string>{"A", "Green", "Off"}));
    KPqxNode *lLayerA = Root()->GetChild(0);
    ASSERT_EQ(lLayerA->GetMaterialCount(), 2);
    EXPECT_STREQ(lLayerA->GetMaterial(0)->GetName(), "Material0");
    EXPECT_STREQ(lLayerA->GetMaterial(1)->GetName(), "Material1");
    ExpectVector(KPqxCast<KPqxSurfaceLambert>(lLayerA->GetMaterial(0))->DiffuseColor.Get(), {1, 0, 0});
    ExpectVector(KPqxCast<KPqxSurfaceLambert>(lLayerA->GetMaterial(1))->DiffuseColor.Get(), {0, 1, 0});
    EXPECT_EQ(MaterialIndices(*lLayerA->GetMesh()), (std::vector<int>{0, 0, 1, -1}));

    // The green layer's face takes the material of colour 3 made for the other node.
    KPqxNode *lGreen = Root()->GetChild(1);
    ASSERT_EQ(lGreen->GetMaterialCount(), 1);
    EXPECT_EQ(lGreen->GetMaterial(0), lLayerA->GetMaterial(1));
    EXPECT_EQ(MaterialIndices(*lGreen->GetMesh()), std::vector<int>{0});
    // A layer that is off: its node is hidden, its colour is the number's absolute value.
    KPqxNode *lOff = Root()->GetChild(2);
    EXPECT_EQ(lOff->Visibility.Get(), 0.0);
    EXPECT_FALSE(lOff->Show.Get());
    ASSERT_EQ(lOff->GetMaterialCount(), 1);
    EXPECT_EQ(lOff->GetMaterial(0), lLayerA->GetMaterial(1));
    EXPECT_EQ(lGreen->Visibility.Get(), 1.0);
    EXPECT_TRUE(lGreen->Show.Get());

    // A lone 3DFACE of colour 256 has no material (nor a material element); of colour 5, its
    // material.
    ASSERT_TRUE(ReadDxf(DxfFile(DxfTriangle("X", {0, 0, 0}, 256) + DxfTriangle("X", {2, 0, 0}, 5)), 1));
    ASSERT_EQ(ChildNames(Root()), (std::vector<std::string>{"3DFACE", "3DFACE1"}));
    EXPECT_EQ(Root()->GetChild(0)->GetMaterialCount(), 0);
    EXPECT_EQ(MaterialIndices(*MeshAt(0)), std::vector<int>{});
    ASSERT_EQ(Root()->GetChild(1)->GetMaterialCount(), 1);
    ExpectVector(KPqxCast<KPqxSurfaceLambert>(Root()->GetChild(1)->GetMaterial(0))->DiffuseColor.Get(), {0, 0, 1});
    EXPECT_EQ(MaterialIndices(*MeshAt(1)), std::vector<int>{0});

    // A polyline's faces: the face's own colour, else the polyline's; 256 is no material.
    const std::vector<DxfCorner> lPoints = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    std::string lPolyline = DxfPolyface("0", lPoints, {{1, 2, 3, 0}, {1, 3, 4, 0}}, 2);
    const std::string lFaceVertex = DxfPair(70, "128") + DxfPair(71, "1");
    lPolyline.replace(lPolyline.rfind(lFaceVertex), lFaceVertex.size(), DxfPair(62, "256") + lFaceVertex);
    ASSERT_TRUE(ReadDxf(DxfFile(lPolyline), 1));
    ASSERT_EQ(Root()->GetChild(0)->GetMaterialCount(), 1);
    ExpectVector(KPqxCast<KPqxSurfaceLambert>(Root()->GetChild(0)->GetMaterial(0))->DiffuseColor.Get(), {1, 1, 0});
    EXPECT_EQ(MaterialIndices(*MeshAt(0)), (std::vector<int>{0, -1}));
}

TEST_F(PqxDxfReader, EachDerivationNamesItsNodes)
{
    const std::string lEntities = DxfPolyface("b", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 2, 3, 0}}) +
                                  DxfTriangle("A", {2, 0, 0}) +
                                  DxfPolyface("C", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 2, 3, 0}}) +
                                  DxfPair(0, "LINE") + DxfPair(8, "a") + DxfPoint(10, {0, 0, 0}) +
                                  DxfPoint(11, {1, 1, 1}) + DxfTriangle("a", {4, 0, 0});
    struct Case
    {
        int mDerivation;
        std::vector<std::string> mNames;
        std::vector<int> mPolygons;
    };
    const Case cCases[] = {
        // By layer: "A" and "a" are one layer, in case-blind name order.
        {0, {"A", "b", "C"}, {2, 1, 1}},
        {1, {"POLYLINE", "3DFACE", "POLYLINE1", "3DFACE1"}, {1, 1, 1, 1}},
        {2, {"ENTITIES"}, {4}},
    };
    for (const Case &lCase : cCases) {
        SCOPED_TRACE(lCase.mDerivation);
        ASSERT_TRUE(ReadDxf(DxfFile(lEntities), lCase.mDerivation));
        EXPECT_EQ(ChildNames(Root()), lCase.mNames);
        for (size_t i = 0; i < lCase.mPolygons.size() && i < size_t(Root()->GetChildCount()); ++i)
            EXPECT_EQ(MeshAt(int(i))->GetPolygonCount(), lCase.mPolygons[i]);
    }

    // A file of lines only makes no node under either parent.
    const std::string lLines = DxfPair(0, "LINE") + DxfPoint(10, {0, 0, 0}) + DxfPoint(11, {1, 1, 1});
    for (int lDerivation : {0, 1, 2}) {
        EXPECT_TRUE(ReadDxf(DxfFile(lLines), lDerivation));
        EXPECT_EQ(Root()->GetChildCount(), 0);
    }
    EXPECT_TRUE(ReadDxf(DxfFile(lLines), 0, true, true));
    ASSERT_EQ(ChildNames(Root()), std::vector<std::string>{"Pqx_Root"});
    EXPECT_EQ(Root()->GetChild(0)->GetChildCount(), 0);
}

TEST_F(PqxDxfReader, TheReferenceNodeTurnsTheSdkAxesBack)
{
    ASSERT_TRUE(ReadDxf(DxfFile(DxfFace("A", {{{1, 2, 3}, {2, 2, 3}, {1, 3, 3}, {1, 3, 3}}})), 0, true, true));
    ASSERT_EQ(ChildNames(Root()), std::vector<std::string>{"Pqx_Root"});
    KPqxNode *lReference = Root()->GetChild(0);
    ExpectVector(lReference->LclRotation.Get(), {90, 0, 0});
    ASSERT_EQ(ChildNames(lReference), std::vector<std::string>{"A"});
    // The DXF point (1, 2, 3) is the control point (1, 3, -2, 1), and the world point
    // (1, 2, 3) again.
    KPqxNode *lNode = lReference->GetChild(0);
    const KPqxVector4 lPoint = lNode->GetMesh()->GetControlPoints()[2];
    ExpectPoint(lPoint, {1, 3, -2});
    EXPECT_EQ(lPoint[3], 1.0);
    ExpectPoint(lNode->EvaluateGlobalTransform().MultT(lPoint), {1, 2, 3});
}

TEST_F(PqxDxfReader, AnInsertPlacesItsBlock)
{
    const std::string lBlocks =
        DxfBlock("B", {0, 0, 0}, DxfTriangle("0")) + DxfBlock("Based", {1, 0, 0}, DxfTriangle("0", {1, 0, 0})) +
        DxfBlock("Outer", {0, 0, 0}, DxfTriangle("0") + DxfInsert("B", {0, 0, 5}));
    struct Case
    {
        const char *mWhat;
        std::string mInsert;
        DxfCorner mScaling;
        DxfCorner mRotation;
        DxfCorner mTranslation;
    };
    const Case cCases[] = {
        {"at the origin", DxfInsert("B", {0, 0, 0}), {1, 1, 1}, {0, 0, 0}, {0, 0, 0}},
        {"scaled evenly", DxfInsert("B", {0, 0, 0}, {2, 2, 2}), {2, 2, 2}, {0, 0, 0}, {0, 0, 0}},
        {"scaled by axis", DxfInsert("B", {0, 0, 0}, {1, 2, 3}), {1, 3, 2}, {0, 0, 0}, {0, 0, 0}},
        {"turned", DxfInsert("B", {0, 0, 0}, {1, 1, 1}, 30), {1, 1, 1}, {0, 30, 0}, {0, 0, 0}},
        {"moved", DxfInsert("B", {1, 2, 3}), {1, 1, 1}, {0, 0, 0}, {1, 3, -2}},
    };
    for (const Case &lCase : cCases) {
        SCOPED_TRACE(lCase.mWhat);
        ASSERT_TRUE(ReadDxf(DxfFile(lCase.mInsert, "", lBlocks)));
        ASSERT_EQ(ChildNames(Root()), std::vector<std::string>{"B"});
        KPqxNode *lNode = Root()->GetChild(0);
        ASSERT_NE(lNode->GetMesh(), nullptr);
        ExpectVector(lNode->LclScaling.Get(), lCase.mScaling);
        ExpectVector(lNode->LclRotation.Get(), lCase.mRotation);
        ExpectVector(lNode->LclTranslation.Get(), lCase.mTranslation);
    }

    // A base point lands on the insertion point, however the block is scaled and turned: the
    // block's point (1, 0, 0) is the world point (5, 6, 7), in SDK axes (5, 7, -6).
    ASSERT_TRUE(ReadDxf(DxfFile(DxfInsert("Based", {5, 6, 7}, {2, 3, 4}, 90), "", lBlocks)));
    ASSERT_EQ(ChildNames(Root()), std::vector<std::string>{"Based"});
    KPqxNode *lBased = Root()->GetChild(0);
    const KPqxVector4 *lPoints = lBased->GetMesh()->GetControlPoints();
    const KPqxAffineMatrix &lGlobal = lBased->EvaluateGlobalTransform();
    // The triangle's corners (1, 0, 0), (2, 0, 0), (1, 1, 0), reversed: (1, 1, 0) comes first.
    ExpectPoint(lGlobal.MultT(lPoints[2]), {5, 7, -6});
    // (2, 0, 0) is one unit along x from the base: scaled by 2, turned a quarter to DXF's +y.
    ExpectPoint(lGlobal.MultT(lPoints[1]), {5, 7, -8});

    // Repeated insertions are renamed; a nested one is a child; a missing block is nothing.
    ASSERT_TRUE(ReadDxf(DxfFile(DxfInsert("B", {0, 0, 0}) + DxfInsert("B", {1, 0, 0}) + DxfInsert("Outer", {0, 0, 0}) +
                                    DxfInsert("Missing", {0, 0, 0}),
                                "", lBlocks)));
    ASSERT_EQ(ChildNames(Root()), (std::vector<std::string>{"B", "B1", "Outer"}));
    KPqxNode *lOuter = Root()->GetChild(2);
    ASSERT_EQ(ChildNames(lOuter), std::vector<std::string>{"B2"});
    ExpectVector(lOuter->GetChild(0)->LclTranslation.Get(), {0, 5, 0});
    EXPECT_TRUE(mMessages.empty()) << mMessages;

    // By block, the blocks' nodes join the section's parent beside "ENTITIES".
    ASSERT_TRUE(ReadDxf(DxfFile(DxfTriangle("0") + DxfInsert("B", {0, 0, 0}), "", lBlocks), 2));
    EXPECT_EQ(ChildNames(Root()), (std::vector<std::string>{"B", "ENTITIES"}));
}

TEST_F(PqxDxfReader, BlockInsertionsCannotRecurseOrMultiplyWithoutBound)
{
    // A block inserting itself, and A inserting B inserting A.
    const std::string lBlocks = DxfBlock("Self", {0, 0, 0}, DxfTriangle("0") + DxfInsert("Self", {1, 0, 0})) +
                                DxfBlock("A", {0, 0, 0}, DxfTriangle("0") + DxfInsert("B", {1, 0, 0})) +
                                DxfBlock("B", {0, 0, 0}, DxfTriangle("0") + DxfInsert("A", {1, 0, 0}));
    ASSERT_TRUE(ReadDxf(DxfFile(DxfInsert("Self", {0, 0, 0}) + DxfInsert("A", {0, 0, 0}), "", lBlocks)));
    EXPECT_NE(mMessages.find("Block insertion cycle at block \"Self\"; skipped.\n"), std::string::npos) << mMessages;
    EXPECT_NE(mMessages.find("Block insertion cycle at block \"A\"; skipped.\n"), std::string::npos) << mMessages;
    ASSERT_EQ(ChildNames(Root()), (std::vector<std::string>{"Self", "A"}));
    EXPECT_EQ(Root()->GetChild(0)->GetChildCount(), 0);
    ASSERT_EQ(ChildNames(Root()->GetChild(1)), std::vector<std::string>{"B"});
    EXPECT_EQ(Root()->GetChild(1)->GetChild(0)->GetChildCount(), 0);

    // A chain of 70 blocks each inserting the next stops 64 deep.
    std::string lChain;
    for (int i = 0; i < 70; ++i) {
        // Names built by appending: a concatenated temporary draws a false overflow warning
        // from Release builds.
        std::string lName = "C";
        lName += std::to_string(i);
        std::string lNext = "C";
        lNext += std::to_string(i + 1);
        lChain += DxfBlock(lName, {0, 0, 0}, DxfTriangle("0") + DxfInsert(lNext, {0, 0, 0}));
    }
    ASSERT_TRUE(ReadDxf(DxfFile(DxfInsert("C0", {0, 0, 0}), "", lChain)));
    EXPECT_NE(mMessages.find("Too many block insertions; the rest is skipped.\n"), std::string::npos) << mMessages;
    int lDepth = 0;
    for (KPqxNode *lNode = Root(); lNode->GetChildCount() > 0; lNode = lNode->GetChild(0))
        ++lDepth;
    EXPECT_EQ(lDepth, 64);

    // 60 insertions of a block of 60 insertions of a block of 60 would be 219,660 nodes.
    const std::string lFan = [] {
        std::string lText = DxfBlock("Leaf", {0, 0, 0}, DxfTriangle("0"));
        for (const char *lBlock : {"Mid", "Top"}) {
            std::string lInserts;
            for (int i = 0; i < 60; ++i)
                lInserts += DxfInsert(lBlock == std::string("Mid") ? "Leaf" : "Mid", {double(i), 0, 0});
            lText += DxfBlock(lBlock, {0, 0, 0}, lInserts);
        }
        return lText;
    }();
    std::string lTops;
    for (int i = 0; i < 60; ++i)
        lTops += DxfInsert("Top", {0, double(i), 0});
    ASSERT_TRUE(ReadDxf(DxfFile(lTops, "", lFan)));
    EXPECT_NE(mMessages.find("Too many block insertions; the rest is skipped.\n"), std::string::npos) << mMessages;
    EXPECT_LE(mScene->GetNodeCount(), 100001 + 1);
    EXPECT_GT(mScene->GetNodeCount(), 99000);
}

TEST_F(PqxDxfReader, TheDriverReportsWhatItCannotRead)
{
    KPqxReaderDxf lReader(*mManager, 2);
    EXPECT_FALSE(lReader.FileOpen((mFolder / "missing.dxf").c_str()));
    EXPECT_EQ(lReader.GetLastErrorID(), KPqxReader::eFileNotOpened);
    EXPECT_FALSE(lReader.IsFileOpen());
    EXPECT_FALSE(lReader.Read(mScene));
    EXPECT_EQ(lReader.GetLastErrorID(), KPqxReader::eFileNotOpened);
    EXPECT_FALSE(lReader.Read(nullptr));
    EXPECT_EQ(lReader.GetLastErrorID(), KPqxReader::eInvalidDocumentHandle);
    KPqxDocument *lDocument = KPqxDocument::Create(mManager, "doc");
    EXPECT_FALSE(lReader.Read(lDocument));
    EXPECT_EQ(lReader.GetLastErrorID(), KPqxReader::eDocumentNotSupported);
    lDocument->Destroy();
    EXPECT_TRUE(lReader.GetReadOptions());

    // A file cut before "EOF" keeps the nodes made before the cut.
    const std::string lWhole = DxfFile(DxfTriangle("0") + DxfTriangle("0", {2, 0, 0}));
    const std::string lCut = lWhole.substr(0, lWhole.find("3DFACE", lWhole.find("3DFACE") + 1) + 7);
    EXPECT_FALSE(ReadDxf(lCut, 1));
    EXPECT_EQ(mErrorCode, KPqxReader::eFileCorrupted);
    EXPECT_EQ(mMessages, "Unexpected end of file\n");
    EXPECT_EQ(ChildNames(Root()), std::vector<std::string>{"3DFACE"});
    EXPECT_FALSE(ReadDxf(DxfSection("TABLES", "")));
    EXPECT_EQ(mMessages, "Unexpected end of file\n");

    // A line that is no group code stops the read at that line.
    struct Case
    {
        const char *mLine;
        bool mValid;
    };
    const Case cCases[] = {{"  10 \r", true}, {"1071", true}, {"1072", false}, {"-1", false},
                           {"x", false},      {"", false},    {"10 20", false}, {"99999999999", false}};
    for (const Case &lCase : cCases) {
        SCOPED_TRACE(lCase.mLine);
        const std::string lBefore = DxfPair(0, "SECTION") + DxfPair(2, "ENTITIES") + DxfTriangle("0") + DxfPair(0, "LINE");
        const std::string lText = lBefore + lCase.mLine + "\n1.5\n" + DxfPair(0, "ENDSEC") + DxfPair(0, "EOF");
        EXPECT_EQ(ReadDxf(lText, 1), lCase.mValid) << mMessages;
        if (!lCase.mValid) {
            EXPECT_EQ(mErrorCode, KPqxReader::eFileCorrupted);
            const auto lLine = std::count(lBefore.begin(), lBefore.end(), '\n') + 1;
            EXPECT_EQ(mMessages, "Invalid group code at line " + std::to_string(lLine) + "\n");
            EXPECT_EQ(Root()->GetChildCount(), 1);
        }
    }
}

TEST_F(PqxDxfReader, ValuesAreCutToTheirBuffersAndReadTheSameUnderAnyLocale)
{
    // A layer name of 5,000 bytes is cut to 1,239; a CR LF file reads as an LF one; the name
    // is cut at its first blank.
    const std::string lLong(5000, 'n');
    std::string lText = DxfFile(DxfTriangle(lLong) + DxfTriangle("two words", {2, 0, 0}));
    ASSERT_TRUE(ReadDxf(lText));
    EXPECT_EQ(ChildNames(Root()), (std::vector<std::string>{std::string(1239, 'n'), "two"}));
    std::string lCrLf;
    for (const char c : lText)
        lCrLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ASSERT_TRUE(ReadDxf(lCrLf));
    EXPECT_EQ(ChildNames(Root()), (std::vector<std::string>{std::string(1239, 'n'), "two"}));

    const DecimalCommaLocale lComma;
    ASSERT_TRUE(ReadDxf(DxfFile(DxfPair(0, "3DFACE") + DxfPair(10, "1.5") + DxfPair(20, "-2.25") + DxfPair(30, "3e2") +
                                DxfPoint(11, {1, 0, 0}) + DxfPoint(12, {0, 1, 0}) + DxfPoint(13, {0, 1, 0})),
                        1));
    ExpectPoint(MeshAt(0)->GetControlPoints()[2], {1.5, 300, 2.25});
}

TEST(PqxDxfColors, NumbersMapToTheirColours)
{
    struct Case
    {
        int mNumber;
        DxfCorner mRgb;
    };
    const Case cCases[] = {
        {1, {1, 0, 0}},          {2, {1, 1, 0}},           {3, {0, 1, 0}},          {4, {0, 1, 1}},
        {5, {0, 0, 1}},          {6, {1, 0, 1}},           {7, {1, 1, 1}},          {8, {0.502, 0.502, 0.502}},
        {9, {0.753, 0.753, 0.753}}, {10, {1, 0, 0}},       {11, {1, 0.5, 0.5}},     {15, {0.5, 0.25, 0.25}},
        {20, {1, 0.25, 0}},      {90, {0, 1, 0}},          {170, {0, 0, 1}},        {250, {0.33, 0.33, 0.33}},
        {251, {0.464, 0.464, 0.464}}, {255, {1, 1, 1}},    {0, {0, 0, 0}},          {256, {0, 0, 0}},
        {-1, {0, 0, 0}},
    };
    for (const Case &lCase : cCases) {
        SCOPED_TRACE(lCase.mNumber);
        double lRgb[3] = {0.0, 0.0, 0.0};
        EXPECT_EQ(DxfColorToRgb(lCase.mNumber, lRgb), lCase.mNumber >= 1 && lCase.mNumber <= 255);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(lRgb[c], lCase.mRgb[size_t(c)], 1e-9);
    }
    // Every number of the range gives components within [0, 1].
    for (int lNumber = 1; lNumber <= 255; ++lNumber) {
        double lRgb[3] = {-1.0, -1.0, -1.0};
        ASSERT_TRUE(DxfColorToRgb(lNumber, lRgb));
        for (const double lComponent : lRgb) {
            EXPECT_GE(lComponent, 0.0) << lNumber;
            EXPECT_LE(lComponent, 1.0) << lNumber;
        }
    }
}

} // namespace pqx_dxf_reader_test
