// The COLLADA writer's controllers: a skin's joints, inverse bind matrices and per-point
// weights with the warnings of links it cannot write, and a morph's targets and weights with
// a geometry for each target.
#include "ColladaWrittenTreeFixture.h"

#include "collada/DaeBuild.h"
#include "collada/DaeNavigation.h"
#include "core/math/KPqxAffineMatrix.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace pqx_collada_writer_controllers_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

/// The text as the saved document holds it, without the indentation around it.
std::string DaeWrittenTextOf(const KString &pText)
{
    // Only spaces and newlines are trimmed. A text of nothing else gives an empty string early,
    // since substr with npos as its start would throw. For "\n  1 0\n " the first kept position is
    // 3 and the last 5, so three characters, "1 0", come back.
    const std::string lText(pText.BufferConst());
    const size_t lFirst = lText.find_first_not_of(" \n");
    return lFirst == std::string::npos ? "" : lText.substr(lFirst, lText.find_last_not_of(" \n") - lFirst + 1);
}

/// The element's content exactly as written.
std::string DaeWrittenRawText(const xmlNode *pElement)
{
    std::string lText;
    // xmlNodeGetContent hands over a new string that the caller has to release with xmlFree, so it
    // is copied first. A null element leaves the result empty, and a missing element shows up as a
    // failed comparison, not a crash.
    if (xmlChar *lContent = pElement ? xmlNodeGetContent(pElement) : nullptr) {
        lText = reinterpret_cast<const char *>(lContent);
        xmlFree(lContent);
    }
    return lText;
}

/// The numbers of a text, -0 read as 0.
std::vector<double> SkinTestNumbers(const std::string &pText)
{
    std::vector<double> lNumbers;
    std::istringstream lIn(pText);
    // Reading stops at the first token that is not a number, so the marker text SourceValues
    // returns for a missing source gives an empty list.
    for (double d; lIn >> d;)
        lNumbers.push_back(d == 0.0 ? 0.0 : d);
    return lNumbers;
}

// One row of SkinTestBind. The weights are pairs of control point index and weight, handed to the
// cluster in the order listed, repeated points included.
struct SkinTestCluster
{
    const char *mLink; // null: a cluster without link
    std::vector<std::pair<int, double>> mWeights;
    KPqxCluster::ELinkMode mMode = KPqxCluster::eNormal;
};

// Builds a scene in memory, writes it and looks at the parsed result. A test first calls
// SkinTestMesh, then binds deformers to that mesh, then runs WriteAndParse; Controller, Source and
// SourceValues are lookups in the written tree and mean something only after that.
class PqxColladaWriterControllers : public ColladaWrittenTreeFixture
{
protected:
    /// Node "N" holding a cube of eight points.
    KPqxMesh *SkinTestMesh()
    {
        // Mesh and node have different names on purpose of the checks: the expected ids, such as
        // "N-lib" and "NController", are built from the node's name, not from "NShape".
        KPqxMesh *lMesh = PqxCubeMesh(mScene, "NShape");
        PqxSceneAddMeshNode(*mScene, nullptr, "N", lMesh);
        return lMesh;
    }
    /// One skin of the clusters, each link a node of the scene; cluster i's "Transform" moves
    /// by (i + 1, 0, 0) and its "TransformLink" by (0, i + 1, 0).
    void SkinTestBind(KPqxMesh *pMesh, std::initializer_list<SkinTestCluster> pClusters)
    {
        KPqxSkin *lSkin = KPqxSkin::Create(mScene, "skin");
        pMesh->AddDeformer(lSkin);
        int i = 0;
        for (const SkinTestCluster &lRow : pClusters) {
            KPqxCluster *lCluster = KPqxCluster::Create(mScene, "");
            // A row without a link still becomes a cluster with weights and matrices and still
            // advances i. In the row A, none, B the cluster of B is therefore the third and moves
            // by 3.
            if (lRow.mLink)
                lCluster->SetLink(PqxSceneAddNode(*mScene, nullptr, lRow.mLink));
            lCluster->SetLinkMode(lRow.mMode);
            for (const auto &[lPoint, lWeight] : lRow.mWeights)
                lCluster->AddControlPointIndex(lPoint, lWeight);
            ++i;
            // The two matrices move along different axes and by a different amount for each
            // cluster, so a swapped matrix or a wrong cluster changes the written numbers.
            lCluster->SetTransformMatrix(SkinTestMoved(i, 0));
            lCluster->SetTransformLinkMatrix(SkinTestMoved(0, i));
            lSkin->AddCluster(lCluster);
        }
    }
    static KPqxAffineMatrix SkinTestMoved(double pX, double pY)
    {
        KPqxAffineMatrix lMatrix;
        lMatrix.SetT(KPqxVector4(pX, pY, 0));
        return lMatrix;
    }
    /// A blend shape of one channel a row, each channel's targets the shapes named, their
    /// points the cube's moved up by the shape's position in the row plus one.
    void MorphTestShapes(KPqxMesh *pMesh, std::initializer_list<std::pair<std::vector<const char *>, double>> pRows)
    {
        KPqxBlendShape *lBlendShape = KPqxBlendShape::Create(mScene, "blend");
        pMesh->AddDeformer(lBlendShape);
        for (const auto &[lShapes, lPercent] : pRows) {
            KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(mScene, "");
            lBlendShape->AddBlendShapeChannel(lChannel);
            lChannel->DeformPercent.Set(lPercent);
            // The lift starts again for each channel: with the rows {smile, grin} and {frown},
            // smile rises by 1, grin by 2 and frown by 1.
            double lLift = 1.0;
            for (const char *lName : lShapes) {
                KPqxShape *lShape = KPqxShape::Create(mScene, lName);
                // The shape gets as many points as the mesh before any is set, so index k is in
                // range in the loop below.
                lShape->InitControlPoints(pMesh->GetControlPointsCount());
                for (int k = 0; k < pMesh->GetControlPointsCount(); ++k)
                    lShape->SetControlPointAt(pMesh->GetControlPointAt(k) + KPqxVector4(0, lLift, 0), k);
                lChannel->AddTargetShape(lShape);
                lLift += 1.0;
            }
        }
    }
    xmlNode *Controller(const char *pId) const
    {
        // Skin and morph controllers are both looked up here, as both are expected in the one
        // library and differ by id: "NController" for the skin, "N-lib-morph" for the morph.
        return DaeFindChildByAttribute(Library("library_controllers"), "id", pId);
    }
    xmlNode *Source(const xmlNode *pParent, const char *pId) const
    {
        return DaeFindChildByAttribute(pParent, "id", pId);
    }
    /// The text of the source's value array.
    std::string SourceValues(const xmlNode *pParent, const char *pId) const
    {
        const xmlNode *lSource = Source(pParent, pId);
        // The array is recognised by its id, the source's id plus "-array", and not by its element
        // name, so joint names and numbers are fetched the same way.
        for (const xmlNode *lChild = lSource ? lSource->children : nullptr; lChild; lChild = lChild->next)
            if (lChild->type == XML_ELEMENT_NODE && DaeWrittenAttribute(lChild, "id") == std::string(pId) + "-array")
                return DaeWrittenText(lChild);
        // This marker equals none of the expected values, so a missing source fails the comparison
        // and the message names the id that was looked for.
        return "<no source " + std::string(pId) + ">";
    }
    static std::vector<std::pair<std::string, std::string>> Inputs(const xmlNode *pParent)
    {
        std::vector<std::pair<std::string, std::string>> lInputs;
        // Text nodes, such as the indentation between elements, are passed over. Inputs are kept
        // in document order, so comparing the list also checks their order.
        for (const xmlNode *lChild = pParent ? pParent->children : nullptr; lChild; lChild = lChild->next)
            if (lChild->type == XML_ELEMENT_NODE)
                lInputs.emplace_back(DaeWrittenAttribute(lChild, "semantic"), DaeWrittenAttribute(lChild, "source"));
        return lInputs;
    }
};

TEST_F(PqxColladaWriterControllers, ASkinWritesItsJointsBindMatricesAndWeightsPerPoint)
{
    // Point 1 is listed by two clusters (and twice by the second, its first place counting),
    // points 4 to 7 by none.
    SkinTestBind(SkinTestMesh(), {{"J0", {{0, 0.5}, {1, 0.25}}},
                                  {"J1", {{1, 0.75}, {2, 1.0}, {1, 0.125}}},
                                  {"J2", {{3, 1.0}}}});
    // An ASSERT that fails inside WriteAndParse only leaves that function. The macro ends the test
    // too, so the lookups below do not run on a document that was never parsed.
    ASSERT_NO_FATAL_FAILURE(WriteAndParse());
    const xmlNode *lController = Controller("NController");
    ASSERT_NE(lController, nullptr) << mText;
    const xmlNode *lSkin = DaeFindChild(lController, "skin");
    EXPECT_EQ(DaeWrittenAttribute(lSkin, "source"), "#N-lib");
    // A skin has one bind shape matrix while each cluster has its own "Transform". The first
    // cluster's, moved by (1, 0, 0), is expected, not the 2 or 3 of the others.
    EXPECT_EQ(DaeWrittenText(DaeFindChild(lSkin, "bind_shape_matrix")),
              DaeWrittenTextOf(DaeMatrixToText(SkinTestMoved(1, 0))));
    EXPECT_EQ(SourceValues(lSkin, "NController-Joints"), "J0 J1 J2");
    // The inverse of a move by (0, i, 0) is a move by (0, -i, 0). The three matrices, 48 values,
    // are compared as numbers because an inverse may be written with -0 where the expected text
    // has 0.
    std::string lInverses;
    for (int i = 1; i <= 3; ++i)
        lInverses += DaeWrittenTextOf(DaeMatrixToText(SkinTestMoved(0, -i))) + " ";
    EXPECT_EQ(SkinTestNumbers(SourceValues(lSkin, "NController-Matrices")), SkinTestNumbers(lInverses));
    const xmlNode *lMatrixAccessor = DaeFindChild(DaeFindChild(Source(lSkin, "NController-Matrices"),
                                                               "technique_common"), "accessor");
    EXPECT_EQ(DaeWrittenAttribute(lMatrixAccessor, "stride"), "16");
    EXPECT_EQ(DaeWrittenAttribute(DaeFindChild(lMatrixAccessor, "param"), "type"), "float4x4");
    // Entry 0 is a 1.0 that no pair in "v" refers to; the clusters' weights are entries 1 to 5.
    // The 0.125 that J1 lists for point 1 a second time is not among them.
    EXPECT_EQ(SourceValues(lSkin, "NController-Weights"),
              "1.000000 0.500000 0.250000 0.750000 1.000000 1.000000");

    using InputList = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(Inputs(DaeFindChild(lSkin, "joints")),
              (InputList{{"JOINT", "#NController-Joints"}, {"INV_BIND_MATRIX", "#NController-Matrices"}}));
    const xmlNode *lWeights = DaeFindChild(lSkin, "vertex_weights");
    // Every control point is counted, also the four without weights, so "vcount" has eight
    // numbers, the last four 0.
    EXPECT_EQ(DaeWrittenAttribute(lWeights, "count"), "8");
    const xmlNode *lWeightInput = DaeFindChildByAttribute(lWeights, "semantic", "WEIGHT");
    EXPECT_EQ(DaeWrittenAttribute(lWeightInput, "offset"), "1");
    EXPECT_EQ(DaeWrittenAttribute(DaeFindChildByAttribute(lWeights, "semantic", "JOINT"), "offset"), "0");
    // Exact texts: no blank before the first number or after the last.
    EXPECT_EQ(DaeWrittenRawText(DaeFindChild(lWeights, "vcount")), "1 2 1 1 0 0 0 0");
    // Pairs of joint and weight index, as many for each point as "vcount" says. Point 0 takes "0
    // 1", which is J0 with 0.5; point 1 takes "0 2 1 3", J0 with 0.25 and J1 with 0.75; point 2
    // takes "1 4" and point 3 "2 5".
    EXPECT_EQ(DaeWrittenRawText(DaeFindChild(lWeights, "v")), "0 1 0 2 1 3 1 4 2 5");
    // The first node of the scene is N because SkinTestMesh runs as an argument, before
    // SkinTestBind adds the joint nodes.
    EXPECT_EQ(DaeWrittenAttribute(DaeFindChild(DaeFindChild(Library("library_visual_scenes"), "visual_scene"),
                                               "node"),
                                  "id"),
              "N");
    EXPECT_TRUE(WriteMessages().empty());
    ExpectValidColladaSchema(mText);
}

TEST_F(PqxColladaWriterControllers, LinksItCannotWriteAreWarnedOf)
{
    struct LinkCase
    {
        const char *mName;
        std::initializer_list<SkinTestCluster> mClusters;
        std::string mJoints;
        std::string mPairs;
        std::vector<std::string> mMessages;
    };
    // In the first case two clusters have no link, yet one warning is expected for the mesh. Joint
    // indices close up over the gap: B is the third cluster but joint 1, hence "1 2" for point 2.
    // In the second case the additive link is still written like any other, and the eTotal1 link
    // beside it brings no warning.
    const LinkCase lCases[] = {
        {"unlinked between linked",
         {{"A", {{0, 1.0}}}, {nullptr, {{1, 1.0}}}, {"B", {{2, 1.0}}}, {nullptr, {{3, 1.0}}}},
         "A B",
         "0 1 1 2",
         {"Warning: Not able to export all links for mesh N"}},
        {"additive",
         {{"A", {{0, 1.0}}, KPqxCluster::eAdditive}, {"B", {{1, 1.0}}, KPqxCluster::eTotal1}},
         "A B",
         "0 1 1 2",
         {"Warning: link A's mode is not supported. It will be treated as mode eTOTAL1."}},
    };
    for (const LinkCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        // Both cases build a node "N", so the scene has to be emptied first or the second document
        // would hold the first case's skin as well.
        mScene->Clear();
        SkinTestBind(SkinTestMesh(), lCase.mClusters);
        ASSERT_NO_FATAL_FAILURE(WriteAndParse());
        const xmlNode *lSkin = DaeFindChild(Controller("NController"), "skin");
        EXPECT_EQ(SourceValues(lSkin, "NController-Joints"), lCase.mJoints);
        EXPECT_EQ(DaeWrittenRawText(DaeFindChild(DaeFindChild(lSkin, "vertex_weights"), "v")), lCase.mPairs);
        EXPECT_EQ(WriteMessages(), lCase.mMessages);
    }
}

TEST_F(PqxColladaWriterControllers, AMorphWritesItsTargetsWeightsAndOneGeometryATarget)
{
    KPqxMesh *lMesh = SkinTestMesh();
    // The blend shape is added before the skin, and the written controllers form a chain in that
    // order: the skin's source is the morph, and the morph's source is the geometry.
    MorphTestShapes(lMesh, {{{"smile", "grin"}, 50.0}, {{"frown"}, 25.0}});
    SkinTestBind(lMesh, {{"J", {{0, 1.0}}}});
    // The written mesh is the triangulated one: the cube's points are taken before.
    std::vector<double> lLifted;
    for (int k = 0; k < lMesh->GetControlPointsCount(); ++k) {
        const KPqxVector4 lPoint = lMesh->GetControlPointAt(k);
        // The 1.0 is the lift MorphTestShapes gives a channel's first target, so this is the list
        // expected for "smile".
        lLifted.insert(lLifted.end(), {lPoint[0], lPoint[1] + 1.0, lPoint[2]});
    }
    ASSERT_NO_FATAL_FAILURE(WriteAndParse());
    EXPECT_EQ(DaeWrittenAttribute(DaeFindChild(Controller("NController"), "skin"), "source"), "#N-lib-morph");
    const xmlNode *lMorph = DaeFindChild(Controller("N-lib-morph"), "morph");
    ASSERT_NE(lMorph, nullptr) << mText;
    EXPECT_EQ(DaeWrittenAttribute(lMorph, "source"), "#N-lib");
    EXPECT_EQ(DaeWrittenAttribute(lMorph, "method"), "RELATIVE");
    EXPECT_EQ(SourceValues(lMorph, "N-lib-morph-targets"), "smile-lib frown-lib");
    // A channel's percentage is written as a fraction: 50 becomes 0.5 and 25 becomes 0.25, one
    // weight for each name in the targets above.
    EXPECT_EQ(SourceValues(lMorph, "N-lib-morph-weights"), "0.500000 0.250000");
    const xmlNode *lWeightParam = DaeFindChild(
        DaeFindChild(DaeFindChild(Source(lMorph, "N-lib-morph-weights"), "technique_common"), "accessor"), "param");
    EXPECT_EQ(DaeWrittenAttribute(lWeightParam, "name"), "WEIGHT");
    using InputList = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(Inputs(DaeFindChild(lMorph, "targets")),
              (InputList{{"MORPH_TARGET", "#N-lib-morph-targets"}, {"MORPH_WEIGHT", "#N-lib-morph-weights"}}));

    // Each first target once, with its own points on the base mesh's polygons; "grin" is no
    // channel's first target.
    const xmlNode *lGeometries = Library("library_geometries");
    EXPECT_EQ(DaeFindChildByAttribute(lGeometries, "id", "grin-lib"), nullptr);
    // A lookup by id would find one match even if the geometry were written twice, so all children
    // are counted; each match adds 1.
    int lSmiles = 0;
    for (const xmlNode *lChild = lGeometries ? lGeometries->children : nullptr; lChild; lChild = lChild->next)
        lSmiles += DaeWrittenAttribute(lChild, "id") == "smile-lib";
    EXPECT_EQ(lSmiles, 1);
    const xmlNode *lSmileMesh = DaeFindChild(DaeFindChildByAttribute(lGeometries, "id", "smile-lib"), "mesh");
    const xmlNode *lBaseMesh = DaeFindChild(DaeFindChildByAttribute(lGeometries, "id", "N-lib"), "mesh");
    EXPECT_EQ(SkinTestNumbers(SourceValues(lSmileMesh, "smile-POSITION")), lLifted);
    // Returns the start of the index list of the first polygon set found, triangles before
    // polylist, or a marker text when there is neither. The check below asks only that the marker
    // does not come back.
    const auto lPolygonText = [](const xmlNode *pMesh) {
        for (const char *lSet : {"triangles", "polylist"})
            if (const xmlNode *lElement = DaeFindChild(pMesh, lSet))
                return DaeWrittenText(DaeFindChild(lElement, "p")).substr(0, 40);
        return std::string("<no polygons>");
    };
    EXPECT_NE(lPolygonText(lSmileMesh), "<no polygons>");
    EXPECT_EQ(DaeWrittenAttribute(DaeFindChild(lSmileMesh, "triangles"), "count"),
              DaeWrittenAttribute(DaeFindChild(lBaseMesh, "triangles"), "count"));
    ExpectValidColladaSchema(mText);
    ExpectPyColladaLoadsAll();
}

TEST_F(PqxColladaWriterControllers, TargetsShorterThanTheMeshAndChannelsWithoutTargetsAreSafe)
{
    KPqxMesh *lMesh = SkinTestMesh();
    // The second channel has an empty target list. Its weight of 10 must disappear together with
    // its target, so that targets and weights still pair up. The warning counts channels from 0
    // and so calls it channel 1.
    MorphTestShapes(lMesh, {{{"part"}, 100.0}, {{}, 10.0}});
    // The cast holds because MorphTestShapes created this target as a KPqxShape; a null result
    // stays null through it and is caught by the next line.
    auto *lShape = static_cast<KPqxShape *>(lMesh->GetShape(0));
    ASSERT_NE(lShape, nullptr);
    lShape->SetControlPointCount(3);
    // MorphTestShapes had raised the shape's own point 7 by 1, so finding the unraised point in
    // the output shows that it was taken from the mesh.
    const KPqxVector4 lLast = lMesh->GetControlPointAt(7);
    ASSERT_NO_FATAL_FAILURE(WriteAndParse());
    const xmlNode *lMorph = DaeFindChild(Controller("N-lib-morph"), "morph");
    EXPECT_EQ(SourceValues(lMorph, "N-lib-morph-targets"), "part-lib");
    EXPECT_EQ(SourceValues(lMorph, "N-lib-morph-weights"), "1.000000");
    EXPECT_EQ(WriteMessages(), std::vector<std::string>{"Warning: Blend shape channel 1 has no target; skipped."});
    const xmlNode *lPart = DaeFindChild(DaeFindChildByAttribute(Library("library_geometries"), "id", "part-lib"), "mesh");
    // Points 3 to 7 are the base mesh's.
    const std::vector<double> lValues = SkinTestNumbers(SourceValues(lPart, "part-POSITION"));
    // Eight points of three numbers. The check must be fatal, as the next one steps back three
    // places from the end.
    ASSERT_EQ(lValues.size(), 24u);
    EXPECT_EQ(std::vector<double>(lValues.end() - 3, lValues.end()), (std::vector<double>{lLast[0], lLast[1], lLast[2]}));
}

} // namespace pqx_collada_writer_controllers_test
