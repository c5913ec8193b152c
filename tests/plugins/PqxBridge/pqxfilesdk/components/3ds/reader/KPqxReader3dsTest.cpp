// The 3DS reader's driver: opening, the document checks, toolkit failures and a clean state
// for the next read, the options, the scale and ambient colour, and the records it gathers,
// among them the empty keyframer motions of objects the file gives none.
#include "Reader3dsFixture.h"

#include "core/documents/KPqxDocument.h"
#include "geometry/KPqxSceneCameras.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxGlobalSettings.h"
#include "system/KPqxColor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pqx_3ds_reader_driver_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

/// Keeps the names of the records the driver gathered, when the objects would be made.
class Reader3dsRecordProbe : public KPqxReader3ds
{
public:
    using KPqxReader3ds::KPqxReader3ds;

    // Runs once the driver has gathered its records and takes the place of making the nodes, so a
    // read through this class yields names and no objects. The names are copied into strings and
    // can be compared after the read without touching the records. Returning true lets the read
    // finish as a success.
    bool CreateObjects() override
    {
        for (const Tk3dsMesh *lMesh : mMeshRecords)
            mMeshNames.emplace_back(lMesh->mName);
        // This list also holds the empty motions that the driver makes for objects the file gives
        // none.
        for (const Tk3dsObjectMotion *lMotion : mObjectNodeRecords)
            mObjectNodeNames.emplace_back(lMotion->mName);
        for (const Tk3dsLight *lLight : mOmniLightRecords)
            mOmniNames.emplace_back(lLight->mName);
        for (const Tk3dsOmniMotion *lMotion : mOmniNodeRecords)
            mOmniNodeNames.emplace_back(lMotion->mName);
        for (const Tk3dsLight *lLight : mSpotLightRecords)
            mSpotNames.emplace_back(lLight->mName);
        for (const Tk3dsSpotlightMotion *lMotion : mSpotNodeRecords)
            mSpotNodeNames.emplace_back(lMotion->mName);
        for (const Tk3dsCamera *lCamera : mCameraRecords)
            mCameraNames.emplace_back(lCamera->mName);
        for (const Tk3dsCameraMotion *lMotion : mCameraNodeRecords)
            mCameraNodeNames.emplace_back(lMotion->mName);
        mMaterialCount = mMaterialRecords.size();
        return true;
    }

    // The lists are only ever appended to, so a probe serves for one read; a second would add its
    // names after the first's.
    std::vector<std::string> mMeshNames, mObjectNodeNames, mOmniNames, mOmniNodeNames, mSpotNames, mSpotNodeNames,
        mCameraNames, mCameraNodeNames;
    size_t mMaterialCount = 0;
};

using Names3ds = std::vector<std::string>;

// Adds one file with a known set of objects to the fixture, shared by the tests that need more
// than an empty file.
class Pqx3dsReaderDriver : public Pqx3dsReaderFixture
{
protected:
    /// Meshes "BOX" and "BALL", an omni light "LAMP", a spotlight "SPOT", a camera "CAM" and a
    /// material; with motions, a keyframer motion for the box and for the lamp only.
    std::string WriteObjects(bool pWithMotions)
    {
        // The file name is the same for each call, so use the path from one call before making the
        // next.
        return Write3ds("objects.3ds", [&](Tk3dsDatabase *pDatabase) {
            Put3dsSampleObjects(pDatabase, pWithMotions);
            Put3dsMaterial(pDatabase, New3dsMaterial("RED"));
        });
    }
};

TEST_F(Pqx3dsReaderDriver, OpeningAndDocumentErrors)
{
    KPqxReader3ds lReader(*mManager, 3);
    // A failed open must leave the reader closed and usable: the same reader opens a good file
    // further down.
    EXPECT_FALSE(lReader.FileOpen((mFolder / "missing.3ds").string().c_str()));
    EXPECT_EQ(lReader.GetLastErrorID(), KPqxReader::eFileNotOpened);
    EXPECT_FALSE(lReader.IsFileOpen());
    EXPECT_FALSE(lReader.FileOpen(static_cast<const char *>(nullptr)));
    // Closing when nothing is open counts as success.
    EXPECT_TRUE(lReader.FileClose());

    // The callback adds nothing, which gives a valid file without objects.
    const std::string lPath = Write3ds("plain.3ds", [](Tk3dsDatabase *) {});
    ASSERT_TRUE(lReader.FileOpen(lPath.c_str()));
    EXPECT_TRUE(lReader.IsFileOpen());
    EXPECT_TRUE(lReader.GetReadOptions());
    // The document is checked before the file is consumed, so a refused call costs nothing and can
    // be repeated with a proper scene.
    EXPECT_FALSE(lReader.Read(nullptr));
    EXPECT_EQ(lReader.GetLastErrorID(), KPqxReader::eInvalidDocumentHandle);
    // A plain document, not a scene, to reach the second refusal, which has its own error and
    // text.
    KPqxDocument *lDocument = KPqxDocument::Create(mManager, "document");
    EXPECT_FALSE(lReader.Read(lDocument));
    EXPECT_EQ(lReader.GetLastErrorID(), KPqxReader::eDocumentNotSupported);
    EXPECT_STREQ(lReader.GetLastErrorString(), "Document other than scene are not supported");
    lDocument->Destroy();
    // The refusals leave the file open for a read into a scene.
    EXPECT_TRUE(lReader.IsFileOpen());
    EXPECT_TRUE(lReader.Read(mScene));
    // A completed read closes the file itself, and the explicit close after it still succeeds.
    EXPECT_FALSE(lReader.IsFileOpen());
    EXPECT_TRUE(lReader.FileClose());
}

TEST_F(Pqx3dsReaderDriver, BadFilesFailWithTheToolkitTextAndLeaveNoStateBehind)
{
    const std::string lValid = WriteObjects(true);
    std::ifstream lIn(lValid, std::ios::binary);
    // The extra parentheses around the first argument keep the compiler from taking this line for
    // a function declaration.
    const std::string lBytes((std::istreambuf_iterator<char>(lIn)), std::istreambuf_iterator<char>());
    // Makes sure that half of the file is still a real beginning: more than 40 bytes leave at
    // least 20, so the truncated case differs from the empty one.
    ASSERT_GT(lBytes.size(), 40u);
    struct BadFile
    {
        const char *mName;
        std::string mBytes;
    };
    const BadFile cBadFiles[] = {
        {"truncated.3ds", lBytes.substr(0, lBytes.size() / 2)},
        {"text.3ds", "not a 3DS file at all\n"},
        {"empty.3ds", ""},
    };
    for (const BadFile &lBad : cBadFiles) {
        SCOPED_TRACE(lBad.mName);
        const std::string lPath = (mFolder / lBad.mName).string();
        // The unnamed stream is destroyed at the end of this statement, so the bytes are flushed
        // and the file is closed before the read.
        std::ofstream(lPath, std::ios::binary) << lBad.mBytes;
        KPqxReader3ds lReader(*mManager, 3);
        EXPECT_FALSE(Read3ds(lReader, lPath));
        EXPECT_EQ(lReader.GetLastErrorID(), KPqxReader::eFileCorrupted);
        const std::string lText = lReader.GetLastErrorString();
        // rfind with position 0 can match only at the start, so this tests for the prefix. The
        // error text has to come from the toolkit and not from the reader.
        EXPECT_EQ(lText.rfind("ERR_", 0), 0u) << lText;
        EXPECT_FALSE(lReader.IsFileOpen());
        // The toolkit's error state belongs to no single reader, so an error left pending could
        // make an unrelated later read fail.
        EXPECT_FALSE(Tk3dsErrorPending());

        // The next read in the process starts clean.
        mScene->Clear();
        // A new reader on a good file follows each bad one, while the failed reader still exists.
        // Checking the names shows that the records were gathered and not just that the call
        // returned true.
        Reader3dsRecordProbe lNext(*mManager, 3);
        EXPECT_TRUE(Read3ds(lNext, lValid));
        EXPECT_EQ(lNext.mMeshNames, (Names3ds{"BOX", "BALL"}));
    }
}

TEST_F(Pqx3dsReaderDriver, AnotherReadersOpenFileStaysOpen)
{
    // Of another file, and of the same file, whose toolkit context the two readers share.
    const std::string lPath = WriteObjects(false);
    const std::string lCopy = (mFolder / "copy.3ds").string();
    // copy_file reports an error if the target exists, so the folder must not already hold
    // copy.3ds.
    std::filesystem::copy_file(lPath, lCopy);
    // The copy gives the waiting reader a context of its own. With lPath both readers use the same
    // one, and the first to finish must not close it for the other.
    for (const std::string &lWaitingPath : {lCopy, lPath}) {
        SCOPED_TRACE(lWaitingPath);
        KPqxReader3ds lWaiting(*mManager, 3);
        ASSERT_TRUE(lWaiting.FileOpen(lWaitingPath.c_str()));
        mScene->Clear();
        // Opens, reads and closes in full while the other reader is waiting.
        EXPECT_TRUE(Read3ds(lPath));
        EXPECT_TRUE(lWaiting.IsFileOpen());
        // The waiting reader fills a scene of its own, so its objects do not mix with those just
        // read into mScene.
        KPqxScene *lOther = KPqxScene::Create(mManager, "other");
        EXPECT_TRUE(lWaiting.Read(lOther));
        lOther->Destroy();
    }
    // Once every reader is done, the toolkit's table must be empty; an entry left here would mean
    // that a shared context was never let go.
    EXPECT_EQ(Tk3dsFileTableCount(), 0);
}

TEST_F(Pqx3dsReaderDriver, EveryOptionIsReadAtEachRead)
{
    const std::string lPath = Write3ds("plain.3ds", [](Tk3dsDatabase *) {});
    // Taken from a reader that has read nothing, so these are the values set by the constructor
    // alone.
    const KPqxReader3ds::Options lDefaults = KPqxReader3ds(*mManager, 3).GetOptions();
    EXPECT_FALSE(lDefaults.mFilter);
    EXPECT_FALSE(lDefaults.mReferenceNode);
    EXPECT_TRUE(lDefaults.mTexture && lDefaults.mMaterial && lDefaults.mAnimation && lDefaults.mMesh &&
                lDefaults.mLight && lDefaults.mCamera && lDefaults.mAmbientLight && lDefaults.mSmoothgroup &&
                lDefaults.mRescaling);

    struct OptionRow
    {
        const char *mKey;
        // A pointer to member lets one table drive both the settings key and the flag it should
        // reach.
        bool KPqxReader3ds::Options::*mFlag;
    };
    const OptionRow cOptions[] = {
        {"Texture", &KPqxReader3ds::Options::mTexture},
        {"Material", &KPqxReader3ds::Options::mMaterial},
        {"Animation", &KPqxReader3ds::Options::mAnimation},
        {"Mesh", &KPqxReader3ds::Options::mMesh},
        {"Light", &KPqxReader3ds::Options::mLight},
        {"Camera", &KPqxReader3ds::Options::mCamera},
        {"Filter", &KPqxReader3ds::Options::mFilter},
        {"AmbientLight", &KPqxReader3ds::Options::mAmbientLight},
        {"Smoothgroup", &KPqxReader3ds::Options::mSmoothgroup},
        {"ReferenceNode", &KPqxReader3ds::Options::mReferenceNode},
        {"Rescaling", &KPqxReader3ds::Options::mRescaling},
    };
    // Missing keys read as true, even those the constructor sets false.
    KPqxIOSettings *lEmpty = KPqxIOSettings::Create(mManager, "IOSRoot");
    KPqxReader3ds lMissing(*mManager, 3);
    // The empty settings must be in place before Read, which is when the options are taken.
    lMissing.SetIOSettings(lEmpty);
    ASSERT_TRUE(lMissing.FileOpen(lPath.c_str()));
    ASSERT_TRUE(lMissing.Read(mScene));
    for (const OptionRow &lRow : cOptions)
        EXPECT_TRUE(lMissing.GetOptions().*lRow.mFlag) << lRow.mKey;
    lEmpty->Destroy();

    // Turns off one option at a time and compares all eleven flags after each read. A key wired to
    // the wrong flag shows up twice: its own flag stays true and another becomes false.
    for (const OptionRow &lOff : cOptions) {
        SCOPED_TRACE(lOff.mKey);
        // The rows are compared by address, so the value is false for the option under test and
        // true for the other ten. Every key is written each time, which also undoes the previous
        // pass.
        for (const OptionRow &lRow : cOptions)
            mSettings->SetBoolProp(
                (std::string("Import|AdvOptGrp|FileFormat|Quadrel_3ds|") + lRow.mKey).c_str(), &lRow != &lOff);
        mScene->Clear();
        KPqxReader3ds lReader(*mManager, 3);
        ASSERT_TRUE(Read3ds(lReader, lPath));
        for (const OptionRow &lRow : cOptions)
            EXPECT_EQ(lReader.GetOptions().*lRow.mFlag, &lRow != &lOff) << lRow.mKey;
    }
}

TEST_F(Pqx3dsReaderDriver, ScaleAndAmbientColour)
{
    struct ScaleRow
    {
        bool mRescaling;
        float mMasterScale;
        double mScale;
    };
    // The scale is the file's master scale, times 2.54 when rescaling: 10 gives 25.4 or 10. A
    // master scale of zero or less counts as 1, so 0 gives 2.54 with rescaling and -3 gives 1
    // without.
    const ScaleRow cScales[] = {
        {true, 1.0f, 2.54}, {false, 1.0f, 1.0}, {true, 10.0f, 25.4}, {false, 10.0f, 10.0},
        {true, 0.0f, 2.54}, {false, -3.0f, 1.0},
    };
    for (const ScaleRow &lRow : cScales) {
        SCOPED_TRACE(std::to_string(lRow.mRescaling) + " " + std::to_string(lRow.mMasterScale));
        const std::string lPath = Write3ds("scaled.3ds", [](Tk3dsDatabase *) {}, lRow.mMasterScale);
        mSettings->SetBoolProp("Import|AdvOptGrp|FileFormat|Quadrel_3ds|Rescaling", lRow.mRescaling);
        mScene->Clear();
        KPqxReader3ds lReader(*mManager, 3);
        ASSERT_TRUE(Read3ds(lReader, lPath));
        EXPECT_NEAR(lReader.GetScale(), lRow.mScale, 1e-6);
    }

    // The callback sets no ambient colour; the 0.25, 0.5 and 0.75 expected below come from the
    // fixture's own file setup.
    const std::string lPath = Write3ds("ambient.3ds", [](Tk3dsDatabase *) {});
    for (bool lAmbient : {true, false}) {
        mSettings->SetBoolProp("Import|AdvOptGrp|FileFormat|Quadrel_3ds|AmbientLight", lAmbient);
        // The pass with the option off expects black, so the colour of the first pass must not
        // survive in the scene.
        mScene->Clear();
        ASSERT_TRUE(Read3ds(lPath));
        const KPqxColor lColor = mScene->GetGlobalSettings()->GetAmbientColor();
        EXPECT_NEAR(lColor.mRed, lAmbient ? 0.25 : 0.0, 1e-6);
        EXPECT_NEAR(lColor.mGreen, lAmbient ? 0.5 : 0.0, 1e-6);
        EXPECT_NEAR(lColor.mBlue, lAmbient ? 0.75 : 0.0, 1e-6);
    }
}

TEST_F(Pqx3dsReaderDriver, BackgroundColourOnEveryProducerCamera)
{
    const std::string lPath = Write3ds("background.3ds", [](Tk3dsDatabase *pDatabase) {
        Tk3dsBackground *lBackground = nullptr;
        Tk3dsInitBackground(&lBackground);
        lBackground->mSolidColor = {0.2f, 0.4f, 0.6f};
        lBackground->mKind = kTk3dsSolidBackground;
        Tk3dsPutBackground(pDatabase, lBackground);
        Tk3dsReleaseBackground(&lBackground);
    });
    // A scene without producer cameras is read as well.
    ASSERT_TRUE(Read3ds(lPath));
    // The pointer is used again after the scene is cleared, so this relies on Clear keeping the
    // same camera settings object.
    KPqxGlobalCameraSettings *lCameras = mScene->GetGlobalCameraSettings();
    ASSERT_NE(lCameras, nullptr);
    mScene->Clear();
    // The cameras have to exist before the read, which colours the ones it finds. They are made
    // only if clearing the scene has left none.
    if (!lCameras->GetProducerCamera(0)) {
        ASSERT_TRUE(lCameras->CreateProducerCameras());
    }
    ASSERT_TRUE(Read3ds(lPath));
    for (int i = 0; i < KPqxSceneCameras::eProducerCameraCount; ++i) {
        SCOPED_TRACE(i);
        KPqxCamera *lCamera = lCameras->GetProducerCamera(i);
        ASSERT_NE(lCamera, nullptr);
        const pqxDouble3 lColor = lCamera->BackgroundColor.Get<pqxDouble3>(ePqxDouble3);
        // A tolerance is needed because the file holds floats: 0.2 as a float is about 3e-9 away
        // from 0.2 as a double.
        EXPECT_NEAR(lColor[0], 0.2, 1e-6);
        EXPECT_NEAR(lColor[1], 0.4, 1e-6);
        EXPECT_NEAR(lColor[2], 0.6, 1e-6);
    }
}

TEST_F(Pqx3dsReaderDriver, RecordsAndTheMotionsOfObjectsWithoutAny)
{
    struct RecordRow
    {
        const char *mCase;
        bool mMotions;
        bool mLight;
        bool mCamera;
        Names3ds mObjectNodes, mOmnis, mOmniNodes, mSpots, mSpotNodes, mCameras, mCameraNodes;
    };
    // Without a keyframer, every object gets an empty motion. With one, BALL has no motion and is
    // not given one, whereas SPOT and CAM still are. Turning lights or cameras off drops their
    // motions along with the objects, even that of LAMP, which is in the file.
    const RecordRow cRows[] = {
        {"no keyframer", false, true, true, {"BOX", "BALL"}, {"LAMP"}, {"LAMP"}, {"SPOT"}, {"SPOT"}, {"CAM"}, {"CAM"}},
        {"keyframer", true, true, true, {"BOX"}, {"LAMP"}, {"LAMP"}, {"SPOT"}, {"SPOT"}, {"CAM"}, {"CAM"}},
        {"light off", true, false, true, {"BOX"}, {}, {}, {}, {}, {"CAM"}, {"CAM"}},
        {"camera off", false, true, false, {"BOX", "BALL"}, {"LAMP"}, {"LAMP"}, {"SPOT"}, {"SPOT"}, {}, {}},
    };
    for (const RecordRow &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        const std::string lPath = WriteObjects(lRow.mMotions);
        // Both options are written in every row, or the "light off" setting would carry over into
        // the "camera off" row.
        mSettings->SetBoolProp("Import|AdvOptGrp|FileFormat|Quadrel_3ds|Light", lRow.mLight);
        mSettings->SetBoolProp("Import|AdvOptGrp|FileFormat|Quadrel_3ds|Camera", lRow.mCamera);
        // Materials are gathered whatever the Material option says.
        mSettings->SetBoolProp("Import|AdvOptGrp|FileFormat|Quadrel_3ds|Material", false);
        mScene->Clear();
        Reader3dsRecordProbe lReader(*mManager, 3);
        ASSERT_TRUE(Read3ds(lReader, lPath));
        // The same for all rows: neither the motions nor the light and camera options affect the
        // meshes or their order.
        EXPECT_EQ(lReader.mMeshNames, (Names3ds{"BOX", "BALL"}));
        EXPECT_EQ(lReader.mObjectNodeNames, lRow.mObjectNodes);
        EXPECT_EQ(lReader.mOmniNames, lRow.mOmnis);
        EXPECT_EQ(lReader.mOmniNodeNames, lRow.mOmniNodes);
        EXPECT_EQ(lReader.mSpotNames, lRow.mSpots);
        EXPECT_EQ(lReader.mSpotNodeNames, lRow.mSpotNodes);
        EXPECT_EQ(lReader.mCameraNames, lRow.mCameras);
        EXPECT_EQ(lReader.mCameraNodeNames, lRow.mCameraNodes);
        // One record is gathered although the Material option is off, and gathering it adds no
        // material to the scene.
        EXPECT_EQ(lReader.mMaterialCount, 1u);
        EXPECT_EQ(mScene->GetMaterialCount(), 0);
    }
}

} // namespace pqx_3ds_reader_driver_test
