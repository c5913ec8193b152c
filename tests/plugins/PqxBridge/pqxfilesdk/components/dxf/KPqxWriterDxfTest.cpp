// The DXF writer: the fixed sections, the linetype and layer tables, polyface POLYLINEs with
// their point and face records, colours by layer, polyline, point and face, polygons of five
// and more corners, colour numbers, NURBS surfaces left out, the driver's errors and numbers
// under a decimal-comma locale.
#include "DxfWriterFixture.h"

#include "../../DecimalCommaLocale.h"
#include "core/documents/KPqxDocument.h"
#include "dxf/DxfColorNumbers.h"
#include "dxf/DxfColors.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsSurface.h"
#include "system/KPqxUserNotification.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace pqx_dxf_writer_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

// The start of the file, byte for byte: a line with the group code padded to three columns, then a
// line with its value. One test compares it as part of the whole text, another as a prefix, so a
// change to spacing or order in the writer shows up here.
const char *const cDxfWrittenHeader = "999\nPQX Draftora (*.DXF) exporter\n"
                                      "  0\nSECTION\n  2\nHEADER\n"
                                      "  9\n$DRFTVER\n  1\nAC1008\n"
                                      "  9\n$UCSORG\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
                                      "  9\n$UCSXDIR\n 10\n1.0\n 20\n0.0\n 30\n0.0\n"
                                      "  9\n$TILEMODE\n 70\n   1\n"
                                      "  9\n$UCSYDIR\n 10\n0.0\n 20\n1.0\n 30\n0.0\n"
                                      "  0\nENDSEC\n";

class PqxDxfWriter : public DxfWriterFixture
{
};

TEST_F(PqxDxfWriter, AnEmptySceneWritesTheFixedSectionsAndEmptyTables)
{
    ASSERT_TRUE(WriteDxf());
    // The whole text is compared, so a single extra byte fails. Without nodes the TABLES section
    // holds no LTYPE or LAYER table at all, not tables with a count of zero.
    EXPECT_EQ(DxfText(), std::string(cDxfWrittenHeader) + "  0\nSECTION\n  2\nTABLES\n  0\nENDSEC\n"
                                                          "  0\nSECTION\n  2\nBLOCKS\n  0\nENDSEC\n"
                                                          "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n"
                                                          "  0\nEOF\n");
}

TEST_F(PqxDxfWriter, ACubeWritesItsLayerAndAPolyfaceOfWorldPointsAndReversedFaces)
{
    AddColoredCube("Box", pqxDouble3{{1.0, 0.0, 0.0}}, 2.0);
    // The same scene is written both ways: triangulating changes the faces, while the 8 points and
    // the layer must stay the same.
    for (const bool lTriangulate : {false, true}) {
        SCOPED_TRACE(lTriangulate);
        SetOption(KPqxWriterDxf::cTriangulateOption, lTriangulate);
        ASSERT_TRUE(WriteDxf());
        const std::string lText = DxfText();
        EXPECT_EQ(lText.rfind(cDxfWrittenHeader, 0), 0u);
        // The expected text stops right after code 72, whose value is the face count and differs
        // between the passes; it is checked on its own further down.
        EXPECT_NE(lText.find("  0\nSECTION\n  2\nTABLES\n"
                             "  0\nTABLE\n  2\nLTYPE\n 70\n   1\n"
                             "  0\nLTYPE\n  2\nCONTINUOUS\n 70\n   64\n  3\nSolid line\n 72\n   65\n 73\n   0\n"
                             " 40\n0.0\n  0\nENDTAB\n"
                             "  0\nTABLE\n  2\nLAYER\n 70\n   1\n"
                             "  0\nLAYER\n  2\nBox\n 70\n   0\n 62\n   1\n  6\nCONTINUOUS\n"
                             "  0\nENDTAB\n  0\nENDSEC\n"
                             "  0\nSECTION\n  2\nBLOCKS\n  0\nENDSEC\n"
                             "  0\nSECTION\n  2\nENTITIES\n"
                             "  0\nPOLYLINE\n  8\nBox\n 62\n   1\n 66\n   1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
                             " 70\n   64\n 71\n   8\n 72\n"),
                  std::string::npos)
            << lText;
        // The expected tail is exactly 30 characters long, so a new last record means changing
        // both the text and the number.
        EXPECT_EQ(lText.substr(lText.size() - 30), "  0\nSEQEND\n  0\nENDSEC\n  0\nEOF\n");

        const std::vector<DxfWrittenRecord> lPoints = VertexRecords("   192");
        ASSERT_EQ(lPoints.size(), 8u);
        // The points are in world space: the offset of 2 moves the corner at x = -0.5 to 1.5, and
        // the last one from 0.5 to 2.5.
        EXPECT_EQ(lPoints[0].mPairs, (std::vector<std::pair<int, std::string>>{
                                         {8, "Box"}, {10, "1.500000"}, {20, "-0.500000"}, {30, "-0.500000"},
                                         {70, "   192"}}));
        EXPECT_EQ(lPoints[7].ValuesOf(10), std::vector<std::string>{"2.500000"});
        const std::vector<DxfWrittenRecord> lFaces = VertexRecords("   128");
        // Each of the six quads gives two triangles, hence 12.
        ASSERT_EQ(lFaces.size(), lTriangulate ? 12u : 6u);
        EXPECT_EQ(RecordsNamed("POLYLINE")[0].ValueOf(72), lTriangulate ? "   12" : "   6");
        for (const DxfWrittenRecord &lFace : lFaces) {
            EXPECT_EQ(lFace.Corners().size(), lTriangulate ? 3u : 4u);
            EXPECT_EQ(lFace.ValueOf(62), "   1");
            EXPECT_EQ(lFace.ValueOf(10), "0.0");
        }
        if (!lTriangulate) {
            // The cube's first face runs through the points 0, 2, 3, 1.
            EXPECT_EQ(lFaces[0].Corners(), (std::vector<int>{2, 4, 3, 1}));
            // Checks the raw text too, since the corners must follow the flag in the order of
            // codes 71 to 74.
            EXPECT_NE(lText.find(" 70\n   128\n 71\n   2\n 72\n   4\n 73\n   3\n 74\n   1\n"), std::string::npos);
        }
    }
}

// Four nodes cover the cases: hidden, without material, material by polygon and material by point.
// The node's last material colours the layer and the polyline; point and face records then carry
// their own number where the mapping gives one.
TEST_F(PqxDxfWriter, ColoursComeFromTheLastMaterialByLayerPolylinePointAndFace)
{
    KPqxNode *lHidden = AddColoredCube("hidden", pqxDouble3{{0.0, 0.0, 1.0}});
    lHidden->Show.Set(false);
    // A hidden node is still written in full. Its layer alone shows the state, by a negative
    // colour: -5 there, but 5 on the polyline and the faces.
    lHidden->Visibility.Set(0.0);
    // Without a material the layer falls back to 250, the number of black, and the polyline,
    // points and faces get no colour record.
    AddCube("bare", 2.0);
    KPqxNode *lByPolygon = AddColoredCube("faces", pqxDouble3{{1.0, 0.0, 0.0}}, 4.0);
    AddPhong(*lByPolygon, "green", pqxDouble3{{0.0, 1.0, 0.0}});
    // Index 0 is red (1) and 1 is green (3). The 7 points past the node's two materials, so the
    // faces read 1, 3, 3, 1, 3, 3.
    SetPolygonIndices(*lByPolygon->GetMesh(), {0, 1, 1, 0, 7, 1}, {});
    KPqxNode *lByPoint = AddColoredCube("points", pqxDouble3{{1.0, 1.0, 0.0}}, 6.0);
    AddPhong(*lByPoint, "cyan", pqxDouble3{{0.0, 1.0, 1.0}});
    KPqxMesh &lPointMesh = *lByPoint->GetMesh();
    // With materials by point the colours go to the point records, and the faces all repeat the
    // polyline's colour.
    lPointMesh.InitMaterialIndices(KPqxLayerElement::eBY_VERTICE);
    KPqxLayerElementArrayTemplate<int> *lIndices = nullptr;
    ASSERT_TRUE(lPointMesh.GetMaterialIndices(&lIndices));
    // The first four points take the second material, cyan (4), and the other four the first,
    // yellow (2).
    for (int i = 0; i < 8; ++i)
        lIndices->SetAt(i, i < 4 ? 1 : 0);
    ASSERT_TRUE(WriteDxf());

    std::map<std::string, std::string> lLayerColors;
    for (const DxfWrittenRecord &lLayer : RecordsNamed("LAYER"))
        if (lLayer.ValueOf(2) != "CONTINUOUS")
            lLayerColors[lLayer.ValueOf(2)] = lLayer.ValueOf(62);
    EXPECT_EQ(lLayerColors, (std::map<std::string, std::string>{
                                {"hidden", "   -5"}, {"bare", "   250"}, {"faces", "   3"}, {"points", "   4"}}));

    struct Expected
    {
        std::string mPolyline;
        std::vector<std::string> mPoints;
        std::vector<std::string> mFaces;
    };
    // "(none)" is what ValueOf answers for a record without that code, so these entries demand
    // that no colour is written.
    const std::map<std::string, Expected> cExpected = {
        {"hidden", {"   5", std::vector<std::string>(8, "(none)"), std::vector<std::string>(6, "   5")}},
        {"bare", {"(none)", std::vector<std::string>(8, "(none)"), std::vector<std::string>(6, "(none)")}},
        // Polygon 4 names no material of the node and takes the polyline's colour.
        {"faces", {"   3", std::vector<std::string>(8, "(none)"), {"   1", "   3", "   3", "   1", "   3", "   3"}}},
        {"points",
         {"   4", {"   4", "   4", "   4", "   4", "   2", "   2", "   2", "   2"}, std::vector<std::string>(6, "   4")}},
    };
    std::map<std::string, Expected> lWritten;
    // Records are gathered by layer name, code 8, in file order, so the lists also check the order
    // of points and faces.
    for (const DxfWrittenRecord &lRecord : Records()) {
        if (lRecord.mName == "POLYLINE")
            lWritten[lRecord.ValueOf(8)].mPolyline = lRecord.ValueOf(62);
        else if (lRecord.mName == "VERTEX" && lRecord.ValueOf(70) == "   192")
            lWritten[lRecord.ValueOf(8)].mPoints.push_back(lRecord.ValueOf(62));
        else if (lRecord.mName == "VERTEX")
            lWritten[lRecord.ValueOf(8)].mFaces.push_back(lRecord.ValueOf(62));
    }
    // Compared before the loop, because operator[] there would quietly add an empty entry for a
    // name that was never written.
    ASSERT_EQ(lWritten.size(), cExpected.size());
    for (const auto &[lName, lExpected] : cExpected) {
        SCOPED_TRACE(lName);
        EXPECT_EQ(lWritten[lName].mPolyline, lExpected.mPolyline);
        EXPECT_EQ(lWritten[lName].mPoints, lExpected.mPoints);
        EXPECT_EQ(lWritten[lName].mFaces, lExpected.mFaces);
    }
}

// A polygon of n corners must give n - 2 triangles that share its corners and add no new points.
TEST_F(PqxDxfWriter, PolygonsOfFiveAndMoreCornersAreSplitIntoTrianglesWithoutOverlap)
{
    AddPentagon("five");
    KPqxNode *lSix = AddPentagon("six");
    AddPhong(*lSix, "red", pqxDouble3{{1.0, 0.0, 0.0}});
    // A hexagon: the pentagon with one more corner.
    KPqxMesh *lHexagon = KPqxMesh::Create(mScene, "");
    lHexagon->InitControlPoints(6);
    lHexagon->BeginPolygon();
    for (int i = 0; i < 6; ++i) {
        // Six corners on the unit circle, 60 degrees apart; corner 2 lies at 120 degrees.
        lHexagon->SetControlPointAt(KPqxVector4(std::cos(M_PI * i / 3.0), std::sin(M_PI * i / 3.0), 0.0, 1.0), i);
        lHexagon->AddPolygon(i);
    }
    lHexagon->EndPolygon();
    // The hexagon takes the pentagon's place on the node, while the red material stays because it
    // belongs to the node.
    lSix->SetNodeAttribute(lHexagon);
    ASSERT_TRUE(WriteDxf());

    std::map<std::string, std::vector<std::vector<int>>> lCorners;
    std::map<std::string, std::vector<std::string>> lColors;
    for (const DxfWrittenRecord &lFace : VertexRecords("   128")) {
        lCorners[lFace.ValueOf(8)].push_back(lFace.Corners());
        lColors[lFace.ValueOf(8)].push_back(lFace.ValueOf(62));
    }
    // Read backwards, the triangles are 1-2-3, 3-4-1 and 1-4-5, a fan around corner 1 that covers
    // the pentagon once.
    EXPECT_EQ(lCorners["five"], (std::vector<std::vector<int>>{{3, 2, 1}, {1, 4, 3}, {5, 4, 1}}));
    // The first two triangles are those of the pentagon. The rest, the quad 1-4-5-6, is cut
    // between 4 and 6 into 1-4-6 and 4-5-6, so this is not a plain fan around corner 1.
    EXPECT_EQ(lCorners["six"], (std::vector<std::vector<int>>{{3, 2, 1}, {1, 4, 3}, {6, 4, 1}, {6, 5, 4}}));
    EXPECT_EQ(lColors["five"], std::vector<std::string>(3, "(none)"));
    // The further triangles write their colour in the short form.
    EXPECT_EQ(lColors["six"], (std::vector<std::string>{"   1", " 1", " 1", " 1"}));
    const std::vector<DxfWrittenRecord> lPolylines = RecordsNamed("POLYLINE");
    ASSERT_EQ(lPolylines.size(), 2u);
    // Code 72 counts the triangles written, not the polygons of the mesh: 5 - 2 = 3 here and 6 - 2
    // = 4 for the hexagon.
    EXPECT_EQ(lPolylines[0].ValueOf(72), "   3");
    EXPECT_EQ(lPolylines[1].ValueOf(72), "   4");
}

TEST_F(PqxDxfWriter, ColourNumbersFollowHueShadeAndPaleness)
{
    struct Case
    {
        double mRgb[3];
        int mNumber;
    };
    // The tens give the hue and the last digit the shade. Dark reds of 0.45, 0.3 and 0.1 give 14,
    // 16 and 18, and the pale 0.5, 0.25, 0.25 gives 10 + 4 + 1 = 15. The low numbers need a nearly
    // exact match: pure red is 1, but 0.999 red is already 10.
    const Case cCases[] = {
        {{1, 0, 0}, 1}, {{1, 1, 0}, 2}, {{0, 1, 0}, 3}, {{0, 1, 1}, 4}, {{0, 0, 1}, 5}, {{1, 0, 1}, 6},
        {{1, 1, 1}, 7}, {{0.502, 0.502, 0.502}, 8}, {{0.753, 0.753, 0.753}, 9}, {{0, 0, 0}, 250},
        // Greys by their average.
        {{0.5, 0.5, 0.5}, 251}, {{0.3, 0.3, 0.3}, 250}, {{0.6, 0.6, 0.6}, 252}, {{0.7, 0.7, 0.7}, 253},
        {{0.9, 0.9, 0.9}, 254}, {{0.95, 0.95, 0.95}, 255}, {{0.9, 0.85, 0.8}, 254},
        // Hues by the middle component's share, shades by the largest, +1 when pale.
        {{0.5, 0.25, 0.25}, 15}, {{1, 0.5, 0}, 30}, {{1, 0.7, 0}, 40}, {{1, 0.95, 0}, 50}, {{1, 0.2, 0}, 20},
        {{1, 0.1, 0}, 10}, {{1, 0, 0.7}, 220}, {{0.3, 1, 0}, 80}, {{0, 1, 0.5}, 110}, {{0, 0.5, 1}, 150},
        {{0.7, 0, 1}, 200}, {{0.95, 0, 0.95}, 210}, {{0, 0.7, 0.7}, 132}, {{0.45, 0, 0}, 14}, {{0.3, 0, 0}, 16},
        {{0.1, 0, 0}, 18}, {{0.7, 0.7, 0}, 52},
        // Near the exact colours the ranking decides.
        {{0.999, 0, 0}, 10}, {{1, 1, 0.999}, 255}, {{0.501, 0.501, 0.501}, 251},
    };
    for (const Case &lCase : cCases)
        EXPECT_EQ(RgbToDxfColor(lCase.mRgb[0], lCase.mRgb[1], lCase.mRgb[2]), lCase.mNumber)
            << lCase.mRgb[0] << " " << lCase.mRgb[1] << " " << lCase.mRgb[2];

    // Every colour of a number comes back as the number, but for the hues that repeat a named
    // colour and the brightest grey, which is white.
    const std::map<int, int> cComesBackAs = {{10, 1}, {50, 2}, {90, 3}, {130, 4}, {170, 5}, {210, 6}, {255, 7}};
    for (int n = 1; n <= 255; ++n) {
        double lRgb[3] = {};
        // Stops the test when a number has no colour; otherwise the zeros in lRgb would be looked
        // up as black.
        ASSERT_TRUE(DxfColorToRgb(n, lRgb));
        const auto lOther = cComesBackAs.find(n);
        // A number missing from the map has to return as itself.
        EXPECT_EQ(RgbToDxfColor(lRgb[0], lRgb[1], lRgb[2]), lOther == cComesBackAs.end() ? n : lOther->second) << n;
    }
}

// Two surfaces that must be left out stand beside a patch and a NURBS that must be written, so the
// test sees both the report to the user and the geometry.
TEST_F(PqxDxfWriter, NurbsSurfacesAreListedAndLeftOutWhileNurbsAndPatchesAreWrittenAsTriangles)
{
    for (const char *lName : {"sheet", "cloth"}) {
        KPqxNurbsSurface *lSurface = KPqxNurbsSurface::Create(mScene, lName);
        lSurface->SetOrder(2, 2);
        lSurface->InitControlPoints(2, KPqxNurbsSurface::eOpen, 2, KPqxNurbsSurface::eOpen);
        KPqxNode *lNode = KPqxNode::Create(mScene, lName);
        lNode->SetNodeAttribute(lSurface);
        mScene->GetRootNode()->AddChild(lNode);
    }
    AddPatch("patch");
    KPqxNurb *lNurb = KPqxNurb::Create(mScene, "nurb");
    lNurb->SetOrder(2, 2);
    lNurb->InitControlPoints(2, KPqxNurb::eOpen, 2, KPqxNurb::eOpen);
    // The four points form a unit square at z = 1: (0,0), (1,0), (0,1), (1,1), with u running
    // fastest.
    for (int i = 0; i < 4; ++i)
        lNurb->SetControlPointAt(KPqxVector4(i % 2, i / 2, 1.0, 1.0), i);
    lNurb->SetStep(1, 1);
    // Order 2 with two points needs four knots: 0, 0, 1, 1. The doubled ends make the surface
    // reach its outer points.
    for (int i = 0; i < lNurb->GetUKnotCount(); ++i)
        lNurb->GetUKnotVector()[i] = i < 2 ? 0.0 : 1.0;
    for (int i = 0; i < lNurb->GetVKnotCount(); ++i)
        lNurb->GetVKnotVector()[i] = i < 2 ? 0.0 : 1.0;
    KPqxNode *lNurbNode = KPqxNode::Create(mScene, "nurb");
    lNurbNode->SetNodeAttribute(lNurb);
    mScene->GetRootNode()->AddChild(lNurbNode);
    ASSERT_TRUE(WriteDxf());
    // The second write checks that the report does not grow: each surface is expected once in the
    // list, not once for each file.
    ASSERT_TRUE(WriteDxf("again.dxf"));

    EXPECT_EQ(mNotification->GetEntryTitle(KPqxWriterDxf::cNurbsEntry), std::string("Unsupported NURBS"));
    EXPECT_STREQ(mNotification->GetEntryDescription(KPqxWriterDxf::cNurbsEntry),
                 "The PQX plug-in does not support NURBS in DXF format. The following NURBS object(s) will not be "
                 "exported: ");
    EXPECT_EQ(mNotification->GetEntryLevel(KPqxWriterDxf::cNurbsEntry), 2);
    EXPECT_EQ(DetailsOf(KPqxWriterDxf::cNurbsEntry), (std::vector<std::string>{"sheet", "cloth"}));

    const std::vector<DxfWrittenRecord> lPolylines = RecordsNamed("POLYLINE");
    // One polyline each for the patch and the NURBS, in the order in which the nodes were added,
    // and none for the two surfaces.
    ASSERT_EQ(lPolylines.size(), 2u);
    EXPECT_EQ(lPolylines[0].ValueOf(8), "patch");
    EXPECT_EQ(lPolylines[1].ValueOf(8), "nurb");
    const std::vector<DxfWrittenRecord> lFaces = VertexRecords("   128");
    // Keeps the loop below from passing on an empty list.
    ASSERT_FALSE(lFaces.empty());
    for (const DxfWrittenRecord &lFace : lFaces)
        EXPECT_EQ(lFace.Corners().size(), 3u);
    // Every node counts in the layer table; only meshes have an entry.
    EXPECT_NE(DxfText().find("  2\nLAYER\n 70\n   4\n  0\nLAYER\n  2\npatch\n"), std::string::npos);
}

// GlobalMatrix is compared first with the scene's own evaluation, then with a plain product of
// local matrices where the two may differ.
TEST_F(PqxDxfWriter, TheGlobalMatrixIsTheProductOfTheLocalTransformsDownTheTree)
{
    KPqxNode *lTop = AddCube("top", 1.0);
    lTop->LclRotation.Set(pqxDouble3{{10.0, 20.0, 30.0}});
    // A uniform scale above, so that the scene's own inheritance of scaling agrees.
    lTop->LclScaling.Set(pqxDouble3{{2.0, 2.0, 2.0}});
    KPqxNode *lLow = KPqxNode::Create(mScene, "low");
    lLow->LclTranslation.Set(pqxDouble3{{0.0, 3.0, -1.0}});
    lLow->LclRotation.Set(pqxDouble3{{-45.0, 0.0, 90.0}});
    lLow->LclScaling.Set(pqxDouble3{{1.0, 3.0, 1.0}});
    lTop->AddChild(lLow);
    for (KPqxNode *lNode : {lTop, lLow}) {
        SCOPED_TRACE(lNode->GetName());
        const KPqxAffineMatrix lOurs = KPqxWriterDxf::GlobalMatrix(*lNode);
        const KPqxAffineMatrix &lScene = lNode->EvaluateGlobalTransform();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(lOurs[r][c], lScene[r][c], 1e-9) << r << " " << c;
    }
    // Traced by hand: scaling keeps (1,0,0), the turn of -45 degrees about x leaves it alone, 90
    // degrees about z takes it to (0,1,0), and the translation lifts y to 3 + 1 = 4. Turning about
    // z first would give another y, so this also fixes the rotation order.
    const KPqxAffineMatrix lLocal = KPqxWriterDxf::LocalMatrix(*lLow);
    EXPECT_NEAR(lLocal.MultT(KPqxVector4(1.0, 0.0, 0.0, 1.0))[1], 4.0, 1e-9);
    // Below a scale that is not uniform the matrices still multiply plainly.
    lTop->LclScaling.Set(pqxDouble3{{2.0, 1.0, 0.5}});
    // The parent stands on the left. lLocal was taken before the parent's scale changed and still
    // holds, as it depends on the lower node alone. The scene's evaluation is left out because its
    // scale inheritance need not agree here.
    EXPECT_EQ(KPqxWriterDxf::GlobalMatrix(*lLow), KPqxWriterDxf::LocalMatrix(*lTop) * lLocal);
}

// Uses the writer directly, without the fixture's WriteDxf, to reach each error by itself; the
// steps depend on whether the file is open.
TEST_F(PqxDxfWriter, TheDriverAnswersItsErrors)
{
    KPqxWriterDxf lWriter(*mManager, 9);
    lWriter.SetIOSettings(mSettings);
    EXPECT_TRUE(lWriter.GetTriangulate());
    EXPECT_TRUE(lWriter.GetDeformation());
    // The scene is fine here; what fails is writing before FileCreate.
    EXPECT_FALSE(lWriter.Write(mScene));
    EXPECT_EQ(lWriter.GetLastErrorID(), KPqxWriter::eFileNotOpened);
    // No folders are made for the file.
    EXPECT_FALSE(lWriter.FileCreate((mFolder / "missing" / "scene.dxf").c_str()));
    EXPECT_EQ(lWriter.GetLastErrorID(), KPqxWriter::eFileNotOpened);
    EXPECT_FALSE(std::filesystem::exists(mFolder / "missing"));
    EXPECT_FALSE(lWriter.IsFileOpen());

    // From here on the file is open, so the errors below come from the document and not from a
    // missing file.
    ASSERT_TRUE(lWriter.FileCreate((mFolder / "scene.dxf").c_str()));
    EXPECT_TRUE(lWriter.IsFileOpen());
    // A failed Write does not close the file: the next Write gets as far as checking the document
    // type.
    EXPECT_FALSE(lWriter.Write(nullptr));
    EXPECT_EQ(lWriter.GetLastErrorID(), KPqxWriter::eInvalidDocumentHandle);
    // A document that is not a scene has an error of its own, different from the one for null.
    KPqxDocument *lPlain = KPqxDocument::Create(mManager, "plain");
    EXPECT_FALSE(lWriter.Write(lPlain));
    EXPECT_EQ(lWriter.GetLastErrorID(), KPqxWriter::eUnsupportedDocumentType);
    lPlain->Destroy();
    EXPECT_TRUE(lWriter.FileClose());
    EXPECT_FALSE(lWriter.IsFileOpen());
    // Closing a writer that is already closed counts as success, so callers may close twice.
    EXPECT_TRUE(lWriter.FileClose());
}

TEST_F(PqxDxfWriter, NumbersKeepAPointUnderADecimalCommaLocale)
{
    // The offset of 0.25 gives coordinates with real fractions: -0.5 + 0.25 = -0.25.
    AddColoredCube("Box", pqxDouble3{{1.0, 0.0, 0.0}}, 0.25);
    // Must stay alive during the write; as a named local it lasts to the end of the test.
    const DecimalCommaLocale lComma;
    ASSERT_TRUE(WriteDxf());
    const std::vector<DxfWrittenRecord> lPoints = VertexRecords("   192");
    ASSERT_EQ(lPoints.size(), 8u);
    EXPECT_EQ(lPoints[0].ValuesOf(10), std::vector<std::string>{"-0.250000"});
    EXPECT_EQ(lPoints[7].ValuesOf(30), std::vector<std::string>{"0.500000"});
    // Searches the whole file, so it also covers numbers outside the point records. It holds
    // because none of the fixed texts or names here contains a comma.
    EXPECT_EQ(DxfText().find(','), std::string::npos);
}

} // namespace pqx_dxf_writer_test
