/*
 * Checks the AttributeTransfer node from four sides: its failure when no picker can answer, its
 * state right after construction, its stored form and its copying. The storage and copy tests
 * share two helpers, one that fills a node with recognisable settings and one that compares two
 * nodes setting by setting. The template test redirects the process's current folder and the class
 * template, which are shared state, and puts them back at its end. The picker test depends on
 * running before anything loads a picking plug-in, so its place at the top matters.
 */
#include "TransferTestSupport.h"

#include "Bakeworks/AttributeTransfer.h"

#include "Kernel.h"
#include "Picker.h"
#include "SurfacePoint.h"
#include "Template.h"
#include "objectmodel/MemoryStream.h"
#include "LocatorTestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

// First in the program: before any test loads the picking plug-in, a mesh's picker is the
// framework's bare one, which cannot answer.
TEST(AttributeTransfer, ClosestPointWithoutPickingPlugInRaisesThePickersError)
{
    SceneFixture cScene;
    auto pLevel = MakeLevel(Grid(2, 2));
    AttributeTransfer cNode;
    // Method 0 is the item the class template names "Closest Point". It leads LocateSource to the
    // picker, as the PickNearest in the expected error shows.
    cNode.m_iMethod.SetValue(0, Attribute::tfSilent);
    cNode.m_fSearchDistance.SetValue(4.0f, Attribute::tfSilent);
    SurfacePoint cFound;
    const std::string sMessage = RaisedMessage([&] {
        cNode.LocateSource(nullptr, Vector(0.5f, 0.5f, 0.1f), Vector(0.0f, 0.0f, 1.0f), pLevel.get(), cFound);
    });
    // Only two fragments of the message are required, so the wording around them can change
    // without failing the test. The whole message is printed when one is absent.
    EXPECT_NE(sMessage.find("Pure virtual function"), std::string::npos) << sMessage;
    EXPECT_NE(sMessage.find("PickNearest"), std::string::npos) << sMessage;
    // A lookup that raises must leave the result without a mesh, so that a caller who handles the
    // error does not find a half-filled point.
    EXPECT_EQ(cFound.Mesh(), nullptr);
}

TEST(AttributeTransfer, NewNodeHasItsAttributesInOrderAndTheNextFreeName)
{
    SceneFixture cScene;
    XGeometry *pActive = cScene.AddGeometry(Grid(2, 2), 2);
    ASSERT_TRUE(pActive->ChangeActiveLevel(SceneFixture::Level(*pActive, 1)));
    // The scene has to be prepared before the first node is made: the constructor takes its source
    // mesh from the active geometry's active level, and nothing later in the test sets it.
    cScene.m_pScene->SetActiveGeometry(pActive);

    AttributeTransfer cFirst;
    std::vector<std::string> aIDs;
    for (const Attribute *pAttribute = cFirst.FirstAttribute(); pAttribute; pAttribute = pAttribute->Next())
        aIDs.push_back(pAttribute->ID().toStdString());
    const std::vector<std::string> aOwn = {"Target", "Source Mesh", "Source", "Source Level", "Method", "Search Distance",
                                           "Test Both Sides", "Choose samples", "Subdivide target to", "Dirty tolerance",
                                           "Smooth At Level", "Smooth source model", "Select Missed Regions",
                                           "Transfer Joint Weights", "Transfer Sculpt Layers",
                                           "Transfer Base as Sculpt Layer", "Transfer Details", "nextcommand"};
    // The owner's list starts with the attribute made last.
    ASSERT_GE(aIDs.size(), aOwn.size());
    // The expected names are written in creation order and reversed here, so "nextcommand" must
    // come first in the list and "Target" eighteenth.
    EXPECT_EQ(std::vector<std::string>(aIDs.begin(), aIDs.begin() + long(aOwn.size())),
              std::vector<std::string>(aOwn.rbegin(), aOwn.rend()));

    EXPECT_EQ(cFirst.Name(), QStringLiteral("My Transfer Operation 1"));
    EXPECT_EQ(cFirst.m_pTarget.AsString(), QStringLiteral("- Select a model -"));
    EXPECT_EQ(cFirst.m_pSource.AsString(), QStringLiteral("- Select a model -"));
    EXPECT_EQ(cFirst.m_pSourceMesh.NullText(), QStringLiteral("- Select a model -"));
    EXPECT_EQ(cFirst.m_pSourceMesh.Value(), SceneFixture::Level(*pActive, 1)) << "the active geometry's active level";
    EXPECT_EQ(cFirst.m_sNextCommand.Source(), &Kernel()->m_sNextCommand);

    AttributeTransfer cSecond;
    EXPECT_EQ(cSecond.Name(), QStringLiteral("My Transfer Operation 2"));
    // After the swap the older node holds 2 and the newer one 1. A single pass in creation order
    // would try 1, skip the older node, meet 1 on the newer one, move to 2 and stop there, giving
    // a duplicate. The right answer, 3, needs every candidate checked against all names.
    cFirst.SetName(QStringLiteral("My Transfer Operation 2"));
    cSecond.SetName(QStringLiteral("My Transfer Operation 1"));
    AttributeTransfer cThird;
    EXPECT_EQ(cThird.Name(), QStringLiteral("My Transfer Operation 3")) << "1 and 2 are taken in either order";
}

TEST(AttributeTransfer, TheClassTemplateGivesItemsAndInitialValues)
{
    QTemporaryDir cFolder;
    const QString sPrevious = QDir::currentPath();
    // The template is copied to the relative path Templates/AttributeTransfer.xml, so the current
    // folder must change before the folder is made and the file copied.
    QDir::setCurrent(cFolder.path());
    QDir().mkdir(QStringLiteral("Templates"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KALVEX_TRANSFER_TEMPLATE), QStringLiteral("Templates/AttributeTransfer.xml")));
    // Emptied before use so that content left by an earlier node cannot pass for what the file
    // gives, and emptied again at the end so that later tests do not inherit these values.
    AttributeTransfer::StaticClass()->ClassTemplate()->Clear();
    Template::SetFolderSettled(true);
    {
        // The inner scope ends the node's life before the template is cleared and the folder
        // restored.
        AttributeTransfer c;
        EXPECT_EQ(c.m_iMethod.Value(), 1);
        ASSERT_EQ(c.m_iMethod.ItemCount(), 2u);
        EXPECT_EQ(c.m_iMethod.Item(0), QStringLiteral("Closest Point"));
        EXPECT_EQ(c.m_iChooseSamples.Value(), 2);
        ASSERT_EQ(c.m_iChooseSamples.ItemCount(), 3u);
        EXPECT_EQ(c.m_iChooseSamples.Item(2), QStringLiteral("Nearest to Surface"));
        EXPECT_EQ(c.m_iSubdivideTargetTo.Value(), 0);
        ASSERT_EQ(c.m_iSubdivideTargetTo.ItemCount(), 9u);
        // Index and level number differ by one here: item 8 reads "Level 7". The stored setting is
        // the index, not the number in the text.
        EXPECT_EQ(c.m_iSubdivideTargetTo.Item(8), QStringLiteral("Level 7"));
        EXPECT_FLOAT_EQ(c.m_fSearchDistance.Value(), 1.0f);
        EXPECT_FLOAT_EQ(c.m_fDirtyTolerance.Value(), 0.1f);
        EXPECT_EQ(c.m_iSmoothAtLevel.Value(), 1);
        EXPECT_TRUE(c.m_bTestBothSides.Value());
        EXPECT_TRUE(c.m_bTransferJointWeights.Value());
        EXPECT_TRUE(c.m_bTransferSculptLayers.Value());
        EXPECT_FALSE(c.m_bTransferBaseAsSculptLayer.Value());
        EXPECT_FALSE(c.m_bSmoothSourceModel.Value());
        EXPECT_FALSE(c.m_bSelectMissedRegions.Value());
    }
    Template::SetFolderSettled(false);
    AttributeTransfer::StaticClass()->ClassTemplate()->Clear();
    QDir::setCurrent(sPrevious);
}

namespace {

/// A node whose every stored setting differs from a fresh node's.
void SetEverySetting(AttributeTransfer &c, Geometry *pSource, Geometry *pTarget, SubdivisionLevel *pLevel)
{
    c.m_pSource.SetValue(pSource, Attribute::tfSilent);
    c.m_pTarget.SetValue(pTarget, Attribute::tfSilent);
    c.m_pSourceMesh.SetValue(pLevel, Attribute::tfSilent);
    // Source level, subdivision and smoothing level get 2, 3 and 4, so two of them changing places
    // in the stored form or in a copy would show.
    c.m_iSourceLevel.SetValue(2, Attribute::tfSilent);
    c.m_iMethod.SetValue(1, Attribute::tfSilent);
    // 7.5 and 0.25 have exact binary float values, so the comparisons elsewhere can use plain
    // equality.
    c.m_fSearchDistance.SetValue(7.5f, Attribute::tfSilent);
    c.m_bTestBothSides.SetValue(false, Attribute::tfSilent);
    c.m_iChooseSamples.SetValue(1, Attribute::tfSilent);
    c.m_bTransferBaseAsSculptLayer.SetValue(true, Attribute::tfSilent);
    c.m_iSubdivideTargetTo.SetValue(3, Attribute::tfSilent);
    c.m_fDirtyTolerance.SetValue(0.25f, Attribute::tfSilent);
    c.m_iSmoothAtLevel.SetValue(4, Attribute::tfSilent);
    c.m_bSmoothSourceModel.SetValue(true, Attribute::tfSilent);
    c.m_bSelectMissedRegions.SetValue(true, Attribute::tfSilent);
    c.m_bTransferSculptLayers.SetValue(false, Attribute::tfSilent);
    c.m_bTransferJointWeights.SetValue(false, Attribute::tfSilent);
}

// Pass false for bSourceMesh when b's source mesh could not have reached a, as with the version 0
// form. "Smooth source model" is not compared here because storing drops it; the copy test checks
// it separately.
void ExpectSameSettings(const AttributeTransfer &a, const AttributeTransfer &b, bool bSourceMesh)
{
    EXPECT_EQ(a.m_pSource.Value(), b.m_pSource.Value());
    EXPECT_EQ(a.m_pTarget.Value(), b.m_pTarget.Value());
    if (bSourceMesh)
    {
        EXPECT_EQ(a.m_pSourceMesh.Value(), b.m_pSourceMesh.Value());
    }
    EXPECT_EQ(a.m_iSourceLevel.Value(), b.m_iSourceLevel.Value());
    EXPECT_EQ(a.m_iMethod.Value(), b.m_iMethod.Value());
    EXPECT_EQ(a.m_fSearchDistance.Value(), b.m_fSearchDistance.Value());
    EXPECT_EQ(a.m_bTestBothSides.Value(), b.m_bTestBothSides.Value());
    EXPECT_EQ(a.m_iChooseSamples.Value(), b.m_iChooseSamples.Value());
    EXPECT_EQ(a.m_bTransferBaseAsSculptLayer.Value(), b.m_bTransferBaseAsSculptLayer.Value());
    EXPECT_EQ(a.m_iSubdivideTargetTo.Value(), b.m_iSubdivideTargetTo.Value());
    EXPECT_EQ(a.m_fDirtyTolerance.Value(), b.m_fDirtyTolerance.Value());
    EXPECT_EQ(a.m_iSmoothAtLevel.Value(), b.m_iSmoothAtLevel.Value());
    EXPECT_EQ(a.m_bSelectMissedRegions.Value(), b.m_bSelectMissedRegions.Value());
    EXPECT_EQ(a.m_bTransferSculptLayers.Value(), b.m_bTransferSculptLayers.Value());
    EXPECT_EQ(a.m_bTransferJointWeights.Value(), b.m_bTransferJointWeights.Value());
}

} // namespace

TEST(AttributeTransfer, StoredFormIsTheTreeNodePartThenTheSettingsInTheirOrder)
{
    SceneFixture cScene;
    XGeometry *pSource = cScene.AddGeometry(Grid(2, 2), 3);
    XGeometry *pTarget = cScene.AddGeometry(Grid(1, 1));
    AttributeTransfer c;
    SetEverySetting(c, pSource, pTarget, SceneFixture::Level(*pSource, 2));

    detail::MemoryStream cStream;
    c.Serialize(cStream);
    detail::MemoryStream cExpected;
    // The expected bytes are built by hand beside the real ones. The base class part comes first,
    // then source before target, although the attributes are created with the target first.
    c.TreeNode::Serialize(cExpected);
    cExpected.WritePointer(pSource);
    cExpected.WritePointer(pTarget);
    int32_t iSourceLevel = 2, iMethod = 1, iSamples = 1, iSubdivide = 3, iSmoothAt = 4;
    float fSearch = 7.5f, fDirty = 0.25f;
    bool bBothSides = false, bBase = true, bMissed = true, bLayers = false, bWeights = false;
    // On a stream, == transfers the value rather than comparing it. The order of these lines is
    // the file format, so moving one means stored data would be read into the wrong setting.
    cExpected == iSourceLevel;
    cExpected == iMethod;
    cExpected == fSearch;
    cExpected == bBothSides;
    cExpected == iSamples;
    cExpected == bBase;
    cExpected == iSubdivide;
    cExpected == fDirty;
    cExpected == iSmoothAt;
    cExpected == bMissed;
    cExpected == bLayers;
    cExpected == bWeights;
    // The source mesh comes last because version 0 lacks it; that is what keeps the older form a
    // plain prefix of the newer one.
    cExpected.WritePointer(SceneFixture::Level(*pSource, 2));
    EXPECT_EQ(cStream.Bytes(), cExpected.Bytes()) << "\"Smooth source model\" is not stored";

    // Turns the stream from writing to reading, after which the same Serialize fills the node.
    cStream.Reopen(false);
    AttributeTransfer cRead;
    cRead.Serialize(cStream);
    ExpectSameSettings(cRead, c, true);
    // The written node had this set to true, so false shows that reading left the fresh node's
    // value alone.
    EXPECT_FALSE(cRead.m_bSmoothSourceModel.Value());

    VersionZeroStream<AttributeTransfer> cOld;
    c.Serialize(cOld);
    EXPECT_LT(cOld.Bytes().size(), cExpected.Bytes().size());
    // A setting put anywhere but at the end would break this prefix relation, and with it the
    // reading of older data.
    EXPECT_TRUE(cExpected.Bytes().startsWith(cOld.Bytes())) << "the same form without the source mesh";
    cOld.Reopen(false);
    AttributeTransfer cOlder;
    cOlder.Serialize(cOld);
    ExpectSameSettings(cOlder, c, false);
    EXPECT_EQ(cOlder.m_pSourceMesh.Value(), nullptr) << "version 0 has no source mesh";
}

TEST(AttributeTransfer, CopyFromTakesEverySettingAndIgnoresNull)
{
    SceneFixture cScene;
    XGeometry *pSource = cScene.AddGeometry(Grid(2, 2), 3);
    XGeometry *pTarget = cScene.AddGeometry(Grid(1, 1));
    AttributeTransfer cFrom;
    SetEverySetting(cFrom, pSource, pTarget, SceneFixture::Level(*pSource, 1));
    // The null text and the null choice belong to the attribute itself, not to its value.
    // ExpectSameSettings does not look at them, so they are checked one by one after the copy.
    cFrom.m_pTarget.SetNullText(QStringLiteral("none"));
    cFrom.m_pSourceMesh.SetNullChoice(false);

    AttributeTransfer cTo;
    cTo.CopyFrom(nullptr);
    EXPECT_EQ(cTo.m_pSource.Value(), nullptr);
    // Compared with another fresh node instead of a fixed number, so the check does not depend on
    // which initial distance the class gives.
    EXPECT_EQ(cTo.m_fSearchDistance.Value(), AttributeTransfer().m_fSearchDistance.Value());

    cTo.CopyFrom(&cFrom);
    ExpectSameSettings(cTo, cFrom, true);
    EXPECT_EQ(cTo.m_bSmoothSourceModel.Value(), cFrom.m_bSmoothSourceModel.Value());
    EXPECT_EQ(cTo.m_pTarget.NullText(), QStringLiteral("none"));
    EXPECT_FALSE(cTo.m_pSourceMesh.NullChoice());
}
