// The COLLADA document settings and visual scene: the asset's axis systems, units and texts,
// the scene's name, nodes and extras, look-at targets and unit conversion, and bad units.
#include "DaeNodeReadingFixture.h"

#include "core/documents/KPqxCollections.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "geometry/KPqxAxisSystem.h"
#include "geometry/KPqxSystemUnit.h"
#include "scene/KPqxGlobalSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pqx_collada_reader_scene_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

// Reads documents whose asset or visual scene carries settings, and checks what arrives in the
// scene's global settings, document info, display layers and node targets. Asset tests wrap their
// elements with a helper and use the fixture's node reading, while visual scene tests pass a whole
// document, since they need attributes and extras on the scene element itself. Axis and unit are
// checked twice, in the scene and in the reader's own answer, so the two must agree. Each read
// replaces the results of the one before.
class PqxColladaReaderScene : public DaeNodeReadingFixture
{
protected:
    // The nodes may stay empty, as the asset alone is enough to set the axis, unit and texts.
    bool ReadAssetAndNodes(const std::string &pAsset, const std::string &pNodes = "")
    {
        return ReadNodes(pNodes, "<asset>" + pAsset + "</asset>");
    }
};

TEST_F(PqxColladaReaderScene, TheAssetGivesAxisSystemUnitAndTexts)
{
    using A = KPqxAxisSystem;
    struct AxisCase
    {
        const char *mUpAxis;
        KPqxAxisSystem mSystem;
        const char *mWarning;
    };
    // The match keeps case: "z_up" is not taken for "Z_UP" but gets the same system as "Y_UP",
    // along with a warning. A null warning means that the message list must be empty.
    const AxisCase lAxes[] = {
        {"Z_UP", A(A::eZAxis, A::EFrontVector(-2), A::eRightHanded), nullptr},
        {"X_UP", A(A::eXAxis, A::eParityOdd, A::eRightHanded), nullptr},
        {"Y_UP", A(A::eYAxis, A::eParityOdd, A::eRightHanded), nullptr},
        {"z_up", A(A::eYAxis, A::eParityOdd, A::eRightHanded), "Warning: Unrecognized up_axis value: z_up"},
    };
    for (const AxisCase &lCase : lAxes) {
        SCOPED_TRACE(lCase.mUpAxis);
        ASSERT_TRUE(ReadAssetAndNodes(std::string("<up_axis>") + lCase.mUpAxis + "</up_axis>"));
        EXPECT_TRUE(mScene->GetGlobalSettings()->GetAxisSystem() == lCase.mSystem);
        KPqxAxisSystem lAnswered;
        // Axis and unit can be asked for separately; the pointer for the part that is not wanted
        // is null, here and in the unit loop below.
        ASSERT_TRUE(mReader->GetAxisInfo(&lAnswered, nullptr));
        EXPECT_TRUE(lAnswered == lCase.mSystem);
        EXPECT_EQ(Messages(), lCase.mWarning ? std::vector<std::string>{lCase.mWarning} : std::vector<std::string>{});
    }

    struct UnitCase
    {
        const char *mUnit;
        double mScaleFactor;
        bool mWarned;
    };
    // The scale factor is the meter value times 100, so 0.01 gives 1 and one metre gives 100. A
    // missing attribute means one metre without a warning, while zero, empty, negative and
    // infinite values fall back to one metre with a warning.
    const UnitCase lUnits[] = {
        {"<unit meter=\"0.01\"/>", 1.0, false}, {"<unit/>", 100.0, false},      {"<unit meter=\"0\"/>", 100.0, true},
        {"<unit meter=\"\"/>", 100.0, true},    {"<unit meter=\"-2\"/>", 100.0, true}, {"<unit meter=\"inf\"/>", 100.0, true},
    };
    for (const UnitCase &lCase : lUnits) {
        SCOPED_TRACE(lCase.mUnit);
        ASSERT_TRUE(ReadAssetAndNodes(lCase.mUnit));
        EXPECT_DOUBLE_EQ(mScene->GetGlobalSettings()->GetSystemUnit().GetScaleFactor(), lCase.mScaleFactor);
        KPqxSystemUnit lUnit;
        ASSERT_TRUE(mReader->GetAxisInfo(nullptr, &lUnit));
        EXPECT_DOUBLE_EQ(lUnit.GetScaleFactor(), lCase.mScaleFactor);
        EXPECT_EQ(HasMessage("Warning: Invalid <unit> meter value; 1 meter is used."), lCase.mWarned);
    }

    // A text of several words is stored up to its first blank, so "k l" becomes "k". Of two titles
    // the later one wins.
    ASSERT_TRUE(ReadAssetAndNodes("<contributor><author>Jo Modeller</author><comments>first words</comments></contributor>"
                                  "<created>2020-01-01</created><modified>2020-01-02</modified>"
                                  "<title>one</title><title>two</title><subject>s</subject><keywords>k l</keywords>"
                                  "<revision>7</revision>"));
    const KPqxDocumentInfo *lInfo = mScene->GetDocumentInfo();
    ASSERT_NE(lInfo, nullptr);
    EXPECT_STREQ(lInfo->mAuthor.BufferConst(), "Jo");
    EXPECT_STREQ(lInfo->mComment.BufferConst(), "first");
    EXPECT_STREQ(lInfo->mTitle.BufferConst(), "two");
    EXPECT_STREQ(lInfo->mSubject.BufferConst(), "s");
    EXPECT_STREQ(lInfo->mKeywords.BufferConst(), "k");
    EXPECT_STREQ(lInfo->mRevision.BufferConst(), "7");
    // The created and modified dates are accepted without a message, though nothing here checks
    // for a stored value.
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    // An empty later title still replaces the earlier one, so the result is empty and not "named".
    ASSERT_TRUE(ReadAssetAndNodes("<title>named</title><title></title>"));
    EXPECT_STREQ(mScene->GetDocumentInfo()->mTitle.BufferConst(), "");
}

TEST_F(PqxColladaReaderScene, TheVisualSceneNamesTheSceneAndReadsItsExtras)
{
    // One document covers the good and the unknown content of each scene technique, along with
    // targets, so a report about one part must not keep the others from being read.
    ASSERT_TRUE(ReadText("<COLLADA version=\"1.4.1\"><library_visual_scenes><visual_scene id=\"s\" name=\"shown\">"
                         "<node id=\"a\"><extra><technique profile=\"PQX\"><target>#b</target></technique></extra></node>"
                         "<node id=\"b\"/><node id=\"c\"><extra><technique profile=\"PQX\"><target>#none</target>"
                         "</technique></extra></node><camera/>"
                         "<extra><technique profile=\"QUADREL3D\"><frame_rate>30</frame_rate><foo/></technique>"
                         "<technique profile=\"FCOLLADA\"><start_time>1</start_time><end_time>2</end_time><foo/></technique>"
                         "<technique profile=\"TAVRIN\"><layer name=\"L\">a b missing</layer><layer name=\"L\">c</layer>"
                         "<layer name=\"\">a</layer><foo/></technique><technique profile=\"X\"/></extra>"
                         "</visual_scene></library_visual_scenes>"
                         "<scene><instance_visual_scene url=\"#s\"/></scene></COLLADA>"));
    EXPECT_STREQ(mScene->GetName(), "shown");
    ASSERT_EQ(Root()->GetChildCount(), 3);
    // Node b comes after a in the document, so this target can be connected only once b has been
    // read too.
    EXPECT_EQ(Find("a")->GetTarget(), Find("b"));
    // A target id that matches no node leaves the target null.
    EXPECT_EQ(Find("c")->GetTarget(), nullptr);
    KPqxGlobalSettings *lSettings = mScene->GetGlobalSettings();
    EXPECT_EQ(lSettings->TimeMode.Get(), 6);
    KTimeSpan lSpan;
    lSettings->GetTimelineDefaultTimeSpan(lSpan);
    EXPECT_DOUBLE_EQ(lSpan.mStart.ToSeconds(), 1.0);
    EXPECT_DOUBLE_EQ(lSpan.mStop.ToSeconds(), 2.0);
    // Each named layer element in the scene extra makes a layer of its own, even when the name
    // repeats. That differs from the layer attribute of nodes, where equal names share one layer.
    const std::vector<KPqxDisplayLayer *> lLayers = DisplayLayers();
    ASSERT_EQ(lLayers.size(), 2u) << "two layers of one name, none without a name";
    // The text "a b missing" is split at blanks into three ids; the one without a node is skipped,
    // which leaves two members.
    EXPECT_EQ(lLayers[0]->GetMemberCount(), 2);
    EXPECT_TRUE(lLayers[0]->IsMember(Find("a")));
    EXPECT_TRUE(lLayers[0]->IsMember(Find("b")));
    EXPECT_TRUE(lLayers[1]->IsMember(Find("c")));
    for (const char *lExpected : {"ERROR: Structure camera unknown",
                                  "Warning: The unsupported technique element with profile \"X\" in visual_scene element \"s\"",
                                  "Warning: The unsupported element in visual_scene QUADREL3D extension: \"foo\"",
                                  "Warning: The unsupported element in visual_scene FCOLLADA extension: \"foo\"",
                                  "Warning: The unsupported element in visual_scene TAVRIN extension: \"foo\""})
        EXPECT_TRUE(HasMessage(lExpected)) << lExpected;

    // The rate of 30 is valid by itself, but the 31 after it replaces it, so the time mode ends at
    // 0 and not at the 6 seen above.
    ASSERT_TRUE(ReadText("<COLLADA><library_visual_scenes><visual_scene id=\"s\"><extra><technique profile=\"QUADREL3D\">"
                         "<frame_rate>30</frame_rate><frame_rate>31</frame_rate></technique></extra></visual_scene></library_visual_scenes>"
                         "<scene><instance_visual_scene url=\"#s\"/></scene></COLLADA>"));
    // Without a name attribute the scene is named after its id.
    EXPECT_STREQ(mScene->GetName(), "s");
    EXPECT_EQ(mScene->GetGlobalSettings()->TimeMode.Get(), 0) << "no time mode of 31 frames a second";
}

TEST_F(PqxColladaReaderScene, AVisualSceneInAUnitOfItsOwnIsConverted)
{
    struct UnitCase
    {
        const char *mDocumentAsset;
        const char *mSceneAsset;
        double mTranslation;
    };
    // A scene in metres inside a document in centimetres is scaled by 1 / 0.01, so 2 becomes 200.
    // Equal units change nothing. In the last case the document states no unit, and the scene's
    // unit then causes no conversion.
    const UnitCase lCases[] = {
        {"<asset><unit meter=\"0.01\"/></asset>", "<asset><unit meter=\"1\"/></asset>", 200.0},
        {"<asset><unit meter=\"0.01\"/></asset>", "<asset><unit meter=\"0.01\"/></asset>", 2.0},
        {"", "", 2.0},
        {"", "<asset><unit meter=\"0.01\"/></asset>", 2.0},
    };
    for (const UnitCase &lCase : lCases) {
        SCOPED_TRACE(std::string(lCase.mDocumentAsset) + " / " + lCase.mSceneAsset);
        ASSERT_TRUE(ReadText(std::string("<COLLADA>") + lCase.mDocumentAsset +
                             "<library_visual_scenes><visual_scene id=\"s\">" + lCase.mSceneAsset +
                             "<node id=\"n\"><translate>2 0 0</translate></node></visual_scene></library_visual_scenes>"
                             "<scene><instance_visual_scene url=\"#s\"/></scene></COLLADA>"));
        ASSERT_NE(Find("n"), nullptr);
        // A tolerance is used because 0.01 has no exact binary form, so the scaled value may
        // differ from 200 in its last digits.
        EXPECT_NEAR(Find("n")->LclTranslation.Get()[0], lCase.mTranslation, 1e-9);
    }
}

} // namespace pqx_collada_reader_scene_test
