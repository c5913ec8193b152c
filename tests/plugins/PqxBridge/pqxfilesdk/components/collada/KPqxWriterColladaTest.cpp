// The COLLADA writer's file handling, options, scene preparation and document frame: the
// saved text compared by snippets, read back by libxml2, by our reader and by pycollada.
#include "ColladaWriterFixture.h"
#include "plugins/PqxBridge/pqxfilesdk/DecimalCommaLocale.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "collada/KPqxWriterCollada.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/math/KPqxAffineMatrix.h"
#include "core/math/KPqxQuaternion.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxAxisSystem.h"
#include "geometry/KPqxSystemUnit.h"
#include "scene/KPqxGlobalSettings.h"
#include "geometry/KPqxSkeleton.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNull.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pqx_collada_writer_driver_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;
namespace fs = std::filesystem;

// The steps share one writer, so each error is read directly after the call that fails, before
// another call can replace it.
TEST_F(PqxColladaWriterDriver, FileCreateMakesFoldersAndReportsWhatItCannotOpen)
{
    // Nothing in the test makes the folders a and a/b, so FileCreate has to make both before it
    // can open the file.
    const fs::path lDeep = mFolder / "a" / "b" / "c.dae";
    EXPECT_TRUE(mWriter->FileCreate(lDeep.c_str()));
    EXPECT_TRUE(mWriter->IsFileOpen());
    EXPECT_TRUE(fs::is_regular_file(lDeep));
    EXPECT_TRUE(mWriter->FileClose());
    EXPECT_FALSE(mWriter->IsFileOpen());
    // Closing again with no file open still counts as success.
    EXPECT_TRUE(mWriter->FileClose());

    // A regular file now stands where the next path needs a folder, so that folder cannot be made.
    // The temporary stream closes at the end of the statement, which puts the file on disk before
    // FileCreate runs.
    std::ofstream(mFolder / "plain") << "x";
    EXPECT_FALSE(mWriter->FileCreate((mFolder / "plain" / "c.dae").c_str()));
    EXPECT_EQ(mWriter->GetLastErrorID(), KPqxWriter::eFileNotOpened);
    EXPECT_STREQ(mWriter->GetLastErrorString(), "File not opened");
    EXPECT_FALSE(mWriter->IsFileOpen());

    // The last FileCreate failed, so no file is open here either; the null document is what gets
    // reported.
    EXPECT_FALSE(mWriter->Write(nullptr));
    EXPECT_EQ(mWriter->GetLastErrorID(), KPqxWriter::eInvalidDocumentHandle);
    // A bare document rather than a scene: opening the file succeeds and Write is the call that
    // refuses. It belongs to the manager, not to mScene, so the test destroys it by hand.
    KPqxDocument *lPlain = KPqxDocument::Create(mManager, "plain");
    ASSERT_TRUE(mWriter->FileCreate((mFolder / "plain.dae").c_str()));
    EXPECT_FALSE(mWriter->Write(lPlain));
    EXPECT_EQ(mWriter->GetLastErrorID(), KPqxWriter::eUnsupportedDocumentType);
    EXPECT_STREQ(mWriter->GetLastErrorString(), "Unsupported Document Type");
    lPlain->Destroy();

    // A full disk is told apart from other failures to save.
    ASSERT_TRUE(mWriter->FileCreate("/dev/full"));
    // On Linux /dev/full can be opened but fails writes with "no space left", so the error can
    // show up no earlier than here.
    EXPECT_FALSE(mWriter->Write(mScene));
    EXPECT_EQ(mWriter->GetLastErrorID(), KPqxWriter::eOutOfDiskSpace);
}

TEST_F(PqxColladaWriterDriver, AnEmptySceneGivesTheDocumentFrame)
{
    // Without document info the contributor element stays empty, and keywords, revision, subject
    // and title are left out.
    mScene->SetDocumentInfo(nullptr);
    const std::string lText = WriteScene();
    // The snippets contain line breaks and indentation, so the layout of the saved text is checked
    // as well. The last one with times stops at the opening of end_time, which leaves its value
    // open.
    const char *const lSnippets[] = {
        "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">",
        "<contributor/>",
        "<created>2012-03-04T05:06:07Z</created>",
        "<modified>2012-03-04T05:06:07Z</modified>",
        "<unit meter=\"0.010000\" name=\"centimeter\"/>",
        "<up_axis>Y_UP</up_axis>",
        "<visual_scene id=\"sc\" name=\"sc\">\n      <extra>\n        <technique profile=\"QUADREL3D\">\n"
        "          <frame_rate>30.000000</frame_rate>",
        "<technique profile=\"FCOLLADA\">\n          <start_time>0.000000</start_time>\n          <end_time>",
        "<instance_visual_scene url=\"#sc\"/>",
    };
    for (const char *lSnippet : lSnippets)
        EXPECT_NE(lText.find(lSnippet), std::string::npos) << lSnippet << "\n" << lText;
    // These are plain substring searches over the whole text, so one of the words inside a name or
    // an attribute would fail too. The missing "<node" also shows that the scene's root node gets
    // no element of its own.
    for (const char *lAbsent : {"keywords", "revision", "subject", "title", "<node"})
        EXPECT_EQ(lText.find(lAbsent), std::string::npos) << lAbsent;
    // Libraries with nothing to hold are left out, while library_visual_scenes is written even for
    // an empty scene.
    EXPECT_EQ(ChildNames(lText), (std::vector<std::string>{"asset", "library_visual_scenes", "scene"}));
    EXPECT_TRUE(WriteMessages().empty());


    // The same writer writes a second document afresh.
    EXPECT_EQ(WriteScene(), lText);
    ExpectPyColladaLoadsAll();
}

TEST_F(PqxColladaWriterDriver, DocumentTextsUnitsAndAxesReadBack)
{
    KPqxDocumentInfo *lInfo = mScene->GetDocumentInfo();
    ASSERT_NE(lInfo, nullptr);
    // The & here and the < and > below would break or change the markup if written raw. The text
    // must hold them as entities, and the reader must give back the original characters.
    lInfo->mAuthor = "Jo&Co";
    lInfo->mComment = "a<b>c";
    lInfo->mKeywords = "k l";
    lInfo->mRevision = "7";
    lInfo->mSubject = "s";
    lInfo->mTitle = "t";
    KPqxGlobalSettings *lSettings = mScene->GetGlobalSettings();
    // The factor is in centimetres and the file states metres: 2.54 * 0.01 gives the
    // meter="0.025400" expected below. The unit's name stays "centimeter" whatever the factor is.
    lSettings->SetSystemUnit(KPqxSystemUnit(2.54));
    lSettings->SetAxisSystem(KPqxAxisSystem(KPqxAxisSystem::eZAxis, KPqxAxisSystem::eParityOdd,
                                            KPqxAxisSystem::eRightHanded));

    std::string lText;
    {
        // With this locale the C library prints 2.5 as "2,5", which would spoil the numbers in the
        // file. The block confines it to the write, so the reading below does not run under it.
        // Without the IsActive check, a machine lacking such a locale would pass without testing
        // anything.
        DecimalCommaLocale lComma;
        ASSERT_TRUE(lComma.IsActive());
        lText = WriteScene();
        // The writer has to produce decimal points without leaving the locale of the process
        // changed.
        EXPECT_EQ(std::string(std::localeconv()->decimal_point), ",");
    }
    const char *const lSnippets[] = {
        "<contributor>\n      <author>Jo&amp;Co</author>\n      <authoring_tool>PQX COLLADA exporter"
        "</authoring_tool>\n      <comments>a&lt;b&gt;c</comments>\n    </contributor>",
        "</created>\n    <keywords>k l</keywords>\n    <modified>",
        "</modified>\n    <revision>7</revision>\n    <subject>s</subject>\n    <title>t</title>\n"
        "    <unit meter=\"0.025400\" name=\"centimeter\"/>\n    <up_axis>Z_UP</up_axis>",
    };
    for (const char *lSnippet : lSnippets)
        EXPECT_NE(lText.find(lSnippet), std::string::npos) << lSnippet << "\n" << lText;

    // The reader keeps the first word of each text.
    ASSERT_TRUE(ReadText(lText));
    // Settings and document info are fetched again from the scene, because lSettings and lInfo
    // were taken before the text was read into it.
    EXPECT_DOUBLE_EQ(mScene->GetGlobalSettings()->GetSystemUnit().GetScaleFactor(), 2.54);
    // Starts at 0, which is no valid sign, so the 1 expected below must come from GetUpVector.
    int lSign = 0;
    EXPECT_EQ(mScene->GetGlobalSettings()->GetAxisSystem().GetUpVector(lSign), KPqxAxisSystem::eZAxis);
    EXPECT_EQ(lSign, 1);
    const KPqxDocumentInfo *lRead = mScene->GetDocumentInfo();
    ASSERT_NE(lRead, nullptr);
    // These four texts are single words, so the first-word rule cannot shorten them. The keywords
    // "k l" would lose a word and are not compared.
    EXPECT_STREQ(lRead->mAuthor.BufferConst(), "Jo&Co");
    EXPECT_STREQ(lRead->mComment.BufferConst(), "a<b>c");
    EXPECT_STREQ(lRead->mTitle.BufferConst(), "t");
    EXPECT_STREQ(lRead->mSubject.BufferConst(), "s");

    // Axis systems the format cannot say are written as they are, with a warning.
    mScene->GetGlobalSettings()->SetAxisSystem(KPqxAxisSystem::FromComponents(0, -1, 1, 1, 2, 1));
    lText = WriteScene();
    // The first pair of components, 0 and -1, makes the up axis negative X. The format has names
    // for the three axes but none for their direction, so the sign is lost and the first warning
    // tells of it.
    EXPECT_NE(lText.find("<up_axis>X_UP</up_axis>"), std::string::npos);
    // One negative axis among the three turns the system left-handed, hence the second warning.
    // Comparing whole lists also fixes the order of the messages and rules out further ones.
    EXPECT_EQ(WriteMessages(), (std::vector<std::string>{
                                   "Warning: Invalid direction for up-axis: exporter should convert scene.",
                                   "Warning: Axis system is Left Handed: exporter should convert scene."}));
    ExpectPyColladaLoadsAll();
}

TEST_F(PqxColladaWriterDriver, LibrariesStandBetweenAssetAndSceneInTheirOrder)
{
    // The scene holds nothing to fill a library, so the flag alone brings them out; without it an
    // empty scene gives asset, library_visual_scenes and scene. Comparing the full list checks the
    // order too, which the schema prescribes.
    mWriter->mMakeLibraries = true;
    EXPECT_EQ(ChildNames(WriteScene()),
              (std::vector<std::string>{"asset", "library_images", "library_materials", "library_effects",
                                        "library_geometries", "library_controllers", "library_animations",
                                        "library_lights", "library_cameras", "library_visual_scenes", "scene"}));
}

// Three writes run on one scene and one writer, and each builds on what the one before left
// behind: the dummy stack made by the first is the fallback of the second.
TEST_F(PqxColladaWriterDriver, PreprocessingChoosesTheAnimationAndRenames)
{
    ASSERT_FALSE(WriteScene().empty());
    ASSERT_NE(mWriter->GetCurrentAnimStack(), nullptr);
    EXPECT_STREQ(mWriter->GetCurrentAnimStack()->GetName(), "dummy");
    ASSERT_NE(mWriter->GetCurrentAnimLayer(), nullptr);
    EXPECT_STREQ(mWriter->GetCurrentAnimLayer()->GetName(), "dummyL");
    EXPECT_EQ(mScene->RootProperty.FindSrcObject<KPqxAnimStack>("dummy"), mWriter->GetCurrentAnimStack());
    // No frame rate has been set yet, so this is the default of 30 frames a second.
    EXPECT_DOUBLE_EQ(mWriter->GetFrameStep().ToSeconds(), 1.0 / 30.0);

    KPqxAnimStack *lSecond = KPqxAnimStack::Create(mScene, "second");
    // No stack has this name. The writer then takes the dummy left by the first write, not the
    // stack just created.
    mScene->ActiveAnimStackName.Set(KString("nothing"));
    // A colon is not allowed in an XML id, so the name has to change before it can serve as one.
    KPqxNode *lNode = KPqxNode::Create(mScene, "a:b");
    mScene->GetRootNode()->AddChild(lNode);
    ASSERT_TRUE(mSettings->SetDoubleProp(KPqxWriterCollada::cFrameRateOption, 24.0));
    ASSERT_TRUE(mSettings->SetBoolProp(KPqxWriterCollada::cTriangulateOption, false));
    ASSERT_FALSE(WriteScene().empty());
    EXPECT_STREQ(mWriter->GetCurrentAnimStack()->GetName(), "dummy");
    EXPECT_NE(mWriter->GetCurrentAnimStack(), lSecond);
    EXPECT_DOUBLE_EQ(mWriter->GetFrameStep().ToSeconds(), 1.0 / 24.0);
    EXPECT_FALSE(mWriter->GetTriangulate());
    // This option was not touched, so its default, on, holds.
    EXPECT_TRUE(mWriter->GetSingleMatrix());
    // The renaming is done on the scene's own node and covers the initial name as well, so the
    // caller sees "a_b" after the write.
    EXPECT_STREQ(lNode->GetName(), "a_b");
    EXPECT_STREQ(lNode->GetInitialName(), "a_b");

    mScene->ActiveAnimStackName.Set(KString("second"));
    // A rate that is not positive is replaced by the default; the step goes back to 1/30 and does
    // not keep the 1/24 of the write before.
    ASSERT_TRUE(mSettings->SetDoubleProp(KPqxWriterCollada::cFrameRateOption, -1.0));
    ASSERT_FALSE(WriteScene().empty());
    EXPECT_EQ(mWriter->GetCurrentAnimStack(), lSecond);
    EXPECT_EQ(mWriter->GetCurrentAnimLayer(), nullptr);
    EXPECT_DOUBLE_EQ(mWriter->GetFrameStep().ToSeconds(), 1.0 / 30.0);
    EXPECT_EQ(WriteMessages(), std::vector<std::string>{"Warning: Invalid frame rate; 30 frames a second are used."});
}

// Lets tests build nodes in mScene, switch between one matrix and separate transform elements, and
// compare what was written for a node. TransformsOf parses the text again instead of searching for
// snippets, so the number and order of the elements count, and escaped names are compared in their
// plain form.
class PqxColladaWriterNodes : public PqxColladaWriterDriver
{
protected:
    // Keeps author, title and the other document texts out of what these tests write.
    PqxColladaWriterNodes() { mScene->SetDocumentInfo(nullptr); }

    KPqxNode *AddNode(const char *pName, KPqxNode *pParent = nullptr)
    {
        // The node is created in mScene and hung under the root when no parent is given, so tests
        // do not free it.
        KPqxNode *lNode = KPqxNode::Create(mScene, pName);
        (pParent ? pParent : mScene->GetRootNode())->AddChild(lNode);
        return lNode;
    }
    // A failed ASSERT leaves this function but not the calling test, which would go on with the
    // old setting.
    void SetSingleMatrix(bool pOn) { ASSERT_TRUE(mSettings->SetBoolProp(KPqxWriterCollada::cSingleMatrixOption, pOn)); }
    /// "element sid: text" of each element child of the node element of the name.
    static std::vector<std::string> TransformsOf(const std::string &pText, const char *pName)
    {
        // Walks the whole tree with a stack of pending elements. Siblings are taken from the back,
        // but the children of a matching node are read forward, so its rows stay in document
        // order. Two nodes of the same name would have their rows joined in one list, so tests
        // need unique names.
        std::vector<std::string> lRows;
        xmlDoc *lDocument = xmlReadMemory(pText.data(), int(pText.size()), "doc.dae", nullptr, XML_PARSE_NONET);
        // A text that does not parse gives a row no test expects, so it cannot pass for a node
        // without transforms, whose list is empty.
        if (!lDocument)
            return {"unparsable"};
        std::vector<xmlNode *> lPending{xmlDocGetRootElement(lDocument)};
        while (!lPending.empty()) {
            xmlNode *lElement = lPending.back();
            lPending.pop_back();
            // xmlGetProp returns a copy the caller must free, or null when the attribute is
            // absent. The null test has to come before the string is built from it. The element's
            // kind is checked too, since others, such as visual_scene, also carry a name.
            xmlChar *lName = xmlGetProp(lElement, reinterpret_cast<const xmlChar *>("name"));
            const bool lMatch = lName && std::string(reinterpret_cast<char *>(lName)) == pName &&
                                std::string(reinterpret_cast<const char *>(lElement->name)) == "node";
            xmlFree(lName);
            for (xmlNode *lChild = lElement->children; lChild; lChild = lChild->next) {
                if (lChild->type != XML_ELEMENT_NODE)
                    continue;
                const std::string lKind = reinterpret_cast<const char *>(lChild->name);
                // Child nodes and extras are no transforms. Any other element child gives a row,
                // so an unexpected one shows up in the comparison.
                if (lMatch && lKind != "node" && lKind != "extra") {
                    xmlChar *lSid = xmlGetProp(lChild, reinterpret_cast<const xmlChar *>("sid"));
                    xmlChar *lText = xmlNodeGetContent(lChild);
                    // An X rotation gives "rotate rotateX: 1 0 0 0.000000"; an element without a
                    // sid leaves that place empty, as in "translate : ...".
                    lRows.push_back(lKind + " " + (lSid ? reinterpret_cast<char *>(lSid) : "") + ": " +
                                    reinterpret_cast<char *>(lText));
                    xmlFree(lSid);
                    xmlFree(lText);
                }
                // Pushed whether or not the parent matched, so nodes at any depth are found.
                lPending.push_back(lChild);
            }
        }
        xmlFreeDoc(lDocument);
        return lRows;
    }
};

TEST_F(PqxColladaWriterNodes, TransformStacksFollowThePivotsAndTheRotationOrder)
{
    SetSingleMatrix(false);
    // One case is one node: mSet prepares it and mRows lists the elements expected for it, in
    // order. The lambdas capture nothing, which lets them convert to the plain function pointer.
    struct StackCase
    {
        const char *mName;
        void (*mSet)(KPqxNode &);
        std::vector<std::string> mRows;
    };
    // A node at rest writes no transforms at all. Another rotation order writes all three
    // rotations even at 0, with the first one applied standing last: ZXY gives Y, X, Z, because
    // COLLADA applies the last element of a stack first. A pivot gives a translation and its
    // inverse; negating its zeros is what prints -0.000000.
    const StackCase lCases[] = {
        {"plain", [](KPqxNode &) {}, {}},
        {"zxy", [](KPqxNode &n) { n.SetRotationOrder(ePqxSourcePivot, ePqxEulerZXY); },
         {"rotate rotateY: 0 1 0 0.000000", "rotate rotateX: 1 0 0 0.000000", "rotate rotateZ: 0 0 1 0.000000"}},
        {"pivot", [](KPqxNode &n) { n.SetRotationPivot(ePqxSourcePivot, KPqxVector4(1, 0, 0)); },
         {"translate rotatePivot: 1.000000 0.000000 0.000000",
          "translate rotatePivotInverse: -1.000000 -0.000000 -0.000000"}},
        {"limitonly",
         [](KPqxNode &n) {
             // The same pivot as in the case before, but marked as serving limits alone, so
             // neither the pivot nor its inverse is written.
             n.SetRotationPivot(ePqxSourcePivot, KPqxVector4(1, 0, 0));
             n.SetRotationSpaceForLimitOnly(ePqxSourcePivot, true);
         },
         {}},
        {"moved",
         [](KPqxNode &n) {
             // Angles of 0 are skipped axis by axis: the pre-rotation leaves one jointOrientX, the
             // rotation one rotateY. The pre-rotation stands between the translation and the
             // node's own rotation.
             n.SetPreRotation(ePqxSourcePivot, KPqxVector4(10, 0, 0));
             n.LclTranslation.Set(pqxDouble3{{1, 2, 3}});
             n.LclRotation.Set(pqxDouble3{{0, 45, 0}});
             n.LclScaling.Set(pqxDouble3{{2, 2, 2}});
         },
         {"translate translate: 1.000000 2.000000 3.000000", "rotate jointOrientX: 1 0 0 10.000000",
          "rotate rotateY: 0 1 0 45.000000", "scale scale: 2.000000 2.000000 2.000000"}},
    };
    for (const StackCase &lCase : lCases)
        lCase.mSet(*AddNode(lCase.mName));
    // A rotation of 0 about X whose X channel has keys in the layer written.
    KPqxAnimStack *lStack = KPqxAnimStack::Create(mScene, "take");
    // The layer has to belong to the stack, since the writer looks for keys in the layer it takes
    // from its current stack. The check after the write confirms that this one was taken.
    KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(mScene, "base");
    ASSERT_TRUE(lStack->AddMember(lLayer));
    KPqxNode *lKeyed = AddNode("keyed");
    // A new node has no curve node yet; passing true asks for one to be made in this layer.
    KPqxAnimCurveNode *lCurveNode = lKeyed->LclRotation.GetCurveNode(lLayer, true);
    ASSERT_NE(lCurveNode, nullptr);
    KPqxAnimCurve *lCurve = lCurveNode->CreateCurve(lCurveNode->GetName(), 0);
    ASSERT_NE(lCurve, nullptr);
    lCurve->BeginKeyModify();
    // One key is enough. The X rotation must then be written although it is 0, so that an
    // animation has an element to target; Y and Z have no keys and stay out.
    lCurve->AddKeyAtTime(KTime());
    lCurve->EndKeyModify();
    const std::string lText = WriteScene();
    EXPECT_EQ(mWriter->GetCurrentAnimLayer(), lLayer);
    EXPECT_EQ(TransformsOf(lText, "keyed"), std::vector<std::string>{"rotate rotateX: 1 0 0 0.000000"});
    // One write serves all the cases, and their nodes are told apart by name.
    for (const StackCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        EXPECT_EQ(TransformsOf(lText, lCase.mName), lCase.mRows);
    }
    EXPECT_NE(lText.find("<node name=\"plain\" id=\"plain\" sid=\"plain\">"), std::string::npos) << lText;
    ExpectValidColladaSchema(lText);
    ExpectPyColladaLoadsAll();
}

TEST_F(PqxColladaWriterNodes, SingleMatricesAreRelativeToTheParentAndReadBack)
{
    KPqxNode *lParent = AddNode("parent");
    lParent->LclTranslation.Set(pqxDouble3{{1, 0, 0}});
    lParent->LclRotation.Set(pqxDouble3{{0, 0, 90}});
    KPqxNode *lChild = AddNode("a&b<c>", lParent);
    lChild->LclTranslation.Set(pqxDouble3{{0, 2, 0}});
    // Taken before ReadText fills mScene from the text, as the comparison at the end needs the
    // original placement.
    const KPqxAffineMatrix lWorld = lChild->EvaluateGlobalTransform();
    const std::string lText = WriteScene();
    const std::vector<std::string> lRows = TransformsOf(lText, "a&b<c>");
    ASSERT_EQ(lRows.size(), 1u);
    // The matrix is row by row with the translation in the last column, and it holds the child's
    // own offset (0, 2, 0). In the world the parent turns that to (-2, 0, 0) and moves it to (-1,
    // 0, 0), so a world matrix written here would show -1 for X and 0 for Y.
    EXPECT_EQ(lRows[0], "matrix matrix: 1.000000 0.000000 0.000000 0.000000 0.000000 1.000000 0.000000 2.000000 "
                        "0.000000 0.000000 1.000000 0.000000 0.000000 0.000000 0.000000 1.000000");
    EXPECT_EQ(TransformsOf(lText, "parent").size(), 1u);
    EXPECT_NE(lText.find("<visibility>1.000000</visibility>"), std::string::npos);

    ASSERT_TRUE(ReadText(lText));
    KPqxNode *lRead = Find("a&b<c>");
    ASSERT_NE(lRead, nullptr);
    ASSERT_NE(lRead->GetParent(), nullptr);
    EXPECT_STREQ(lRead->GetParent()->GetName(), "parent");
    const KPqxAffineMatrix lReadWorld = lRead->EvaluateGlobalTransform();
    // The text has six decimals, so a number can be off by up to 0.0000005 and exact equality
    // would be too strict.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(lReadWorld[r][c], lWorld[r][c], 1e-6) << r << " " << c;
    ExpectPyColladaLoadsAll();
}

TEST_F(PqxColladaWriterNodes, AttributesGeometricPivotsAndExtras)
{
    SetSingleMatrix(false);
    KPqxNode *lNull = AddNode("n");
    // The format has no counterpart for this attribute: the node is written without it, and a
    // warning names the node.
    lNull->SetNodeAttribute(KPqxNull::Create(mScene, "n"));
    lNull->Visibility.Set(0.0);
    KPqxNode *lJoint = AddNode("j");
    lJoint->SetNodeAttribute(KPqxSkeleton::Create(mScene, "j"));
    lJoint->SetTarget(lNull);
    KPqxNode *lScaled = AddNode("g");
    // Geometric transforms concern the node's content and not its children, so they go into an
    // extra child node named after it with "-Pivot". The snippet below also shows that node
    // closing before the extra, the order the schema asks for.
    lScaled->SetGeometricScaling(ePqxSourcePivot, KPqxVector4(2, 2, 2));
    KPqxNode *lTurned = AddNode("r");
    lTurned->SetGeometricRotation(ePqxSourcePivot, KPqxVector4(0, 30, 40));
    // Not a number has no valid form in the file; 0 is written in its place and a warning says so.
    lTurned->Visibility.Set(std::nan(""));
    const std::string lText = WriteScene();

    EXPECT_EQ(WriteMessages(), (std::vector<std::string>{"Warning: Null not supported by COLLADA. Node n will lose its "
                                                         "geometric information. The node transforms will be saved.",
                                                         "Warning: Values that are not numbers were written as 0."}));
    const char *const lSnippets[] = {
        "<node name=\"j\" id=\"j\" sid=\"j\" type=\"JOINT\">",
        "<visibility>0.000000</visibility>",
        "<technique profile=\"PQX\">\n            <target>#n</target>",
        "<node id=\"g-Pivot\" name=\"g-Pivot\">\n          <translate>0.000000 0.000000 0.000000</translate>\n"
        "          <rotate>0.000000 0.000000 0.000000 0.000000</rotate>\n          <scale>2.000000 2.000000 2.000000"
        "</scale>\n        </node>\n        <extra>",
    };
    for (const char *lSnippet : lSnippets)
        EXPECT_NE(lText.find(lSnippet), std::string::npos) << lSnippet << "\n" << lText;

    // The axis and angle of the geometric rotation give back the rotation of its Euler angles.
    const size_t lAt = lText.find("<node id=\"r-Pivot\"");
    ASSERT_NE(lAt, std::string::npos);
    // Skips the 8 characters of "<rotate>" to reach the first number.
    const size_t lRotate = lText.find("<rotate>", lAt) + 8;
    double x = 0, y = 0, z = 0, lAngle = 0;
    ASSERT_EQ(std::sscanf(lText.c_str() + lRotate, "%lf %lf %lf %lf", &x, &y, &z, &lAngle), 4);
    KPqxAffineMatrix lExpected;
    lExpected.SetR(KPqxVector4(0, 30, 40));
    KPqxQuaternion lQuaternion;
    // Half the angle in radians: degrees * pi / 180 / 2, so 90 degrees give pi / 4. A quaternion
    // is the axis times the sine of the half angle, with its cosine as the fourth component.
    const double lHalf = lAngle * M_PI / 360.0;
    lQuaternion[0] = x * std::sin(lHalf);
    lQuaternion[1] = y * std::sin(lHalf);
    lQuaternion[2] = z * std::sin(lHalf);
    lQuaternion[3] = std::cos(lHalf);
    KPqxAffineMatrix lFromAxis;
    lFromAxis.SetQ(lQuaternion);
    // Matrices are compared rather than angles, because different axes and angles can describe the
    // same rotation.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(lFromAxis[r][c], lExpected[r][c], 1e-6) << r << " " << c;

    ExpectValidColladaSchema(lText);
    // The same scene once more with one matrix per node, as both forms must satisfy the schema.
    // lText keeps the first form, which is the one read back below.
    SetSingleMatrix(true);
    ExpectValidColladaSchema(WriteScene());

    ASSERT_TRUE(ReadText(lText));
    // Nodes are looked up by name again, since lNull and lJoint were made before the text was
    // read. The target must come back as a link to the node itself and not just as its name.
    ASSERT_NE(Find("j"), nullptr);
    EXPECT_NE(Find("j")->GetSkeleton(), nullptr);
    EXPECT_EQ(Find("j")->GetTarget(), Find("n"));
    EXPECT_DOUBLE_EQ(Find("n")->Visibility.Get(), 0.0);
    ExpectPyColladaLoadsAll();
}

TEST_F(PqxColladaWriterNodes, ANodeElementThatCannotBeMadeDropsItsBranchOnly)
{
    KPqxNode *lParent = AddNode("parent");
    KPqxNode *lBroken = AddNode("broken", lParent);
    AddNode("lost", lBroken);
    AddNode("sibling", lParent);
    // Makes the writer fail at the element of this node. The name is cleared after the write so
    // that a later one would run normally.
    mWriter->mRefusedNode = "broken";
    const std::string lText = WriteScene();
    mWriter->mRefusedNode.clear();
    ASSERT_FALSE(lText.empty());
    // One message covers the whole branch: "lost" goes with its parent and gets no report of its
    // own, while "sibling" is still written.
    EXPECT_EQ(WriteMessages(), std::vector<std::string>{"ERROR: Could not export node broken"});
    EXPECT_NE(lText.find("<node name=\"sibling\""), std::string::npos) << lText;
    EXPECT_EQ(lText.find("name=\"broken\""), std::string::npos) << lText;
    EXPECT_EQ(lText.find("name=\"lost\""), std::string::npos) << lText;
    ExpectValidColladaSchema(lText);
}

// Tests the checker the other tests rely on: the untouched text must pass before the two damaged
// copies may count as rejected for their damage.
TEST_F(PqxColladaWriterNodes, TheSchemaCheckRejectsMisplacedElementsAndBadIds)
{
    AddNode("fine");
    const std::string lText = WriteScene();
    ExpectValidColladaSchema(lText);
    // An extra ahead of a child node, and an id that is not a name.
    std::string lMisplaced = lText;
    const size_t lNode = lMisplaced.find("<node name=\"fine\"");
    ASSERT_NE(lNode, std::string::npos);
    // Puts both elements directly behind the node's opening tag. The schema wants child nodes
    // ahead of extras, so this order is invalid though the XML stays well formed.
    lMisplaced.insert(lMisplaced.find('>', lNode) + 1, "<extra/><node/>");
    EXPECT_NE(ColladaSchemaErrors(lMisplaced), "");
    std::string lBadId = lText;
    // The 9 is the length of id="fine" with its quotes. The new value starts with a digit and
    // contains a space, neither of which an XML id allows.
    lBadId.replace(lBadId.find("id=\"fine\""), 9, "id=\"1 2\"");
    EXPECT_NE(ColladaSchemaErrors(lBadId), "");
}

} // namespace pqx_collada_writer_driver_test
