// The version-6 writer's connections section: the records of each kind for a scene read back
// as one table, the options that leave attributes, plugs and characters out, the memberships
// of objects moved in from nested documents, the banner, and the root node's name, which is
// "Scene" only while the records are written.
#include "Writer6Fixture.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxDocument.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxDataType.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTextures.h"
#include "geometry/KPqxFileTexture.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxControlSetPlug.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxSubdiv.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxSceneSnapshot.h"
#include "support/pqx/PqxTestScenes.h"
#include "system/KTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer6_connections {

namespace {

/// Fails inside the section in one of two ways after the first object's records: with an
/// exception, or by filling a file that cannot grow.
class FailingConnections6Writer : public Pqx6TestWriter
{
public:
    using Pqx6TestWriter::Pqx6TestWriter;
    // Stands in for the per-object step of the section, so the test controls what happens in the
    // middle of WriteConnections. The call is counted and the root node's name recorded before
    // either failure, so both are known even when the exception leaves the method early.
    void WriteObjectConnections(KPqxDocument *pDocument, KPqxObject *pObject) override
    {
        ++mCalls;
        // Read here because the root node carries its temporary name only while the section is
        // being written; a missing scene or root node gives an empty string instead of a crash.
        mRootNameSeen = mScene && mScene->GetRootNode() ? mScene->GetRootNode()->GetName() : "";
        if (mThrow)
            throw std::runtime_error("injected");
        // Each field needs at least its six-letter name and one digit, so 200 of them take well
        // over 1400 bytes, more than the 600-byte block the test provides.
        for (int i = 0; i < 200; ++i)
            GetFile()->FieldWriteIntField("Filler", i);
        // Reached only on the filling path, so the inherited method runs against a file that is
        // already full.
        Pqx6TestWriter::WriteObjectConnections(pDocument, pObject);
    }
    bool mThrow = false;
    int mCalls = 0;
    std::string mRootNameSeen;
};

} // namespace

class PqxWriter6Connections : public Writer6Fixture
{
protected:
    // The scene comes from the base fixture, whose members are ready by then because the base
    // class is constructed first.
    PqxWriter6Connections() : mScene(NewScene()) {}
    // Runs before the base fixture is torn down, so the scene goes while the manager it was made
    // with still exists.
    ~PqxWriter6Connections() override { mScene->Destroy(); }

    /// Each "Connect" record as its values joined by spaces, in file order.
    static std::vector<std::string> Records6(const PqxFileTree &pTree)
    {
        std::vector<std::string> lRecords;
        const PqxFileNode *lSection = pTree.Find("Connections");
        // An ASSERT macro returns without a value and does not compile in a function that returns
        // a vector; hence the EXPECT followed by an explicit return of the empty list.
        EXPECT_NE(lSection, nullptr) << pTree.Print();
        if (!lSection)
            return lRecords;
        for (const PqxFileNode *lRecord : lSection->Children("Connect")) {
            std::string lText;
            // The separator is added only once there is text, so the values OO, Model::Arm and
            // Model::Scene become "OO Model::Arm Model::Scene" without a leading space.
            for (const PqxFileValue &lValue : lRecord->mValues)
                lText += (lText.empty() ? "" : " ") + lValue.AsText();
            lRecords.push_back(lText);
        }
        return lRecords;
    }

    // Compares whole records: a record with an extra or missing value does not match.
    static bool Has6(const std::vector<std::string> &pRecords, const std::string &pRecord)
    {
        return std::find(pRecords.begin(), pRecords.end(), pRecord) != pRecords.end();
    }

    /// The records that name the object.
    static std::vector<std::string> Naming6(const std::vector<std::string> &pRecords, const std::string &pName)
    {
        // Matches any part of a record, so the search for "Hidden" also catches "HiddenDriver",
        // whichever end of the link it is on.
        std::vector<std::string> lFound;
        for (const std::string &lRecord : pRecords)
            if (lRecord.find(pName) != std::string::npos)
                lFound.push_back(lRecord);
        return lFound;
    }

    KPqxScene *mScene;
};

TEST_F(PqxWriter6Connections, EachKindOfLinkGivesItsRecord)
{
    KPqxNode *lArm = PqxSceneAddNode(*mScene, nullptr, "Arm");
    // The mesh is written within its node, so the name "armMesh" must not turn up in any record.
    lArm->SetNodeAttribute(PqxMeshFromPolygons(mScene, {KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0), KPqxVector4(0, 1, 0)},
                                               {{0, 1, 2}}, "armMesh"));
    KPqxSurfacePhong *lSkin = KPqxSurfacePhong::Create(mScene, "Skin");
    lArm->AddMaterial(lSkin);
    KPqxFileTexture *lTexture = KPqxFileTexture::Create(mScene, "freckles");
    ASSERT_TRUE(lSkin->DiffuseColor.ConnectSrcObject(lTexture));
    // A property fed by another object's property, and the document feeding a property.
    KPqxNode *lHand = PqxSceneAddNode(*mScene, lArm, "Hand");
    KPqxProperty lDriver = KPqxProperty::CreateOnObject(lHand, DTNumber, "Driver");
    KPqxProperty lDriven = KPqxProperty::CreateOnObject(lArm, DTNumber, "Driven");
    // The link is made from the destination's side, while the record names the source first:
    // Hand's Driver, then Arm's Driven.
    ASSERT_TRUE(lDriven.ConnectSrcProperty(lDriver));
    KPqxProperty lFromScene = KPqxProperty::CreateOnObject(lHand, DTNumber, "FromScene");
    ASSERT_TRUE(lFromScene.ConnectSrcObject(mScene));
    // Properties feeding an attribute of a node, and an attribute without node.
    KPqxProperty lFeed = KPqxProperty::CreateOnObject(lSkin, DTNumber, "Feed");
    // The link ends at the attribute, but the expected record names the node that carries it: "PO
    // Material::Skin Feed Model::Arm".
    ASSERT_TRUE(lArm->GetNodeAttribute()->RootProperty.ConnectSrcProperty(lFeed));
    KPqxNurbsCurve *lLoose = KPqxNurbsCurve::Create(mScene, "loose");
    lLoose->InitControlPoints(4, KPqxNurbsCurve::eOpen);
    KPqxProperty lLooseFeed = KPqxProperty::CreateOnObject(lSkin, DTNumber, "LooseFeed");
    // The same kind of link as Feed, but this curve hangs on no node that could be named as the
    // destination, so LooseFeed must leave no record.
    ASSERT_TRUE(lLoose->RootProperty.ConnectSrcProperty(lLooseFeed));
    // Hidden objects neither get nor give records; an object linked to itself gives none.
    KPqxSurfacePhong *lGhost = KPqxSurfacePhong::Create(mScene, "Ghost");
    lArm->AddMaterial(lGhost);
    KPqxNode *lHidden = PqxSceneAddNode(*mScene, nullptr, "Hidden");
    lHidden->AddMaterial(lSkin);
    KPqxProperty lHiddenDriver = KPqxProperty::CreateOnObject(lHidden, DTNumber, "HiddenDriver");
    // Driven now has two sources, one on the visible Hand and one on the hidden node; only the
    // first may be written.
    ASSERT_TRUE(lDriven.ConnectSrcProperty(lHiddenDriver));
    // The flags are set after the links are made, so the links do exist in the scene and it is the
    // writer that has to leave them out.
    lGhost->SetObjectFlags(1, true);
    lHidden->SetObjectFlags(1, true);
    // Animation is written in the takes: its curves and curve nodes are hidden here.
    ASSERT_TRUE(mScene->CreateAnimStack("Take"));
    auto *lLayer = KPqxCast<KPqxAnimLayer>(mScene->RootProperty.GetSrcObject<KPqxAnimStack>()->GetMember(0));
    ASSERT_NE(lLayer, nullptr);
    // The last argument asks for the curve to be created, which gives the scene a curve and a
    // curve node to be left out.
    KPqxAnimCurve *lCurve = lArm->LclTranslation.GetCurve(lLayer, "Lcl Translation", "X", true);
    ASSERT_NE(lCurve, nullptr);
    lCurve->AddKey(KTime(0), KPqxAnimCurveKey(KTime(0), 1.0f));
    KPqxSurfaceLambert *lSelf = KPqxSurfaceLambert::Create(mScene, "Self");
    lSelf->RootProperty.ConnectSrcObject(lSelf);
    // Taken before writing, since the section renames the root node for a while and has to put
    // this name back.
    const std::string lRootName = mScene->GetRootNode()->GetName();

    const std::vector<std::string> lRecords = Records6(WriteWhole6(mScene, 0));
    const std::string cDriven = lDriven.GetHierarchicalName().BufferConst();
    // Each record starts with two letters, one for the source and one for the destination: O for
    // an object, P for a property, E for the document as a source. A property end adds its name
    // after its object's, so OP has four values and PP five.
    const std::string cPresent[] = {
        "OO Model::Arm Model::Scene",
        "OO Material::Skin Model::Arm",
        "OO Model::Hand Model::Arm",
        "OP Texture::freckles Material::Skin DiffuseColor",
        "PP Model::Hand Driver Model::Arm " + cDriven,
        "EP " + std::string(mScene->GetNameWithPrefix().BufferConst()) + " Model::Hand FromScene",
        "PO Material::Skin Feed Model::Arm",
    };
    for (const std::string &lRecord : cPresent)
        EXPECT_TRUE(Has6(lRecords, lRecord)) << lRecord << "\n" << ::testing::PrintToString(lRecords);
    // Comparing with an empty list instead of testing for emptiness makes a failure print the
    // offending records.
    for (const char *lAbsent : {"armMesh", "Ghost", "Hidden", "Self", "LooseFeed", "Anim", "Take"})
        EXPECT_EQ(Naming6(lRecords, lAbsent), std::vector<std::string>{}) << lAbsent;
    EXPECT_STREQ(mScene->GetRootNode()->GetName(), lRootName.c_str()) << "named as before after the section";
    // The section must leave the hidden flag as it found it.
    EXPECT_EQ(lGhost->GetObjectFlags(1), true);
}

TEST_F(PqxWriter6Connections, RecordsWithAMissingOrTheSameEndAreNotWritten)
{
    KPqxNode *lArm = PqxSceneAddNode(*mScene, nullptr, "Arm");
    KPqxDocument *lLibrary = KPqxDocument::Create(mScene, "Lib");
    const KPqxProperty lInvalid;
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
    const PqxFileTree lTree = WriteInto6(*lWriter, true, [&] {
        Pqx6TestWriter &w = *lWriter;
        // Both ends are the same object, which is refused just like a missing end; the calls below
        // try a null object or an invalid property at either end.
        EXPECT_FALSE(w.ConnectObjectToObject(mScene, lArm, lArm));
        EXPECT_FALSE(w.ConnectObjectToObject(mScene, nullptr, lArm));
        EXPECT_FALSE(w.ConnectObjectToObject(mScene, lArm, nullptr));
        EXPECT_FALSE(w.ConnectObjectToProperty(mScene, nullptr, lArm->LclTranslation));
        EXPECT_FALSE(w.ConnectObjectToProperty(mScene, lArm, lInvalid));
        EXPECT_FALSE(w.ConnectPropertyToObject(mScene, lInvalid, lArm));
        EXPECT_FALSE(w.ConnectPropertyToObject(mScene, lArm->LclTranslation, nullptr));
        EXPECT_FALSE(w.ConnectPropertyToProperty(mScene, lInvalid, lArm->LclTranslation));
        // Unlike the calls around it this one succeeds: Arm already belongs to the scene, so there
        // is no membership to record. True therefore does not mean that a record was written.
        EXPECT_TRUE(w.ConnectObjectToDocument(mScene, lArm, mScene)) << "at home: nothing to say";
        EXPECT_FALSE(w.ConnectObjectToDocument(mScene, nullptr, lLibrary));
    });
    // The writer is called without a surrounding section, so any record would stand at the top
    // level of the tree.
    EXPECT_EQ(lTree.Find("Connect"), nullptr) << lTree.Print();
}

TEST_F(PqxWriter6Connections, TheOptionsLeaveAttributesPlugsAndCharactersOut)
{
    KPqxNurbsCurve *lCurve = KPqxNurbsCurve::Create(mScene, "path");
    lCurve->InitControlPoints(4, KPqxNurbsCurve::eOpen);
    PqxSceneAddNode(*mScene, nullptr, "Path")->SetNodeAttribute(lCurve);
    // Below a subdivision surface every attribute is an object of its own and is linked.
    KPqxNode *lSmooth = PqxSceneAddNode(*mScene, nullptr, "Smooth");
    lSmooth->SetNodeAttribute(KPqxSubdiv::Create(mScene, "smooth"));
    lSmooth->AddNodeAttribute(
        PqxMeshFromPolygons(mScene, {KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0), KPqxVector4(0, 1, 0)}, {{0, 1, 2}},
                            "cage"));
    KPqxNode *lHips = PqxSceneAddNode(*mScene, nullptr, "Hips");
    KPqxControlSetPlug *lPlug = mScene->GetControlSetPlug(mScene->CreateControlSetPlug("plug"));
    ASSERT_TRUE(lPlug->RootProperty.ConnectSrcObject(lHips));
    KPqxCharacter *lHero = mScene->GetCharacter(mScene->CreateCharacter("hero"));
    ASSERT_TRUE(lHero->RootProperty.ConnectSrcObject(lHips));
    KPqxConstraintPosition *lFollow = KPqxConstraintPosition::Create(mScene, "follow");
    ASSERT_TRUE(lFollow->RootProperty.ConnectSrcObject(lHips));

    // One pass of the test: the three export options, then whether the records of the curve, the
    // plug, the character and the constraint are expected.
    struct Row
    {
        const char *mCase;
        bool mModel, mCharacter, mConstraint;
        bool mCurve, mPlug, mHero, mFollow;
    };
    // The character option governs both the plug and the character, and the model option only the
    // curve among these four. With models on and the other two off, as in the last row, the
    // curve's record alone remains.
    const Row cRows[] = {
        {"all on", true, true, true, true, true, true, true},
        {"no models", false, true, true, false, true, true, true},
        {"no characters", true, false, true, true, false, false, true},
        {"no constraints", true, true, false, true, true, true, false},
        {"neither", true, false, false, true, false, false, false},
    };
    // The names are asked from the objects, so the test does not depend on the prefixes these
    // types use.
    const std::string lPlugName = lPlug->GetNameWithPrefix().BufferConst();
    const std::string lHeroName = lHero->GetNameWithPrefix().BufferConst();
    const std::string lFollowName = lFollow->GetNameWithPrefix().BufferConst();
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // Every row sets all three options, so nothing carries over from the row before although
        // the scene and settings are shared.
        mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|Model", lRow.mModel);
        mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|Character", lRow.mCharacter);
        mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|Constraint", lRow.mConstraint);
        const std::vector<std::string> lRecords = Records6(WriteWhole6(mScene, 1));
        // Comparing with the expected flag checks both directions: a record that should be absent
        // fails the test as much as one that is missing.
        EXPECT_EQ(Has6(lRecords, "OO Geometry::path Model::Path"), lRow.mCurve) << ::testing::PrintToString(lRecords);
        EXPECT_EQ(Has6(lRecords, "OO Model::Hips " + lPlugName), lRow.mPlug);
        EXPECT_EQ(Has6(lRecords, "OO Model::Hips " + lHeroName), lRow.mHero);
        EXPECT_EQ(Has6(lRecords, "OO Model::Hips " + lFollowName), lRow.mFollow);
        // Not part of the table, because these two links must be there in every row, even with the
        // model option off.
        EXPECT_TRUE(Has6(lRecords, "OO Geometry::smooth Model::Smooth"));
        EXPECT_TRUE(Has6(lRecords, "OO Geometry::cage Model::Smooth"));
    }
}

TEST_F(PqxWriter6Connections, ObjectsOfNestedDocumentsNameTheirDocumentAfterAllOtherRecords)
{
    KPqxDocument *lLibrary = KPqxDocument::Create(mScene, "Lib");
    // Created in the nested document, so its record names it with the document in between:
    // "Material::Lib::Wood".
    KPqxSurfacePhong::Create(lLibrary, "Wood");
    KPqxNode *lTable = PqxSceneAddNode(*mScene, nullptr, "Table");
    lTable->AddMaterial(KPqxSurfacePhong::Create(mScene, "Varnish"));

    const std::vector<std::string> lRecords = Records6(WriteWhole6(mScene, 0));
    ASSERT_FALSE(lRecords.empty());
    EXPECT_EQ(lRecords.back(), "OD Material::Lib::Wood " + std::string(lLibrary->GetNameWithPrefix().BufferConst()));
    // rfind with position 0 can match only at the start, so this counts records of kind OD and not
    // names that happen to contain the letters. Varnish, Table and the other objects of the scene
    // must add none.
    EXPECT_EQ(std::count_if(lRecords.begin(), lRecords.end(),
                            [](const std::string &pRecord) { return pRecord.rfind("OD ", 0) == 0; }),
              1)
        << "the top document's own objects have none";
    EXPECT_TRUE(Has6(lRecords, "OO Material::Varnish Model::Table"));
}

TEST_F(PqxWriter6Connections, TextFilesCarryTheBannerAndBinaryFilesNone)
{
    PqxSceneAddNode(*mScene, nullptr, "Arm");
    // Only the raw text kept in mWrittenText matters here, so the returned tree is dropped.
    WriteWhole6(mScene, 0);
    const std::string cDashes(66, '-');
    EXPECT_NE(mWrittenText.find("; Object connections\n;" + cDashes + "\n"), std::string::npos) << mWrittenText;
    EXPECT_NE(mWrittenText.find("Connect: \"OO\", \"Model::Arm\", \"Model::Scene\""), std::string::npos);
    // This second write replaces mWrittenText, so the check for a missing banner looks at the
    // binary output and must come after it.
    const std::vector<std::string> lSections = WriteWhole6(mScene, 1).Root().BlockNames();
    EXPECT_EQ(mWrittenText.find("Object connections"), std::string::npos);
    // Gives the position of a top-level block, or the number of blocks if there is none of that
    // name.
    const auto lAt = [&](const char *pName) {
        return std::find(lSections.begin(), lSections.end(), pName) - lSections.begin();
    };
    // Together the three comparisons also prove that the blocks exist: a missing one would get the
    // number of blocks as its position, and Version5, the last of the chain, has to lie below
    // that.
    EXPECT_LT(lAt("Objects"), lAt("Connections")) << ::testing::PrintToString(lSections);
    EXPECT_LT(lAt("Connections"), lAt("Version5"));
    EXPECT_LT(lAt("Version5"), std::ptrdiff_t(lSections.size()));
}

TEST_F(PqxWriter6Connections, TheRootNodeGetsItsNameBackOnEveryWayOut)
{
    PqxSceneAddNode(*mScene, nullptr, "Arm");
    // With a second node there is more to write after the first call, so a section that carried on
    // after the failure would be seen in mCalls.
    PqxSceneAddNode(*mScene, nullptr, "Leg");
    const PqxSceneSnapshot lBefore(*mScene);
    for (const bool lThrow : {false, true}) {
        SCOPED_TRACE(lThrow ? "an exception" : "a file that fills up");
        // A new writer for each way of failing, so the call count starts at zero.
        FailingConnections6Writer lWriter(*mManager, *mExporter, 0);
        lWriter.mThrow = lThrow;
        lWriter.mScene = mScene;
        // Declared before the file that writes into it, so the block outlives the file.
        std::vector<unsigned char> lBlock(600);
        KPqxFile lFile;
        ASSERT_TRUE(lFile.ProjectCreateMemoryDirect(lBlock.data(), lBlock.size(), &lWriter, 6100, true, false));
        lWriter.mFile = &lFile;
        if (lThrow)
            EXPECT_THROW(lWriter.WriteConnections(mScene), std::runtime_error);
        else
            EXPECT_TRUE(lWriter.WriteConnections(mScene));
        // The file is declared after the writer and destroyed before it, so the writer must not
        // keep the pointer.
        lWriter.mFile = nullptr;
        EXPECT_EQ(lWriter.mRootNameSeen, "Scene");
        EXPECT_EQ(lWriter.mCalls, 1) << "the section ends at the first failure";
        const PqxSceneSnapshot lAfter(*mScene);
        // Compares the whole scene and not just the root node's name, so any other change left
        // behind by the aborted section shows as well.
        EXPECT_TRUE(lAfter == lBefore) << lBefore.Describe(lAfter);
        lFile.ProjectClose();
    }
}

} // namespace pqxsdk_2012_0::test::writer6_connections
