/*
 * Exercises the keyframer motions of objects, cameras, spotlights and omni lights in 3DS
 * databases. FillAll builds one record of each kind plus a dummy object, PutAll turns them into
 * node chunks below KFDATA, and the tests read them back into the matching "Back" records. The
 * Tk3dsExpect helpers compare header, tracks and target data. Cameras and spotlights are spread
 * over two nodes, one for the target, so much of the checking is about keeping that pair together
 * in puts, gets, copies and deletes. The last test compares whole files from the copying put and
 * the put that takes over the tracks.
 */
#include "Tk3dsDatabaseFixture.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsLists.h"
#include "3ds/Tk3dsMotions.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsTags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

// Holds a source and a read-back record for each kind of motion and a second database for copies.
class Pqx3dsMotions : public Tk3dsDatabaseScratch
{
protected:
    // Releases every record whether or not the test filled it, so the release calls are also made
    // on null pointers. It runs after a failed ASSERT as well.
    ~Pqx3dsMotions() override
    {
        Tk3dsReleaseCameraMotion(&mCamera);
        Tk3dsReleaseCameraMotion(&mCameraBack);
        Tk3dsReleaseSpotlightMotion(&mSpot);
        Tk3dsReleaseSpotlightMotion(&mSpotBack);
        Tk3dsReleaseOmniMotion(&mOmni);
        Tk3dsReleaseOmniMotion(&mOmniBack);
        Tk3dsReleaseObjectMotion(&mObject);
        Tk3dsReleaseObjectMotion(&mDummy);
        Tk3dsReleaseObjectMotion(&mObjectBack);
        Tk3dsReleaseDatabase(&mOther);
    }

    // Starts over with an empty database of the given kind. Chunks returned earlier by KfData or
    // Nodes belong to the old one and must not be used afterwards.
    Tk3dsDatabase *NewDatabase(int pKind)
    {
        Tk3dsReleaseDatabase(&mDatabase);
        Tk3dsInitDatabase(&mDatabase);
        Tk3dsNewDatabase(mDatabase, pKind);
        return mDatabase;
    }

    // Gives null as long as the database has no KFDATA chunk; Nodes turns that into an empty list.
    Tk3dsChunk *KfData() const
    {
        Tk3dsChunk *lKfData = nullptr;
        Tk3dsFindChunk(mDatabase->mTop, KFDATA, &lKfData);
        return lKfData;
    }

    /// The live node chunks of the tag below KFDATA.
    std::vector<Tk3dsChunk *> Nodes(int32_t pTag) const
    {
        std::vector<Tk3dsChunk *> lNodes;
        Tk3dsChunk *lKfData = KfData();
        // Walks only the direct children of KFDATA, in their order in the tree. Tests rely on that
        // order when they match nodes with expected lists by index.
        for (Tk3dsChunk *lChild = lKfData ? lKfData->mChildren : nullptr; lChild; lChild = lChild->mNext) {
            if (lChild->mTag == pTag)
                lNodes.push_back(lChild);
        }
        return lNodes;
    }

    /// A motion of every kind with every field set, the tracks with keys and values of their own.
    void FillAll()
    {
        // The counts are keys for position, rotation, scale, morph and hide. They fix the size of
        // the arrays, so the values given below must fit: two position keys take 6 floats, one
        // rotation key takes 4.
        Tk3dsInitObjectMotion(&mObject, 2, 1, 1, 1, 2);
        std::strcpy(mObject->mName, "Box");
        mObject->mFlags1 = 0x0800;
        // Without this bit a put leaves MORPH_SMOOTH out, and the 30 set below would not come
        // back.
        mObject->mFlags2 = kTk3dsMorphSmoothFlag;
        mObject->mPivot = {1.0f, 2.0f, 3.0f};
        mObject->mMorphSmooth = 30.0f;
        Tk3dsMotionsKeys(mObject->mPosition, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f});
        Tk3dsMotionsKeys(mObject->mRotation, {0.5f, 0.0f, 1.0f, 0.0f});
        Tk3dsMotionsKeys(mObject->mScale, {2.0f, 2.0f, 2.0f});
        // Hide keys have no values, so only frames, flags and tension are set.
        Tk3dsMotionsKeys(mObject->mHide, {});
        // Morph values are names, not floats, so this track is filled by hand instead of through
        // Tk3dsMotionsKeys.
        std::strcpy(static_cast<Tk3dsMorphName *>(mObject->mMorph.mValues)[0].mName, "Sphere");
        mObject->mMorph.mKeys[0].mFrame = 7;

        Tk3dsInitObjectMotion(&mDummy, 1, 0, 0, 0, 0);
        // Dummies share this one object name, and the instance name tells them apart: this one is
        // listed and found as "$$$DUMMY.d1". The name is also what makes a put write the bounding
        // box.
        std::strcpy(mDummy->mName, kTk3dsDummyObjectName);
        std::strcpy(mDummy->mParentName, "Box");
        std::strcpy(mDummy->mInstanceName, "d1");
        mDummy->mBoundMin = {-1.0f, -2.0f, -3.0f};
        mDummy->mBoundMax = {1.0f, 2.0f, 3.0f};
        // The init sets 24, but a node without MORPH_SMOOTH reads back as 0. The record has to
        // hold 0 for the comparison after the round trip to succeed.
        mDummy->mMorphSmooth = 0.0f; // not written without the flag bit

        // Counts are for position, field of view, roll and target position. The last one decides
        // whether a put writes a target node at all.
        Tk3dsInitCameraMotion(&mCamera, 2, 1, 1, 1);
        std::strcpy(mCamera->mName, "Cam");
        std::strcpy(mCamera->mParentName, "Box");
        std::strcpy(mCamera->mTargetParentName, "Box");
        mCamera->mFlags1 = 3;
        mCamera->mTargetFlags1 = 5;
        mCamera->mTargetFlags2 = 6;
        Tk3dsMotionsKeys(mCamera->mPosition, {9.0f, 8.0f, 7.0f, 6.0f, 5.0f, 4.0f});
        Tk3dsMotionsKeys(mCamera->mFov, {35.0f});
        Tk3dsMotionsKeys(mCamera->mRoll, {12.5f});
        Tk3dsMotionsKeys(mCamera->mTargetPosition, {0.0f, 0.0f, -10.0f});

        // Counts are for position, colour, hotspot, falloff, roll and target position. Position
        // and roll keep the keys and values from the init, so untouched tracks are covered too.
        Tk3dsInitSpotlightMotion(&mSpot, 1, 1, 1, 1, 1, 2);
        std::strcpy(mSpot->mName, "Spot");
        mSpot->mFlags2 = 9;
        Tk3dsMotionsKeys(mSpot->mColor, {0.25f, 0.5f, 0.75f});
        Tk3dsMotionsKeys(mSpot->mHotspot, {30.0f});
        Tk3dsMotionsKeys(mSpot->mFalloff, {45.0f});
        Tk3dsMotionsKeys(mSpot->mTargetPosition, {1.0f, 1.0f, 1.0f, 2.0f, 2.0f, 2.0f});

        // One position key and two colour keys, hence two RGB triples below.
        Tk3dsInitOmniMotion(&mOmni, 1, 2);
        std::strcpy(mOmni->mName, "Omni");
        Tk3dsMotionsKeys(mOmni->mColor, {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f});
    }

    // The object "Box" goes first, because the dummy and the camera name it as their parent and
    // the file stores a parent as a node id. The database must be a mesh file, the only kind that
    // takes the camera.
    void PutAll()
    {
        Tk3dsPutObjectMotion(mDatabase, mObject);
        Tk3dsPutObjectMotion(mDatabase, mDummy);
        Tk3dsPutCameraMotion(mDatabase, mCamera);
        Tk3dsPutSpotlightMotion(mDatabase, mSpot);
        Tk3dsPutOmniMotion(mDatabase, mOmni);
    }

    /// Gives the track's keys frames 10, 20, … with tension (the only float the file then holds)
    /// and the values given, in order.
    static void Tk3dsMotionsKeys(Tk3dsTrack &ioTrack, std::vector<float> pValues)
    {
        // Overwrites the header flags but not mKeyCount, which must keep matching the arrays made
        // by the init.
        ioTrack.mHeader.mFlags = 0x40;
        for (uint32_t i = 0; i < ioTrack.mHeader.mKeyCount; ++i) {
            ioTrack.mKeys[i].mFrame = 10 * (i + 1);
            ioTrack.mKeys[i].mFlags = kTk3dsKeyTension;
            ioTrack.mKeys[i].mTension = 0.5f + float(i);
        }
        // Copies as many floats as are given without checking them against the track, so the
        // caller has to pass key count times floats per value. An empty list leaves the values
        // from the init alone.
        if (!pValues.empty())
            std::memcpy(ioTrack.mValues, pValues.data(), pValues.size() * sizeof(float));
    }

    // All start as null. Inits and gets create the records, and tests also use the null to see
    // that a get found nothing.
    Tk3dsCameraMotion *mCamera = nullptr, *mCameraBack = nullptr;
    Tk3dsSpotlightMotion *mSpot = nullptr, *mSpotBack = nullptr;
    Tk3dsOmniMotion *mOmni = nullptr, *mOmniBack = nullptr;
    Tk3dsObjectMotion *mObject = nullptr, *mDummy = nullptr, *mObjectBack = nullptr;
    Tk3dsDatabase *mOther = nullptr;
};

// Compares two tracks key by key and then their values as raw bytes. pValueSize is the size of one
// value, 0 for hide tracks, which have none. The byte comparison is exact because track values,
// colours included, are stored as floats.
void Tk3dsExpectTrack(const Tk3dsTrack &pOut, const Tk3dsTrack &pIn, size_t pValueSize, const char *pWhat)
{
    SCOPED_TRACE(pWhat);
    // Stops the helper on different counts, since the loop and the memcmp index both tracks with
    // the count of pIn.
    ASSERT_EQ(pOut.mHeader.mKeyCount, pIn.mHeader.mKeyCount);
    EXPECT_EQ(pOut.mHeader.mFlags, pIn.mHeader.mFlags);
    for (uint32_t i = 0; i < pIn.mHeader.mKeyCount; ++i) {
        EXPECT_EQ(pOut.mKeys[i].mFrame, pIn.mKeys[i].mFrame);
        EXPECT_EQ(pOut.mKeys[i].mFlags, pIn.mKeys[i].mFlags);
        EXPECT_FLOAT_EQ(pOut.mKeys[i].mTension, pIn.mKeys[i].mTension);
    }
    if (pValueSize > 0 && pIn.mHeader.mKeyCount > 0) {
        EXPECT_EQ(std::memcmp(pOut.mValues, pIn.mValues, pIn.mHeader.mKeyCount * pValueSize), 0);
    }
}

// A template because the four motion records share these field names; it serves objects, cameras,
// spotlights and omni lights alike.
template <class Motion>
void Tk3dsExpectHeader(const Motion &pOut, const Motion &pIn)
{
    EXPECT_STREQ(pOut.mName, pIn.mName);
    EXPECT_STREQ(pOut.mParentName, pIn.mParentName);
    EXPECT_EQ(pOut.mFlags1, pIn.mFlags1);
    EXPECT_EQ(pOut.mFlags2, pIn.mFlags2);
}

// Covers both nodes of a camera: the target track, target parent and target flags come from the
// target node, the rest from the camera node.
void Tk3dsExpectSameCamera(const Tk3dsCameraMotion &pOut, const Tk3dsCameraMotion &pIn)
{
    Tk3dsExpectHeader(pOut, pIn);
    Tk3dsExpectTrack(pOut.mPosition, pIn.mPosition, sizeof(Tk3dsPoint), "position");
    Tk3dsExpectTrack(pOut.mFov, pIn.mFov, sizeof(float), "fov");
    Tk3dsExpectTrack(pOut.mRoll, pIn.mRoll, sizeof(float), "roll");
    Tk3dsExpectTrack(pOut.mTargetPosition, pIn.mTargetPosition, sizeof(Tk3dsPoint), "target");
    EXPECT_STREQ(pOut.mTargetParentName, pIn.mTargetParentName);
    EXPECT_EQ(pOut.mTargetFlags1, pIn.mTargetFlags1);
    EXPECT_EQ(pOut.mTargetFlags2, pIn.mTargetFlags2);
}

// Like the camera check, with the tracks of both spotlight nodes; of the target's header fields
// only mTargetFlags1 is compared.
void Tk3dsExpectSameSpot(const Tk3dsSpotlightMotion &pOut, const Tk3dsSpotlightMotion &pIn)
{
    Tk3dsExpectHeader(pOut, pIn);
    Tk3dsExpectTrack(pOut.mPosition, pIn.mPosition, sizeof(Tk3dsPoint), "position");
    Tk3dsExpectTrack(pOut.mColor, pIn.mColor, sizeof(Tk3dsColorF), "colour");
    Tk3dsExpectTrack(pOut.mHotspot, pIn.mHotspot, sizeof(float), "hotspot");
    Tk3dsExpectTrack(pOut.mFalloff, pIn.mFalloff, sizeof(float), "falloff");
    Tk3dsExpectTrack(pOut.mRoll, pIn.mRoll, sizeof(float), "roll");
    Tk3dsExpectTrack(pOut.mTargetPosition, pIn.mTargetPosition, sizeof(Tk3dsPoint), "target");
    EXPECT_EQ(pOut.mTargetFlags1, pIn.mTargetFlags1);
}

void Tk3dsExpectSameObject(const Tk3dsObjectMotion &pOut, const Tk3dsObjectMotion &pIn)
{
    Tk3dsExpectHeader(pOut, pIn);
    EXPECT_STREQ(pOut.mInstanceName, pIn.mInstanceName);
    EXPECT_EQ(std::memcmp(&pOut.mPivot, &pIn.mPivot, sizeof(Tk3dsPoint)), 0);
    EXPECT_EQ(std::memcmp(&pOut.mBoundMin, &pIn.mBoundMin, sizeof(Tk3dsPoint)), 0);
    EXPECT_EQ(std::memcmp(&pOut.mBoundMax, &pIn.mBoundMax, sizeof(Tk3dsPoint)), 0);
    EXPECT_FLOAT_EQ(pOut.mMorphSmooth, pIn.mMorphSmooth);
    Tk3dsExpectTrack(pOut.mPosition, pIn.mPosition, sizeof(Tk3dsPoint), "position");
    Tk3dsExpectTrack(pOut.mRotation, pIn.mRotation, sizeof(Tk3dsRotation), "rotation");
    Tk3dsExpectTrack(pOut.mScale, pIn.mScale, sizeof(Tk3dsPoint), "scale");
    Tk3dsExpectTrack(pOut.mHide, pIn.mHide, 0, "hide");
    // Morph tracks are compared by count and names only. Names are compared as strings, so bytes
    // behind the terminator do not matter.
    ASSERT_EQ(pOut.mMorph.mHeader.mKeyCount, pIn.mMorph.mHeader.mKeyCount);
    for (uint32_t i = 0; i < pIn.mMorph.mHeader.mKeyCount; ++i)
        EXPECT_STREQ(static_cast<const Tk3dsMorphName *>(pOut.mMorph.mValues)[i].mName,
                     static_cast<const Tk3dsMorphName *>(pIn.mMorph.mValues)[i].mName);
}

// Views the untyped values of a track as floats. The caller has to stay within key count times
// floats per value, and must not use it on morph names.
const float *Tk3dsMotionValues(const Tk3dsTrack &pTrack)
{
    return static_cast<const float *>(pTrack.mValues);
}

// Checks the values an init puts into new tracks, and that a repeated init touches only tracks
// with a count above 0.
TEST_F(Pqx3dsMotions, InitsGiveTheDefaultValuesOfEachTrack)
{
    Tk3dsInitObjectMotion(&mObject, 0, 2, 1, 1, 0);
    Tk3dsInitSpotlightMotion(&mSpot, 0, 1, 1, 1, 0, 0);
    Tk3dsInitOmniMotion(&mOmni, 0, 1);
    Tk3dsInitCameraMotion(&mCamera, 1, 1, 0, 0);
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    struct Case
    {
        const char *mWhat;
        const Tk3dsTrack &mTrack;
        std::vector<float> mValues;
    };
    // Each row refers to the track inside the live record, so the records must not be initialised
    // again before the loop below is done. The two rotation keys give 8 floats, twice an angle of
    // 0 about the axis (0, 0, 1).
    const Case kCases[] = {
        {"rotation", mObject->mRotation, {0, 0, 0, 1, 0, 0, 0, 1}},
        {"scale", mObject->mScale, {1, 1, 1}},
        {"hotspot", mSpot->mHotspot, {90.0f}},
        {"falloff", mSpot->mFalloff, {90.0f}},
        {"spot colour", mSpot->mColor, {0, 0, 0}},
        {"omni colour", mOmni->mColor, {1, 1, 1}},
        {"field of view", mCamera->mFov, {60.0f}},
        {"camera position", mCamera->mPosition, {0, 0, 0}},
    };
    for (const Case &lCase : kCases) {
        SCOPED_TRACE(lCase.mWhat);
        // Reads exactly as many floats as the row expects, so the row's length must not exceed
        // what the track holds.
        EXPECT_EQ(std::vector<float>(Tk3dsMotionValues(lCase.mTrack), Tk3dsMotionValues(lCase.mTrack) + lCase.mValues.size()),
                  lCase.mValues);
        EXPECT_EQ(lCase.mTrack.mKeys[0].mFrame, 0u);
    }
    EXPECT_EQ(mObject->mRotation.mHeader.mKeyCount, 2u);
    // The default morph name is a single space, not an empty string.
    EXPECT_STREQ(static_cast<const Tk3dsMorphName *>(mObject->mMorph.mValues)[0].mName, " ");
    EXPECT_FLOAT_EQ(mObject->mMorphSmooth, 24.0f);
    // A count of 0 leaves its track, a count given replaces it.
    EXPECT_EQ(mObject->mPosition.mHeader.mKeyCount, 0u);
    // 20 differs from the default of 60, so a track made anew by the second init would be noticed.
    static_cast<float *>(mCamera->mFov.mValues)[0] = 20.0f;
    Tk3dsInitCameraMotion(&mCamera, 3, 0, 0, 0);
    EXPECT_EQ(mCamera->mPosition.mHeader.mKeyCount, 3u);
    EXPECT_FLOAT_EQ(Tk3dsMotionValues(mCamera->mFov)[0], 20.0f);

    // Long tracks hold the default in every key, whatever the count.
    for (uint32_t lCount : {3u, 4u, 1000u, 1025u}) {
        SCOPED_TRACE(lCount);
        Tk3dsInitObjectMotion(&mObject, 0, lCount, lCount, 0, 0);
        const auto *lRotations = static_cast<const Tk3dsRotation *>(mObject->mRotation.mValues);
        const auto *lScales = static_cast<const Tk3dsPoint *>(mObject->mScale.mValues);
        // Counting the keys that hold the defaults gives one result per length; with 1025 keys, a
        // single wrong one shows as 1024 instead of 1025.
        uint32_t lDefaults = 0;
        for (uint32_t i = 0; i < lCount; ++i)
            lDefaults += lRotations[i].mAngle == 0.0f && lRotations[i].mZ == 1.0f && lScales[i].mX == 1.0f &&
                         lScales[i].mY == 1.0f && lScales[i].mZ == 1.0f;
        EXPECT_EQ(lDefaults, lCount);
    }

    // A null address raises ERR_INVALID_ARG instead of being written through.
    Tk3dsInitOmniMotion(nullptr, 1, 1);
    EXPECT_EQ(Errors(), (std::vector<int32_t>{ERR_INVALID_ARG}));
}

// Sends every kind of motion through a saved file and reads each one back twice, by position and
// by name.
TEST_F(Pqx3dsMotions, EveryKindRoundTripsThroughAFileByPositionAndName)
{
    FillAll();
    NewDatabase(kTk3dsMeshFile);
    PutAll();
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    const std::vector<unsigned char> lBytes = Saved("motions.3ds");
    ASSERT_FALSE(lBytes.empty());
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();

    // Only the dummy carries a bounding box, only the flagged object a smoothing angle.
    int lBoundBoxes = 0, lSmooths = 0, lPivots = 0, lInstances = 0;
    // Depth 3 is a chunk inside a node: the top is 0, KFDATA 1 and the node 2. Adding the
    // comparison result counts the matching lines.
    for (const std::string &lLine : RunChunkFixtures({"parse", File("motions.3ds")})) {
        lBoundBoxes += lLine.rfind("3 B014", 0) == 0;
        lSmooths += lLine.rfind("3 B015", 0) == 0;
        lPivots += lLine.rfind("3 B013", 0) == 0;
        lInstances += lLine.rfind("3 B011", 0) == 0;
    }
    EXPECT_EQ(lBoundBoxes, 1);
    EXPECT_EQ(lSmooths, 1);
    // Both objects have a pivot, the dummy too, while only the dummy has an instance name.
    EXPECT_EQ(lPivots, 2);
    EXPECT_EQ(lInstances, 1);

    // Replaces mDatabase by the file's content, so that the counts and gets below test what was
    // written.
    LoadedFile("motions.3ds");
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    EXPECT_EQ(Tk3dsCountObjectMotions(mDatabase), 2u);
    EXPECT_EQ(Tk3dsCountCameraMotions(mDatabase), 1u);
    EXPECT_EQ(Tk3dsCountSpotlightMotions(mDatabase), 1u);
    EXPECT_EQ(Tk3dsCountOmniMotions(mDatabase), 1u);
    Tk3dsStringList *lNames = nullptr;
    Tk3dsListObjectMotionNames(mDatabase, &lNames);
    // Must hold before mStrings[1] is read. The dummy is second because PutAll puts it after
    // "Box".
    ASSERT_EQ(lNames->mCount, 2u);
    EXPECT_STREQ(lNames->mStrings[1], "$$$DUMMY.d1");
    Tk3dsReleaseStringList(&lNames);

    // The first pass reads into null pointers. In the second the camera, spotlight and omni
    // records still hold the first result, so the gets have to refill existing records; only the
    // object record is released in between.
    for (int lByName = 0; lByName < 2; ++lByName) {
        SCOPED_TRACE(lByName ? "by name" : "by position");
        if (lByName) {
            Tk3dsGetObjectMotionByName(mDatabase, "Box", &mObjectBack);
            Tk3dsGetCameraMotionByName(mDatabase, "Cam", &mCameraBack);
            Tk3dsGetSpotlightMotionByName(mDatabase, "Spot", &mSpotBack);
            Tk3dsGetOmniMotionByName(mDatabase, "Omni", &mOmniBack);
        } else {
            Tk3dsGetObjectMotionByIndex(mDatabase, 0, &mObjectBack);
            Tk3dsGetCameraMotionByIndex(mDatabase, 0, &mCameraBack);
            Tk3dsGetSpotlightMotionByIndex(mDatabase, 0, &mSpotBack);
            Tk3dsGetOmniMotionByIndex(mDatabase, 0, &mOmniBack);
        }
        ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
        ASSERT_TRUE(mObjectBack && mCameraBack && mSpotBack && mOmniBack);
        Tk3dsExpectSameObject(*mObjectBack, *mObject);
        // "Box" went out as a parent id and came back as a name.
        Tk3dsExpectSameCamera(*mCameraBack, *mCamera);
        Tk3dsExpectSameSpot(*mSpotBack, *mSpot);
        Tk3dsExpectHeader(*mOmniBack, *mOmni);
        Tk3dsExpectTrack(mOmniBack->mColor, mOmni->mColor, sizeof(Tk3dsColorF), "omni colour");
        Tk3dsExpectTrack(mOmniBack->mPosition, mOmni->mPosition, sizeof(Tk3dsPoint), "omni position");
        Tk3dsReleaseObjectMotion(&mObjectBack);
    }
    // The lookup takes the full name with the instance, but the record gets the two parts back in
    // separate fields, as in mDummy.
    Tk3dsGetObjectMotionByName(mDatabase, "$$$DUMMY.d1", &mObjectBack);
    ASSERT_NE(mObjectBack, nullptr);
    Tk3dsExpectSameObject(*mObjectBack, *mDummy);
    EXPECT_FALSE(Tk3dsErrorPending());
}

TEST_F(Pqx3dsMotions, PutsReplaceTheirNodesAndWriteOnlyWhatIsSet)
{
    // A camera with a target and application data on both nodes, and another camera.
    const std::string lXData = Tk3dsJsonChunk(XDATA_SECTION, "", {Tk3dsJsonChunk(XDATA_ENTRY, "ab")});
    // The numbers after each name are the node's id and its parent's id, with -1 for none. Target
    // and camera share the name "Cam" and differ only in their tag.
    Loaded("cams.3ds",
           Tk3dsJsonChunk(M3DMAGIC, "",
                          {Tk3dsJsonChunk(KFDATA, "",
                                          {Tk3dsJsonNode(TARGET_NODE_TAG, "Cam", 0, -1, {lXData}),
                                           Tk3dsJsonNode(CAMERA_NODE_TAG, "Cam", 1, -1, {lXData}),
                                           Tk3dsJsonNode(CAMERA_NODE_TAG, "Other", 2, -1)})}));
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    FillAll();
    // Put twice to show that a put replaces nodes, whether they came from the file or from a put:
    // two cameras and one target remain. The database has no object "Box", yet naming it as the
    // parent raises no error.
    Tk3dsPutCameraMotion(mDatabase, mCamera);
    Tk3dsPutCameraMotion(mDatabase, mCamera);
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    EXPECT_EQ(Nodes(CAMERA_NODE_TAG).size(), 2u);
    ASSERT_EQ(Nodes(TARGET_NODE_TAG).size(), 1u);
    Tk3dsStringList *lNames = nullptr;
    Tk3dsListCameraMotionNames(mDatabase, &lNames);
    ASSERT_EQ(lNames->mCount, 2u);
    EXPECT_NE(std::string(lNames->mStrings[0]), lNames->mStrings[1]);
    Tk3dsReleaseStringList(&lNames);
    for (int32_t lTag : {TARGET_NODE_TAG, CAMERA_NODE_TAG}) {
        // The tag is needed besides the name, since both nodes of the pair are called "Cam".
        Tk3dsChunk *lNode = Tk3dsFindNode(mDatabase, "Cam", lTag);
        ASSERT_NE(lNode, nullptr);
        std::vector<int32_t> lTags = ChildTags(lNode);
        // Only the found tags are sorted, so the expected lists below must be written in ascending
        // tag order. XDATA_SECTION in both lists shows that application data outlives the
        // replacement.
        std::sort(lTags.begin(), lTags.end());
        EXPECT_EQ(lTags, lTag == TARGET_NODE_TAG
                             ? (std::vector<int32_t>{XDATA_SECTION, NODE_HDR, POS_TRACK_TAG, NODE_ID})
                             : (std::vector<int32_t>{XDATA_SECTION, NODE_HDR, POS_TRACK_TAG, FOV_TRACK_TAG,
                                                     ROLL_TRACK_TAG, NODE_ID}));
    }

    // Without target keys no target node is written, and none is read back.
    Tk3dsReleaseCameraMotion(&mCamera);
    Tk3dsInitCameraMotion(&mCamera, 1, 0, 0, 0);
    std::strcpy(mCamera->mName, "Cam");
    // Has no node to go into without target keys, so it is lost and reads back as 0. The put also
    // removes the target node already in the database.
    mCamera->mTargetFlags1 = 7;
    Tk3dsPutCameraMotion(mDatabase, mCamera);
    EXPECT_TRUE(Nodes(TARGET_NODE_TAG).empty());
    Tk3dsGetCameraMotionByName(mDatabase, "Cam", &mCameraBack);
    ASSERT_NE(mCameraBack, nullptr);
    EXPECT_EQ(mCameraBack->mTargetPosition.mHeader.mKeyCount, 0u);
    EXPECT_EQ(mCameraBack->mTargetFlags1, 0);
    EXPECT_EQ(mCameraBack->mFov.mHeader.mKeyCount, 0u);

    // Object nodes: PIVOT always, the other chunks only when their value asks for them.
    NewDatabase(kTk3dsMeshFile);
    // Borrows the read-back record as a source, for an object with no keys at all.
    Tk3dsInitObjectMotion(&mObjectBack, 0, 0, 0, 0, 0);
    std::strcpy(mObjectBack->mName, "Plain");
    Tk3dsPutObjectMotion(mDatabase, mObjectBack);
    Tk3dsPutObjectMotion(mDatabase, mObject);
    // A new name makes the next put add a node instead of replacing "Box". With the flag bit gone
    // MORPH_SMOOTH must be missing, although mMorphSmooth is still 30.
    std::strcpy(mObject->mName, "Unflagged");
    mObject->mFlags2 = 0;
    Tk3dsPutObjectMotion(mDatabase, mObject);
    Tk3dsPutObjectMotion(mDatabase, mDummy);
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    const std::vector<Tk3dsChunk *> lObjects = Nodes(OBJECT_NODE_TAG);
    ASSERT_EQ(lObjects.size(), 4u);
    // One list for each put above, in the same order: Plain, Box, Unflagged and the dummy. Both
    // sides are sorted before the comparison, so the order of chunks within a node does not
    // matter.
    const std::vector<std::vector<int32_t>> kExpected = {
        {NODE_ID, NODE_HDR, PIVOT},
        {NODE_ID, NODE_HDR, PIVOT, MORPH_SMOOTH, POS_TRACK_TAG, ROT_TRACK_TAG, SCL_TRACK_TAG, MORPH_TRACK_TAG,
         HIDE_TRACK_TAG},
        {NODE_ID, NODE_HDR, PIVOT, POS_TRACK_TAG, ROT_TRACK_TAG, SCL_TRACK_TAG, MORPH_TRACK_TAG, HIDE_TRACK_TAG},
        {NODE_ID, NODE_HDR, PIVOT, INSTANCE_NAME, BOUNDBOX, POS_TRACK_TAG},
    };
    for (size_t i = 0; i < lObjects.size(); ++i) {
        std::vector<int32_t> lTags = ChildTags(lObjects[i]);
        std::sort(lTags.begin(), lTags.end());
        std::vector<int32_t> lWanted = kExpected[i];
        std::sort(lWanted.begin(), lWanted.end());
        EXPECT_EQ(lTags, lWanted) << i;
    }
    // A hide track without keys is not written.
    EXPECT_EQ(std::count(kExpected[0].begin(), kExpected[0].end(), HIDE_TRACK_TAG), 0);

    // Cameras go into mesh files only, the other kinds into projects as well.
    NewDatabase(kTk3dsProjectFile);
    Tk3dsPutOmniMotion(mDatabase, mOmni);
    EXPECT_FALSE(Tk3dsErrorPending());
    // The error depends on the case: a camera in a project gives ERR_INVALID_DATA, while a
    // spotlight in a material library gives ERR_WRONG_DATABASE.
    Tk3dsPutCameraMotion(mDatabase, mCamera);
    EXPECT_EQ(Errors(), (std::vector<int32_t>{ERR_INVALID_DATA}));
    Tk3dsClearErrors();
    NewDatabase(kTk3dsMaterialFile);
    Tk3dsPutSpotlightMotion(mDatabase, mSpot);
    EXPECT_EQ(Errors(), (std::vector<int32_t>{ERR_WRONG_DATABASE}));
}

// Reads hand-built nodes that a put from these records would not produce, such as names longer
// than the fields and a spotlight without its target.
TEST_F(Pqx3dsMotions, FileNodesAreFoundAndCutToTheirFields)
{
    const std::string lLongParent(40, 'p');
    const std::string lLongName(63, 'n');
    // A track of 32 bytes: 2 of flags, 8 of further header values, a key count of 1, then the key
    // with frame 5, key flags 0 and the point (1, 2, 3). With key flags of 0 no spline floats
    // stand between the flags and the point.
    const std::string lTrack = Tk3dsJsonChunk(POS_TRACK_TAG, Tk3dsHexInt(0, 2) + Tk3dsHexInt(0, 8) + Tk3dsHexInt(1, 4) +
                                                                 Tk3dsHexInt(5, 4) + Tk3dsHexInt(0, 2) +
                                                                 Tk3dsHexFloats({1.0f, 2.0f, 3.0f}));
    Loaded("nodes.3ds",
           Tk3dsJsonChunk(M3DMAGIC, "",
                          {Tk3dsJsonChunk(KFDATA, "",
                                          {Tk3dsJsonNode(OBJECT_NODE_TAG, lLongParent, 0, -1),
                                           Tk3dsJsonNode(OBJECT_NODE_TAG, lLongName, 1, 0, {lTrack}),
                                           Tk3dsJsonNode(SPOTLIGHT_NODE_TAG, "Lone", 2, -1, {lTrack}),
                                           Tk3dsJsonNode(LIGHT_NODE_TAG, "Omni", 3, -1)})}));
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    Tk3dsGetObjectMotionByIndex(mDatabase, 1, &mObject);
    ASSERT_NE(mObject, nullptr);
    // Names are cut, not refused: 10 of the 63 characters stay in the object name and 22 of the 40
    // in the parent name. The parent is still found, since it is referred to by id 0.
    EXPECT_EQ(std::string(mObject->mName), lLongName.substr(0, 10));
    EXPECT_EQ(std::string(mObject->mParentName), lLongParent.substr(0, 22));
    ASSERT_EQ(mObject->mPosition.mHeader.mKeyCount, 1u);
    EXPECT_EQ(mObject->mPosition.mKeys[0].mFrame, 5u);
    EXPECT_FLOAT_EQ(Tk3dsMotionValues(mObject->mPosition)[2], 3.0f);
    // The node has no MORPH_SMOOTH, so the get gives 0 and not the 24 an init would set.
    EXPECT_FLOAT_EQ(mObject->mMorphSmooth, 0.0f);

    // A spotlight without its target node is found by name but not by position.
    Tk3dsGetSpotlightMotionByIndex(mDatabase, 0, &mSpot);
    EXPECT_EQ(mSpot, nullptr);
    Tk3dsGetSpotlightMotionByName(mDatabase, "Lone", &mSpot);
    ASSERT_NE(mSpot, nullptr);
    EXPECT_STREQ(mSpot->mName, "Lone");
    EXPECT_EQ(mSpot->mTargetPosition.mHeader.mKeyCount, 0u);
    // No node of the name, a position past the count: the record is left alone.
    Tk3dsGetOmniMotionByName(mDatabase, "Nobody", &mOmni);
    Tk3dsGetOmniMotionByIndex(mDatabase, 1, &mOmni);
    EXPECT_EQ(mOmni, nullptr);
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();

    // An object motion comes only from an object node.
    Tk3dsGetObjectMotionFromNode(Nodes(LIGHT_NODE_TAG)[0], &mObjectBack);
    EXPECT_EQ(Errors(), (std::vector<int32_t>{ERR_WRONG_OBJECT}));
    Tk3dsClearErrors();
    Tk3dsGetCameraMotionFromNodes(nullptr, nullptr, &mCamera);
    EXPECT_EQ(Errors(), (std::vector<int32_t>{ERR_INVALID_ARG}));
}

// Copies motions to a second database and deletes them from the first, by name and by index, and
// checks that target nodes follow their camera or spotlight.
TEST_F(Pqx3dsMotions, DeleteAndCopyCarryTheTargetAlong)
{
    FillAll();
    NewDatabase(kTk3dsMeshFile);
    PutAll();
    Tk3dsInitDatabase(&mOther);
    Tk3dsNewDatabase(mOther, kTk3dsMeshFile);
    Tk3dsCopyCameraMotionByIndex(mOther, mDatabase, 0);
    Tk3dsCopySpotlightMotion(mOther, mDatabase, "Spot");
    Tk3dsCopyObjectMotion(mOther, mDatabase, "$$$DUMMY.d1");
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    Tk3dsGetCameraMotionByName(mOther, "Cam", &mCameraBack);
    // Reading the spotlight by position also proves that its target was copied, because a
    // spotlight without a target node is not found that way.
    Tk3dsGetSpotlightMotionByIndex(mOther, 0, &mSpotBack);
    ASSERT_TRUE(mCameraBack && mSpotBack);
    // The copy still names "Box" as its parent, although that object was not copied to mOther.
    Tk3dsExpectSameCamera(*mCameraBack, *mCamera);
    Tk3dsExpectSameSpot(*mSpotBack, *mSpot);
    // Copying the dummy did not bring its parent along; the dummy is the only object there.
    EXPECT_EQ(Tk3dsCountObjectMotions(mOther), 1u);

    Tk3dsDeleteCameraMotion(mDatabase, "Cam");
    Tk3dsDeleteSpotlightMotionByIndex(mDatabase, 0);
    // Index 0 is "Box". The dummy moves up to index 0 after that and is what the get below finds.
    Tk3dsDeleteObjectMotionByIndex(mDatabase, 0);
    Tk3dsDeleteOmniMotion(mDatabase, "Omni");
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    EXPECT_TRUE(Nodes(TARGET_NODE_TAG).empty());
    EXPECT_TRUE(Nodes(L_TARGET_NODE_TAG).empty());
    // The counts are unsigned, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(Tk3dsCountCameraMotions(mDatabase) + Tk3dsCountSpotlightMotions(mDatabase) +
                  Tk3dsCountOmniMotions(mDatabase),
              0u);
    Tk3dsGetObjectMotionByIndex(mDatabase, 0, &mObjectBack);
    ASSERT_NE(mObjectBack, nullptr);
    EXPECT_STREQ(mObjectBack->mName, kTk3dsDummyObjectName);
}

/// An object motion with tracks of random lengths (some empty), spline fields, values and
/// morph names, and track headers carrying values a put does not keep.
void Tk3dsRandomObjectMotion(std::mt19937 &ioRandom, int pIndex, Tk3dsObjectMotion **outMotion)
{
    // Up to 40 keys for each track, with 0 included so that empty tracks occur. *outMotion should
    // be null on entry, since a count of 0 would leave the tracks of an existing record in place.
    std::uniform_int_distribution<uint32_t> lCount(0, 40);
    std::uniform_real_distribution<float> lFloat(-100.0f, 100.0f);
    // The order in which the five arguments are drawn is up to the compiler. That does no harm,
    // because both passes of the test run this same call and need only agree with each other.
    Tk3dsInitObjectMotion(outMotion, lCount(ioRandom), lCount(ioRandom), lCount(ioRandom), lCount(ioRandom),
                          lCount(ioRandom));
    Tk3dsObjectMotion &lMotion = **outMotion;
    // The index keeps names apart; a repeated name would make a put replace the earlier node. Odd
    // indices also get an instance name, so both forms are written.
    std::snprintf(lMotion.mName, sizeof lMotion.mName, "Obj%d", pIndex);
    if (pIndex % 2)
        std::snprintf(lMotion.mInstanceName, sizeof lMotion.mInstanceName, "i%d", pIndex);
    lMotion.mPivot = {lFloat(ioRandom), lFloat(ioRandom), lFloat(ioRandom)};
    for (Tk3dsTrack *lTrack : {&lMotion.mPosition, &lMotion.mRotation, &lMotion.mScale, &lMotion.mMorph, &lMotion.mHide}) {
        // mKeyCount is left alone, as it has to match the arrays made by the init.
        lTrack->mHeader.mFlags = uint16_t(ioRandom() & 0xffff);
        lTrack->mHeader.mValue1 = ioRandom();
        lTrack->mHeader.mValue2 = ioRandom();
        // Key flags decide which spline floats the file holds. Random values from 0 to 31
        // therefore give keys of different lengths in one track.
        for (uint32_t k = 0; k < lTrack->mHeader.mKeyCount; ++k)
            lTrack->mKeys[k] = {uint32_t(ioRandom() % 1000), uint16_t(ioRandom() & 0x1f), lFloat(ioRandom),
                                lFloat(ioRandom), lFloat(ioRandom), lFloat(ioRandom), lFloat(ioRandom)};
    }
    // Values are filled by type: points here, rotations and names below. The hide track is missing
    // because it has no values.
    for (Tk3dsTrack *lTrack : {&lMotion.mPosition, &lMotion.mScale})
        for (uint32_t k = 0; k < lTrack->mHeader.mKeyCount; ++k)
            static_cast<Tk3dsPoint *>(lTrack->mValues)[k] = {lFloat(ioRandom), lFloat(ioRandom), lFloat(ioRandom)};
    for (uint32_t k = 0; k < lMotion.mRotation.mHeader.mKeyCount; ++k)
        static_cast<Tk3dsRotation *>(lMotion.mRotation.mValues)[k] = {lFloat(ioRandom), lFloat(ioRandom),
                                                                      lFloat(ioRandom), lFloat(ioRandom)};
    for (uint32_t k = 0; k < lMotion.mMorph.mHeader.mKeyCount; ++k)
        std::snprintf(static_cast<Tk3dsMorphName *>(lMotion.mMorph.mValues)[k].mName, kTk3dsMorphNameLength,
                      "m%u", unsigned(ioRandom() % 100));
}

// Writes the same random scenes with both kinds of put and compares the saved files byte for byte.
TEST_F(Pqx3dsMotions, APutTakingTheTracksWritesTheBytesACopyingPutWrites)
{
    // A fixed seed makes every run build the same 20 rounds, so a failing round can be repeated.
    std::mt19937 lRandom(397);
    for (int lRound = 0; lRound < 20; ++lRound) {
        SCOPED_TRACE(lRound);
        std::vector<unsigned char> lFiles[2];
        // Drawn once per round and used to start a new generator in each pass, so both passes get
        // the same four objects.
        const uint32_t lSeed = lRandom();
        for (int lTaking = 0; lTaking < 2; ++lTaking) {
            std::mt19937 lScene(lSeed);
            NewDatabase(kTk3dsMeshFile);
            for (int n = 0; n < 4; ++n) {
                Tk3dsRandomObjectMotion(lScene, n, &mObject);
                if (!lTaking) {
                    Tk3dsPutObjectMotion(mDatabase, mObject);
                } else {
                    Tk3dsPutObjectMotionTakingTracks(mDatabase, mObject);
                    // Every track with keys went to the database; empty ones stay as they were.
                    for (const Tk3dsTrack *lTrack : {&mObject->mPosition, &mObject->mRotation, &mObject->mScale,
                                                     &mObject->mMorph, &mObject->mHide})
                        EXPECT_EQ(lTrack->mHeader.mKeyCount, 0u);
                    // Holds for a track that was taken as well as for one that was empty from the
                    // start.
                    EXPECT_EQ(mObject->mPosition.mKeys, nullptr);
                }
                // Required before the next object: a count of 0 in its init would otherwise keep
                // the tracks of this one.
                Tk3dsReleaseObjectMotion(&mObject);
            }
            ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
            lFiles[lTaking] = Saved("taking" + std::to_string(lTaking) + ".3ds");
        }
        // Keeps two failed saves from passing as equal files.
        ASSERT_FALSE(lFiles[0].empty());
        EXPECT_TRUE(lFiles[0] == lFiles[1]);
    }

    // A put that cannot write leaves the record's tracks with it.
    NewDatabase(kTk3dsMeshFile);
    Tk3dsInitObjectMotion(&mObject, 3, 3, 3, 0, 0);
    std::strcpy(mObject->mName, "Kept");
    // Any put is meant to do nothing while an error is pending, so pushing one by hand forces the
    // failure. The count and both arrays must then still be with the record, which is released by
    // the fixture.
    Tk3dsPushError(ERR_INVALID_DATA);
    Tk3dsPutObjectMotionTakingTracks(mDatabase, mObject);
    Tk3dsClearErrors();
    EXPECT_EQ(mObject->mRotation.mHeader.mKeyCount, 3u);
    EXPECT_NE(mObject->mRotation.mKeys, nullptr);
    EXPECT_NE(mObject->mRotation.mValues, nullptr);
}

} // namespace
} // namespace pqxsdk_2012_0::test
