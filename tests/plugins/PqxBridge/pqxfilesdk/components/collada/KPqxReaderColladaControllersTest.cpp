// The COLLADA controllers: skins bound after the scene into a skin with a cluster per joint,
// the weights and a bind pose per node; morphs into blend shapes; controllers over
// controllers, cycles and lists shorter than their counts.
#include "DaeNodeReadingFixture.h"

#include "core/math/KPqxAffineMatrix.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxPoses.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pqx_collada_reader_controllers_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

// A geometry of three points (a triangle) with the id and the points.
std::string DaeTriangleGeometry(const std::string &pId, const std::string &pPoints = "0 0 0 1 0 0 0 1 0")
{
    // Every inner id starts with pId, so several geometries can share a document without clashing.
    // The name ends in "-mesh", which lets tests tell a name from an id. The counts are fixed:
    // pPoints must hold nine numbers, three for each point.
    return "<geometry id=\"" + pId + "\" name=\"" + pId + "-mesh\"><mesh><source id=\"" + pId +
           "-p\"><float_array id=\"" + pId + "-pa\" count=\"9\">" + pPoints + "</float_array><technique_common>"
           "<accessor source=\"#" + pId + "-pa\" count=\"3\" stride=\"3\"/></technique_common></source>"
           "<vertices id=\"" + pId + "-v\"><input semantic=\"POSITION\" source=\"#" + pId + "-p\"/></vertices>"
           "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#" + pId + "-v\" offset=\"0\"/><p>0 1 2</p>"
           "</triangles></mesh></geometry>";
}

// The parts of one skin controller.
struct DaeSkinSpec
{
    // Prefix of all ids inside the controller, and with "-name" added also its name. The default
    // matches the url that ReadControllers instances by default.
    std::string mId = "sk";
    // Id without the leading #, of a geometry or of another controller, which is how nested and
    // cyclic controllers are built.
    std::string mSource = "g";
    // Element name of the joint list, which decides how the joints are looked up: Name_array by
    // sid, IDREF_array by id.
    std::string mJointArray = "Name_array";
    // Must name two joints, since the counts written around the list are fixed at 2.
    std::string mJoints = "j1 j2";
    bool mBindShape = true;
    bool mInverseBinds = true;
    // Text for the count attribute of vertex_weights, independent of the lists below, so that a
    // test can promise more than they hold.
    std::string mCount = "3";
    std::string mVcount = "1 2 1";
    // Pairs of joint index and weight index, shared out by mVcount. With the defaults, point 0
    // takes (0, 0), so j1 with weight 1. Point 1 takes (0, 1) and (1, 2), so j1 with 0.25 and j2
    // with 0.75. Point 2 takes (1, 0), so j2 with weight 1. Weight 0 is used twice.
    std::string mV = "0 0 0 1 1 2 1 0";
    std::string mWeights = "1 0.25 0.75";
};

std::string DaeSkinController(const DaeSkinSpec &s)
{
    const std::string &c = s.mId;
    std::string lXml = "<controller id=\"" + c + "\" name=\"" + c + "-name\"><skin source=\"#" + s.mSource + "\">";
    // COLLADA writes matrices row by row with the translation in the fourth column, so this one
    // moves by 1 along Z. No other matrix here moves along Z, which makes its effect recognisable
    // in clusters and poses.
    if (s.mBindShape)
        lXml += "<bind_shape_matrix>1 0 0 0 0 1 0 0 0 0 1 1 0 0 0 1</bind_shape_matrix>";
    // The two inverse bind matrices move by -1 and -2 along Y, undoing the joints' global places
    // at (0, 1, 0) and (0, 2, 0). Their source is written in any case; mInverseBinds only decides
    // whether the joints element refers to it.
    lXml += "<source id=\"" + c + "-j\"><" + s.mJointArray + " id=\"" + c + "-ja\" count=\"2\">" + s.mJoints + "</" +
            s.mJointArray + "><technique_common><accessor source=\"#" + c +
            "-ja\" count=\"2\"/></technique_common></source>"
            "<source id=\"" + c + "-b\"><float_array id=\"" + c + "-ba\" count=\"32\">"
            "1 0 0 0 0 1 0 -1 0 0 1 0 0 0 0 1 1 0 0 0 0 1 0 -2 0 0 1 0 0 0 0 1</float_array><technique_common>"
            "<accessor source=\"#" + c + "-ba\" count=\"2\" stride=\"16\"/></technique_common></source>"
            "<source id=\"" + c + "-w\"><float_array id=\"" + c + "-wa\" count=\"3\">" + s.mWeights +
            "</float_array><technique_common><accessor source=\"#" + c + "-wa\" count=\"3\"/></technique_common>"
            "</source><joints><input semantic=\"JOINT\" source=\"#" + c + "-j\"/>";
    if (s.mInverseBinds)
        lXml += "<input semantic=\"INV_BIND_MATRIX\" source=\"#" + c + "-b\"/>";
    return lXml + "</joints><vertex_weights count=\"" + s.mCount + "\"><input semantic=\"JOINT\" source=\"#" + c +
           "-j\" offset=\"0\"/><input semantic=\"WEIGHT\" source=\"#" + c + "-w\" offset=\"1\"/><vcount>" + s.mVcount +
           "</vcount><v>" + s.mV + "</v></vertex_weights></skin></controller>";
}

// Two joints: j1 at (0, 1, 0) with j2 a further (0, 1, 0) below it.
const char *const cDaeJointNodes = "<node id=\"J1\" sid=\"j1\" name=\"joint1\" type=\"JOINT\"><translate>0 1 0</translate>"
                                   "<node id=\"J2\" sid=\"j2\" name=\"joint2\" type=\"JOINT\"><translate>0 1 0</translate>"
                                   "</node></node>";

// Puts controllers, geometries, joints and an instancing node into one document, and reads back
// what was bound. ReadControllers builds and reads the document, GeometryOf follows a node to its
// geometry, SkinOf goes on to the skin, and ClusterWeights flattens that into a map that compares
// with a literal in one step.
class PqxColladaReaderControllers : public DaeNodeReadingFixture
{
protected:
    /// The controllers and geometries, the joints, and node "m" instancing the controller.
    bool ReadControllers(const std::string &pControllers, const std::string &pGeometries = DaeTriangleGeometry("g"),
                         const std::string &pInstances = "<node id=\"m\" name=\"m\"><instance_controller url=\"#sk\"/></node>")
    {
        // The joints are always there and come before the instancing nodes, so a case about a
        // missing joint has to change the names in the skin, not the nodes.
        return ReadNodes(cDaeJointNodes + pInstances, "<library_geometries>" + pGeometries +
                                                          "</library_geometries><library_controllers>" + pControllers +
                                                          "</library_controllers>");
    }
    KPqxGeometry *GeometryOf(const char *pNode) const
    {
        KPqxNode *lNode = FindByColladaId(pNode);
        return lNode ? KPqxCast<KPqxGeometry>(lNode->GetNodeAttribute()) : nullptr;
    }
    KPqxSkin *SkinOf(const char *pNode = "m") const
    {
        KPqxGeometry *lGeometry = GeometryOf(pNode);
        // Demands exactly one skin, so a result other than null also proves that the geometry was
        // not bound twice.
        return lGeometry && lGeometry->GetDeformerCount(KPqxDeformer::eSkin) == 1
                   ? KPqxCast<KPqxSkin>(lGeometry->GetDeformer(0, KPqxDeformer::eSkin))
                   : nullptr;
    }
    /// The (control point, weight) pairs of the cluster.
    static std::vector<std::pair<int, double>> WeightsOf(const KPqxCluster *pCluster)
    {
        std::vector<std::pair<int, double>> lWeights;
        for (int i = 0; i < pCluster->GetControlPointIndicesCount(); ++i)
            lWeights.emplace_back(pCluster->GetControlPointIndices()[i], pCluster->GetControlPointWeights()[i]);
        return lWeights;
    }
    /// The weights of each cluster of the node's skin by cluster name.
    std::map<std::string, std::vector<std::pair<int, double>>> ClusterWeights(const char *pNode = "m") const
    {
        // Keyed by cluster name, so the order of clusters does not matter. A cluster without
        // weights appears with an empty list, while a joint that got no cluster has no entry at
        // all. Without a skin the map is empty.
        std::map<std::string, std::vector<std::pair<int, double>>> lWeights;
        if (KPqxSkin *lSkin = SkinOf(pNode))
            for (int i = 0; i < lSkin->GetClusterCount(); ++i)
                lWeights[lSkin->GetCluster(i)->GetName()] = WeightsOf(lSkin->GetCluster(i));
        return lWeights;
    }
    KPqxNode *JointNode(const char *pId) const { return mReader->GetNodesById().at(pId); }
    // The SDK matrices keep the translation in their last row, unlike the COLLADA text, which has
    // it in the last column.
    static KPqxVector4 TranslationOf(const KPqxMatrix &pMatrix) { return pMatrix[3]; }
};

using DaeWeights = std::map<std::string, std::vector<std::pair<int, double>>>;

TEST_F(PqxColladaReaderControllers, ASkinOnTwoNodesBindsOnceWithAPosePerNode)
{
    ASSERT_TRUE(ReadControllers(DaeSkinController({}), DaeTriangleGeometry("g"),
                                "<node id=\"m\" name=\"m\"><instance_controller url=\"#sk\"/></node>"
                                "<node id=\"m2\" name=\"m2\"><translate>5 0 0</translate>"
                                "<instance_controller url=\"#sk\"/></node>"));
    KPqxGeometry *lGeometry = GeometryOf("m");
    ASSERT_NE(lGeometry, nullptr);
    // The same object on both nodes, not an equal copy. Since SkinOf accepts one skin only, the
    // second instance must not have added another.
    EXPECT_EQ(GeometryOf("m2"), lGeometry);
    KPqxSkin *lSkin = SkinOf("m");
    ASSERT_NE(lSkin, nullptr);
    EXPECT_STREQ(lSkin->GetName(), "sk-name");
    ASSERT_EQ(lSkin->GetClusterCount(), 2);
    const char *const lJointIds[] = {"J1", "J2"};
    for (int i = 0; i < 2; ++i) {
        KPqxCluster *lCluster = lSkin->GetCluster(i);
        // The cluster takes the name written in the joint list, here the sid, and not the node's
        // name joint1 or its id J1.
        EXPECT_EQ(lCluster->GetNameString(), i == 0 ? "j1" : "j2");
        EXPECT_EQ(lCluster->GetLinkMode(), KPqxCluster::eNormal);
        EXPECT_EQ(lCluster->GetLink(), JointNode(lJointIds[i]));
        KPqxAffineMatrix lTransform, lLink;
        lCluster->GetTransformMatrix(lTransform);
        lCluster->GetTransformLinkMatrix(lLink);
        EXPECT_NEAR(TranslationOf(lTransform)[2], 1.0, 1e-9) << "the bind shape matrix";
        // Global places: j1 lies at 1 along Y, and j2 at 1 + 1 = 2 because it is a child of j1.
        EXPECT_NEAR(TranslationOf(lLink)[1], double(i + 1), 1e-9) << "the inverse of the inverse bind matrix";
    }
    EXPECT_EQ(ClusterWeights(), (DaeWeights{{"j1", {{0, 1.0}, {1, 0.25}}}, {"j2", {{1, 0.75}, {2, 1.0}}}}));

    ASSERT_EQ(mScene->GetPoseCount(), 2);
    for (int p = 0; p < 2; ++p) {
        KPqxPose *lPose = mScene->GetPose(p);
        SCOPED_TRACE(lPose->GetName());
        EXPECT_TRUE(lPose->IsBindPose());
        // Poses are told apart by name, since either order is accepted. Each is named after the
        // node it was made for.
        const bool lSecond = std::string(lPose->GetName()) == "m2";
        EXPECT_TRUE(lSecond || std::string(lPose->GetName()) == "m");
        const int lMesh = lPose->Find(FindByColladaId(lSecond ? "m2" : "m"));
        ASSERT_GE(lMesh, 0);
        // The bind shape matrix, then the node's own placement.
        const KPqxVector4 lAt = TranslationOf(lPose->GetMatrix(lMesh));
        // Node m2 combines its own move of 5 along X with the bind shape's 1 along Z, giving (5,
        // 0, 1); node m gives (0, 0, 1).
        EXPECT_NEAR(lAt[0], lSecond ? 5.0 : 0.0, 1e-9);
        EXPECT_NEAR(lAt[2], 1.0, 1e-9);
        for (int j = 0; j < 2; ++j) {
            const int lJoint = lPose->Find(JointNode(lJointIds[j]));
            ASSERT_GE(lJoint, 0);
            // The pose holds global joint matrices: J2 is expected at 2, not at its local 1.
            EXPECT_NEAR(TranslationOf(lPose->GetMatrix(lJoint))[1], double(j + 1), 1e-9);
        }
    }
}

TEST_F(PqxColladaReaderControllers, JointsAreFoundByIdOrSidAndMissingOnesReported)
{
    // Each case changes the default spec in one respect. A missing joint loses its cluster and
    // weights, but the other joint keeps its index: with "nobody j2", index 1 still means j2.
    // Joint -1 leaves points 0 and 2 without weights. Weight index 7, with only three weights,
    // drops that one pair, and the points after it are read as usual.
    const struct
    {
        const char *mLabel;
        DaeSkinSpec mSpec;
        DaeWeights mWeights;
        // The list is compared whole, so the cases of joint -1 and of the weight index out of
        // range also require that nothing is reported.
        std::vector<std::string> mMessages;
    } lCases[] = {
        {"by sid", DaeSkinSpec{}, {{"j1", {{0, 1.0}, {1, 0.25}}}, {"j2", {{1, 0.75}, {2, 1.0}}}}, {}},
        {"by id", [] { DaeSkinSpec s; s.mJointArray = "IDREF_array"; s.mJoints = "J1 J2"; return s; }(),
         {{"J1", {{0, 1.0}, {1, 0.25}}}, {"J2", {{1, 0.75}, {2, 1.0}}}}, {}},
        {"a missing sid", [] { DaeSkinSpec s; s.mJoints = "nobody j2"; return s; }(),
         {{"j2", {{1, 0.75}, {2, 1.0}}}},
         {"ERROR: There is no joint element with SID \"nobody\""}},
        {"a missing id", [] { DaeSkinSpec s; s.mJointArray = "IDREF_array"; s.mJoints = "J1 gone"; return s; }(),
         {{"J1", {{0, 1.0}, {1, 0.25}}}},
         {"ERROR: There is no joint element with ID \"gone\""}},
        {"joint -1 binds to no cluster", [] { DaeSkinSpec s; s.mV = "-1 0 0 1 1 2 -1 0"; return s; }(),
         {{"j1", {{1, 0.25}}}, {"j2", {{1, 0.75}}}}, {}},
        {"a weight index beyond the weights", [] { DaeSkinSpec s; s.mV = "0 7 0 1 1 2 1 0"; return s; }(),
         {{"j1", {{1, 0.25}}}, {"j2", {{1, 0.75}, {2, 1.0}}}}, {}},
    };
    for (const auto &lCase : lCases) {
        SCOPED_TRACE(lCase.mLabel);
        ASSERT_TRUE(ReadControllers(DaeSkinController(lCase.mSpec)));
        EXPECT_EQ(ClusterWeights(), lCase.mWeights);
        EXPECT_EQ(Messages(), lCase.mMessages);
    }
}

TEST_F(PqxColladaReaderControllers, ListsShorterThanTheirCountsEndTheReading)
{
    // In the short v list "0 0 0 1 1", point 0 and the first pair of point 1 are complete. The
    // last 1 has no weight index beside it and is dropped, so j2 stays empty. The count of
    // 1000000000 comes with a single vcount entry, and reading has to end with the list, not with
    // the promised count.
    const struct
    {
        const char *mLabel;
        DaeSkinSpec mSpec;
        DaeWeights mWeights;
    } lCases[] = {
        {"a v list shorter than vcount asks", [] { DaeSkinSpec s; s.mV = "0 0 0 1 1"; return s; }(),
         {{"j1", {{0, 1.0}, {1, 0.25}}}, {"j2", {}}}},
        {"a vcount shorter than count", [] { DaeSkinSpec s; s.mCount = "1000000000"; s.mVcount = "1"; return s; }(),
         {{"j1", {{0, 1.0}}}, {"j2", {}}}},
        {"control points beyond the geometry", [] {
             // Five points for a geometry of three. The pairs of points 3 and 4 name j2, so its
             // empty list shows that they were left out.
             DaeSkinSpec s; s.mCount = "5"; s.mVcount = "1 1 1 1 1"; s.mV = "0 0 0 0 0 0 1 1 1 1"; return s; }(),
         {{"j1", {{0, 1.0}, {1, 1.0}, {2, 1.0}}}, {"j2", {}}}},
    };
    for (const auto &lCase : lCases) {
        SCOPED_TRACE(lCase.mLabel);
        ASSERT_TRUE(ReadControllers(DaeSkinController(lCase.mSpec)));
        EXPECT_EQ(ClusterWeights(), lCase.mWeights);
    }
}

TEST_F(PqxColladaReaderControllers, WithoutBindMatricesTheSkinHasNoPose)
{
    // Exactly one of the two matrices is missing in each round: false drops the bind shape, true
    // the inverse binds. Either gap is enough to prevent a pose.
    for (const bool lBindShape : {false, true}) {
        SCOPED_TRACE(lBindShape ? "no inverse bind matrices" : "no bind shape matrix");
        DaeSkinSpec lSpec;
        lSpec.mBindShape = lBindShape;
        lSpec.mInverseBinds = !lBindShape;
        ASSERT_TRUE(ReadControllers(DaeSkinController(lSpec)));
        EXPECT_EQ(mScene->GetPoseCount(), 0);
        ASSERT_NE(SkinOf(), nullptr);
        EXPECT_EQ(SkinOf()->GetClusterCount(), 2);
        // Binding itself goes on without the matrix: j2 still has its weights on points 1 and 2.
        EXPECT_EQ(ClusterWeights().at("j2").size(), 2u);
    }
}

TEST_F(PqxColladaReaderControllers, MorphsBecomeBlendShapesOnTheirBase)
{
    // The middle target, "none", is the id of no geometry in the document. It stands between two
    // valid ones so that a shift between targets and weights would show.
    const std::string lMorph =
        "<controller id=\"mo\"><morph source=\"#g\" method=\"NORMALIZED\">"
        "<source id=\"mo-t\"><IDREF_array id=\"mo-ta\" count=\"3\">t1 none t2</IDREF_array><technique_common>"
        "<accessor source=\"#mo-ta\" count=\"3\"/></technique_common></source>"
        "<source id=\"mo-w\"><float_array id=\"mo-wa\" count=\"3\">0.25 0.5 1</float_array><technique_common>"
        "<accessor source=\"#mo-wa\" count=\"3\"/></technique_common></source>"
        "<targets><input semantic=\"MORPH_TARGET\" source=\"#mo-t\"/><input semantic=\"MORPH_WEIGHT\" "
        "source=\"#mo-w\"/></targets></morph></controller>";
    ASSERT_TRUE(ReadControllers(lMorph,
                                DaeTriangleGeometry("g") + DaeTriangleGeometry("t1", "0 0 1 1 0 1 0 1 1") +
                                    DaeTriangleGeometry("t2", "0 0 2 1 0 2 0 1 2"),
                                "<node id=\"m\"><instance_controller url=\"#mo\"/></node>"));
    KPqxGeometry *lBase = GeometryOf("m");
    ASSERT_NE(lBase, nullptr);
    EXPECT_STREQ(lBase->GetName(), "g-mesh");
    ASSERT_EQ(lBase->GetDeformerCount(KPqxDeformer::eBlendShape), 1);
    KPqxBlendShape *lBlendShape = KPqxCast<KPqxBlendShape>(lBase->GetDeformer(0, KPqxDeformer::eBlendShape));
    ASSERT_EQ(lBlendShape->GetBlendShapeChannelCount(), 2) << "the target naming no geometry goes with its weight";
    // Weights 0.25 and 1 in percent. If the weight 0.5 of the dropped target stayed in the list,
    // the second channel would get 50 instead of 100.
    const double lPercents[] = {25.0, 100.0};
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        KPqxBlendShapeChannel *lChannel = lBlendShape->GetBlendShapeChannel(c);
        EXPECT_DOUBLE_EQ(lChannel->DeformPercent.Get(), lPercents[c]);
        ASSERT_EQ(lChannel->GetTargetShapeCount(), 1);
        EXPECT_DOUBLE_EQ(lChannel->GetTargetShapeFullWeights()[0], 100.0);
        KPqxShape *lShape = lChannel->GetTargetShape(0);
        EXPECT_STREQ(lShape->GetName(), c == 0 ? "t1-mesh" : "t2-mesh");
        ASSERT_EQ(lShape->GetControlPointsCount(), 3);
        // Point 1 is (1, 0, 0) in the base and (1, 0, 1) in t1. An X of 1 shows that the shape
        // stores the target's positions, as offsets from the base would give 0.
        EXPECT_DOUBLE_EQ(lShape->GetControlPointAt(1)[0], 1.0);
        EXPECT_DOUBLE_EQ(lShape->GetControlPointAt(1)[2], double(c + 1));
    }
}

TEST_F(PqxColladaReaderControllers, ControllersOverControllersDeformTheInnerGeometryOnly)
{
    // The chain runs from node m to the outer skin "sk", then to "inner", then to the geometry g.
    DaeSkinSpec lInner;
    lInner.mId = "inner";
    DaeSkinSpec lOuter;
    lOuter.mId = "sk";
    lOuter.mSource = "inner";
    ASSERT_TRUE(ReadControllers(DaeSkinController(lInner) + DaeSkinController(lOuter)));
    ASSERT_NE(SkinOf(), nullptr) << "one skin: the inner one";
    EXPECT_STREQ(SkinOf()->GetName(), "inner-name");

    // Now a morph lies over the skin: it adds no blend shape, and the inner skin is still bound.
    ASSERT_TRUE(ReadControllers(DaeSkinController(lInner) +
                                    "<controller id=\"sk\"><morph source=\"#inner\"><targets/></morph></controller>",
                                DaeTriangleGeometry("g")));
    ASSERT_NE(GeometryOf("m"), nullptr);
    EXPECT_EQ(GeometryOf("m")->GetDeformerCount(KPqxDeformer::eBlendShape), 0);
    EXPECT_EQ(GeometryOf("m")->GetDeformerCount(KPqxDeformer::eSkin), 1);
}

TEST_F(PqxColladaReaderControllers, CyclicControllersAreRefused)
{
    // One controller is its own source; in the other case sk leads to other and back to sk. Both
    // must end with the message naming sk, the controller where the loop closes.
    const struct
    {
        const char *mLabel;
        std::string mControllers;
        std::string mMessage;
    } lCases[] = {
        {"a skin of itself", [] { DaeSkinSpec s; s.mSource = "sk"; return DaeSkinController(s); }(),
         "ERROR: Cyclic controller reference \"sk\"; skipped."},
        {"two naming each other",
         [] {
             DaeSkinSpec s;
             s.mSource = "other";
             return DaeSkinController(s) + "<controller id=\"other\"><morph source=\"#sk\"><targets/></morph></controller>";
         }(),
         "ERROR: Cyclic controller reference \"sk\"; skipped."},
    };
    for (const auto &lCase : lCases) {
        SCOPED_TRACE(lCase.mLabel);
        ASSERT_TRUE(ReadControllers(lCase.mControllers));
        // The read succeeds and the node remains; only its geometry is missing.
        ASSERT_NE(FindByColladaId("m"), nullptr);
        EXPECT_EQ(GeometryOf("m"), nullptr);
        // Looks for this one message and tolerates others beside it, printing the full list on
        // failure.
        EXPECT_TRUE(HasMessage(lCase.mMessage)) << ::testing::PrintToString(Messages());
    }
}

TEST_F(PqxColladaReaderControllers, TheFixtureDocumentsReadWithTheirMessages)
{
    {
        // The braces end this trace label before the second document gets its own.
        SCOPED_TRACE("skins and a morph");
        ASSERT_TRUE(ReadFixtureFile("controllers_skin_morph.dae"));
        KPqxGeometry *lBase = GeometryOf("body");
        ASSERT_NE(lBase, nullptr);
        EXPECT_EQ(GeometryOf("face"), lBase) << "the skin over the morph deforms the morph's base";
        EXPECT_EQ(lBase->GetDeformerCount(KPqxDeformer::eBlendShape), 1);
        ASSERT_EQ(lBase->GetDeformerCount(KPqxDeformer::eSkin), 1);
        // J3 has a cluster but no weights, so it appears with an empty list.
        EXPECT_EQ(ClusterWeights("body"), (DaeWeights{{"J1", {{0, 1.0}, {1, 0.5}}}, {"J2", {{1, 0.5}}}, {"J3", {}}}));
        EXPECT_EQ(mScene->GetPoseCount(), 3) << "one per node of the geometry";
        KPqxAffineMatrix lLink;
        // Cluster 2 is that of J3, whose bind matrix cannot be inverted.
        SkinOf("body")->GetCluster(2)->GetTransformLinkMatrix(lLink);
        EXPECT_TRUE(lLink == KPqxAffineMatrix()) << "a singular bind matrix gives the identity";
        EXPECT_EQ(Messages(), std::vector<std::string>{"Warning: Joint J3 has a singular bind matrix."});
    }
    SCOPED_TRACE("cycles and short lists");
    ASSERT_TRUE(ReadFixtureFile("controllers_cyclic_short.dae"));
    EXPECT_EQ(GeometryOf("a"), nullptr);
    EXPECT_EQ(GeometryOf("b"), nullptr);
    // Controller c stays usable: the joint that was not found gets no cluster, and j1 keeps its
    // weight on point 0.
    EXPECT_EQ(ClusterWeights("c"), (DaeWeights{{"j1", {{0, 1.0}}}}));
    EXPECT_TRUE(HasMessage("ERROR: Cyclic controller reference \"self\"; skipped."));
    EXPECT_TRUE(HasMessage("ERROR: Cyclic controller reference \"ping\"; skipped."));
    EXPECT_TRUE(HasMessage("ERROR: There is no joint element with SID \"j2\""));
}

} // namespace pqx_collada_reader_controllers_test
