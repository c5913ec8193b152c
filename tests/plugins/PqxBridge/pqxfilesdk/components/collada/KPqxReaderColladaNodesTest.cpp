// The COLLADA node reader: names and ids, display layers, child and library nodes, the refused
// default cameras, the attributes of nodes without instance, the node extras, the look-at
// basis, and the bounds on cyclic and chained library instances.
#include "DaeNodeReadingFixture.h"

#include "core/documents/KPqxCollections.h"
#include "core/math/KPqxAffineMatrix.h"
#include "geometry/KPqxSkeleton.h"
#include "scene/KPqxNull.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <string>
#include <vector>

namespace pqx_collada_reader_nodes_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

// Drives the reader with small COLLADA snippets and checks the node tree, the reader's id, sid and
// target maps, and the logged messages. Most tests read through the fixture and then look nodes up
// by name or child index, so the expectations describe the latest read. The look-at test builds no
// scene and hands parsed XML elements straight to the reader. The last test reads fixture files
// whose instances loop, double or nest deeply. Messages are compared as a whole list where nothing
// else may be reported, and searched one by one where others may occur.
class PqxColladaReaderNodes : public DaeNodeReadingFixture
{
protected:
    // Returns a marker for a missing property, so an object without an id is told apart from one
    // whose id is empty. It takes the base object type because the tests pass both nodes and node
    // attributes.
    static std::string ColladaIdOf(KPqxObject *pObject)
    {
        KPqxProperty lId = pObject->FindProperty("COLLADA_ID");
        return lId.IsValid() ? std::string(lId.Get<KString>(ePqxString).BufferConst()) : std::string("(none)");
    }
};

TEST_F(PqxColladaReaderNodes, NodesAreNamedTaggedLayeredAndNested)
{
    struct NameCase
    {
        const char *mAttributes;
        const char *mName;
        const char *mColladaId;
    };
    // The name wins over the id, and the id stands in for a missing name: id "i" alone gives a
    // node named "i". With neither, the name is empty and no id property is made.
    const NameCase lCases[] = {
        {"name=\"n\" id=\"i\" sid=\"s\"", "n", "i"},
        {"id=\"i\"", "i", "i"},
        {"", "", "(none)"},
    };
    for (const NameCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mAttributes);
        ASSERT_TRUE(ReadNodes(std::string("<node ") + lCase.mAttributes + "/>"));
        // Exactly one child after each pass shows that nodes of the earlier reads are gone. The
        // assertion also guards the access to child 0 below.
        ASSERT_EQ(Root()->GetChildCount(), 1);
        KPqxNode *lNode = Root()->GetChild(0);
        EXPECT_STREQ(lNode->GetName(), lCase.mName);
        EXPECT_EQ(ColladaIdOf(lNode), lCase.mColladaId);
    }
    // The sid "s" was given in the first case only, two reads before this check.
    EXPECT_EQ(mReader->GetNodesBySid().count("s"), 0u) << "a later read has maps of its own";

    // Nodes a and b name the same layer and must share one layer object. Node c sits inside a
    // without a layer of its own and must not inherit its parent's.
    ASSERT_TRUE(ReadNodes("<node id=\"a\" sid=\"sa\" layer=\"L\"><node id=\"c\"/></node><node id=\"b\" layer=\"L\"/>"));
    ASSERT_EQ(Root()->GetChildCount(), 2);
    KPqxNode *lA = Root()->GetChild(0);
    EXPECT_EQ(lA->GetChildCount(), 1);
    EXPECT_STREQ(lA->GetChild(0)->GetName(), "c");
    const std::vector<KPqxDisplayLayer *> lLayers = DisplayLayers("L");
    ASSERT_EQ(lLayers.size(), 1u);
    KPqxDisplayLayer *lLayer = lLayers[0];
    EXPECT_TRUE(lLayer->IsMember(lA));
    EXPECT_TRUE(lLayer->IsMember(Find("b")));
    EXPECT_FALSE(lLayer->IsMember(Find("c")));
    EXPECT_EQ(mReader->GetNodesById().at("c"), Find("c"));
    EXPECT_EQ(mReader->GetNodesBySid().at("sa"), lA);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(PqxColladaReaderNodes, LibraryNodesAreReadAnewAtEveryInstance)
{
    const std::string lLibrary = "<library_nodes><node id=\"lib\" name=\"part\"><node name=\"leaf\"/></node></library_nodes>";
    // Two instances name the same library node and the third names an id that does not exist, so
    // two children and one error are expected.
    ASSERT_TRUE(ReadNodes("<node id=\"a\"><instance_node url=\"#lib\"/><instance_node url=\"#lib\"/>"
                          "<instance_node url=\"#x\"/></node>",
                          lLibrary));
    KPqxNode *lA = Find("a");
    ASSERT_EQ(lA->GetChildCount(), 2) << "the missing instance adds no child";
    KPqxNode *lFirst = lA->GetChild(0);
    KPqxNode *lSecond = lA->GetChild(1);
    EXPECT_NE(lFirst, lSecond);
    EXPECT_STREQ(lFirst->GetName(), "part");
    EXPECT_STREQ(lSecond->GetName(), "part");
    ASSERT_EQ(lFirst->GetChildCount(), 1);
    ASSERT_EQ(lSecond->GetChildCount(), 1);
    // The copy goes all the way down: the leaf below each instance is a separate node too, so a
    // change to one instance cannot reach the other.
    EXPECT_NE(lFirst->GetChild(0), lSecond->GetChild(0));
    EXPECT_EQ(Messages(), std::vector<std::string>{"ERROR: No <node> element with ID \"x\" exists."});
}

TEST_F(PqxColladaReaderNodes, DefaultCamerasAreLeftOutWithTheirChildren)
{
    for (const char *lId : {"persp", "top", "bottom", "left", "right", "side", "front", "back"}) {
        SCOPED_TRACE(lId);
        ASSERT_TRUE(ReadNodes(std::string("<node id=\"") + lId + "\"><node id=\"child\"/></node>"));
        // The count takes in all descendants, so zero proves that the child was dropped along with
        // the camera node and not moved up to the root.
        EXPECT_EQ(Root()->GetChildCount(true), 0);
        // One warning for the refused node is the whole list; its dropped child is not reported
        // separately.
        EXPECT_EQ(Messages(), std::vector<std::string>{std::string("Warning: Camera ") + lId + " will not be imported."});
    }
    ASSERT_TRUE(ReadNodes("<node id=\"Persp\"/>"));
    EXPECT_NE(Find("Persp"), nullptr) << "the comparison keeps case";
}

TEST_F(PqxColladaReaderNodes, NodesWithoutInstanceGetASkeletonANullOrNothing)
{
    // Four cases in one read: a joint with a child, a joint without one, a plain node without
    // children, and a plain node with a child.
    ASSERT_TRUE(ReadNodes("<node id=\"j\" name=\"joint\" type=\"JOINT\"><node id=\"j2\" type=\"JOINT\"/></node>"
                          "<node id=\"plain\"/><node id=\"parent\"><node id=\"kid\"/></node>"));
    KPqxSkeleton *lSkeleton = KPqxCast<KPqxSkeleton>(Find("joint")->GetNodeAttribute());
    ASSERT_NE(lSkeleton, nullptr) << "also with a child node";
    EXPECT_EQ(lSkeleton->GetSkeletonType(), KPqxSkeleton::eLimbNode);
    EXPECT_STREQ(lSkeleton->GetName(), "joint");
    // The id is stored on the skeleton as well as on the node.
    EXPECT_EQ(ColladaIdOf(lSkeleton), "j");
    EXPECT_NE(KPqxCast<KPqxSkeleton>(Find("j2")->GetNodeAttribute()), nullptr);
    KPqxNull *lNull = KPqxCast<KPqxNull>(Find("plain")->GetNodeAttribute());
    ASSERT_NE(lNull, nullptr);
    // Unlike the skeleton, which takes the node's name, the null keeps an empty name.
    EXPECT_STREQ(lNull->GetName(), "");
    // A plain node gets a null only when it has no children, so parent has no attribute while its
    // childless kid has one.
    EXPECT_EQ(Find("parent")->GetNodeAttribute(), nullptr);
    EXPECT_NE(KPqxCast<KPqxNull>(Find("kid")->GetNodeAttribute()), nullptr);
}

TEST_F(PqxColladaReaderNodes, ExtrasSetVisibilityAndTargetsAndReportTheUnknown)
{
    struct VisibilityCase
    {
        const char *mExtra;
        double mVisibility;
    };
    // The LFX value is found by its sid, so the entry with sid "other" is passed over. A text that
    // is neither TRUE nor FALSE leaves the value as it was: FCOLLADA sets 0, "maybe" changes
    // nothing, and 0 remains. An empty element leaves the default of 1.
    const VisibilityCase lCases[] = {
        {"<technique profile=\"FCOLLADA\"><visibility>0</visibility></technique>", 0.0},
        {"<technique profile=\"LFX\"><QZ_Visibility><v sid=\"visibility\">FALSE</v></QZ_Visibility></technique>", 0.0},
        {"<technique profile=\"LFX\"><QZ_Visibility><v sid=\"other\">FALSE</v><v sid=\"visibility\">TRUE</v>"
         "</QZ_Visibility></technique>",
         1.0},
        {"<technique profile=\"FCOLLADA\"><visibility>0</visibility></technique>"
         "<technique profile=\"LFX\"><QZ_Visibility><v sid=\"visibility\">maybe</v></QZ_Visibility></technique>",
         0.0},
        {"<technique profile=\"LFX\"><QZ_Visibility/></technique>", 1.0},
    };
    for (const VisibilityCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mExtra);
        ASSERT_TRUE(ReadNodes(std::string("<node id=\"i\"><extra>") + lCase.mExtra + "</extra></node>"));
        EXPECT_EQ(Find("i")->Visibility.Get(), lCase.mVisibility);
        // Even the unreadable value "maybe" is passed over without a message.
        EXPECT_EQ(Messages(), std::vector<std::string>{});
    }

    // Puts one unknown element in the node itself and in each known technique, plus one unknown
    // technique, so each place has to produce its own report. The transforms stand beside them to
    // show that they are recognised.
    ASSERT_TRUE(ReadNodes("<node id=\"i\"><translate>1 0 0</translate><rotate>0 0 1 5</rotate><scale>1 1 1</scale>"
                          "<skew>0 1 0 0 0 1 0</skew><matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix>"
                          "<lookat>0 0 5 0 0 0 0 1 0</lookat><foo/><extra>"
                          "<technique profile=\"X\"/>"
                          "<technique profile=\"FCOLLADA\"><foo/></technique>"
                          "<technique profile=\"LFX\"><foo/></technique>"
                          "<technique profile=\"PQX\"><target>#t</target><foo/></technique>"
                          "</extra><node id=\"after\"/></node>"));
    EXPECT_NE(Find("after"), nullptr) << "an unknown element does not stop the walk";
    // The target is stored without its leading "#", as "#t" becomes "t".
    EXPECT_EQ(mReader->GetTargetIds().at(Find("i")), "t");
    const std::vector<std::string> lMessages = Messages();
    for (const char *lExpected : {"ERROR: Structure foo unknown",
                                  "Warning: The unsupported technique element with profile \"X\" in node element \"i\"",
                                  "Warning: The unsupported element in node FCOLLADA extension: \"foo\"",
                                  "Warning: The unsupported element in node LFX extension: \"foo\"",
                                  "Warning: The unsupported element in node PQX extension: \"foo\""})
        EXPECT_TRUE(HasMessage(lExpected)) << lExpected;
    // The transform elements named here must not turn up in the "Structure ... unknown" errors
    // that foo gets.
    for (const std::string &lMessage : lMessages)
        for (const char *lTransform : {"lookat", "matrix", "rotate", "scale", "translate"})
            EXPECT_EQ(lMessage.find(std::string("Structure ") + lTransform), std::string::npos) << lMessage;
}

TEST_F(PqxColladaReaderNodes, LookAtGivesTheViewBasisAndTheIdentityWhenDegenerate)
{
    // The elements are written without blanks between them, because the parser would keep blanks
    // as text nodes and the child list below would no longer have four entries.
    const std::string lText = "<r><node><lookat>0 0 5 0 0 0 0 2 0</lookat></node>"
                              "<node><lookat>1 1 1 1 1 1 0 1 0</lookat></node>"
                              "<node><lookat>0 5 0 0 0 0 0 1 0</lookat></node><node/></r>";
    xmlDoc *lDocument = xmlReadMemory(lText.data(), static_cast<int>(lText.size()), nullptr, nullptr, XML_PARSE_NONET);
    ASSERT_NE(lDocument, nullptr);
    std::vector<xmlNode *> lNodes;
    for (xmlNode *lChild = xmlDocGetRootElement(lDocument)->children; lChild; lChild = lChild->next)
        lNodes.push_back(lChild);
    ASSERT_EQ(lNodes.size(), 4u);
    KPqxVector4 lEye, lInterest, lUp;
    KPqxAffineMatrix lBasis;
    // The third axis is the eye minus the interest at unit length: (0,0,5) - (0,0,0) gives
    // (0,0,1). The up vector (0,2,0) is scaled to (0,1,0) in the basis, and the last row holds the
    // interest point.
    ASSERT_TRUE(mReader->ReadLookAt(lNodes[0], lEye, lInterest, lUp, lBasis));
    EXPECT_EQ(lEye, KPqxVector4(0, 0, 5));
    EXPECT_EQ(lUp, KPqxVector4(0, 2, 0)) << "the up vector is handed out as written";
    EXPECT_EQ(lBasis[0], KPqxVector4(1, 0, 0));
    EXPECT_EQ(lBasis[1], KPqxVector4(0, 1, 0));
    EXPECT_EQ(lBasis[2], KPqxVector4(0, 0, 1));
    EXPECT_EQ(lBasis[3], lInterest);
    // In node 1 eye and interest are both (1,1,1), so there is no view direction. In node 2 the
    // view runs along Y, as does the up vector, so the two span no plane to take a side axis from.
    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(mReader->ReadLookAt(lNodes[i], lEye, lInterest, lUp, lBasis));
        const KPqxVector4 lAngles = lBasis.GetR();
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(lAngles[c], 0.0) << "eye on the interest or up along the view: no rotation";
    }
    // Overwrites the eye with a value that no element contains, so the check after the failed read
    // can show that the output was left untouched.
    lEye = KPqxVector4(7, 7, 7);
    EXPECT_FALSE(mReader->ReadLookAt(lNodes[3], lEye, lInterest, lUp, lBasis));
    EXPECT_EQ(lEye, KPqxVector4(7, 7, 7));
    // The collected node pointers belong to this document, so it is freed only after the last read
    // through them.
    xmlFreeDoc(lDocument);
}

TEST_F(PqxColladaReaderNodes, CyclicAndChainedInstancesAreBounded)
{
    ASSERT_TRUE(ReadFixtureFile("nodes_cyclic_instances.dae"));
    KPqxNode *lTop = Find("top_node");
    ASSERT_NE(lTop, nullptr);
    EXPECT_TRUE(HasMessage("ERROR: Cyclic <instance_node> of \"a\" skipped."));
    EXPECT_TRUE(HasMessage("ERROR: Cyclic <instance_node> of \"self\" skipped."));
    // top_node instances a, a instances b, b's instance of a is refused; self refuses itself.
    ASSERT_EQ(lTop->GetChildCount(), 2);
    // The deep count of 3 is a, b and self, one node each: a refused instance adds none.
    EXPECT_EQ(lTop->GetChildCount(true), 3);

    // Doubling at each of 25 levels: without a bound 2^25 nodes. (Kept out of the fuzz seeds,
    // whose runs it would slow down past their time limit.)
    ASSERT_TRUE(ReadFixtureFile("limits/nodes_chained_instances.dae"));
    EXPECT_TRUE(HasMessage("ERROR: Too many nested or instanced nodes; the rest is skipped."));
    // 2^25 is over 33 million, so this ceiling shows that the limit works. The lower check shows
    // that the nodes made before the limit are kept and the tree is not thrown away.
    EXPECT_LE(Root()->GetChildCount(true), 100001);
    EXPECT_GT(Root()->GetChildCount(true), 90000);

    // One instance inside the other, 1,100 deep.
    ASSERT_TRUE(ReadFixtureFile("nodes_deep_instances.dae"));
    EXPECT_TRUE(HasMessage("ERROR: Too many nested or instanced nodes; the rest is skipped."));
    // Depth has a limit of its own, reached here with far fewer nodes than in the doubling file,
    // though both report the same message. The levels above the cut stay in the scene.
    EXPECT_EQ(Root()->GetChildCount(true), 1024);

    // Ten doublings stay below the bound: every copy is made.
    ASSERT_TRUE(ReadFixtureFile("nodes_chained_instances_seed.dae"));
    // An empty list shows that reusing a library node many times is not mistaken for a cycle.
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(Root()->GetChildCount(true), 2048);
}

} // namespace pqx_collada_reader_nodes_test
