// Files the native writers wrote, read back by the native readers: the same objects, the read
// options' counts and takes, the password that protects a binary file, version-6 settings and
// mesh fields, and whole version-6 scenes with their hierarchy, links and memberships.
#include "Writer6Fixture.h"

#include "animation/KFCurveKeyAttribute.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxLibrary.h"
#include "core/math/KPqxAffineMatrix.h"
#include "core/math/KPqxMatrix.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxDataType.h"
#include "fileio/KPqxGlobalLightSettings.h"
#include "fileio/KPqxImporter.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxGlobalCameraSettings.h"
#include "geometry/KPqxGlobalTimeSettings.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxSelectionSet.h"
#include "geometry/KPqxSkeleton.h"
#include "geometry/KPqxTextures.h"
#include "readers/KPqxFileSummary.h"
#include "readers/KPqxLayerReading.h"
#include "readers/KPqxMeshReading.h"
#include "readers/KPqxReaderNative5.h"
#include "readers/KPqxReaderNative6.h"
#include "readers/KPqxReaderNative7.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxCharacterPose.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxLimits.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxPoses.h"
#include "scene/KPqxVideo.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxTestScenes.h"
#include "system/KTime.h"
#include "writers/KPqxWriterPqx5.h"
#include "writers/KPqxWriterPqx6.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::read_write_round_trip {

namespace {

/// The names of the scene's nodes below the root, depth first.
void RoundTripNodeNames(const KPqxNode *pNode, std::vector<std::string> &outNames)
{
    // Each child goes into the list before its own descendants, and siblings keep their child
    // order. The node passed in is not listed, so a call on the root of an empty scene leaves the
    // list empty. The list carries no depth: A with a child B followed by C gives A, B, C, the
    // same as three siblings would, which is why tests that care about hierarchy also compare
    // parents.
    for (int i = 0; i < pNode->GetChildCount(); ++i) {
        outNames.push_back(pNode->GetChild(i)->GetName());
        RoundTripNodeNames(pNode->GetChild(i), outNames);
    }
}

} // namespace

// Adds the reading half to the writer fixture. A test builds a scene, writes it through the base's
// helpers, and reads it back with a reader bound to the importer held here. Export options go into
// the base's mSettings and import options into mImportSettings; they are separate objects, so a
// password set for writing has to be set again for reading.
class PqxReadWriteRoundTrip : public WriterFixture
{
protected:
    // The base is constructed first, so mManager exists by the time the importer and its settings
    // are created from it.
    PqxReadWriteRoundTrip()
        : mImporter(KPqxImporter::Create(mManager, "importer"))
        , mImportSettings(KPqxIOSettings::Create(mManager, "IOSRoot"))
    {
        // Readers are built on this importer, and the tests look up in mImportSettings what
        // GetReadOptions reported. Without this call those lookups would not see the reader's
        // results.
        mImporter->SetIOSettings(mImportSettings);
    }
    // This body runs before the base destructor, so both objects go while the base and its manager
    // are still there.
    ~PqxReadWriteRoundTrip() override
    {
        mImporter->Destroy();
        mImportSettings->Destroy();
    }

    // Each call gives a new reader with its own error state, while the importer and its settings
    // are shared. An option that one reader stored in the settings therefore stays visible to the
    // next reader of the same test.
    Owned<KPqxReaderNative7> NewReader()
    {
        return Owned<KPqxReaderNative7>(KPqxNew<KPqxReaderNative7>(*mManager, *mImporter, 0));
    }

    /// Writes the document into a binary file and ends it; the scene the reader reads from the
    /// file, or null with the failure recorded.
    KPqxScene *WriteAndReadBack(KPqxDocument *pWritten, const std::string &pName)
    {
        // The name is resolved by the base's Path, so callers pass a bare file name. Two calls
        // with the same name in one test would write to the same path.
        const std::string lPath = Path(pName);
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
        EXPECT_TRUE(WriteDocument(*lWriter, pWritten, lPath));
        // The written scene is gone before the reader starts, so whatever a test finds afterwards
        // came out of the file. Callers must not touch any pointer into the written scene after
        // this call, and must keep expected values in tables or locals of their own.
        pWritten->Destroy();
        const Owned<KPqxReaderNative7> lReader = NewReader();
        // A failed open is recorded without stopping, as a helper that returns a value cannot use
        // the ASSERT macros. The read is still tried, and the null result then tells the caller to
        // stop.
        EXPECT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
        // The caller takes over this scene when the read succeeds and has to destroy it. When the
        // read fails it is destroyed below, so a null result leaves nothing to clean up.
        KPqxScene *lRead = NewScene("read");
        if (lReader->Read(lRead))
            return lRead;
        ADD_FAILURE() << lReader->GetLastErrorString();
        lRead->Destroy();
        return nullptr;
    }

    /// Writes the scene into a version-6 file of the mode and ends it; a version-6 reader that
    /// opened the file, or null with the failure recorded.
    Owned<KPqxReaderNative6> WriteVersion6(KPqxScene *pWritten, const std::string &pPath, int pMode)
    {
        // A failed write is recorded here but does not end the helper; opening the file then
        // decides whether the caller gets a reader.
        EXPECT_TRUE(Pqx6WriteFile(*mManager, *mExporter, pWritten, pPath, pMode));
        // As in WriteAndReadBack, the scene is consumed. This is why a test can pass NewScene()
        // straight in, and why tests that compare with the written scene after reading write the
        // file themselves instead.
        pWritten->Destroy();
        // Not const, unlike the readers local to the tests, so that ownership can be moved out to
        // the caller on return.
        Owned<KPqxReaderNative6> lReader(KPqxNew<KPqxReaderNative6>(*mManager, *mImporter, 0));
        if (lReader->FileOpen(pPath.c_str()))
            return lReader;
        ADD_FAILURE() << lReader->GetLastErrorString();
        // An empty owner, which the tests compare with nullptr. They stop there, since the reason
        // for the failure has already been recorded.
        return Owned<KPqxReaderNative6>();
    }

    // Created in the constructor and destroyed by hand in the destructor. The readers are given
    // the importer by reference, so a reader must not outlive the fixture.
    KPqxImporter *mImporter;
    KPqxIOSettings *mImportSettings;
};

// Two export versions times three variants make six files. Each is opened, asked for its version,
// its options and its takes, and then read in full, all with one reader in that order.
TEST_F(PqxReadWriteRoundTrip, EachVariantAndVersionReadsBackWithItsOptionsAndTakes)
{
    for (const char *lVersion : {"PQX201100", "PQX201200"}) {
        for (int lVariant = 0; lVariant < 3; ++lVariant) {
            SCOPED_TRACE(std::string(lVersion) + " variant " + std::to_string(lVariant));
            // Variant and version are both part of the name, as in round0PQX201100.pqx, so the six
            // rounds do not overwrite each other's files.
            const std::string lPath = Path("round" + std::to_string(lVariant) + lVersion + ".pqx");
            KPqxScene *lWritten = NewScene();
            std::vector<std::string> lWrittenNodes;
            // The names are copied out now because the written scene is destroyed before the
            // comparison.
            RoundTripNodeNames(lWritten->GetRootNode(), lWrittenNodes);
            const Owned<KPqxWriterPqx7> lWriter = NewWriter(lVariant, lVersion);
            ASSERT_TRUE(WriteDocument(*lWriter, lWritten, lPath));
            lWritten->Destroy();

            const Owned<KPqxReaderNative7> lReader = NewReader();
            ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
            int lMajor = 0, lMinor = 0, lRevision = 0;
            EXPECT_TRUE(lReader->GetVersion(lMajor, lMinor, lRevision));
            // The three numbers are folded into one: 7, 1, 0 gives 7 * 1000 + 1 * 100 + 0 = 7100
            // for PQX201100, and 7, 2, 0 gives 7200 for the other version.
            EXPECT_EQ(lMajor * 1000 + lMinor * 100 + lRevision, std::string(lVersion) == "PQX201100" ? 7100 : 7200);
            EXPECT_TRUE(lReader->GetReadOptions(true)) << lReader->GetLastErrorString();
            // The fallback is the opposite of the expected value. If the reader had not stored the
            // key, the lookup would give true and the check would fail.
            EXPECT_FALSE(mImportSettings->GetBoolProp(KPqxFileSummary::cPasswordEnableKey, true));
            // The same idea with counts: -1 stands for a key that was not stored, so 0 passes only
            // when the reader really reported a zero.
            for (const char *lKey : {KPqxFileSummary::cModelCountKey, KPqxFileSummary::cDeviceCountKey,
                                     KPqxFileSummary::cCharacterCountKey, KPqxFileSummary::cActorCountKey,
                                     KPqxFileSummary::cConstraintCountKey, KPqxFileSummary::cMediaCountKey})
                EXPECT_EQ(mImportSettings->GetIntProp(lKey, -1), 0) << lKey;
            const KPqxArray<KPqxTakeInfo *> *lTakes = lReader->GetTakeInfo();
            // The scene has no animation. Both no list at all and an empty list count as no takes.
            EXPECT_TRUE(!lTakes || lTakes->GetCount() == 0);

            KPqxScene *lRead = NewScene("read");
            EXPECT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();
            // The reader's error id is -1 when nothing went wrong. Checking it after Read also
            // catches an error that was set although the call returned true.
            EXPECT_EQ(lReader->GetLastErrorID(), -1);
            std::vector<std::string> lReadNodes;
            RoundTripNodeNames(lRead->GetRootNode(), lReadNodes);
            EXPECT_EQ(lReadNodes, lWrittenNodes);
            lRead->Destroy();
        }
    }
}

// Modes 0 to 2 are written from a scene without nodes, so the checks come down to the version
// number and a read that adds no node of its own below the root.
TEST_F(PqxReadWriteRoundTrip, Version6FilesOfEachModeOpenInTheVersion6Reader)
{
    for (int lMode = 0; lMode < 3; ++lMode) {
        SCOPED_TRACE(lMode);
        const std::string lPath = Path("six" + std::to_string(lMode) + ".pqx");
        // The scene is handed over directly because WriteVersion6 destroys it. Nothing here needs
        // it afterwards.
        const Owned<KPqxReaderNative6> lReader = WriteVersion6(NewScene(), lPath, lMode);
        ASSERT_NE(lReader, nullptr);
        int lMajor = 0, lMinor = 0, lRevision = 0;
        EXPECT_TRUE(lReader->GetVersion(lMajor, lMinor, lRevision));
        // The mode does not change the version: 6, 1, 0 gives 6100 in each of the three rounds.
        EXPECT_EQ(lMajor * 1000 + lMinor * 100 + lRevision, 6100);
        KPqxScene *lRead = NewScene("read");
        EXPECT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();
        EXPECT_EQ(lRead->GetRootNode()->GetChildCount(), 0);
        lRead->Destroy();
    }
}

// Three properties of different types are put on the scene object itself, not on a node. Each must
// come back with its type, value and flag after passing through every one of the three variants.
TEST_F(PqxReadWriteRoundTrip, TheDocumentsOwnPropertiesReadBack)
{
    struct Row
    {
        const char *mName;
        KPqxDataType mType;
        double mValue;
    };
    const Row cRows[] = {{"Half", DTNumber, 0.5}, {"Count", DTInteger, 12}, {"Flag", DTBool, 1}};
    for (int lVariant = 0; lVariant < 3; ++lVariant) {
        SCOPED_TRACE(lVariant);
        const std::string lPath = Path("properties" + std::to_string(lVariant) + ".pqx");
        KPqxScene *lWritten = NewScene();
        for (const Row &lRow : cRows) {
            KPqxProperty lProperty = KPqxProperty::CreateOnObject(lWritten, lRow.mType, lRow.mName);
            // Flag 2 is set on each property before the write and is expected on each one after
            // the read, so it has to travel with the property.
            lProperty.ModifyFlag(2, true);
            // The value is handed over as a double whatever the property's type is, so one table
            // column serves all three rows: 12 for the integer and 1 for the boolean are converted
            // on the way in.
            lProperty.Set(&lRow.mValue, ePqxDouble);
        }
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(lVariant);
        ASSERT_TRUE(WriteDocument(*lWriter, lWritten, lPath));
        lWritten->Destroy();

        const Owned<KPqxReaderNative7> lReader = NewReader();
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
        KPqxScene *lRead = NewScene("read");
        ASSERT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();
        for (const Row &lRow : cRows) {
            const KPqxProperty lProperty = lRead->FindProperty(lRow.mName, true);
            ASSERT_TRUE(lProperty.IsValid()) << lRow.mName;
            EXPECT_EQ(lProperty.GetPropertyDataType().GetType(), lRow.mType.GetType()) << lRow.mName;
            // The value is converted back to a double for the comparison, so true reads as 1. 0.5,
            // 12 and 1 are all exact in binary, which lets the test ask for plain equality.
            EXPECT_EQ(lProperty.Get<double>(ePqxDouble), lRow.mValue) << lRow.mName;
            EXPECT_TRUE(lProperty.GetFlag(2)) << lRow.mName;
        }
        lRead->Destroy();
    }
}

// Besides reading the files back, this test looks at the raw file tree. The objects written under
// Objects must each carry a different identity, and their number per type must agree with what the
// Definitions section announces.
TEST_F(PqxReadWriteRoundTrip, EveryObjectIsWrittenOnceAndAsCountedAndReadsBack)
{
    // One scene serves all three variants, so it stays alive until after the loop. A writer that
    // altered the scene would show up in the later rounds.
    KPqxScene *lWritten = NewScene();
    PqxSceneAddTriangle(*lWritten, "Cube");
    PqxSceneAddNode(*lWritten, nullptr, "Empty");
    for (int lVariant = 0; lVariant < 3; ++lVariant) {
        SCOPED_TRACE(lVariant);
        const std::string lPath = Path("objects" + std::to_string(lVariant) + ".pqx");
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(lVariant);
        ASSERT_TRUE(WriteDocument(*lWriter, lWritten, lPath));
        PqxFileTree lTree;
        ASSERT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
        const PqxFileNode *lObjects = lTree.Find("Objects");
        ASSERT_NE(lObjects, nullptr);
        std::set<int64_t> lIdentities;
        std::map<std::string, int64_t> lWrittenCounts;
        for (const PqxFileNode &lObject : lObjects->mChildren) {
            // The first value of an object's record is its identity. insert reports false in
            // second when the number is already in the set, which is how an object written twice
            // is caught.
            EXPECT_TRUE(lIdentities.insert(lObject.mValues.at(0).AsInteger()).second) << lObject.mName;
            ++lWrittenCounts[lObject.mName == "Geometry" ? "Geometry" : lObject.mName];
        }
        std::map<std::string, int64_t> lDefined;
        // Each ObjectType entry names a type in its first value and holds the announced number in
        // its Count child.
        for (const PqxFileNode *lEntry : lTree.Find("Definitions")->Children("ObjectType"))
            lDefined[lEntry->mValues.at(0).AsText()] = lEntry->Find("Count")->mValues.at(0).AsInteger();
        // The global settings are counted with the objects but written after the header.
        lDefined.erase("GlobalSettings");
        // Comparing whole maps works in both directions. A type that is announced but not written
        // fails, and so does a type that is written but not announced or whose number differs.
        EXPECT_EQ(lWrittenCounts, lDefined);
        // Cube and Empty are the two models, so the counts are tied to the scene as well as to
        // each other.
        EXPECT_EQ(lWrittenCounts["Model"], 2);

        const Owned<KPqxReaderNative7> lReader = NewReader();
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
        KPqxScene *lRead = NewScene("read");
        EXPECT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();
        std::vector<std::string> lNames;
        // The names are gathered by class from the objects connected to the document, without
        // regard to the hierarchy. The checks look for the two names and do not compare the whole
        // list, so further nodes would not matter.
        for (int i = 0; i < lRead->RootProperty.GetSrcObjectCountOfClass(KPqxNode::ClassId); ++i)
            lNames.push_back(lRead->RootProperty.GetSrcObjectOfClass(KPqxNode::ClassId, i)->GetName());
        EXPECT_NE(std::find(lNames.begin(), lNames.end(), "Cube"), lNames.end());
        EXPECT_NE(std::find(lNames.begin(), lNames.end(), "Empty"), lNames.end());
        lRead->Destroy();
    }
    lWritten->Destroy();
}

// Covers the connections between objects: node to parent, attribute to node, texture to a
// material's property. It also checks that a selection set and a character without members or
// links still come back as objects.
TEST_F(PqxReadWriteRoundTrip, ParentsAttributesAndMaterialTexturesReadBack)
{
    KPqxScene *lWritten = NewScene();
    PqxSceneAddChain(*lWritten, {"arm", "hand"});
    PqxSceneAddNode(*lWritten, nullptr, "cam")->SetNodeAttribute(KPqxCamera::Create(lWritten, "lens"));
    PqxSceneAddNode(*lWritten, nullptr, "lamp")->SetNodeAttribute(KPqxLight::Create(lWritten, "bulb"));
    KPqxSurfacePhong *lMaterial = KPqxSurfacePhong::Create(lWritten, "paint");
    // The texture is connected to the DiffuseColor property and not to the material as a whole, so
    // the file has to keep which property the link belongs to.
    ASSERT_TRUE(lMaterial->DiffuseColor.ConnectSrcObject(KPqxFileTexture::Create(lWritten, "wood")));
    KPqxSelectionSet::Create(lWritten, "chosen");
    KPqxCharacter::Create(lWritten, "hero");
    for (int lVariant = 0; lVariant < 3; ++lVariant) {
        SCOPED_TRACE(lVariant);
        const std::string lPath = Path("linked" + std::to_string(lVariant) + ".pqx");
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(lVariant);
        ASSERT_TRUE(WriteDocument(*lWriter, lWritten, lPath));

        const Owned<KPqxReaderNative7> lReader = NewReader();
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
        KPqxScene *lRead = NewScene("read");
        ASSERT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();
        // Looks an object up by class and then by name, since pointers from the written scene mean
        // nothing here. The first match wins, and null is returned when there is none. The class
        // filter is what makes the static casts of the results below valid; a null result stays
        // null through the cast.
        const auto lFind = [&](const KPqxClassId &pClass, const char *pName) -> KPqxObject * {
            for (int i = 0; i < lRead->RootProperty.GetSrcObjectCountOfClass(pClass); ++i)
                if (std::string(lRead->RootProperty.GetSrcObjectOfClass(pClass, i)->GetName()) == pName)
                    return lRead->RootProperty.GetSrcObjectOfClass(pClass, i);
            return nullptr;
        };
        auto *lHand = static_cast<KPqxNode *>(lFind(KPqxNode::ClassId, "hand"));
        ASSERT_NE(lHand, nullptr);
        ASSERT_NE(lHand->GetParent(), nullptr);
        EXPECT_STREQ(lHand->GetParent()->GetName(), "arm");
        // The chain is checked up to its top: hand is below arm, and arm is directly below the
        // root.
        EXPECT_EQ(lHand->GetParent()->GetParent(), lRead->GetRootNode());
        auto *lCam = static_cast<KPqxNode *>(lFind(KPqxNode::ClassId, "cam"));
        ASSERT_NE(lCam, nullptr);
        // KPqxCast gives null for an attribute of another class as well as for a missing one, so
        // this checks the kind of attribute and not just its presence.
        EXPECT_NE(KPqxCast<KPqxCamera>(lCam->GetNodeAttribute()), nullptr);
        auto *lLamp = static_cast<KPqxNode *>(lFind(KPqxNode::ClassId, "lamp"));
        ASSERT_NE(lLamp, nullptr);
        EXPECT_NE(KPqxCast<KPqxLight>(lLamp->GetNodeAttribute()), nullptr);
        auto *lPaint = static_cast<KPqxSurfacePhong *>(lFind(KPqxSurfacePhong::ClassId, "paint"));
        ASSERT_NE(lPaint, nullptr);
        // The texture is looked for on the property it was connected to. Had the link come back on
        // the material itself, nothing would be found here.
        const KPqxObject *lTexture = lPaint->DiffuseColor.GetSrcObject(0);
        ASSERT_NE(lTexture, nullptr);
        EXPECT_STREQ(lTexture->GetName(), "wood");
        EXPECT_NE(lFind(KPqxSelectionSet::ClassId, "chosen"), nullptr);
        EXPECT_NE(lFind(KPqxCharacter::ClassId, "hero"), nullptr);
        lRead->Destroy();
    }
    lWritten->Destroy();
}

// Each protected file is read twice, first with a wrong password and then with the right one.
// Opening it and reading its options must work in both cases; the password decides only whether
// Read succeeds.
TEST_F(PqxReadWriteRoundTrip, AWrongPasswordFailsTheRead)
{
    // The two export settings are in place before any writer is made. They stay in mSettings for
    // the whole test, so both rounds write protected files.
    mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|Password_Enable", true);
    mSettings->SetStringProp("Export|AdvOptGrp|Pqx|Password", "secret");
    // Variant 0 takes no part here, unlike in the tests that loop over all three.
    for (int lVariant : {1, 2}) {
        SCOPED_TRACE(lVariant);
        const std::string lPath = Path("protected" + std::to_string(lVariant) + ".pqx");
        KPqxScene *lWritten = NewScene();
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(lVariant);
        ASSERT_TRUE(WriteDocument(*lWriter, lWritten, lPath));
        lWritten->Destroy();

        for (const char *lPassword : {"wrong", "secret"}) {
            // Set before the reader is made and read. Without it the second pass would still find
            // the wrong password in the shared import settings.
            mImportSettings->SetStringProp(KPqxFileSummary::cPasswordKey, lPassword);
            // A new reader for each password, so the error of the failed read cannot leak into the
            // second pass.
            const Owned<KPqxReaderNative7> lReader = NewReader();
            ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
            EXPECT_TRUE(lReader->GetReadOptions(true));
            // The fallback is false, so this passes only when the reader stored true: the options
            // tell that a password is needed even while the wrong one is set.
            EXPECT_TRUE(mImportSettings->GetBoolProp(KPqxFileSummary::cPasswordEnableKey, false));
            KPqxScene *lRead = NewScene("read");
            const bool lRight = std::string(lPassword) == "secret";
            EXPECT_EQ(lReader->Read(lRead), lRight) << lPassword;
            // The return value alone would not tell a refused password from a damaged file. The id
            // must be eWrongPassword for the wrong one and -1, no error, for the right one.
            EXPECT_EQ(lReader->GetLastErrorID(), lRight ? -1 : int(KPqxReader::eWrongPassword)) << lPassword;
            // The scene is destroyed after a refused read too, as a failed Read leaves it with the
            // test.
            lRead->Destroy();
        }
    }
}

namespace {

/// The scene's first member of the class with the name, or null.
template <typename T>
T *RoundTripMember(const KPqxScene &pScene, const char *pName)
{
    // Goes through the scene's members in order and skips those of another class, for which the
    // cast gives null. With several members of the same class and name the first is returned, so
    // tests give objects of one class different names.
    for (int i = 0; i < pScene.GetMemberCount(); ++i)
        if (auto *lMember = KPqxCast<T>(pScene.GetMember(i)); lMember && std::string(lMember->GetName()) == pName)
            return lMember;
    return nullptr;
}

/// The names of the members of the scene's selection set of the name, sorted; none without
/// such a set.
std::vector<std::string> RoundTripSetMembers(const KPqxScene &pScene, const char *pSetName)
{
    std::vector<std::string> lNames;
    if (const KPqxSelectionSet *lSet = RoundTripMember<KPqxSelectionSet>(pScene, pSetName))
        for (int i = 0; i < lSet->GetMemberCount(); ++i)
            lNames.push_back(lSet->GetMember(i)->GetName());
    // Sorted so that the comparison does not depend on the order in which the file restores the
    // members. Expected lists must therefore be written in sorted order, as Arm before Leg.
    std::sort(lNames.begin(), lNames.end());
    return lNames;
}

/// A character "hero" of the scene whose hips link is the node; the hips' link id.
int RoundTripCharacterWithHips(KPqxScene &pScene, KPqxNode *pHips)
{
    // CreateCharacter gives an index and GetCharacter turns it into the object, so the two calls
    // are chained.
    KPqxCharacter *lHero = pScene.GetCharacter(pScene.CreateCharacter("hero"));
    KPqxCharacterLink lLink;
    lLink.mNode = pHips;
    // The id belongs to the name Hips and not to this scene. That is why callers can keep the
    // returned number and use it on the character of the scene read back.
    int lHipsId = -1;
    EXPECT_TRUE(KPqxCharacter::GetNodeIdFromNodeName("Hips", lHipsId));
    EXPECT_TRUE(lHero->SetCharacterLink(lHipsId, lLink));
    return lHipsId;
}

KPqxAffineMatrix RoundTripMatrix(double pX, double pY, double pZ, double pAngle)
{
    // Builds a transform from a translation and a rotation whose second component alone is set.
    // RoundTripMatrix(5, 0, 1, 90), for example, moves by 5, 0, 1 and turns by 90 about the second
    // axis.
    KPqxAffineMatrix lMatrix;
    lMatrix.SetT(KPqxVector4(pX, pY, pZ, 1.0));
    lMatrix.SetR(KPqxVector4(0.0, pAngle, 0.0, 0.0));
    return lMatrix;
}

} // namespace

// Follows both kinds of deformer of one mesh through a file: a skin with two clusters and a blend
// shape with two channels. The expected values live in local tables, because the written objects
// are destroyed before the checks.
TEST_F(PqxReadWriteRoundTrip, SkinClustersAndBlendShapeChannelsReadBackWithTheirFields)
{
    KPqxScene *lWritten = NewScene();
    KPqxMesh *lMesh = static_cast<KPqxMesh *>(PqxSceneAddTriangle(*lWritten, "Body")->GetNodeAttribute());
    KPqxSkin *lSkin = KPqxSkin::Create(lWritten, "skin");
    lSkin->SetSkinningType(KPqxSkin::eBlend);
    // The skin has a list of control points of its own, apart from those of its clusters: point 1
    // with the blend weight 0.5.
    lSkin->AddControlPointIndex(1, 0.5);
    ASSERT_GE(lMesh->AddDeformer(lSkin), 0);
    struct ClusterRow
    {
        const char *mName;
        KPqxCluster::ELinkMode mMode;
        std::vector<int> mIndices;
        std::vector<double> mWeights;
        KPqxAffineMatrix mTransform;
        KPqxAffineMatrix mLink;
    };
    // The two rows differ in link mode, number of points, weights and both matrices, so fields
    // that ended up on the wrong cluster would be noticed.
    const ClusterRow cClusters[] = {
        {"upper", KPqxCluster::eNormal, {0, 1}, {1.0, 0.25}, RoundTripMatrix(1, 2, 3, 0), RoundTripMatrix(0, 4, 0, 30)},
        {"lower", KPqxCluster::eTotal1, {2}, {0.75}, RoundTripMatrix(0, 0, 0, 45), RoundTripMatrix(5, 0, 1, 90)},
    };
    for (const ClusterRow &lRow : cClusters) {
        KPqxCluster *lCluster = KPqxCluster::Create(lWritten, lRow.mName);
        // Each cluster gets a node of its own as its link, named after the row, as in upperBone.
        lCluster->SetLink(PqxSceneAddNode(*lWritten, nullptr, (std::string(lRow.mName) + "Bone").c_str()));
        lCluster->SetLinkMode(lRow.mMode);
        for (size_t i = 0; i < lRow.mIndices.size(); ++i)
            lCluster->AddControlPointIndex(lRow.mIndices[i], lRow.mWeights[i]);
        lCluster->SetTransformMatrix(lRow.mTransform);
        lCluster->SetTransformLinkMatrix(lRow.mLink);
        ASSERT_TRUE(lSkin->AddCluster(lCluster));
    }
    KPqxBlendShape *lBlendShape = KPqxBlendShape::Create(lWritten, "blend");
    ASSERT_GE(lMesh->AddDeformer(lBlendShape), 0);
    // smile has two target shapes with the full weights 40 and 100, frown has one with 60. The
    // uneven numbers show whether each channel gets back exactly its own shapes.
    const std::pair<const char *, std::vector<double>> cChannels[] = {{"smile", {40.0, 100.0}}, {"frown", {60.0}}};
    for (const auto &[lName, lWeights] : cChannels) {
        KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(lWritten, lName);
        ASSERT_TRUE(lBlendShape->AddBlendShapeChannel(lChannel));
        for (size_t i = 0; i < lWeights.size(); ++i) {
            // The index is added to the channel's name, giving smile0, smile1 and frown0, so that
            // no two shapes share a name.
            KPqxShape *lShape = KPqxShape::Create(lWritten, (std::string(lName) + std::to_string(i)).c_str());
            // Three control points, matching the triangle the blend shape deforms.
            lShape->InitControlPoints(3);
            ASSERT_TRUE(lChannel->AddTargetShape(lShape, lWeights[i]));
        }
    }
    // From here on lMesh, lSkin and the other pointers into the written scene are dangling, as the
    // helper has destroyed it. The tables cClusters and cChannels are still valid.
    KPqxScene *lRead = WriteAndReadBack(lWritten, "deformers.pqx");
    ASSERT_NE(lRead, nullptr);
    const KPqxSkin *lReadSkin = RoundTripMember<KPqxSkin>(*lRead, "skin");
    ASSERT_NE(lReadSkin, nullptr);
    EXPECT_EQ(lReadSkin->GetClusterCount(), 2) << "the skin holds its clusters again";
    // The mesh is found by its class and not by a name. The scene was given one mesh, so the first
    // one met is the right one, and the loop stops there.
    const KPqxMesh *lReadMesh = nullptr;
    for (int i = 0; i < lRead->GetMemberCount() && !lReadMesh; ++i)
        lReadMesh = KPqxCast<KPqxMesh>(lRead->GetMember(i));
    ASSERT_NE(lReadMesh, nullptr);
    EXPECT_EQ(lReadMesh->GetDeformerCount(), 2) << "the mesh holds its skin and its blend shape again";
    EXPECT_EQ(lReadSkin->GetSkinningType(), KPqxSkin::eBlend);
    // The count is asserted before the arrays are indexed, so that a missing entry ends the test
    // instead of reading past the end.
    ASSERT_EQ(lReadSkin->GetControlPointIndicesCount(), 1);
    EXPECT_EQ(lReadSkin->GetControlPointIndices()[0], 1);
    EXPECT_EQ(lReadSkin->GetControlPointBlendWeights()[0], 0.5);
    for (const ClusterRow &lRow : cClusters) {
        SCOPED_TRACE(lRow.mName);
        const KPqxCluster *lCluster = RoundTripMember<KPqxCluster>(*lRead, lRow.mName);
        ASSERT_NE(lCluster, nullptr);
        EXPECT_EQ(lCluster->GetLinkMode(), lRow.mMode);
        const int lCount = lCluster->GetControlPointIndicesCount();
        ASSERT_EQ(lCount, int(lRow.mIndices.size()));
        // The getters give bare pointers, so the range is copied into a vector to compare all
        // indices in order at once. The count was asserted just before, which keeps the range
        // within the array.
        EXPECT_EQ(std::vector<int>(lCluster->GetControlPointIndices(), lCluster->GetControlPointIndices() + lCount),
                  lRow.mIndices);
        EXPECT_EQ(std::vector<double>(lCluster->GetControlPointWeights(), lCluster->GetControlPointWeights() + lCount),
                  lRow.mWeights);
        KPqxAffineMatrix lTransform, lLink;
        // The getter fills its argument and also returns it, and Compare gives 0 when the matrices
        // agree. The tolerance of 1e-9 leaves room for rounding, since the rotations of 30 and 45
        // bring in values with no exact binary form.
        EXPECT_EQ(lCluster->GetTransformMatrix(lTransform).Compare(lRow.mTransform, 1e-9), 0);
        EXPECT_EQ(lCluster->GetTransformLinkMatrix(lLink).Compare(lRow.mLink, 1e-9), 0);
    }
    for (const auto &[lName, lWeights] : cChannels) {
        SCOPED_TRACE(lName);
        const KPqxBlendShapeChannel *lChannel = RoundTripMember<KPqxBlendShapeChannel>(*lRead, lName);
        ASSERT_NE(lChannel, nullptr);
        // The number of full weights equals the number of target shapes added, 2 for smile and 1
        // for frown. It is asserted first because the range copied below is sized by the expected
        // list.
        ASSERT_EQ(lChannel->GetFullWeightsCount(), int(lWeights.size()));
        EXPECT_EQ(std::vector<double>(lChannel->GetTargetShapeFullWeights(),
                                      lChannel->GetTargetShapeFullWeights() + lWeights.size()),
                  lWeights);
    }
    lRead->Destroy();
}

TEST_F(PqxReadWriteRoundTrip, ASelectionSetReadsBackWithItsMembers)
{
    KPqxScene *lWritten = NewScene();
    KPqxNode *lArm = PqxSceneAddNode(*lWritten, nullptr, "Arm");
    KPqxNode *lLeg = PqxSceneAddNode(*lWritten, nullptr, "Leg");
    KPqxSelectionSet *lSet = KPqxSelectionSet::Create(lWritten, "limbs");
    lSet->AddMember(lArm);
    lSet->AddMember(lLeg);
    // lArm, lLeg and lSet are gone after this call, which is why the members are compared by name.
    KPqxScene *lRead = WriteAndReadBack(lWritten, "selection.pqx");
    ASSERT_NE(lRead, nullptr);
    EXPECT_EQ(RoundTripSetMembers(*lRead, "limbs"), (std::vector<std::string>{"Arm", "Leg"}));
    lRead->Destroy();
}

// A material cloned from a library object must come back with a reference to an object that
// carries the library's values, and must still take its diffuse colour from it.
TEST_F(PqxReadWriteRoundTrip, AnInstancedMaterialReadsBackInstancingTheLibraryObject)
{
    KPqxScene *lWritten = NewScene();
    // Created under the manager and not under the scene, so it survives when WriteAndReadBack
    // destroys the written scene.
    KPqxLibrary *lLibrary = KPqxLibrary::Create(mManager, "Lib");
    KPqxSurfacePhong *lTemplate = KPqxSurfacePhong::Create(lLibrary, "Oak");
    const pqxDouble3 cOak = {{0.25, 0.5, 0.75}};
    const KPqxProperty lDiffuse = lTemplate->FindProperty("DiffuseColor");
    // lDiffuse is const, so the value is set through an unnamed copy. A property is a handle on
    // the object's value, and the copy therefore changes the template itself.
    ASSERT_TRUE(KPqxProperty(lDiffuse).Set(&cOak, ePqxDouble3));
    // The clone is made into the written scene and refers back to the template; the checks on
    // GetReferencedObject below depend on that link. The colour was set before cloning and is not
    // set on the clone.
    lTemplate->Clone(1, lWritten);
    KPqxScene *lRead = WriteAndReadBack(lWritten, "instanced.pqx");
    // The library goes after the read but before the checks, so the reference found below has to
    // hold without it. Standing before the assert, the call also cleans up when the read failed.
    lLibrary->Destroy(true);
    ASSERT_NE(lRead, nullptr);
    const KPqxSurfacePhong *lInstance = RoundTripMember<KPqxSurfacePhong>(*lRead, "Oak");
    ASSERT_NE(lInstance, nullptr);
    const KPqxObject *lInstanced = lInstance->GetReferencedObject();
    ASSERT_NE(lInstanced, nullptr);
    // Both objects are called Oak, so the name alone would not show that the instance refers to
    // something other than itself.
    EXPECT_NE(lInstanced, lInstance);
    EXPECT_STREQ(lInstanced->GetName(), "Oak");
    EXPECT_EQ(lInstanced->FindProperty("DiffuseColor").Get<pqxDouble3>(ePqxDouble3), cOak);
    EXPECT_EQ(lInstance->FindProperty("DiffuseColor").Get<pqxDouble3>(ePqxDouble3), cOak)
        << "the instance takes the value it does not set itself";
    lRead->Destroy();
}

} // namespace pqxsdk_2012_0::test::read_write_round_trip

namespace pqxsdk_2012_0::test::read_write_round_trip {

namespace {

/// The objects of the class in the document, in member order.
template <typename T>
std::vector<T *> RoundTripObjectsOf(const KPqxDocument &pDocument)
{
    // Collects through the document's root property, filtered by T's class id, which is what makes
    // the static cast valid. Unlike RoundTripMember it ignores names, so it suits tests that also
    // want to know how many objects of a class there are.
    std::vector<T *> lObjects;
    for (int i = 0; i < pDocument.RootProperty.GetSrcObjectCountOfClass(T::ClassId); ++i)
        lObjects.push_back(static_cast<T *>(pDocument.RootProperty.GetSrcObjectOfClass(T::ClassId, i)));
    return lObjects;
}

} // namespace

// The written scene is kept alive to the end, since its curve is the reference: the curve read
// back is evaluated at the same times and must give the same values. The take's name and time
// spans are checked from the options before the scene is read.
TEST_F(PqxReadWriteRoundTrip, CurvesEvaluateAsTheyDidAtAndBetweenTheirKeysAndTheirTakeReadsBack)
{
    KPqxScene *lWritten = NewScene();
    KPqxNode *lNode = PqxSceneAddNode(*lWritten, nullptr, "mover");
    KPqxAnimStack *lStack = KPqxAnimStack::Create(lWritten, "Walk");
    KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(lWritten, "Base");
    // The layer is made on its own and has to be put into the stack. The curve is then created on
    // this layer.
    lStack->AddMember(lLayer);
    // The last argument asks for the curve to be created, as the node has no animation yet.
    KPqxAnimCurve *lCurve = lNode->LclTranslation.GetCurve(lLayer, "T", "X", true);
    const int64_t cSecond = KTime::kTicksPerSecond;
    // Three keys: 0 at 0 s, 5 at 1 s and 1 at 2 s. Each time is given twice, once as the position
    // and once inside the key, and the two must agree.
    for (const auto &[lSeconds, lValue] : {std::pair{0, 0.0f}, std::pair{1, 5.0f}, std::pair{2, 1.0f}})
        lCurve->AddKey(KTime(lSeconds * cSecond), KPqxAnimCurveKey(KTime(lSeconds * cSecond), lValue));
    // The last key alone is given linear interpolation, so the file has to keep the setting key by
    // key.
    lCurve->SetKeyInterpolation(2, KFCurveKeyAttribute::eInterpolationLinear);
    for (const char *lVersion : {"PQX201200", "PQX201100"}) {
        for (const int lVariant : {0, 1}) {
            SCOPED_TRACE(std::string(lVersion) + " variant " + std::to_string(lVariant));
            const std::string lPath = Path("curves" + std::to_string(lVariant) + lVersion + ".pqx");
            const Owned<KPqxWriterPqx7> lWriter = NewWriter(lVariant, lVersion);
            ASSERT_TRUE(WriteDocument(*lWriter, lWritten, lPath));
            const Owned<KPqxReaderNative7> lReader = NewReader();
            ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
            EXPECT_TRUE(lReader->GetReadOptions(true)) << lReader->GetLastErrorString();
            const KPqxArray<KPqxTakeInfo *> *lTakes = lReader->GetTakeInfo();
            // The pointer is tested first, so a missing list fails the assert and is not
            // dereferenced.
            ASSERT_TRUE(lTakes && lTakes->GetCount() == 1);
            const KPqxTakeInfo &lTake = *(*lTakes)[0];
            EXPECT_STREQ(lTake.name.BufferConst(), "Walk");
            EXPECT_EQ(lTake.localTimeSpan.mStart.Get(), 0);
            // The take's span follows the keys, from the first at 0 to the last at two seconds,
            // although the test sets no span on the stack.
            EXPECT_EQ(lTake.localTimeSpan.mStop.Get(), 2 * cSecond);
            EXPECT_EQ(lTake.referenceTimeSpan.mStop.Get(), 2 * cSecond);
            KPqxScene *lRead = NewScene("read");
            ASSERT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();
            const std::vector<KPqxAnimCurve *> lCurves = RoundTripObjectsOf<KPqxAnimCurve>(*lRead);
            ASSERT_EQ(lCurves.size(), 1u);
            ASSERT_EQ(lCurves[0]->GetKeyCount(), 3);
            // The curve drives the node's translation again through its curve node.
            const KPqxNode *lMover = RoundTripMember<KPqxNode>(*lRead, "mover");
            ASSERT_NE(lMover, nullptr);
            // Asked with false, in contrast to the true that creates a curve above, so that the
            // check finds what the file restored and not something made on request.
            const KPqxAnimCurveNode *lCurveNode = lMover->LclTranslation.GetCurveNode(false);
            ASSERT_NE(lCurveNode, nullptr);
            EXPECT_TRUE(lCurves[0]->GetDstProperty(0).IsValid()) << "the curve feeds a channel of its curve node";
            // 0, 1 and 2 are the key times, while 0.25, 0.5 and 1.5 lie between keys. The values
            // in between depend on tangents and interpolation, so equal key values alone would not
            // be enough.
            for (const double lSeconds : {0.0, 0.25, 0.5, 1.0, 1.5, 2.0}) {
                const KTime lTime(int64_t(lSeconds * double(cSecond)));
                EXPECT_FLOAT_EQ(lCurves[0]->Evaluate(lTime), lCurve->Evaluate(lTime)) << lSeconds;
            }
            lRead->Destroy();
        }
    }
    lWritten->Destroy();
}

// One material, one file texture and one layered texture are given distinctive values. One scene
// is written in variants 0 and 1, and some checks compare with the written objects directly.
TEST_F(PqxReadWriteRoundTrip, MaterialsAndTexturesReadBackWithTheirProperties)
{
    KPqxScene *lWritten = NewScene();
    KPqxSurfacePhong *lPhong = KPqxSurfacePhong::Create(lWritten, "paint");
    // Written with a capital P; the check after the read expects phong in lower case.
    lPhong->ShadingModel.Set(KString("Phong"));
    lPhong->DiffuseColor.Set(pqxDouble3{{1.0, 0.5, 0.0}});
    lPhong->DiffuseFactor.Set(0.5);
    lPhong->ReflectionFactor.Set(0.25);
    lPhong->MultiLayer.Set(true);
    KPqxFileTexture *lTexture = KPqxFileTexture::Create(lWritten, "wood");
    lTexture->SetFileName("/images/wood.png");
    lTexture->SetRelativeFileName("images/wood.png");
    lTexture->SetAlphaSource(KPqxTexture::eAlphaBlack);
    // Four different numbers, so that two sides exchanged in the file would be noticed.
    lTexture->SetCropping(1, 2, 3, 4);
    lTexture->SetModelUVScaling(KPqxVector2(2.0, 3.0));
    KPqxLayeredTexture *lLayered = KPqxLayeredTexture::Create(lWritten, "stack");
    lLayered->SetLayerRecordCount(2);
    // Only the second of the two layers is changed. Its mode and alpha must come back at index 1.
    lLayered->SetTextureBlendMode(1, 12);
    lLayered->SetTextureAlpha(1, 0.5);
    for (const int lVariant : {0, 1}) {
        SCOPED_TRACE(lVariant);
        const std::string lPath = Path("shading" + std::to_string(lVariant) + ".pqx");
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(lVariant);
        ASSERT_TRUE(WriteDocument(*lWriter, lWritten, lPath));
        const Owned<KPqxReaderNative7> lReader = NewReader();
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
        KPqxScene *lRead = NewScene("read");
        ASSERT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();

        const std::vector<KPqxSurfacePhong *> lMaterials = RoundTripObjectsOf<KPqxSurfacePhong>(*lRead);
        ASSERT_EQ(lMaterials.size(), 1u);
        const KPqxSurfacePhong &lMaterial = *lMaterials[0];
        EXPECT_STREQ(lMaterial.GetName(), "paint");
        EXPECT_EQ(lMaterial.DiffuseColor.Get(), lPhong->DiffuseColor.Get());
        EXPECT_EQ(lMaterial.DiffuseFactor.Get(), 0.5);
        EXPECT_EQ(lMaterial.ReflectionFactor.Get(), 0.25);
        EXPECT_TRUE(lMaterial.MultiLayer.Get());
        EXPECT_EQ(std::string(lMaterial.ShadingModel.Get().BufferConst()), "phong");

        const std::vector<KPqxFileTexture *> lTextures = RoundTripObjectsOf<KPqxFileTexture>(*lRead);
        ASSERT_EQ(lTextures.size(), 1u);
        const KPqxFileTexture &lFile = *lTextures[0];
        EXPECT_STREQ(lFile.GetName(), "wood");
        EXPECT_STREQ(lFile.GetFileName(), "/images/wood.png");
        // Relative to the written file's folder, as the writer stores it.
        EXPECT_TRUE(std::string(lFile.GetRelativeFileName()).ends_with("images/wood.png"));
        EXPECT_EQ(lFile.GetAlphaSource(), KPqxTexture::eAlphaBlack);
        EXPECT_EQ(lFile.GetModelUVScaling(), lTexture->GetModelUVScaling());
        for (int i = 0; i < 4; ++i) {
            // Picks one of the four cropping values by index, so the same code runs on the read
            // and the written texture and the trace shows which side differs.
            const auto lCrop = [i](const KPqxFileTexture &t) {
                const int lValues[] = {t.GetCropping0(), t.GetCropping1(), t.GetCropping2(), t.GetCropping3()};
                return lValues[i];
            };
            EXPECT_EQ(lCrop(lFile), lCrop(*lTexture)) << i;
        }

        const std::vector<KPqxLayeredTexture *> lLayers = RoundTripObjectsOf<KPqxLayeredTexture>(*lRead);
        ASSERT_EQ(lLayers.size(), 1u);
        ASSERT_EQ(lLayers[0]->GetLayerRecordCount(), 2);
        // The start values differ from the expected 12 and 0.5, so a getter that left them
        // untouched would fail the checks.
        int lMode = 0;
        double lAlpha = 0.0;
        EXPECT_TRUE(lLayers[0]->GetTextureBlendMode(1, lMode));
        EXPECT_TRUE(lLayers[0]->GetTextureAlpha(1, lAlpha));
        EXPECT_EQ(lMode, 12);
        EXPECT_EQ(lAlpha, 0.5);
        lRead->Destroy();
    }
    lWritten->Destroy();
}

// The version-5 layout has a writer and a reader of its own, so neither NewReader nor the
// version-6 helper serves here. The three nodes differ in one trait each: B is invisible, A has
// its rotation limit switched on, and C carries a user property.
TEST_F(PqxReadWriteRoundTrip, VersionFiveFilesReadBackWithTheirNodes)
{
    const std::string lPath = Path("five_round.pqx");
    KPqxScene *lWritten = NewScene();
    KPqxNode *lA = PqxSceneAddNode(*lWritten, nullptr, "A");
    KPqxNode *lB = PqxSceneAddNode(*lWritten, lA, "B");
    KPqxNode *lC = PqxSceneAddNode(*lWritten, nullptr, "C");
    lB->Visibility.Set(0.0);
    lA->GetLimits().SetRotationLimitActive(true);
    // The type is part of the property's name. The lookup after the read uses the same full name,
    // so it must come back unchanged.
    KPqxProperty lWeight = KPqxProperty::CreateOnObject(lC, DTNumber, "Weight (Number)");
    lWeight.ModifyFlag(KPqxProperty::eUser, true);
    std::vector<std::string> lWrittenNodes;
    RoundTripNodeNames(lWritten->GetRootNode(), lWrittenNodes);
    {
        // The block ends the writer's life once the file is closed, before the written scene is
        // destroyed and the file opened for reading.
        Owned<KPqxWriterPqx5> lWriter(KPqxNew<KPqxWriterPqx5>(*mManager, mExporter, 0));
        ASSERT_TRUE(lWriter->FileCreate(lPath.c_str())) << lWriter->GetLastErrorString();
        ASSERT_TRUE(lWriter->Write(lWritten)) << lWriter->GetLastErrorString();
        ASSERT_TRUE(lWriter->FileClose()) << lWriter->GetLastErrorString();
    }
    lWritten->Destroy();

    Owned<KPqxReaderNative5> lReader(KPqxNew<KPqxReaderNative5>(*mManager, *mImporter, 0));
    ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
    KPqxScene *lRead = NewScene("read");
    EXPECT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();
    std::vector<std::string> lReadNodes;
    RoundTripNodeNames(lRead->GetRootNode(), lReadNodes);
    EXPECT_EQ(lReadNodes, lWrittenNodes);
    const KPqxNode *lReadA = lRead->FindNodeByName("A");
    const KPqxNode *lReadB = lRead->FindNodeByName("B");
    const KPqxNode *lReadC = lRead->FindNodeByName("C");
    // All three are asserted together, as the checks below use each of them.
    ASSERT_TRUE(lReadA && lReadB && lReadC);
    EXPECT_EQ(lReadB->GetParent(), lReadA);
    EXPECT_EQ(lReadB->Visibility.Get(), 0.0);
    // A and C serve as counterparts: A stays visible while B is hidden, and C's limit stays off
    // while A's is on. A value applied to every node would fail here.
    EXPECT_EQ(lReadA->Visibility.Get(), 1.0);
    EXPECT_TRUE(lReadA->GetLimits().GetRotationLimitActive());
    EXPECT_FALSE(lReadC->GetLimits().GetRotationLimitActive());
    const KPqxProperty lReadWeight = lReadC->FindProperty("Weight (Number)");
    ASSERT_TRUE(lReadWeight.IsValid()) << "the user property reads back under its typed name";
    EXPECT_TRUE(lReadWeight.GetFlag(KPqxProperty::eUser));
    lRead->Destroy();
}

// A character pose keeps its nodes in a scene of its own. The test puts a chain into that inner
// scene and expects it back there, with its hierarchy.
TEST_F(PqxReadWriteRoundTrip, ACharacterPosesSceneReadsBackFromItsPoseScene)
{
    const std::string lPath = Path("pose_round.pqx");
    KPqxScene *lWritten = NewScene();
    KPqxCharacterPose *lPose = lWritten->GetCharacterPose(lWritten->CreateCharacterPose("stance"));
    ASSERT_NE(lPose, nullptr);
    // The nodes are added to the pose's scene, not to lWritten. After the read they are looked for
    // in the matching inner scene.
    PqxSceneAddChain(*lPose->GetPoseScene(), {"poseHips", "poseSpine"});
    const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    ASSERT_TRUE(WriteDocument(*lWriter, lWritten, lPath));
    lWritten->Destroy();

    const Owned<KPqxReaderNative7> lReader = NewReader();
    ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
    KPqxScene *lRead = NewScene("read");
    EXPECT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();
    ASSERT_EQ(lRead->GetCharacterPoseCount(), 1);
    // Index 0 is valid because the count was just asserted to be 1.
    const KPqxScene *lPoseScene = lRead->GetCharacterPose(0)->GetPoseScene();
    ASSERT_NE(lPoseScene, nullptr);
    std::vector<std::string> lNodes;
    RoundTripNodeNames(lPoseScene->GetRootNode(), lNodes);
    EXPECT_EQ(lNodes, (std::vector<std::string>{"poseHips", "poseSpine"}));
    const KPqxNode *lSpine = lPoseScene->FindNodeByName("poseSpine");
    ASSERT_NE(lSpine, nullptr);
    // The list of names would be the same for two siblings, so the parent is checked as well.
    EXPECT_STREQ(lSpine->GetParent()->GetName(), "poseHips");
    lRead->Destroy();
}

// Covers the settings that belong to the scene as a whole: ambient colour, time mode and span,
// fog, shadow planes, time markers and the camera's viewing mode. They are set through the scene's
// global settings objects and read back from the same objects of the new scene.
TEST_F(PqxReadWriteRoundTrip, Version6SettingsReadBackInTheVersion6Reader)
{
    KPqxScene *lWritten = NewScene();
    // These times are locals, so they can still be compared after WriteVersion6 has destroyed the
    // written scene.
    KTime lOne, lTwo, lFive;
    lOne.SetSeconds(1);
    lTwo.SetSeconds(2);
    lFive.SetSeconds(5);
    lWritten->GetGlobalSettings()->SetAmbientColor(KPqxColor(0.25, 0.5, 0.75));
    lWritten->GetGlobalSettings()->SetTimeMode(11);
    lWritten->GetGlobalSettings()->SetTimelineDefaultTimeSpan(KTimeSpan{lOne, lFive});
    KPqxGlobalLightSettings &lLight = *lWritten->GetGlobalLightSettings();
    lLight.SetFogEnable(true);
    lLight.SetFogMode(2);
    lLight.SetFogDensity(0.5);
    lLight.SetFogEnd(100.0);
    lLight.SetFogStart(4.0);
    lLight.SetFogColor(KPqxColor(0.2, 0.4, 0.6, 0.5));
    KPqxShadowPlane lPlane;
    // Origin and normal get different numbers, and the checks pick one telling component of each:
    // 2 from the origin and 1 from the normal.
    lPlane.mOrigin = KPqxVector4(1, 2, 3, 0);
    lPlane.mNormal = KPqxVector4(0, 0, 1, 0);
    lLight.AddShadowPlane(lPlane);
    lLight.SetShadowEnable(true);
    lLight.SetShadowIntensity(75.0);
    KPqxGlobalTimeSettings &lTime = *lWritten->GetGlobalTimeSettings();
    lTime.SetSnapOnFrameMode(1);
    // The two markers differ in name, time and loop flag, so their order in the file shows. They
    // are added before the reference index is set to 1, which points at Out.
    lTime.AddTimeMarker({KString("In"), lOne, true});
    lTime.AddTimeMarker({KString("Out"), lTwo, false});
    lTime.SetReferenceTimeIndex(1);
    lWritten->GetGlobalCameraSettings()->SetDefaultViewingMode(2);

    // lLight and lTime refer into the written scene and must not be used after this call.
    const Owned<KPqxReaderNative6> lReader = WriteVersion6(lWritten, Path("settings6.pqx"), 1);
    ASSERT_NE(lReader, nullptr);
    KPqxScene *lRead = NewScene("read");
    ASSERT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();

    const KPqxColor lAmbient = lRead->GetGlobalSettings()->GetAmbientColor();
    // 0.25 and 0.75 have exact binary forms, so plain equality is enough.
    EXPECT_EQ(lAmbient.mRed, 0.25);
    EXPECT_EQ(lAmbient.mBlue, 0.75);
    EXPECT_EQ(lRead->GetGlobalSettings()->GetTimeMode(), 11);
    KTimeSpan lSpan;
    lRead->GetGlobalSettings()->GetTimelineDefaultTimeSpan(lSpan);
    EXPECT_EQ(lSpan.mStart, lOne);
    EXPECT_EQ(lSpan.mStop, lFive);
    KPqxGlobalLightSettings &lReadLight = *lRead->GetGlobalLightSettings();
    EXPECT_TRUE(lReadLight.GetFogEnable());
    EXPECT_EQ(lReadLight.GetFogMode(), 2);
    EXPECT_EQ(lReadLight.GetFogDensity(), 0.5);
    EXPECT_EQ(lReadLight.GetFogStart(), 4.0);
    EXPECT_EQ(lReadLight.GetFogEnd(), 100.0);
    // 0.4 has no exact binary form. Equality holds only if the value passes through the file
    // without being rounded.
    EXPECT_EQ(lReadLight.GetFogColor().mGreen, 0.4);
    // Asserted first, because the next two lines dereference plane 0.
    ASSERT_EQ(lReadLight.GetShadowPlaneCount(), 1);
    EXPECT_EQ(lReadLight.GetShadowPlane(0)->mOrigin[1], 2.0);
    EXPECT_EQ(lReadLight.GetShadowPlane(0)->mNormal[2], 1.0);
    EXPECT_TRUE(lReadLight.GetShadowEnable());
    EXPECT_EQ(lReadLight.GetShadowIntensity(), 75.0);
    const KPqxGlobalTimeSettings &lReadTime = *lRead->GetGlobalTimeSettings();
    EXPECT_EQ(lReadTime.GetSnapOnFrameMode(), 1);
    ASSERT_EQ(lReadTime.GetTimeMarkerCount(), 2);
    EXPECT_STREQ(lReadTime.GetTimeMarker(0)->mName.BufferConst(), "In");
    EXPECT_EQ(lReadTime.GetTimeMarker(0)->mTime, lOne);
    EXPECT_TRUE(lReadTime.GetTimeMarker(0)->mLoop);
    EXPECT_STREQ(lReadTime.GetTimeMarker(1)->mName.BufferConst(), "Out");
    EXPECT_FALSE(lReadTime.GetTimeMarker(1)->mLoop);
    EXPECT_EQ(lReadTime.GetReferenceTimeIndex(), 1);
    EXPECT_EQ(lRead->GetGlobalCameraSettings()->GetDefaultViewingMode(), 2);
    lRead->Destroy();
}

// Tests the mesh records alone, without a scene file: the writer's mesh fields go into a file in
// memory and the record readers take them out again. The grid makes the arrays long, with 101 *
// 101 = 10201 control points, 10000 quads and 40000 polygon vertices.
TEST_F(PqxReadWriteRoundTrip, Version6MeshFieldsOfAQuadGridReadBackThroughTheVersion6Records)
{
    // 100 x 100 quads with normals by point and UVs by polygon vertex through indices.
    constexpr int cSide = 100, cRow = cSide + 1;
    KPqxScene *lScene = NewScene();
    KPqxMesh *lMesh = KPqxMesh::Create(lScene, "grid");
    lMesh->InitControlPoints(cRow * cRow);
    // i % cRow is the column and i / cRow the row, by integer division. The height 0.001 * i is
    // different for each point and mostly not exact in binary, so a loss of precision or a shifted
    // entry would show.
    for (int i = 0; i < cRow * cRow; ++i)
        lMesh->SetControlPointAt(KPqxVector4(i % cRow, i / cRow, 0.001 * i), i);
    for (int y = 0; y < cSide; ++y)
        for (int x = 0; x < cSide; ++x) {
            lMesh->BeginPolygon();
            // The corners go around the quad. For x = 0 and y = 0 they are 0, 1, 102 and 101,
            // since the next row starts 101 points later.
            for (int lVertex : {y * cRow + x, y * cRow + x + 1, (y + 1) * cRow + x + 1, (y + 1) * cRow + x})
                lMesh->AddPolygon(lVertex);
            lMesh->EndPolygon();
        }
    // Edges are derived from the polygons, so this comes after the last one is finished.
    lMesh->BuildEdges();
    lMesh->CreateLayer();
    auto *lNormals = static_cast<KPqxLayerElementNormal *>(
        lMesh->GetLayer(0)->CreateLayerElementOfType(KPqxLayerElement::eNORMAL));
    // One normal per control point, taken directly in point order, so the direct array needs 10201
    // entries.
    lNormals->SetMappingMode(KPqxLayerElement::eBY_VERTICE);
    auto *lUVs = static_cast<KPqxLayerElementUV *>(
        lMesh->GetLayer(0)->CreateLayerElementOfType(KPqxLayerElement::eDIFFUSE_TEXTURES, true));
    lUVs->SetMappingMode(KPqxLayerElement::eBY_POLYGON_VERTEX);
    // With this mode a polygon vertex looks up its index first and then the UV at that index.
    // 40000 indices share 10201 UVs.
    lUVs->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    for (int i = 0; i < cRow * cRow; ++i) {
        lNormals->GetDirectArray().Add(KPqxVector4(0, 0.5, 1.0 - 0.0001 * i));
        // The inner division of i by cRow stays an integer one and gives the row; the cast then
        // makes the outer division a real one, so the coordinates run from 0 to 1.
        lUVs->GetDirectArray().Add(KPqxVector2(double(i % cRow) / cSide, double(i / cRow) / cSide));
    }
    // The UVs were added in the order of the control points, so a polygon vertex's control point
    // number is also its UV index. Corner 102 thus uses UV 102.
    for (int v = 0; v < lMesh->GetPolygonVertexCount(); ++v)
        lUVs->GetIndexArray().Add(lMesh->GetPolygonVertices()[v]);

    Pqx6TestWriter lWriter(*mManager, *mExporter, 0);
    lWriter.SetFileExportVersion("PQX201000");
    KPqxFile lOut(true);
    KPqxFileHeaderInfo lHeader;
    lHeader.mFileVersion = 6100;
    // The file is created in memory, with a header that carries 6100 as its version.
    ASSERT_TRUE(lOut.ProjectCreateMemory(nullptr, 0, &lWriter, true, false, &lHeader));
    // The mesh's fields are written through the writer's file slot, as the model block does.
    lWriter.mFile = &lOut;
    // The mesh's fields need an open field with a block around them. The reading side opens the
    // same Geometry field and block before it asks for the records.
    lOut.FieldWriteBegin("Geometry");
    lOut.FieldWriteBlockBegin();
    EXPECT_TRUE(lWriter.WriteMesh(lMesh));
    lOut.FieldWriteBlockEnd();
    lOut.FieldWriteEnd();
    // lOut was declared after lWriter and is therefore destroyed first. Clearing the slot keeps
    // the writer from holding a pointer to a file that is gone.
    lWriter.mFile = nullptr;
    void *lBytes = nullptr;
    size_t lSize = 0;
    // Closing hands the finished bytes over to the test, which has to free them.
    ASSERT_TRUE(lOut.ProjectClose(&lBytes, &lSize));

    KPqxFile lIn;
    ASSERT_TRUE(lIn.ProjectOpenMemory(lBytes, lSize, nullptr, false, true)) << lIn.GetLastErrorString();
    ASSERT_TRUE(lIn.FieldReadBegin("Geometry"));
    ASSERT_TRUE(lIn.FieldReadBlockBegin());
    // A second mesh in the same scene, filled record by record, so both can be compared side by
    // side below.
    KPqxMesh *lRead = KPqxMesh::Create(lScene, "read");
    // The 6 tells the records which version's layout to read; the layer records get the same
    // number.
    KPqxMeshRecords lMeshRecords(lIn, mManager, 6);
    EXPECT_TRUE(lMeshRecords.ReadVertices(lRead));
    EXPECT_TRUE(lMeshRecords.ReadPolygonVertexIndex(lRead));
    EXPECT_TRUE(lMeshRecords.ReadEdges(lRead));
    KPqxLayerRecords lLayerRecords(lIn, mManager, 6);
    EXPECT_TRUE(lLayerRecords.ReadLayers(lRead));
    lIn.FieldReadBlockEnd();
    lIn.FieldReadEnd();
    lIn.ProjectClose();
    // Freed only after the input file is closed, since that file was opened on these bytes.
    KPqxMemFree(lBytes);

    ASSERT_EQ(lRead->GetControlPointsCount(), lMesh->GetControlPointsCount());
    // Inside these long loops the checks are asserts, so the first difference ends the test
    // instead of reporting thousands.
    for (int i = 0; i < lMesh->GetControlPointsCount(); ++i)
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(lRead->GetControlPointAt(i).GetAt(k), lMesh->GetControlPointAt(i).GetAt(k)) << i;
    ASSERT_EQ(lRead->GetPolygonCount(), lMesh->GetPolygonCount());
    // The totals are compared before the flat vertex arrays, so the loop below stays within both.
    ASSERT_EQ(lRead->GetPolygonVertexCount(), lMesh->GetPolygonVertexCount());
    for (int v = 0; v < lMesh->GetPolygonVertexCount(); ++v)
        ASSERT_EQ(lRead->GetPolygonVertices()[v], lMesh->GetPolygonVertices()[v]) << v;
    ASSERT_EQ(lRead->GetEdgeCount(), lMesh->GetEdgeCount());
    for (int e = 0; e < lMesh->GetEdgeCount(); ++e)
        ASSERT_EQ(lRead->GetEdgeArray()[e], lMesh->GetEdgeArray()[e]) << e;
    const KPqxLayer *lReadLayer = lRead->GetLayer(0);
    ASSERT_NE(lReadLayer, nullptr);
    const KPqxLayerElementNormal *lReadNormals = lReadLayer->GetNormals();
    ASSERT_NE(lReadNormals, nullptr);
    EXPECT_EQ(lReadNormals->GetMappingMode(), KPqxLayerElement::eBY_VERTICE);
    ASSERT_EQ(lReadNormals->GetDirectArray().GetCount(), lNormals->GetDirectArray().GetCount());
    for (int i = 0; i < lNormals->GetDirectArray().GetCount(); ++i)
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(lReadNormals->GetDirectArray().GetAt(i).GetAt(k), lNormals->GetDirectArray().GetAt(i).GetAt(k));
    const auto *lReadUVs = static_cast<const KPqxLayerElementUV *>(
        lReadLayer->GetLayerElementOfType(KPqxLayerElement::eDIFFUSE_TEXTURES, true));
    ASSERT_NE(lReadUVs, nullptr);
    // The reference mode is checked before the arrays, as it is what gives the index array its
    // meaning.
    EXPECT_EQ(lReadUVs->GetReferenceMode(), KPqxLayerElement::eINDEX_TO_DIRECT);
    ASSERT_EQ(lReadUVs->GetDirectArray().GetCount(), lUVs->GetDirectArray().GetCount());
    for (int i = 0; i < lUVs->GetDirectArray().GetCount(); ++i)
        for (int k = 0; k < 2; ++k)
            ASSERT_EQ(lReadUVs->GetDirectArray().GetAt(i).GetAt(k), lUVs->GetDirectArray().GetAt(i).GetAt(k));
    ASSERT_EQ(lReadUVs->GetIndexArray().GetCount(), lUVs->GetIndexArray().GetCount());
    for (int i = 0; i < lUVs->GetIndexArray().GetCount(); ++i)
        ASSERT_EQ(lReadUVs->GetIndexArray().GetAt(i), lUVs->GetIndexArray().GetAt(i));
    lScene->Destroy();
}

// One version-5 file carries a textured and skinned mesh, a camera and a light. The written scene
// is kept until the end because the mesh read back is compared with it, point by point and corner
// by corner.
TEST_F(PqxReadWriteRoundTrip, AVersionFiveSceneWithASkinnedMeshACameraAndALightReadsBack)
{
    using Element = KPqxLayerElement;
    // The small scenes this layout serves, in a file of its own (the native writers' nested
    // pose scenes leave geometry out).
    const std::string lPath = Path("five_geometry_round.pqx");
    KPqxScene *lWritten = NewScene();
    KPqxScene &lPoseScene = *lWritten;
    // Four points and two polygons of different size, a quad and a triangle, which makes seven
    // polygon vertices. Polygon sizes mixed up on the way would show in the comparison per
    // polygon.
    KPqxMesh *lMesh = PqxMeshFromPolygons(
        &lPoseScene, {KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0), KPqxVector4(1, 1, 0), KPqxVector4(0, 1, 0)},
        {{0, 1, 2, 3}, {0, 2, 3}}, "poseMesh");
    KPqxNode *lBody = PqxSceneAddNode(lPoseScene, nullptr, "poseBody");
    lBody->SetNodeAttribute(lMesh);
    lMesh->CreateLayer();
    auto *lTextures = KPqxLayerElementTexture::Create(lMesh, "");
    lTextures->SetMappingMode(Element::eALL_SAME);
    lTextures->SetReferenceMode(Element::eINDEX_TO_DIRECT);
    lTextures->GetDirectArray().Add(KPqxFileTexture::Create(&lPoseScene, "skinTex"));
    // With one mapping for the whole mesh a single index is enough, and 0 refers to the one
    // texture just added.
    lTextures->GetIndexArray().Add(0);
    lMesh->GetLayer(0)->SetTextures(Element::eDIFFUSE_TEXTURES, lTextures);
    auto *lUVs = KPqxLayerElementUV::Create(lMesh, "");
    lUVs->SetMappingMode(Element::eBY_POLYGON_VERTEX);
    lUVs->SetReferenceMode(Element::eINDEX_TO_DIRECT);
    // This gives the UVs (0, 1), (0.25, 0.75), (0.5, 0.5) and (0.75, 0.25), all exact in binary
    // and all different.
    for (int i = 0; i < 4; ++i)
        lUVs->GetDirectArray().Add(KPqxVector2(0.25 * i, 1.0 - 0.25 * i));
    // One index per polygon vertex, in polygon order: four for the quad and three for the
    // triangle. The number must match the seven corners of the mesh.
    for (const int lIndex : {0, 1, 2, 3, 0, 2, 3})
        lUVs->GetIndexArray().Add(lIndex);
    lMesh->GetLayer(0)->SetUVs(lUVs, Element::eDIFFUSE_TEXTURES);
    KPqxNode *lBone = PqxSceneAddNode(lPoseScene, nullptr, "poseBone");
    KPqxSkin *lSkin = KPqxSkin::Create(&lPoseScene, "poseSkin");
    lMesh->AddDeformer(lSkin);
    KPqxCluster *lCluster = KPqxCluster::Create(&lPoseScene, "poseCluster");
    ASSERT_TRUE(lSkin->AddCluster(lCluster));
    lCluster->SetLink(lBone);
    // Points 1 and 3 only, so the indices differ from their positions in the list. Position 1
    // holds index 3 with the weight 0.5.
    lCluster->AddControlPointIndex(1, 0.75);
    lCluster->AddControlPointIndex(3, 0.5);
    KPqxCamera *lCamera = KPqxCamera::Create(&lPoseScene, "poseLens");
    PqxSceneAddNode(lPoseScene, nullptr, "poseCamera")->SetNodeAttribute(lCamera);
    lCamera->SetFormat(KPqxCamera::eHd);
    lCamera->SetNearPlane(2.5);
    lCamera->SetFarPlane(900.0);
    // The property takes its value through a pointer here, so a named variable is needed.
    const double lRoll = 15.0;
    lCamera->Roll.Set(&lRoll, ePqxDouble);
    KPqxLight *lLight = KPqxLight::Create(&lPoseScene, "poseLamp");
    PqxSceneAddNode(lPoseScene, nullptr, "poseLight")->SetNodeAttribute(lLight);
    lLight->Intensity.Set(42.0);
    {
        Owned<KPqxWriterPqx5> lWriter(KPqxNew<KPqxWriterPqx5>(*mManager, mExporter, 0));
        ASSERT_TRUE(lWriter->FileCreate(lPath.c_str())) << lWriter->GetLastErrorString();
        ASSERT_TRUE(lWriter->Write(lWritten)) << lWriter->GetLastErrorString();
        ASSERT_TRUE(lWriter->FileClose()) << lWriter->GetLastErrorString();
    }

    Owned<KPqxReaderNative5> lReader(KPqxNew<KPqxReaderNative5>(*mManager, *mImporter, 0));
    ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
    KPqxScene *lRead = NewScene("read");
    EXPECT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();
    const KPqxScene *lReadPose = lRead;
    const KPqxNode *lReadBody = lReadPose->FindNodeByName("poseBody");
    // GetMesh is asked only when the node was found, as the left side is tested first.
    ASSERT_TRUE(lReadBody && lReadBody->GetMesh());
    const KPqxMesh &lReadMesh = *lReadBody->GetMesh();
    ASSERT_EQ(lReadMesh.GetControlPointsCount(), lMesh->GetControlPointsCount());
    for (int i = 0; i < lMesh->GetControlPointsCount(); ++i) {
        EXPECT_EQ(lReadMesh.GetControlPointAt(i), lMesh->GetControlPointAt(i)) << i;
    }
    ASSERT_EQ(lReadMesh.GetPolygonCount(), 2);
    for (int p = 0; p < 2; ++p) {
        ASSERT_EQ(lReadMesh.GetPolygonSize(p), lMesh->GetPolygonSize(p));
        for (int v = 0; v < lMesh->GetPolygonSize(p); ++v) {
            EXPECT_EQ(lReadMesh.GetPolygonVertex(p, v), lMesh->GetPolygonVertex(p, v));
            // The UV index is compared per corner, through the same call on both meshes, which
            // covers mapping and reference modes together.
            EXPECT_EQ(lReadMesh.GetTextureUVIndex(p, v), lMesh->GetTextureUVIndex(p, v));
        }
    }
    KPqxLayerElementArrayTemplate<KPqxVector2> *lReadUVs = nullptr;
    ASSERT_TRUE(lReadMesh.GetTextureUV(&lReadUVs) && lReadUVs);
    ASSERT_EQ(lReadUVs->GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lReadUVs->GetAt(i), lUVs->GetDirectArray().GetAt(i)) << i;
    }
    // The deformer is asked for by its type, which is what makes the cast to a skin valid.
    const auto *lReadSkin = static_cast<KPqxSkin *>(lReadMesh.GetDeformer(0, KPqxDeformer::eSkin));
    ASSERT_NE(lReadSkin, nullptr);
    ASSERT_EQ(lReadSkin->GetClusterCount(), 1);
    const KPqxCluster *lReadCluster = lReadSkin->GetCluster(0);
    ASSERT_EQ(lReadCluster->GetControlPointIndicesCount(), 2);
    EXPECT_EQ(lReadCluster->GetControlPointIndices()[1], 3);
    EXPECT_EQ(lReadCluster->GetControlPointWeights()[0], 0.75);
    EXPECT_EQ(lReadCluster->GetControlPointWeights()[1], 0.5);
    // The link is checked for null before its name is read. The bone has to be joined to the
    // cluster again as a node, not just as a stored name.
    ASSERT_NE(lReadCluster->GetLink(), nullptr);
    EXPECT_STREQ(lReadCluster->GetLink()->GetName(), "poseBone");
    const KPqxNode *lReadCameraNode = lReadPose->FindNodeByName("poseCamera");
    ASSERT_TRUE(lReadCameraNode && lReadCameraNode->GetCamera());
    const KPqxCamera &lReadCamera = *lReadCameraNode->GetCamera();
    EXPECT_EQ(lReadCamera.GetFormat(), KPqxCamera::eHd);
    EXPECT_EQ(lReadCamera.GetNearPlane(), 2.5);
    EXPECT_EQ(lReadCamera.GetFarPlane(), 900.0);
    EXPECT_EQ(lReadCamera.Roll.Get<double>(ePqxDouble), 15.0);
    const KPqxNode *lReadLightNode = lReadPose->FindNodeByName("poseLight");
    ASSERT_TRUE(lReadLightNode && lReadLightNode->GetLight());
    EXPECT_EQ(lReadLightNode->GetLight()->Intensity.Get(), 42.0);
    lWritten->Destroy();
    lRead->Destroy();
}

// Combines a take with a curve, a character linked to a node, fog, and two lights that use the
// same file name. It also checks that writing leaves the scene's own animation in place.
TEST_F(PqxReadWriteRoundTrip, AVersionFiveSceneWithACharacterATakeFogAndGobosReadsBack)
{
    const std::string lPath = Path("five_take_round.pqx");
    KPqxScene *lWritten = NewScene();
    ASSERT_TRUE(lWritten->CreateAnimStack("Walk"));
    // CreateAnimStack provides the stack with a layer, found here as its first member. The curves
    // below are created on that layer.
    auto *lLayer = KPqxCast<KPqxAnimLayer>(lWritten->RootProperty.GetSrcObject<KPqxAnimStack>()->GetMember(0));
    KPqxNode *lHips = PqxSceneAddNode(*lWritten, nullptr, "hips");
    const KTime lOne(KTime::kTicksPerSecond);
    KPqxAnimCurve *lMove = lHips->LclTranslation.GetCurve(lLayer, "Lcl Translation", "X", true);
    ASSERT_NE(lMove, nullptr);
    lMove->AddKey(KTime(0), KPqxAnimCurveKey(KTime(0), 0.0f));
    lMove->AddKey(lOne, KPqxAnimCurveKey(lOne, 5.0f));
    KPqxSurfaceMaterial *lGloss = KPqxSurfaceMaterial::Create(lWritten, "gloss");
    KPqxProperty lShininess = KPqxProperty::CreateOnObject(lGloss, DTNumber, "Shininess");
    // The property is made animatable before a curve is asked for on it.
    lShininess.ModifyFlag(KPqxProperty::eAnimatable, true);
    KPqxAnimCurve *lShine = lShininess.GetCurve<KPqxAnimCurve>(lLayer, true);
    ASSERT_NE(lShine, nullptr);
    lShine->AddKey(KTime(0), KPqxAnimCurveKey(KTime(0), 10.0f));
    lShine->AddKey(lOne, KPqxAnimCurveKey(lOne, 20.0f));
    // The reader keeps no material of this layout's geometry blocks; the written scene's
    // shininess curve is checked to stay as it was.
    const int lHipsId = RoundTripCharacterWithHips(*lWritten, lHips);
    // lHipsId, taken while the scene was being built, is used again at the end to ask the
    // character read back for the same link.
    KPqxGlobalLightSettings &lLighting = *lWritten->GetGlobalLightSettings();
    lLighting.SetFogEnable(true);
    lLighting.SetFogDensity(0.25);
    lLighting.SetFogColor(KPqxColor(0.5, 0.25, 0.125, 1.0));
    // The two lights have their own names but share one file name, so a file used twice must come
    // back on each of them. The nodes are called keyLightNode and fillLightNode.
    for (const char *lName : {"keyLight", "fillLight"}) {
        KPqxLight *lLight = KPqxLight::Create(lWritten, lName);
        lLight->FileName.Set("/tmp/h258-gobos/leaves.tga");
        PqxSceneAddNode(*lWritten, nullptr, (std::string(lName) + "Node").c_str())->SetNodeAttribute(lLight);
    }
    {
        Owned<KPqxWriterPqx5> lWriter(KPqxNew<KPqxWriterPqx5>(*mManager, mExporter, 0));
        ASSERT_TRUE(lWriter->FileCreate(lPath.c_str())) << lWriter->GetLastErrorString();
        ASSERT_TRUE(lWriter->Write(lWritten)) << lWriter->GetLastErrorString();
        ASSERT_TRUE(lWriter->FileClose()) << lWriter->GetLastErrorString();
    }
    // Checked before the scene is destroyed, since the curve belongs to it. Key 1 is the one at
    // one second with the value 20.
    EXPECT_EQ(lShine->GetKeyValue(1), 20.0f) << "the written scene keeps its curve";
    lWritten->Destroy();

    Owned<KPqxReaderNative5> lReader(KPqxNew<KPqxReaderNative5>(*mManager, *mImporter, 0));
    ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
    EXPECT_TRUE(lReader->GetReadOptions(true)) << lReader->GetLastErrorString();
    // The test adds one character and no separate constraint, yet both counts are expected to be
    // 1. The fallback of -1 tells a key that was not stored from a count.
    EXPECT_EQ(mImportSettings->GetIntProp(KPqxFileSummary::cCharacterCountKey, -1), 1);
    EXPECT_EQ(mImportSettings->GetIntProp(KPqxFileSummary::cConstraintCountKey, -1), 1);
    KPqxScene *lRead = NewScene("read");
    EXPECT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();
    KPqxAnimStack *lStack = nullptr;
    // The stack is looked up by name, as the scene read back may hold others besides Walk.
    for (int i = 0; i < lRead->RootProperty.GetSrcObjectCount<KPqxAnimStack>(); ++i)
        if (std::string(lRead->RootProperty.GetSrcObject<KPqxAnimStack>(i)->GetName()) == "Walk")
            lStack = lRead->RootProperty.GetSrcObject<KPqxAnimStack>(i);
    ASSERT_NE(lStack, nullptr) << "the take reads back as its stack";
    auto *lReadLayer = KPqxCast<KPqxAnimLayer>(lStack->GetMember(0));
    ASSERT_NE(lReadLayer, nullptr);
    KPqxNode *lReadHips = lRead->FindNodeByName("hips");
    ASSERT_NE(lReadHips, nullptr);
    // The create argument used when writing is left out, so the curve has to come from the file.
    KPqxAnimCurve *lReadMove = lReadHips->LclTranslation.GetCurve(lReadLayer, "Lcl Translation", "X");
    ASSERT_NE(lReadMove, nullptr);
    ASSERT_EQ(lReadMove->GetKeyCount(), 2);
    EXPECT_EQ(lReadMove->GetKeyValue(1), 5.0f);
    EXPECT_EQ(lReadMove->GetKeyTime(1).Get(), lOne.Get());
    ASSERT_EQ(lRead->GetCharacterCount(), 1);
    KPqxCharacterLink lReadLink;
    ASSERT_TRUE(lRead->GetCharacter(0)->GetCharacterLink(lHipsId, &lReadLink));
    // Compared as a pointer: the character must refer to the very node found in the read scene.
    EXPECT_EQ(lReadLink.mNode, lReadHips);
    const KPqxGlobalLightSettings &lReadLighting = *lRead->GetGlobalLightSettings();
    EXPECT_TRUE(lReadLighting.GetFogEnable());
    EXPECT_EQ(lReadLighting.GetFogDensity(), 0.25);
    // Green is 0.25 while red is 0.5 and blue 0.125, so a changed order of the components would
    // show.
    EXPECT_EQ(lReadLighting.GetFogColor().mGreen, 0.25);
    for (const char *lName : {"keyLightNode", "fillLightNode"}) {
        const KPqxNode *lNode = lRead->FindNodeByName(lName);
        ASSERT_TRUE(lNode && lNode->GetLight()) << lName;
        EXPECT_STREQ(lNode->GetLight()->FileName.Get().BufferConst(), "/tmp/h258-gobos/leaves.tga") << lName;
    }
    lRead->Destroy();
}

} // namespace pqxsdk_2012_0::test::read_write_round_trip

namespace pqxsdk_2012_0::test::read_write_round_trip {

// Covers the kinds of node attribute, a selection set, a character pose with its inner scene, and
// a bind pose with its matrix. The written scene is consumed by WriteVersion6, so everything is
// looked up by name afterwards.
TEST_F(PqxReadWriteRoundTrip, Version6ModelsAttributesAndCharacterPosesReadBackInTheVersion6Reader)
{
    KPqxScene *lWritten = NewScene();
    PqxSceneAddNode(*lWritten, nullptr, "Cam")->SetNodeAttribute(KPqxCamera::Create(lWritten, "cam"));
    PqxSceneAddNode(*lWritten, nullptr, "Lamp")->SetNodeAttribute(KPqxLight::Create(lWritten, "lamp"));
    // The chain helper returns its last node. Hip is reached as the parent of Knee here and
    // further below.
    KPqxNode *lKnee = PqxSceneAddChain(*lWritten, {"Hip", "Knee"});
    for (KPqxNode *lBone : {lKnee->GetParent(), lKnee}) {
        KPqxSkeleton *lSkeleton = KPqxSkeleton::Create(lWritten, (std::string(lBone->GetName()) + "Bone").c_str());
        // The two bones get different skeleton types: Knee is a limb node and Hip a root.
        lSkeleton->SetSkeletonType(lBone == lKnee ? KPqxSkeleton::eLimbNode : KPqxSkeleton::eRoot);
        lBone->SetNodeAttribute(lSkeleton);
    }
    KPqxNurbsCurve *lCurve = KPqxNurbsCurve::Create(lWritten, "path");
    // Four control points with order 4; both numbers are checked after the read.
    lCurve->InitControlPoints(4, KPqxNurbsCurve::eOpen);
    lCurve->SetOrder(4);
    PqxSceneAddNode(*lWritten, nullptr, "Path")->SetNodeAttribute(lCurve);
    KPqxCharacterPose *lPose = lWritten->GetCharacterPose(lWritten->CreateCharacterPose("stance"));
    PqxSceneAddNode(*lPose->GetPoseScene(), nullptr, "poseHips");
    KPqxPose *lBind = KPqxPose::Create(lWritten, "bind");
    lBind->SetIsBindPose(true);
    KPqxMatrix lKneeMatrix;
    // Two entries of row 3 are given values that differ in size and sign, so a transposed matrix
    // or a lost sign would be noticed.
    lKneeMatrix[3][0] = 4.0;
    lKneeMatrix[3][1] = -2.5;
    lBind->Add(lKnee, lKneeMatrix, false, false);
    lWritten->AddPose(lBind);

    KPqxSelectionSet *lSet = KPqxSelectionSet::Create(lWritten, "legs");
    lSet->AddMember(lKnee->GetParent());
    lSet->AddMember(lKnee);

    const Owned<KPqxReaderNative6> lReader = WriteVersion6(lWritten, Path("six_models.pqx"), 1);
    ASSERT_NE(lReader, nullptr);
    KPqxScene *lRead = NewScene("read");
    EXPECT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();
    std::map<std::string, int> lTypes;
    for (int i = 0; i < lRead->RootProperty.GetSrcObjectCountOfClass(KPqxNode::ClassId); ++i) {
        const auto *lNode = static_cast<KPqxNode *>(lRead->RootProperty.GetSrcObjectOfClass(KPqxNode::ClassId, i));
        const KPqxNodeAttribute *lAttribute = lNode->GetNodeAttribute();
        // Nodes without an attribute get -1, which keeps them apart from every type expected
        // below.
        lTypes[lNode->GetName()] = lAttribute ? lAttribute->GetAttributeType() : -1;
    }
    using A = KPqxNodeAttribute;
    EXPECT_EQ(lTypes["Cam"], A::eCamera);
    EXPECT_EQ(lTypes["Lamp"], A::eLight);
    EXPECT_EQ(lTypes["Hip"], A::eSkeleton);
    EXPECT_EQ(lTypes["Knee"], A::eSkeleton);
    EXPECT_EQ(lTypes["Path"], A::eNurbsCurve) << "the curve, an object of its own, joins its node";
    const KPqxNode *lReadKnee = lRead->FindNodeByName("Knee");
    ASSERT_TRUE(lReadKnee && lReadKnee->GetParent());
    EXPECT_STREQ(lReadKnee->GetParent()->GetName(), "Hip");
    ASSERT_EQ(lRead->RootProperty.GetSrcObjectCountOfClass(KPqxNurbsCurve::ClassId), 1);
    const auto *lReadCurve =
        static_cast<KPqxNurbsCurve *>(lRead->RootProperty.GetSrcObjectOfClass(KPqxNurbsCurve::ClassId, 0));
    EXPECT_STREQ(lReadCurve->GetName(), "path");
    // The helper sorts the names, and Hip comes before Knee in that order.
    EXPECT_EQ(RoundTripSetMembers(*lRead, "legs"), (std::vector<std::string>{"Hip", "Knee"}));
    EXPECT_EQ(lReadCurve->GetControlPointsCount(), 4);
    EXPECT_EQ(lReadCurve->GetOrder(), 4);
    ASSERT_EQ(lRead->GetCharacterPoseCount(), 1);
    const KPqxScene *lPoseScene = lRead->GetCharacterPose(0)->GetPoseScene();
    ASSERT_NE(lPoseScene, nullptr);
    std::vector<std::string> lNodes;
    RoundTripNodeNames(lPoseScene->GetRootNode(), lNodes);
    EXPECT_EQ(lNodes, std::vector<std::string>{"poseHips"});
    ASSERT_EQ(lRead->GetPoseCount(), 1);
    const KPqxPose *lReadBind = lRead->GetPose(0);
    EXPECT_TRUE(lReadBind->IsBindPose());
    ASSERT_EQ(lReadBind->GetCount(), 1);
    // The pose entry must point at a node again; its name is read only once that is certain.
    ASSERT_NE(lReadBind->GetNode(0), nullptr);
    EXPECT_STREQ(lReadBind->GetNode(0)->GetName(), "Knee");
    EXPECT_EQ(lReadBind->GetMatrix(0).Get(3, 0), 4.0);
    EXPECT_EQ(lReadBind->GetMatrix(0).Get(3, 1), -2.5);
    lRead->Destroy();
}

} // namespace pqxsdk_2012_0::test::read_write_round_trip

namespace pqxsdk_2012_0::test::read_write_round_trip {

// The media file is embedded on writing and then deleted, so the bytes checked at the end can come
// only from the version-6 file. Beside that, a material, a layered texture, and a skinned mesh
// whose bone is also linked by a character are followed through the same file.
TEST_F(PqxReadWriteRoundTrip, Version6SkinsCharactersMaterialsLayeredTexturesAndEmbeddedVideosReadBack)
{
    const std::string lMedia = Path("six_media.png");
    // The stream is a temporary and is destroyed at the end of the statement, so the six bytes are
    // on disk and the file is closed before the video refers to it.
    std::ofstream(lMedia, std::ios::binary) << "PIXELS";
    KPqxScene *lWritten = NewScene();
    KPqxSurfacePhong *lPhong = KPqxSurfacePhong::Create(lWritten, "shiny");
    lPhong->DiffuseColor.Set(pqxDouble3{{1.0, 0.5, 0.25}});
    lPhong->SpecularFactor.Set(0.75);
    KPqxLayeredTexture *lLayered = KPqxLayeredTexture::Create(lWritten, "stack");
    lLayered->SetLayerRecordCount(2);
    // The layers get the modes 5 and 2. Layer 1 is checked for 2, so an exchange of the layers
    // would show.
    lLayered->SetTextureBlendMode(0, 5);
    lLayered->SetTextureBlendMode(1, 2);
    ASSERT_TRUE(KPqxVideo::Create(lWritten, "clip")->SetFileName(lMedia.c_str()));
    // A mesh skinned to a bone by one cluster, the bone linked by a character.
    KPqxMesh *lMesh = static_cast<KPqxMesh *>(PqxSceneAddTriangle(*lWritten, "Body")->GetNodeAttribute());
    KPqxSkin *lSkin = KPqxSkin::Create(lWritten, "skin");
    ASSERT_GE(lMesh->AddDeformer(lSkin), 0);
    KPqxNode *lBone = PqxSceneAddNode(*lWritten, nullptr, "Bone");
    KPqxCluster *lCluster = KPqxCluster::Create(lWritten, "upper");
    lCluster->SetLink(lBone);
    lCluster->AddControlPointIndex(0, 1.0);
    lCluster->AddControlPointIndex(2, 0.25);
    // Kept as locals, since the cluster's own copies go with the written scene.
    const KPqxAffineMatrix lTransform = RoundTripMatrix(1, 2, 3, 0);
    const KPqxAffineMatrix lLinkMatrix = RoundTripMatrix(0, 4, 0, 30);
    lCluster->SetTransformMatrix(lTransform);
    lCluster->SetTransformLinkMatrix(lLinkMatrix);
    ASSERT_TRUE(lSkin->AddCluster(lCluster));
    const int lHipsId = RoundTripCharacterWithHips(*lWritten, lBone);
    // Must be set before the file is written, as this is what puts the media into it.
    mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|EMBEDDED", true);
    const std::string lPath = Path("six_media.pqx");
    const Owned<KPqxReaderNative6> lReader = WriteVersion6(lWritten, lPath, 1);
    ASSERT_NE(lReader, nullptr);
    // Without removing the original, a reader that merely kept the old path would pass the check
    // on the bytes.
    std::filesystem::remove(lMedia);

    KPqxScene *lRead = NewScene("read");
    EXPECT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();
    ASSERT_EQ(lRead->RootProperty.GetSrcObjectCountOfClass(KPqxSurfacePhong::ClassId), 1);
    const auto *lReadPhong =
        static_cast<KPqxSurfacePhong *>(lRead->RootProperty.GetSrcObjectOfClass(KPqxSurfacePhong::ClassId, 0));
    const pqxDouble3 lDiffuse = lReadPhong->DiffuseColor.Get();
    EXPECT_EQ(lDiffuse[0], 1.0);
    EXPECT_EQ(lDiffuse[1], 0.5);
    EXPECT_EQ(lDiffuse[2], 0.25);
    EXPECT_EQ(lReadPhong->SpecularFactor.Get(), 0.75);
    ASSERT_EQ(lRead->RootProperty.GetSrcObjectCountOfClass(KPqxLayeredTexture::ClassId), 1);
    auto *lReadLayered =
        static_cast<KPqxLayeredTexture *>(lRead->RootProperty.GetSrcObjectOfClass(KPqxLayeredTexture::ClassId, 0));
    ASSERT_EQ(lReadLayered->GetLayerRecordCount(), 2);
    int lMode = 0;
    lReadLayered->GetTextureBlendMode(1, lMode);
    EXPECT_EQ(lMode, 2);
    ASSERT_EQ(lRead->RootProperty.GetSrcObjectCountOfClass(KPqxVideo::ClassId), 1);
    const auto *lVideo = static_cast<KPqxVideo *>(lRead->RootProperty.GetSrcObjectOfClass(KPqxVideo::ClassId, 0));
    // The video names the file its content was extracted to, and that file is then read from disk.
    const std::string lExtracted = lVideo->GetFileName().BufferConst();
    std::ifstream lIn(lExtracted, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string lBytes((std::istreambuf_iterator<char>(lIn)), std::istreambuf_iterator<char>());
    EXPECT_EQ(lBytes, "PIXELS") << "the media bytes come out of the file: " << lExtracted;

    const KPqxNode *lReadBody = lRead->FindNodeByName("Body");
    ASSERT_TRUE(lReadBody && lReadBody->GetMesh());
    const auto *lReadSkin = static_cast<KPqxSkin *>(lReadBody->GetMesh()->GetDeformer(0, KPqxDeformer::eSkin));
    ASSERT_NE(lReadSkin, nullptr) << "the skin deforms its mesh again";
    ASSERT_EQ(lReadSkin->GetClusterCount(), 1);
    const KPqxCluster *lReadCluster = lReadSkin->GetCluster(0);
    ASSERT_EQ(lReadCluster->GetControlPointIndicesCount(), 2);
    EXPECT_EQ(lReadCluster->GetControlPointIndices()[1], 2);
    EXPECT_EQ(lReadCluster->GetControlPointWeights()[0], 1.0);
    EXPECT_EQ(lReadCluster->GetControlPointWeights()[1], 0.25);
    KPqxAffineMatrix lReadTransform, lReadLinkMatrix;
    EXPECT_EQ(lReadCluster->GetTransformMatrix(lReadTransform).Compare(lTransform, 1e-9), 0);
    EXPECT_EQ(lReadCluster->GetTransformLinkMatrix(lReadLinkMatrix).Compare(lLinkMatrix, 1e-9), 0);
    const KPqxNode *lReadBone = lRead->FindNodeByName("Bone");
    ASSERT_NE(lReadBone, nullptr);
    // The same bone must be reached on two ways, through the cluster's link and through the
    // character's link, and be one node in both.
    EXPECT_EQ(lReadCluster->GetLink(), lReadBone);
    ASSERT_EQ(lRead->GetCharacterCount(), 1);
    KPqxCharacterLink lReadLink;
    ASSERT_TRUE(lRead->GetCharacter(0)->GetCharacterLink(lHipsId, &lReadLink));
    EXPECT_EQ(lReadLink.mNode, lReadBone);
    lRead->Destroy();
}

} // namespace pqxsdk_2012_0::test::read_write_round_trip

namespace pqxsdk_2012_0::test::read_write_round_trip {

// Two takes animate the same node and the same material property, and Walk also has a time warp.
// The written curves are kept as the reference for evaluation, so the written scene lives until
// the end and the file is written without the WriteVersion6 helper, which would destroy it.
TEST_F(PqxReadWriteRoundTrip, Version6TakesReadBackWithTheirCurvesTimeWarpAndSummary)
{
    KPqxScene *lWritten = NewScene();
    KPqxNode *lMover = PqxSceneAddNode(*lWritten, nullptr, "mover");
    KPqxSurfacePhong *lPaint = KPqxSurfacePhong::Create(lWritten, "paint");
    lPaint->DiffuseFactor.ModifyFlag(KPqxProperty::eAnimatable, true);
    const int64_t cSecond = KTime::kTicksPerSecond;
    // Adds keys given as pairs of whole seconds and values, with the same time used for the
    // position and for the key itself.
    auto lKey = [&](KPqxAnimCurve *pCurve, std::initializer_list<std::pair<int, float>> pKeys) {
        for (const auto &[lSeconds, lValue] : pKeys)
            pCurve->AddKey(KTime(lSeconds * cSecond), KPqxAnimCurveKey(KTime(lSeconds * cSecond), lValue));
    };
    // The written curves are kept under names such as Walk move and Run shade, so the checks can
    // find the partner of each curve read back.
    std::map<std::string, KPqxAnimCurve *> lWrittenCurves;
    for (const char *lTake : {"Walk", "Run"}) {
        ASSERT_TRUE(lWritten->CreateAnimStack(lTake));
        KPqxAnimLayer *lLayer =
            lWritten->RootProperty.FindSrcObject<KPqxAnimStack>(lTake)->RootProperty.GetSrcObject<KPqxAnimLayer>(0);
        KPqxAnimCurve *lMove = lMover->LclTranslation.GetCurve(lLayer, "Lcl Translation", "X", true);
        // Evenly spaced keys: the key format of the layout keeps no chord flag, which only
        // tells apart the tangents of unevenly spaced keys.
        lKey(lMove, {{0, 0.0f}, {1, std::string(lTake) == "Walk" ? 5.0f : -3.0f}, {2, 1.0f}});
        lWrittenCurves[std::string(lTake) + " move"] = lMove;
        KPqxAnimCurve *lShade = lPaint->DiffuseFactor.GetCurve<KPqxAnimCurve>(lLayer, true);
        lKey(lShade, {{0, 0.25f}, {2, 0.75f}});
        lWrittenCurves[std::string(lTake) + " shade"] = lShade;
    }
    KPqxAnimCurve *lWarp = KPqxScene::CreateAnimCurve(lWritten, "slow");
    lKey(lWarp, {{0, 0.0f}, {4, 2.0f}});
    // The map's key is the number 7 in the guise of a pointer. It serves as an identity, is not
    // dereferenced here, and must be the same number after the read.
    lWritten->AddTimeWarpSet("Walk")->mMap.Add(reinterpret_cast<const void *>(intptr_t(7)), lWarp);
    KPqxAnimLayer *lWalkLayer =
        lWritten->RootProperty.FindSrcObject<KPqxAnimStack>("Walk")->RootProperty.GetSrcObject<KPqxAnimLayer>(0);
    // The warp is connected to the curve node's root property and not to one of its channels. The
    // check below finds it the same way, apart from the curve that moves the node.
    lMover->LclTranslation.GetCurveNode(lWalkLayer)->RootProperty.ConnectSrcObject(lWarp);

    const std::string lPath = Path("six_takes.pqx");
    const Owned<KPqxWriterPqx6> lWriter(KPqxNew<KPqxWriterPqx6>(*mManager, *mExporter, 0));
    // Set before the file is created, as in the mesh test that writes to memory.
    lWriter->SetFileExportVersion("PQX201000");
    ASSERT_TRUE(lWriter->FileCreate(lPath.c_str())) << lWriter->GetLastErrorString();
    EXPECT_TRUE(lWriter->Write(lWritten)) << lWriter->GetLastErrorString();
    EXPECT_TRUE(lWriter->FileClose()) << lWriter->GetLastErrorString();

    Owned<KPqxReaderNative6> lReader(KPqxNew<KPqxReaderNative6>(*mManager, *mImporter, 0));
    ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
    EXPECT_TRUE(lReader->GetReadOptions(true)) << lReader->GetLastErrorString();
    const KPqxArray<KPqxTakeInfo *> *lTakes = lReader->GetTakeInfo();
    ASSERT_NE(lTakes, nullptr);
    std::vector<std::string> lListed;
    for (int i = 0; i < lTakes->GetCount(); ++i)
        lListed.push_back((*lTakes)[i]->name.BufferConst());
    // The order counts here: the takes must be listed as they were created, Walk before Run.
    EXPECT_EQ(lListed, (std::vector<std::string>{"Walk", "Run"})) << "the summary lists the takes";
    KPqxScene *lRead = NewScene("read");
    ASSERT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();

    KPqxNode *lReadMover = RoundTripMember<KPqxNode>(*lRead, "mover");
    KPqxSurfacePhong *lReadPaint = RoundTripMember<KPqxSurfacePhong>(*lRead, "paint");
    ASSERT_NE(lReadMover, nullptr);
    ASSERT_NE(lReadPaint, nullptr);
    for (const char *lTake : {"Walk", "Run"}) {
        SCOPED_TRACE(lTake);
        KPqxAnimStack *lStack = lRead->RootProperty.FindSrcObject<KPqxAnimStack>(lTake);
        ASSERT_NE(lStack, nullptr);
        KPqxAnimLayer *lLayer = lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0);
        KPqxAnimCurveNode *lMoveNode = lReadMover->LclTranslation.GetCurveNode(lLayer);
        ASSERT_NE(lMoveNode, nullptr);
        KPqxAnimCurve *lMove = lMoveNode->GetCurve(0);
        KPqxAnimCurve *lShade = lReadPaint->DiffuseFactor.GetCurve<KPqxAnimCurve>(lLayer);
        ASSERT_NE(lMove, nullptr);
        ASSERT_NE(lShade, nullptr);
        // 0, 1 and 2 are key times of the move curve, while 0.5 and 1.75 fall between its keys.
        // The shade curve has keys at 0 and 2, so for it the three times in the middle are all
        // interpolated.
        for (const double lSeconds : {0.0, 0.5, 1.0, 1.75, 2.0}) {
            const KTime lTime(int64_t(lSeconds * double(cSecond)));
            EXPECT_FLOAT_EQ(lMove->Evaluate(lTime), lWrittenCurves[std::string(lTake) + " move"]->Evaluate(lTime));
            EXPECT_FLOAT_EQ(lShade->Evaluate(lTime), lWrittenCurves[std::string(lTake) + " shade"]->Evaluate(lTime));
        }
        KPqxTimeWarpSet *lReadWarps = lRead->GetTimeWarpSet(lTake);
        KPqxAnimCurve *lReadWarp = lMoveNode->RootProperty.GetSrcObject<KPqxAnimCurve>(0);
        // Run was given no warp, so it must have none: no set or an empty one will do, and nothing
        // may be connected to the curve node. The rest of the round concerns Walk alone.
        if (std::string(lTake) == "Run") {
            EXPECT_TRUE(!lReadWarps || lReadWarps->mMap.GetCount() == 0);
            EXPECT_EQ(lReadWarp, nullptr);
            continue;
        }
        ASSERT_NE(lReadWarps, nullptr);
        ASSERT_EQ(lReadWarps->mMap.GetCount(), 1);
        // The curve stored under the key 7 and the one connected to the curve node must be one
        // object, not two equal copies.
        EXPECT_EQ(lReadWarps->mMap.Find(reinterpret_cast<const void *>(intptr_t(7))), lReadWarp)
            << "the warp drives the translation again";
        ASSERT_NE(lReadWarp, nullptr);
        EXPECT_FLOAT_EQ(lReadWarp->Evaluate(KTime(2 * cSecond)), lWarp->Evaluate(KTime(2 * cSecond)));
    }
    lRead->Destroy();
    lWritten->Destroy();
}

} // namespace pqxsdk_2012_0::test::read_write_round_trip

namespace pqxsdk_2012_0::test::read_write_round_trip {

// One scene is written in each of the three modes and read back each time. Besides parents,
// materials, textures and character links, the test follows two materials of the same name in
// different documents: Wood in the scene and Wood in the nested document Lib.
TEST_F(PqxReadWriteRoundTrip, Version6ScenesReadBackWithTheirParentsLinksAndDocumentMemberships)
{
    KPqxScene *lWritten = NewScene();
    KPqxNode *lHand = PqxSceneAddChain(*lWritten, {"Arm", "Hand"});
    // A mesh node whose one material has a texture on its diffuse channel.
    KPqxNode *lBody = PqxSceneAddTriangle(*lWritten, "Body");
    KPqxSurfacePhong *lSkin = KPqxSurfacePhong::Create(lWritten, "Skin");
    lBody->AddMaterial(lSkin);
    ASSERT_TRUE(lSkin->DiffuseColor.ConnectSrcObject(KPqxFileTexture::Create(lWritten, "freckles")));
    KPqxMesh *lMesh = lBody->GetMesh();
    lMesh->CreateLayer();
    auto *lMaterials = static_cast<KPqxLayerElementMaterial *>(
        lMesh->GetLayer(0)->CreateLayerElementOfType(KPqxLayerElement::eMATERIAL));
    lMaterials->SetMappingMode(KPqxLayerElement::eALL_SAME);
    // One index of 0 for the whole mesh makes its polygon use the node's first material, which is
    // Skin.
    lMaterials->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    lMaterials->GetIndexArray().Add(0);
    KPqxNode *lHips = PqxSceneAddNode(*lWritten, nullptr, "Hips");
    const int lHipsId = RoundTripCharacterWithHips(*lWritten, lHips);
    // A material of a nested document and one of the same name in the scene.
    KPqxDocument *lLibrary = KPqxDocument::Create(lWritten, "Lib");
    // Belongs to Lib, not directly to the scene, though Lib itself is part of the scene. The other
    // Wood, made in the scene, is the one put on Hand.
    KPqxSurfacePhong *lLibraryWood = KPqxSurfacePhong::Create(lLibrary, "Wood");
    lHand->AddMaterial(KPqxSurfacePhong::Create(lWritten, "Wood"));

    for (int lMode = 0; lMode < 3; ++lMode) {
        SCOPED_TRACE("mode " + std::to_string(lMode));
        const std::string lPath = Path("linked6_" + std::to_string(lMode) + ".pqx");
        ASSERT_TRUE(Pqx6WriteFile(*mManager, *mExporter, lWritten, lPath, lMode));
        // The written scene is as before: the nested material is at home under its own name.
        EXPECT_STREQ(lLibraryWood->GetName(), "Wood");
        // Checked after each write, because the next mode writes the same scene again and relies
        // on finding it unchanged.
        EXPECT_EQ(lLibraryWood->GetDocument(), lLibrary);
        PqxFileTree lTree;
        ASSERT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
        std::set<std::string> lMaterialNames;
        const PqxFileNode *lBodyBlock = nullptr;
        // The names are taken from the raw file tree. The nested material appears there with its
        // document in front, as Material::Lib::Wood, which keeps it apart from the scene's
        // Material::Wood.
        for (const PqxFileNode *lObject : lTree.Find("Objects")->Children("Material"))
            lMaterialNames.insert(lObject->mValues.at(0).AsText());
        for (const PqxFileNode *lObject : lTree.Find("Objects")->Children("Model"))
            if (lObject->mValues.at(0).AsText() == "Model::Body")
                lBodyBlock = lObject;
        EXPECT_EQ(lMaterialNames,
                  (std::set<std::string>{"Material::Skin", "Material::Wood", "Material::Lib::Wood"}));
        // Stops the round when no model called Body was written, as its block is searched next.
        ASSERT_NE(lBodyBlock, nullptr);
        EXPECT_NE(lBodyBlock->Find("LayerElementTexture"), nullptr) << "the diffuse texture as a layer element";

        Owned<KPqxReaderNative6> lReader(KPqxNew<KPqxReaderNative6>(*mManager, *mImporter, 0));
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
        KPqxScene *lRead = NewScene("read");
        ASSERT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();
        const KPqxNode *lReadHand = lRead->FindNodeByName("Hand");
        ASSERT_NE(lReadHand, nullptr);
        ASSERT_NE(lReadHand->GetParent(), nullptr);
        EXPECT_STREQ(lReadHand->GetParent()->GetName(), "Arm");
        EXPECT_EQ(lReadHand->GetParent()->GetParent(), lRead->GetRootNode());
        ASSERT_EQ(lReadHand->GetMaterialCount(), 1);
        // Both materials are called Wood, so the document is what tells them apart: Hand must have
        // the scene's and not the one from Lib.
        EXPECT_EQ(lReadHand->GetMaterial(0)->GetDocument(), lRead) << "the scene's own Wood";
        const KPqxNode *lReadBody = lRead->FindNodeByName("Body");
        ASSERT_TRUE(lReadBody && lReadBody->GetMesh());
        EXPECT_EQ(lReadBody->GetMesh()->GetPolygonCount(), 1);
        ASSERT_EQ(lReadBody->GetMaterialCount(), 1);
        const auto *lReadSkin = KPqxCast<KPqxSurfacePhong>(lReadBody->GetMaterial(0));
        ASSERT_NE(lReadSkin, nullptr);
        EXPECT_STREQ(lReadSkin->GetName(), "Skin");
        const KPqxObject *lReadTexture = lReadSkin->DiffuseColor.GetSrcObject(0);
        ASSERT_NE(lReadTexture, nullptr);
        EXPECT_STREQ(lReadTexture->GetName(), "freckles");
        ASSERT_EQ(lRead->GetCharacterCount(), 1);
        KPqxCharacterLink lReadLink;
        ASSERT_TRUE(lRead->GetCharacter(0)->GetCharacterLink(lHipsId, &lReadLink));
        // The link must point at the node that the lookup by name finds in the same scene.
        EXPECT_EQ(lReadLink.mNode, lRead->FindNodeByName("Hips"));
        // The nested document holds its material again.
        const auto *lReadLibrary = RoundTripMember<KPqxDocument>(*lRead, "Lib");
        ASSERT_NE(lReadLibrary, nullptr);
        std::vector<std::string> lLibraryMembers;
        // All members of Lib are listed. Exactly one is expected, under the plain name Wood and
        // without the prefix it carries in the file.
        for (int i = 0; i < lReadLibrary->GetMemberCount(); ++i)
            lLibraryMembers.push_back(lReadLibrary->GetMember(i)->GetName());
        EXPECT_EQ(lLibraryMembers, std::vector<std::string>{"Wood"});
        lRead->Destroy();
    }
    lWritten->Destroy();
}

} // namespace pqxsdk_2012_0::test::read_write_round_trip

namespace pqxsdk_2012_0::test::read_write_round_trip {

// The version-6 counterpart of the instancing test above. Here the reference must lead back to the
// loaded library object itself, so the library stays alive through the read and the checks.
TEST_F(PqxReadWriteRoundTrip, AVersion6MaterialInstancedFromALibraryReadsBackInstancingIt)
{
    KPqxScene *lWritten = NewScene();
    // Made under the manager, so it is untouched when WriteVersion6 destroys the written scene.
    // lTemplate stays valid with it, while lInstance does not.
    KPqxLibrary *lLibrary = KPqxLibrary::Create(mManager, "Lib");
    KPqxSurfacePhong *lTemplate = KPqxSurfacePhong::Create(lLibrary, "Oak");
    const pqxDouble3 cOak = {{0.25, 0.5, 0.75}};
    // The colour is set on the template before cloning and not on the clone, so the instance read
    // back has to take it from the template.
    lTemplate->DiffuseColor.Set(cOak);
    auto *lInstance = static_cast<KPqxSurfacePhong *>(lTemplate->Clone(1, lWritten));
    PqxSceneAddNode(*lWritten, nullptr, "Table")->AddMaterial(lInstance);
    // The library is still loaded when the file is read, as the references name it.
    const Owned<KPqxReaderNative6> lReader = WriteVersion6(lWritten, Path("instanced6.pqx"), 1);
    ASSERT_NE(lReader, nullptr);
    KPqxScene *lRead = NewScene("read");
    ASSERT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();
    const KPqxNode *lTable = lRead->FindNodeByName("Table");
    ASSERT_TRUE(lTable && lTable->GetMaterialCount() == 1);
    const KPqxSurfaceMaterial *lReadInstance = lTable->GetMaterial(0);
    const KPqxObject *lInstanced = lReadInstance->GetReferencedObject();
    // Pointers can be compared here, as the template was not destroyed in between. An equal copy
    // made by the reader would fail.
    EXPECT_EQ(lInstanced, lTemplate) << "the material instances the library object again";
    EXPECT_EQ(lReadInstance->FindProperty("DiffuseColor").Get<pqxDouble3>(ePqxDouble3), cOak)
        << "the value it does not set itself";
    lRead->Destroy();
    // Destroyed last, after the read scene whose material refers to the template.
    lLibrary->Destroy(true);
}

} // namespace pqxsdk_2012_0::test::read_write_round_trip
