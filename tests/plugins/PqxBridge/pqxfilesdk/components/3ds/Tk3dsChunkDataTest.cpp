/*
 * Checks how the toolkit reads, writes, copies and frees the records of 3DS chunks, down to the
 * byte. The input is packed by a script or spelled out in the test; the fixture opens it and reads
 * the chunk header, and the test then asks for the data. The toolkit keeps a current file and a
 * list of pending errors between calls, so loops reset that state before each case and a file is
 * selected before anything is written to it. A record belongs to its chunk and goes when the chunk
 * is released.
 */
#include "Tk3dsFixture.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkData.h"
#include "3ds/Tk3dsChunkIo.h"
#include "3ds/Tk3dsElements.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsPrimitives.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsStrings.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

/// Record chunks packed by chunk_fixtures.py, read by the toolkit and written back by it.
class Pqx3dsChunkData : public Tk3dsScratch
{
protected:
    /// Packs the record into "<name>" and gives its bytes.
    std::vector<unsigned char> Packed(const std::string &pName, const std::string &pRecord)
    {
        // The result is the bytes and not an open file, so that a test can cut or extend them
        // before ChunkOf opens them.
        RunChunkFixtures({"record", File(pName), pRecord});
        return ReadFileBytes(File(pName));
    }

    /// Opens the packed file and gives its top chunk, header read, data not read yet.
    Tk3dsChunk *ChunkOf(const std::string &pName, const std::vector<unsigned char> &pBytes)
    {
        Tk3dsFile *lFile = OpenBytes(pName, pBytes);
        if (!lFile)
            return nullptr;
        Tk3dsChunk *lChunk = nullptr;
        Tk3dsInitChunk(&lChunk);
        // The header read takes no file argument and works on the file that was just opened. It
        // must come before the data read, which relies on the tag and size found here.
        Tk3dsReadChunkHeader(lChunk, &lChunk->mSize);
        // The data read is given the chunk alone, so the chunk has to carry the slot of its file.
        lChunk->mFileSlot = lFile->mSlot;
        return lChunk;
    }

    /// Writes the chunk's header and record to a new file, its size patched, and gives the bytes.
    std::vector<unsigned char> Written(Tk3dsChunk *pChunk, const std::string &pName)
    {
        Tk3dsFile *lOut = Tk3dsOpenFile(File(pName).c_str(), "wb");
        if (!lOut)
            return {};
        // The header and patch calls name no file and go to the selected one, while the chunk's
        // own data goes by its output slot. Both must mean this file.
        Tk3dsSelectFile(lOut);
        pChunk->mOutputSlot = lOut->mSlot;
        // The size is not known until the data is out, so 0 holds its place. The chunk starts at
        // position 0, so the end position is also its size: a float record ends at 6 + 4 = 10, and
        // 10 is patched in. The patch has to come before the file is closed.
        Tk3dsWriteChunkHeader(pChunk->mTag, 0);
        Tk3dsWriteChunkData(pChunk);
        Tk3dsPatchChunkSize(0, Tk3dsGetFilePosition());
        Tk3dsCloseFile(lOut);
        return ReadFileBytes(File(pName));
    }
};

template <class T>
const T &Tk3dsRecordAs(const void *pData)
{
    // Nothing checks the cast: T must be the record type that belongs to the chunk's tag.
    return *static_cast<const T *>(pData);
}

// Compares exactly, without a tolerance. That works because the values used in these tests, such
// as 0.5 or 3.5, have an exact binary form; a value like 0.1 would need an f suffix to match.
void Tk3dsExpectPoint(const Tk3dsPoint &pPoint, float pX, float pY, float pZ)
{
    EXPECT_EQ(pPoint.mX, pX);
    EXPECT_EQ(pPoint.mY, pY);
    EXPECT_EQ(pPoint.mZ, pZ);
}

// The values are pasted in as they are, so they must already be valid JSON, with quotes around a
// lone string. Tag 4660 with "\"00\"" gives {"tag": 4660, "values": "00"}.
std::string Tk3dsRecordJson(int32_t pTag, const std::string &pValues)
{
    return "{\"tag\": " + std::to_string(pTag) + ", \"values\": " + pValues + "}";
}

// One row of the table: tags that share a record layout, one set of values for all of them, and
// the check of the record read. To cover a new tag with a known layout, add it to the row's tags.
struct Tk3dsRecordCase
{
    std::vector<int32_t> mTags;
    const char *mValues; // as chunk_fixtures.py packs them
    std::function<void(const void *)> mCheck;
};

// Runs the full round trip for every tag in the table: pack the values, read the record, check its
// fields, write it back and compare the bytes. The checks catch a field read into the wrong place,
// and the comparison catches a writer that disagrees with the reader.
TEST_F(Pqx3dsChunkData, EveryRecordKindReadsAndWritesItsBytes)
{
    const std::vector<Tk3dsRecordCase> lCases = {
        {{M3D_VERSION, SHADOW_RANGE, MESH_VERSION, KFCURTIME}, "[-123456]",
         [](const void *p) { EXPECT_EQ(Tk3dsRecordAs<Tk3dsLongRecord>(p).mValue, -123456); }},
        {{MASTER_SCALE, DL_MULTIPLIER, MORPH_SMOOTH}, "[2.5]",
         [](const void *p) { EXPECT_EQ(Tk3dsRecordAs<Tk3dsFloatRecord>(p).mValue, 2.5f); }},
        {{INT_PERCENTAGE, NODE_ID, MAT_SHADING}, "[-2]",
         [](const void *p) { EXPECT_EQ(Tk3dsRecordAs<Tk3dsShortRecord>(p).mValue, -2); }},
        {{MAT_MAP_TILING}, "[65535]",
         [](const void *p) { EXPECT_EQ(Tk3dsRecordAs<Tk3dsUShortRecord>(p).mValue, 65535); }},
        {{MESH_COLOR}, "[200]", [](const void *p) { EXPECT_EQ(Tk3dsRecordAs<Tk3dsByteRecord>(p).mValue, 200); }},
        {{COLOR_24, LIN_COLOR_24, MAT_MAP_RCOL}, "[255, 128, 0]",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsColor24>(p);
             EXPECT_EQ(r.mRed, 255);
             EXPECT_EQ(r.mGreen, 128);
             EXPECT_EQ(r.mBlue, 0);
         }},
        {{COLOR_F, LIN_COLOR_F}, "[0.5, 0.25, 1.0]",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsColorF>(p);
             EXPECT_EQ(r.mRed, 0.5f);
             EXPECT_EQ(r.mGreen, 0.25f);
             EXPECT_EQ(r.mBlue, 1.0f);
         }},
        {{O_CONSTS, N_DIRECT_LIGHT, PIVOT}, "[1.0, -2.0, 3.5]",
         [](const void *p) { Tk3dsExpectPoint(Tk3dsRecordAs<Tk3dsPointRecord>(p).mPoint, 1, -2, 3.5f); }},
        {{FOG, DISTANCE_CUE}, "[1.0, 0.5, 100.0, 0.75]",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsFogRecord>(p);
             EXPECT_EQ(r.mNearPlane, 1.0f);
             EXPECT_EQ(r.mNearDensity, 0.5f);
             EXPECT_EQ(r.mFarPlane, 100.0f);
             EXPECT_EQ(r.mFarDensity, 0.75f);
         }},
        {{LAYER_FOG}, "[-1.0, 5.0, 0.5, 4294967295]",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsLayerFogRecord>(p);
             EXPECT_EQ(r.mZMin, -1.0f);
             EXPECT_EQ(r.mZMax, 5.0f);
             EXPECT_EQ(r.mDensity, 0.5f);
             // The highest 32-bit value shows that the field is unsigned.
             EXPECT_EQ(r.mType, 0xFFFFFFFFu);
         }},
        // The file holds the width first, memory the target first.
        {{VIEW_TOP, VIEW_BOTTOM, VIEW_LEFT, VIEW_RIGHT, VIEW_FRONT, VIEW_BACK}, "[2.0, 1.0, 2.0, 3.0]",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsViewRecord>(p);
             Tk3dsExpectPoint(r.mTarget, 1, 2, 3);
             EXPECT_EQ(r.mWidth, 2.0f);
         }},
        {{VIEW_USER}, "[10.0, 20.0, 30.0, 40.0, 1.0, 2.0, 3.0]",
         [](const void *p) {
             // As in the fixed views, the target comes last in the values and the width first: 10
             // is the width, 20, 30 and 40 are the angles, and 1, 2, 3 the target.
             const auto &r = Tk3dsRecordAs<Tk3dsViewUserRecord>(p);
             Tk3dsExpectPoint(r.mTarget, 1, 2, 3);
             EXPECT_EQ(r.mWidth, 10.0f);
             EXPECT_EQ(r.mHorizontalAngle, 20.0f);
             EXPECT_EQ(r.mVerticalAngle, 30.0f);
             EXPECT_EQ(r.mBackAngle, 40.0f);
         }},
        {{DL_SPOTLIGHT}, "[1.0, 2.0, 3.0, 20.0, 40.0]",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsSpotlightRecord>(p);
             Tk3dsExpectPoint(r.mTarget, 1, 2, 3);
             EXPECT_EQ(r.mHotspot, 20.0f);
             EXPECT_EQ(r.mFalloff, 40.0f);
         }},
        {{DL_LOCAL_SHADOW2}, "[0.5, 3.0, 512]",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsLocalShadowRecord>(p);
             EXPECT_EQ(r.mBias, 0.5f);
             EXPECT_EQ(r.mFilter, 3.0f);
             EXPECT_EQ(r.mMapSize, 512);
         }},
        {{N_CAMERA}, "[1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 0.5, 35.0]",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsCameraRecord>(p);
             Tk3dsExpectPoint(r.mPosition, 1, 2, 3);
             Tk3dsExpectPoint(r.mTarget, 4, 5, 6);
             EXPECT_EQ(r.mRoll, 0.5f);
             EXPECT_EQ(r.mFocalLength, 35.0f);
         }},
        {{CAM_RANGES}, "[1.0, 1000.0]",
         [](const void *p) {
             EXPECT_EQ(Tk3dsRecordAs<Tk3dsCamRangesRecord>(p).mNear, 1.0f);
             EXPECT_EQ(Tk3dsRecordAs<Tk3dsCamRangesRecord>(p).mFar, 1000.0f);
         }},
        {{BOUNDBOX}, "[-1.0, -2.0, -3.0, 1.0, 2.0, 3.0]",
         [](const void *p) {
             Tk3dsExpectPoint(Tk3dsRecordAs<Tk3dsBoundBoxRecord>(p).mMin, -1, -2, -3);
             Tk3dsExpectPoint(Tk3dsRecordAs<Tk3dsBoundBoxRecord>(p).mMax, 1, 2, 3);
         }},
        {{KFSEG}, "[-5, 100]",
         [](const void *p) {
             EXPECT_EQ(Tk3dsRecordAs<Tk3dsKfSegRecord>(p).mFirst, -5);
             EXPECT_EQ(Tk3dsRecordAs<Tk3dsKfSegRecord>(p).mLast, 100);
         }},
        {{VIEWPORT_LAYOUT}, "[1, 2, 3, 4, 5, 6, -7]",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsViewportLayoutRecord>(p);
             for (int i = 0; i < 6; ++i)
                 EXPECT_EQ(r.mValues[i], i + 1);
             EXPECT_EQ(r.mValues[6], -7);
         }},
        {{VIEWPORT_SIZE}, "[0, 10, 640, 65535]",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsViewportSizeRecord>(p);
             EXPECT_EQ(r.mValues[1], 10);
             EXPECT_EQ(r.mValues[2], 640);
             // Read as a signed 16-bit number this would be -1.
             EXPECT_EQ(r.mValues[3], 65535);
         }},
        // A three-letter name still fills the whole 64-byte field.
        {{VIEWPORT_DATA, VIEWPORT_DATA_3}, R"([1, 2, 3, 4, 5, 6, 7, 1.5, 1.0, 2.0, 3.0, 0.5, 0.25, "cam"])",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsViewportDataRecord>(p);
             EXPECT_EQ(r.mValues[6], 7);
             EXPECT_EQ(r.mZoom, 1.5f);
             Tk3dsExpectPoint(r.mCenter, 1, 2, 3);
             EXPECT_EQ(r.mHorizontalAngle, 0.5f);
             EXPECT_EQ(r.mVerticalAngle, 0.25f);
             ASSERT_NE(r.mCameraName, nullptr);
             EXPECT_STREQ(r.mCameraName, "cam");
         }},
        {{MAT_ACUBIC}, "[-1, 2, -3, 4000000000, 7]",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsAcubicRecord>(p);
             EXPECT_EQ(r.mShadeLevel, -1);
             EXPECT_EQ(r.mAntiAlias, 2);
             EXPECT_EQ(r.mFlags, -3);
             // 4000000000 does not fit a signed 32-bit field, whereas the flags just before it
             // must keep their sign.
             EXPECT_EQ(r.mMapSize, 4000000000u);
             EXPECT_EQ(r.mFrameInterval, 7u);
         }},
        {{MESH_MATRIX}, "[1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 5.0, 6.0, 7.0]",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsMeshMatrixRecord>(p);
             EXPECT_EQ(r.mValues[0], 1.0f);
             EXPECT_EQ(r.mValues[4], 1.0f);
             EXPECT_EQ(r.mValues[11], 7.0f);
         }},
        {{MESH_TEXTURE_INFO},
         "[3, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0, 13.0, 14.0, 15.0, 16.0, 17.0, 18.0, 19.0, "
         "20.0, 21.0]",
         [](const void *p) {
             // The 21 floats count up from 1, so a field read one place off shows at once: tiling
             // takes 1 and 2, the icon 3 to 5, scaling 6, the matrix 7 to 18, and the last three
             // sizes 19 to 21.
             const auto &r = Tk3dsRecordAs<Tk3dsMeshTextureInfoRecord>(p);
             EXPECT_EQ(r.mMapType, 3);
             EXPECT_EQ(r.mTileX, 1.0f);
             EXPECT_EQ(r.mTileY, 2.0f);
             Tk3dsExpectPoint(r.mIcon, 3, 4, 5);
             EXPECT_EQ(r.mScaling, 6.0f);
             EXPECT_EQ(r.mMatrix[0], 7.0f);
             EXPECT_EQ(r.mMatrix[11], 18.0f);
             EXPECT_EQ(r.mPlanarWidth, 19.0f);
             EXPECT_EQ(r.mPlanarHeight, 20.0f);
             EXPECT_EQ(r.mCylinderHeight, 21.0f);
         }},
        {{NAMED_OBJECT, BIT_MAP, VIEW_CAMERA, PROC_NAME, DL_SPOT_PROJECTOR, DL_EXCLUDE, MAT_NAME, MAT_MAPNAME,
          INSTANCE_NAME},
         R"(["Box01"])", [](const void *p) { EXPECT_STREQ(Tk3dsRecordAs<Tk3dsNameRecord>(p).mName, "Box01"); }},
        // Bounded by the chunk's size, not by 63.
        {{XDATA_APPNAME, XDATA_STRING}, R"(["a string of more than sixty-three characters, a string of more than 63"])",
         [](const void *p) {
             EXPECT_STREQ(Tk3dsRecordAs<Tk3dsNameRecord>(p).mName,
                          "a string of more than sixty-three characters, a string of more than 63");
         }},
        {{MSH_BOXMAP}, R"(["front", "back", "left", "right", "top", "bottom"])",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsBoxMapRecord>(p);
             EXPECT_STREQ(r.mNames[0], "front");
             EXPECT_STREQ(r.mNames[5], "bottom");
         }},
        {{NODE_HDR}, R"(["Box01", 16384, 3, -1])",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsNodeHeaderRecord>(p);
             EXPECT_STREQ(r.mName, "Box01");
             EXPECT_EQ(r.mFlags1, 16384);
             EXPECT_EQ(r.mFlags2, 3);
             EXPECT_EQ(r.mParentIndex, -1);
         }},
        {{KFHDR}, R"([5, "scene.3ds", 100])",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsKfHeaderRecord>(p);
             EXPECT_EQ(r.mRevision, 5);
             EXPECT_STREQ(r.mFileName, "scene.3ds");
             EXPECT_EQ(r.mAnimationLength, 100);
         }},
        {{POINT_ARRAY}, "[[1.0, 2.0, 3.0], [-4.0, 5.0, 6.0]]",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsPointArrayRecord>(p);
             // An ASSERT returns from this lambda alone. It keeps a wrong count from leading to an
             // index past the array, and the loop outside still goes on to write the record back.
             ASSERT_EQ(r.mCount, 2);
             Tk3dsExpectPoint(r.mPoints[1], -4, 5, 6);
         }},
        {{POINT_FLAG_ARRAY}, "[1, -1, 7]",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsPointFlagArrayRecord>(p);
             ASSERT_EQ(r.mCount, 3);
             EXPECT_EQ(r.mFlags[1], -1);
             EXPECT_EQ(r.mFlags[2], 7);
         }},
        {{FACE_ARRAY}, "[[0, 1, 2, 7], [2, 3, 65535, 0]]",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsFaceArrayRecord>(p);
             ASSERT_EQ(r.mCount, 2);
             EXPECT_EQ(r.mFaces[0].mFlags, 7);
             // 65535 is the highest index a 16-bit vertex number can hold, and it must not come
             // back negative.
             EXPECT_EQ(r.mFaces[1].mV3, 65535);
         }},
        {{TEX_VERTS}, "[[0.5, 0.25], [1.0, 0.0]]",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsTexVertsRecord>(p);
             ASSERT_EQ(r.mCount, 2);
             EXPECT_EQ(r.mTexVerts[0].mU, 0.5f);
             EXPECT_EQ(r.mTexVerts[0].mV, 0.25f);
         }},
        {{MSH_MAT_GROUP}, R"(["Red", [4, 0, 9]])",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsMatGroupRecord>(p);
             EXPECT_STREQ(r.mMaterialName, "Red");
             ASSERT_EQ(r.mCount, 3);
             EXPECT_EQ(r.mFaces[2], 9);
         }},
        {{MSH_MAT_GROUP}, R"(["Red", []])",
         [](const void *p) {
             EXPECT_EQ(Tk3dsRecordAs<Tk3dsMatGroupRecord>(p).mCount, 0);
             // An empty group has no array at all, so code that walks the faces must go by the
             // count and not by the pointer.
             EXPECT_EQ(Tk3dsRecordAs<Tk3dsMatGroupRecord>(p).mFaces, nullptr);
         }},
        {{SMOOTH_GROUP}, "[1, 2, 4294967295]",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsSmoothGroupRecord>(p);
             ASSERT_EQ(r.mCount, 3);
             EXPECT_EQ(r.mGroups[2], 0xFFFFFFFFu);
         }},
        {{PROC_DATA, MAT_SXP_TEXT_DATA, MAT_SXP_REFL_MASKDATA}, R"("00ff10")",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsSizedBlockRecord>(p);
             // The hex text "00ff10" stands for three bytes. The first is zero, so the length has
             // to come from the size, and the bytes are compared with memcmp and not as a string.
             ASSERT_EQ(r.mSize, 3u);
             EXPECT_EQ(std::memcmp(r.mData, "\x00\xff\x10", 3), 0);
         }},
        {{POS_TRACK_TAG, SCL_TRACK_TAG}, "[3, 7, 9, [[0, 0, [], [1.0, 2.0, 3.0]], [10, 31, [1.0, 2.0, 3.0, 4.0, 5.0], [4.0, 5.0, 6.0]]]]",
         [](const void *p) {
             // The values are the track's flags, two numbers and a list of keys; a key is its
             // frame, its flags, the optional floats and the value. The second key has flags 31,
             // five bits set, so five floats follow, and the fifth lands in mEaseFrom. Keys and
             // values sit in two parallel arrays with the same index.
             const auto &r = Tk3dsRecordAs<Tk3dsTrack>(p);
             EXPECT_EQ(r.mHeader.mFlags, 3);
             EXPECT_EQ(r.mHeader.mValue1, 7u);
             EXPECT_EQ(r.mHeader.mValue2, 9u);
             ASSERT_EQ(r.mHeader.mKeyCount, 2u);
             EXPECT_EQ(r.mKeys[1].mFrame, 10u);
             EXPECT_EQ(r.mKeys[1].mEaseFrom, 5.0f);
             Tk3dsExpectPoint(static_cast<const Tk3dsPoint *>(r.mValues)[1], 4, 5, 6);
         }},
        {{ROT_TRACK_TAG}, "[0, 0, 0, [[0, 4, [0.5], [1.5, 0.0, 0.0, 1.0]]]]",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsTrack>(p);
             ASSERT_EQ(r.mHeader.mKeyCount, 1u);
             // Flags 4 announce one float, and it goes to the bias, not to the first field of the
             // key.
             EXPECT_EQ(r.mKeys[0].mBias, 0.5f);
             // A rotation holds the angle first and the axis after it: 1.5 about (0, 0, 1).
             EXPECT_EQ(static_cast<const Tk3dsRotation *>(r.mValues)[0].mAngle, 1.5f);
             EXPECT_EQ(static_cast<const Tk3dsRotation *>(r.mValues)[0].mZ, 1.0f);
         }},
        {{COL_TRACK_TAG}, "[0, 0, 0, [[5, 0, [], [1.0, 0.5, 0.25]]]]",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsTrack>(p);
             ASSERT_EQ(r.mHeader.mKeyCount, 1u);
             EXPECT_EQ(static_cast<const Tk3dsColorF *>(r.mValues)[0].mBlue, 0.25f);
         }},
        {{FOV_TRACK_TAG, ROLL_TRACK_TAG, HOT_TRACK_TAG, FALL_TRACK_TAG}, "[0, 0, 0, [[0, 0, [], 45.0], [20, 2, [0.5], 60.0]]]",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsTrack>(p);
             ASSERT_EQ(r.mHeader.mKeyCount, 2u);
             // Flags 2 stand for the continuity, so the single float 0.5 belongs there.
             EXPECT_EQ(r.mKeys[1].mContinuity, 0.5f);
             EXPECT_EQ(static_cast<const float *>(r.mValues)[1], 60.0f);
         }},
        // A morph target name of 12 characters fills its 13-byte slot.
        {{MORPH_TRACK_TAG}, R"([0, 0, 0, [[0, 0, [], "TwelveLetter"]]])",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsTrack>(p);
             ASSERT_EQ(r.mHeader.mKeyCount, 1u);
             EXPECT_STREQ(static_cast<const Tk3dsMorphName *>(r.mValues)[0].mName, "TwelveLetter");
         }},
        {{HIDE_TRACK_TAG}, "[0, 0, 0, [[0, 0, [], []], [30, 0, [], []]]]",
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsTrack>(p);
             ASSERT_EQ(r.mHeader.mKeyCount, 2u);
             EXPECT_EQ(r.mKeys[1].mFrame, 30u);
             // A key of a hide track is a frame without a value, so the track has keys but no
             // value array.
             EXPECT_EQ(r.mValues, nullptr);
         }},
        {{0x1234, NULL_CHUNK, SMAGIC, LMAGIC, MATMAGIC, XDATA_FLOAT}, R"("deadbeef")",
         [](const void *p) { EXPECT_EQ(std::memcmp(p, "\xde\xad\xbe\xef", 4), 0); }},
    };
    for (const Tk3dsRecordCase &lCase : lCases) {
        for (int32_t lTag : lCase.mTags) {
            const std::string lWhat = std::string(Tk3dsChunkTagName(lTag)) + " " + lCase.mValues;
            // An error left by an earlier tag would otherwise still be pending and fail this one.
            Tk3dsResetState();
            const std::vector<unsigned char> lPacked = Packed("record.3ds", Tk3dsRecordJson(lTag, lCase.mValues));
            Tk3dsChunk *lChunk = ChunkOf("record.3ds", lPacked);
            ASSERT_NE(lChunk, nullptr) << lWhat;
            const void *lRecord = Tk3dsReadChunkData(lChunk);
            ASSERT_FALSE(Tk3dsErrorPending()) << lWhat;
            ASSERT_NE(lRecord, nullptr) << lWhat;
            {
                // The checks do not know which tag they run for, so the trace adds it to their
                // failures. The inner block ends the trace before the write-back, whose messages
                // name the case themselves.
                SCOPED_TRACE(lWhat);
                lCase.mCheck(lRecord);
            }
            // NULL_CHUNK is never written; every other record writes the bytes it was read from.
            const std::vector<unsigned char> lWritten = Written(lChunk, "written.3ds");
            EXPECT_FALSE(Tk3dsErrorPending()) << lWhat;
            // Written puts the header out itself, so 6 bytes remain for this tag: the four data
            // bytes that were read are left out.
            if (lTag == NULL_CHUNK)
                EXPECT_EQ(lWritten.size(), kTk3dsChunkHeaderSize) << lWhat;
            else
                EXPECT_EQ(lWritten, lPacked) << lWhat;
            Tk3dsReleaseChunk(&lChunk);
        }
    }
}

// Three cases where the shape of the data depends on something other than the tag: the flags of a
// key, the size of a smoothing chunk, and a raw chunk with no data.
TEST_F(Pqx3dsChunkData, ShapesOfSingleRecords)
{
    // A key header with flags 0x05 holds tension and bias only: 4 + 2 + 4 + 4 bytes.
    Tk3dsFile *lOut = Tk3dsOpenFile(File("key.bin").c_str(), "wb");
    ASSERT_NE(lOut, nullptr);
    Tk3dsSelectFile(lOut);
    // All five floats are set, but flags 0x05 are the bits 1 and 4, tension and bias. So 1.0 and
    // 3.0 reach the file, and 2.0, 4.0 and 5.0 do not.
    const Tk3dsKeyHeader lKey = {9, 0x05, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    Tk3dsWriteKeyHeader(&lKey);
    Tk3dsCloseFile(lOut);
    const std::vector<unsigned char> lKeyBytes = ReadFileBytes(File("key.bin"));
    EXPECT_EQ(lKeyBytes.size(), 14u);
    // Opening the bytes also makes them the current file, which the key read below depends on.
    ASSERT_NE(OpenBytes("key.bin", lKeyBytes), nullptr);
    // Left uninitialised on purpose of the checks below: the zeros they expect must come from the
    // read, which has to set the fields that the flags leave out.
    Tk3dsKeyHeader lRead;
    Tk3dsReadKeyHeader(&lRead);
    EXPECT_EQ(lRead.mFrame, 9u);
    EXPECT_EQ(lRead.mTension, 1.0f);
    EXPECT_EQ(lRead.mBias, 3.0f);
    EXPECT_EQ(lRead.mContinuity, 0.0f);
    EXPECT_EQ(lRead.mEaseTo, 0.0f);
    EXPECT_EQ(lRead.mEaseFrom, 0.0f);
    EXPECT_FALSE(Tk3dsErrorPending());

    // The count of a smoothing group follows from the size, rounded down: a byte short of a
    // mask is not read.
    struct Tk3dsSmoothCase
    {
        // The size in the header, which counts the 6 header bytes too.
        uint32_t mSize;
        uint16_t mCount;
    };
    // A mask takes 4 bytes: (18 - 6) / 4 = 3, (19 - 6) / 4 = 3 with one byte over, and (17 - 6) /
    // 4 = 2. The values give four masks, so the stated size and not the data sets the count.
    for (const Tk3dsSmoothCase &lCase : {Tk3dsSmoothCase{18, 3}, Tk3dsSmoothCase{19, 3}, Tk3dsSmoothCase{17, 2}}) {
        Tk3dsResetState();
        const std::vector<unsigned char> lPacked = Packed(
            "smooth.3ds", R"({"tag": 16720, "values": [1, 2, 3, 4], "size": )" + std::to_string(lCase.mSize) + "}");
        Tk3dsChunk *lChunk = ChunkOf("smooth.3ds", lPacked);
        const auto *lGroup = static_cast<const Tk3dsSmoothGroupRecord *>(Tk3dsReadChunkData(lChunk));
        ASSERT_NE(lGroup, nullptr);
        EXPECT_EQ(lGroup->mCount, lCase.mCount) << lCase.mSize;
        // The masks are 1, 2, 3, 4 in order, so the last one kept equals the count: with three
        // masks, mGroups[2] is 3.
        EXPECT_EQ(lGroup->mGroups[lCase.mCount - 1], lCase.mCount);
        EXPECT_FALSE(Tk3dsErrorPending());
        Tk3dsReleaseChunk(&lChunk);
    }

    // A raw chunk of six bytes has no record.
    Tk3dsResetState();
    Tk3dsChunk *lEmpty = ChunkOf("empty.3ds", Packed("empty.3ds", R"({"tag": 4660, "values": ""})"));
    // Null without a pending error means that there was nothing to read. A caller has to ask for
    // the error to tell this from a failure.
    EXPECT_EQ(Tk3dsReadChunkData(lEmpty), nullptr);
    EXPECT_FALSE(Tk3dsErrorPending());
    Tk3dsReleaseChunk(&lEmpty);
}

// Covers the tags whose file data and memory record do not match: containers, which have no
// record, and the parent name, which has one that the file functions pass over.
TEST_F(Pqx3dsChunkData, MemoryOnlyAndContainerRecords)
{
    // Containers read no record and write nothing.
    Tk3dsChunk *lMdata = ChunkOf("mdata.3ds", {0x3D, 0x3D, 12, 0, 0, 0, 0x3E, 0x3D, 6, 0, 0, 0});
    EXPECT_EQ(Tk3dsReadChunkData(lMdata), nullptr);
    EXPECT_EQ(Tk3dsAllocChunkData(lMdata), nullptr);
    // The input has 12 bytes, a header and one empty sub-chunk, but 6 come out. Writing a chunk's
    // data does not write its sub-chunks; whoever walks the tree has to do that.
    EXPECT_EQ(Written(lMdata, "mdata-out.3ds").size(), kTk3dsChunkHeaderSize);
    EXPECT_FALSE(Tk3dsErrorPending());

    // A parent name lives in memory only: nothing is read from a file or written to one.
    Tk3dsChunk *lParent = ChunkOf("parent.3ds", {0xF0, 0x80, 10, 0, 0, 0, 'a', 'b', 'c', 0});
    EXPECT_EQ(Tk3dsReadChunkData(lParent), nullptr);
    // The read made no record although the file holds "abc", so it has to be allocated before a
    // name can be set.
    auto *lName = static_cast<Tk3dsNameRecord *>(Tk3dsAllocChunkData(lParent));
    ASSERT_NE(lName, nullptr);
    // The name is a heap copy because the record owns it and it is freed with the chunk; a literal
    // must not be put here.
    lName->mName = Tk3dsStrDup("Box01");
    EXPECT_EQ(Written(lParent, "parent-out.3ds").size(), kTk3dsChunkHeaderSize);
    // This chunk is on the stack, so its data is freed with Tk3dsFreeChunkData, not with
    // Tk3dsReleaseChunk, which is for chunks made by Tk3dsInitChunk. It starts zeroed and gets its
    // tag first, since the tag says what kind of record it holds.
    Tk3dsChunk lCopy = {};
    lCopy.mTag = PARENT_NAME;
    Tk3dsCopyChunkData(lParent, &lCopy);
    ASSERT_NE(lCopy.mData, nullptr);
    EXPECT_STREQ(static_cast<Tk3dsNameRecord *>(lCopy.mData)->mName, "Box01");
    // Different pointers with equal text show that the string itself was copied; a shared one
    // would be freed twice.
    EXPECT_NE(static_cast<Tk3dsNameRecord *>(lCopy.mData)->mName, lName->mName);
    Tk3dsFreeChunkData(&lCopy);
    EXPECT_EQ(lCopy.mData, nullptr);
    EXPECT_FALSE(Tk3dsErrorPending());
    Tk3dsReleaseChunk(&lParent);
    Tk3dsReleaseChunk(&lMdata);
}

// Copies records that hold arrays, then frees the copy before the source. Each array must have
// been duplicated, or the source would be left pointing at freed memory.
TEST_F(Pqx3dsChunkData, CopiedArraysAreOwnedByTheCopy)
{
    Tk3dsChunk *lSource = ChunkOf("points.3ds", Packed("points.3ds", Tk3dsRecordJson(POINT_ARRAY, "[[1.0, 2.0, 3.0]]")));
    ASSERT_NE(Tk3dsReadChunkData(lSource), nullptr);
    Tk3dsChunk lCopy = {};
    lCopy.mTag = POINT_ARRAY;
    Tk3dsCopyChunkData(lSource, &lCopy);
    const auto *lOriginal = static_cast<const Tk3dsPointArrayRecord *>(lSource->mData);
    const auto *lCopied = static_cast<const Tk3dsPointArrayRecord *>(lCopy.mData);
    ASSERT_NE(lCopied, nullptr);
    EXPECT_EQ(lCopied->mCount, 1);
    EXPECT_NE(lCopied->mPoints, lOriginal->mPoints);
    Tk3dsFreeChunkData(&lCopy);
    // The source is intact (the sanitizer build sees any use of freed memory here).
    Tk3dsExpectPoint(lOriginal->mPoints[0], 1, 2, 3);

    // A track copies its keys and values.
    Tk3dsChunk *lTrack = ChunkOf("track.3ds", Packed("track.3ds", Tk3dsRecordJson(MORPH_TRACK_TAG,
                                                                                  R"([0, 0, 0, [[0, 0, [], "Box01"]]])")));
    ASSERT_NE(Tk3dsReadChunkData(lTrack), nullptr);
    Tk3dsChunk lTrackCopy = {};
    lTrackCopy.mTag = MORPH_TRACK_TAG;
    Tk3dsCopyChunkData(lTrack, &lTrackCopy);
    const auto *lTrackRecord = static_cast<const Tk3dsTrack *>(lTrackCopy.mData);
    ASSERT_NE(lTrackRecord, nullptr);
    // The outer record being new is not enough: the key array inside it must be a separate one
    // too.
    EXPECT_NE(lTrackRecord->mKeys, static_cast<const Tk3dsTrack *>(lTrack->mData)->mKeys);
    EXPECT_STREQ(static_cast<const Tk3dsMorphName *>(lTrackRecord->mValues)[0].mName, "Box01");
    Tk3dsFreeChunkData(&lTrackCopy);
    EXPECT_FALSE(Tk3dsErrorPending());
    Tk3dsReleaseChunk(&lTrack);
    Tk3dsReleaseChunk(&lSource);
}

// Feeds the reader records that end early or claim more than they hold. It must report the right
// error and still leave a record whose fields are all set: with what was read before the failure,
// and with defaults after it.
TEST_F(Pqx3dsChunkData, FailedReadsLeaveInitialisedFields)
{
    struct Tk3dsShortCase
    {
        const char *mWhat;
        std::string mRecord;
        // SIZE_MAX keeps the whole record, and the loop then puts another chunk behind it. Smaller
        // numbers are written as sums of the parts kept: 6 + 2 + 8 is the header, the count and
        // one face.
        size_t mCut; // bytes of the packed file kept
        std::function<void(const void *)> mCheck;
        int32_t mError;
    };
    const std::vector<Tk3dsShortCase> lCases = {
        {"second face cut", Tk3dsRecordJson(FACE_ARRAY, "[[3, 4, 5, 6], [7, 8, 9, 1]]"), 6 + 2 + 8,
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsFaceArrayRecord>(p);
             // The count stays at 2 although one face was read, so the second must hold values
             // that can be used: the vertices 0, 1, 2 and no flags.
             ASSERT_EQ(r.mCount, 2);
             EXPECT_EQ(r.mFaces[0].mV1, 3);
             EXPECT_EQ(r.mFaces[1].mV1, 0);
             EXPECT_EQ(r.mFaces[1].mV2, 1);
             EXPECT_EQ(r.mFaces[1].mV3, 2);
             EXPECT_EQ(r.mFaces[1].mFlags, 0);
         },
         ERR_READING_FILE},
        {"track header cut", Tk3dsRecordJson(POS_TRACK_TAG, "[3, 0, 0, []]"), 6 + 2,
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsTrack>(p);
             EXPECT_EQ(r.mHeader.mFlags, 3);
             // The cut comes right after the flags, so this 1 is a default and not from the file.
             // No keys are allocated yet, so the count cannot be relied on without looking at
             // mKeys.
             EXPECT_EQ(r.mHeader.mKeyCount, 1u);
             EXPECT_EQ(r.mKeys, nullptr);
         },
         ERR_READING_FILE},
        // The keys before the cut come whole, the cut key has the fields before the cut.
        {"second key cut in its value",
         Tk3dsRecordJson(POS_TRACK_TAG,
                         "[0, 0, 0, [[0, 0, [], [1.0, 2.0, 3.0]], [10, 31, [1.0, 2.0, 3.0, 4.0, 5.0], [4.0, 5.0, 6.0]]]]"),
         6 + 14 + (6 + 12) + (6 + 20 + 4),
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsTrack>(p);
             ASSERT_EQ(r.mHeader.mKeyCount, 2u);
             Tk3dsExpectPoint(static_cast<const Tk3dsPoint *>(r.mValues)[0], 1, 2, 3);
             EXPECT_EQ(r.mKeys[1].mFrame, 10u);
             EXPECT_EQ(r.mKeys[1].mEaseFrom, 5.0f);
             // The cut keeps 4 of the 12 bytes of this point: x is read as 4, while y and z stay
             // 0. The key's frame and its five floats lie before the cut and are whole.
             Tk3dsExpectPoint(static_cast<const Tk3dsPoint *>(r.mValues)[1], 4, 0, 0);
         },
         ERR_READING_FILE},
        {"name without its NUL", Tk3dsRecordJson(NAMED_OBJECT, "[\"" + std::string(70, 'n') + "\"]"), 6 + 70,
         [](const void *p) { EXPECT_EQ(Tk3dsRecordAs<Tk3dsNameRecord>(p).mName, nullptr); }, ERR_READING_FILE},
        {"morph name of 13 characters", Tk3dsRecordJson(MORPH_TRACK_TAG, R"([0, 0, 0, [[0, 0, [], "ThirteenChars"]]])"),
         SIZE_MAX, [](const void *p) { ASSERT_EQ(Tk3dsRecordAs<Tk3dsTrack>(p).mHeader.mKeyCount, 1u); },
         ERR_READING_FILE},
        // More points claimed than the chunk holds: the points inside are kept, nothing is read
        // from the chunk after it.
        {"points claimed past the chunk",
         R"({"tag": 16656, "values": [[1.0, 2.0, 3.0], [4.0, 5.0, 6.0]], "count": 1000})", SIZE_MAX,
         [](const void *p) {
             const auto &r = Tk3dsRecordAs<Tk3dsPointArrayRecord>(p);
             // The file claims 1000 points, but the chunk has room for two, so the count is
             // lowered to what was really read.
             ASSERT_EQ(r.mCount, 2);
             Tk3dsExpectPoint(r.mPoints[1], 4, 5, 6);
         },
         ERR_INVALID_CHUNK},
        {"indices claimed past the chunk", R"({"tag": 16688, "values": ["Red", [1, 2]], "count": 65535})", SIZE_MAX,
         [](const void *p) { EXPECT_EQ(Tk3dsRecordAs<Tk3dsMatGroupRecord>(p).mCount, 2); }, ERR_INVALID_CHUNK},
        {"keys claimed past the chunk", R"({"tag": 45088, "values": [0, 0, 0, []], "count": 2147483647})", SIZE_MAX,
         [](const void *p) {
             // No key fits after the track header, so the claimed 2147483647 becomes 0 and no key
             // array is allocated.
             EXPECT_EQ(Tk3dsRecordAs<Tk3dsTrack>(p).mHeader.mKeyCount, 0u);
             EXPECT_EQ(Tk3dsRecordAs<Tk3dsTrack>(p).mKeys, nullptr);
         },
         ERR_INVALID_CHUNK},
    };
    for (const Tk3dsShortCase &lCase : lCases) {
        Tk3dsResetState();
        std::vector<unsigned char> lBytes = Packed("short.3ds", lCase.mRecord);
        if (lCase.mCut < lBytes.size())
            lBytes.resize(lCase.mCut);
        // Past a whole record another chunk follows, which no read may reach into.
        else
            lBytes.insert(lBytes.end(), {0x02, 0x00, 10, 0, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F});
        Tk3dsChunk *lChunk = ChunkOf("short.3ds", lBytes);
        Tk3dsReadChunkData(lChunk);
        // Asks for the first error, the one that names the cause; anything reported later may just
        // follow from it.
        EXPECT_EQ(FirstError(), lCase.mError) << lCase.mWhat;
        // Looks at the chunk and not at the result of the read, because the record has to stay
        // with the chunk after a failure.
        ASSERT_NE(lChunk->mData, nullptr) << lCase.mWhat;
        {
            SCOPED_TRACE(lCase.mWhat);
            lCase.mCheck(lChunk->mData);
        }
        Tk3dsReleaseChunk(&lChunk);
    }
}

// A size in the header that the file cannot back up must be refused before a block of that size is
// set up. Unlike the cut records above, these leave no record behind.
TEST_F(Pqx3dsChunkData, BlocksLargerThanTheFileAreRefused)
{
    for (int32_t lTag : std::initializer_list<int32_t>{0x1234, PROC_DATA, XDATA_ENTRY, SMOOTH_GROUP, XDATA_STRING}) {
        Tk3dsResetState();
        // The header claims 4 GiB; the file holds 8 bytes of data.
        Tk3dsChunk *lChunk = ChunkOf("huge.3ds", {static_cast<unsigned char>(lTag & 0xFF),
                                                  static_cast<unsigned char>(lTag >> 8), 0xFF, 0xFF, 0xFF, 0xFF, 1, 2,
                                                  3, 4, 5, 6, 7, 0});
        Tk3dsReadChunkData(lChunk);
        if (lTag == XDATA_STRING) {
            // A string is bounded by what the file holds.
            EXPECT_FALSE(Tk3dsErrorPending());
            ASSERT_NE(lChunk->mData, nullptr);
            // The data is the bytes 1 to 7 and a zero, so the string ends after 7 characters
            // however large the chunk claims to be.
            EXPECT_EQ(std::strlen(static_cast<Tk3dsNameRecord *>(lChunk->mData)->mName), 7u);
        } else {
            EXPECT_EQ(FirstError(), ERR_INVALID_CHUNK) << Tk3dsChunkTagName(lTag);
            EXPECT_EQ(lChunk->mData, nullptr) << Tk3dsChunkTagName(lTag);
        }
        Tk3dsReleaseChunk(&lChunk);
    }
}

// The chunk size alone cannot expose this count: a key without a value takes 6 bytes, and a chunk
// of 4 GiB would have room for some 715 million of them. The limit has to come from the end of the
// file.
TEST_F(Pqx3dsChunkData, KeysAreBoundedByTheFileToo)
{
    // A hide track in a chunk that claims 4 GiB, with 100 million keys claimed in 14 bytes.
    std::vector<unsigned char> lBytes = {0x29, 0xB0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Appends the count with its lowest byte first, as the file stores numbers: 100000000 is
    // 0x05F5E100 and becomes 00, E1, F5, 05.
    for (int lShift = 0; lShift < 32; lShift += 8)
        lBytes.push_back(static_cast<unsigned char>((100000000u >> lShift) & 0xFF));
    Tk3dsChunk *lChunk = ChunkOf("hide.3ds", lBytes);
    const auto *lTrack = static_cast<const Tk3dsTrack *>(Tk3dsReadChunkData(lChunk));
    EXPECT_EQ(FirstError(), ERR_INVALID_CHUNK);
    ASSERT_NE(lTrack, nullptr);
    // The file ends right after the count, so not one key is left to read.
    EXPECT_EQ(lTrack->mHeader.mKeyCount, 0u);
    EXPECT_EQ(lTrack->mKeys, nullptr);
    Tk3dsReleaseChunk(&lChunk);
}

// An entry's data is its sub-chunks, so they can be reached in two ways: as one raw block and as
// chunks of their own. The test reads both and checks that writing does not put them out twice.
TEST_F(Pqx3dsChunkData, ExtendedDataEntryHoldsItsSubChunksOnce)
{
    // XDATA_ENTRY { XDATA_APPNAME "app", XDATA_STRING "s" }
    const std::vector<unsigned char> lEntry = {0x01, 0x80, 24, 0, 0, 0, 0x02, 0x80, 10, 0,  0,
                                               0,    'a',  'p', 'p', 0, 0x03, 0x80, 8,  0, 0, 0, 's', 0};
    Tk3dsChunk *lChunk = ChunkOf("xdata.3ds", lEntry);
    const auto *lBlock = static_cast<const Tk3dsSizedBlockRecord *>(Tk3dsReadChunkData(lChunk));
    ASSERT_NE(lBlock, nullptr);
    // 24 bytes less the 6 of the header: the name chunk of 10 and the string chunk of 8, headers
    // included.
    EXPECT_EQ(lBlock->mSize, 18u);
    EXPECT_EQ(std::memcmp(lBlock->mData, lEntry.data() + 6, 18), 0);

    // Written as the tree writer does: header, own data, then the sub-chunks.
    const Tk3dsFile *lIn = Tk3dsCurrentFile();
    Tk3dsChunk *lApp = nullptr;
    Tk3dsChunk *lString = nullptr;
    for (Tk3dsChunk **lSub : {&lApp, &lString}) {
        Tk3dsInitChunk(lSub);
        // The first sub-chunk starts after the entry's header at 6, the second at 6 + 10 = 16.
        Tk3dsSetFilePosition(lSub == &lApp ? 6 : 16);
        (*lSub)->mPosition = Tk3dsGetFilePosition();
        Tk3dsReadChunkHeader(*lSub, &(*lSub)->mSize);
        (*lSub)->mFileSlot = lIn->mSlot;
        Tk3dsReadChunkData(*lSub);
    }
    Tk3dsFile *lOut = Tk3dsOpenFile(File("xdata-out.3ds").c_str(), "wb");
    ASSERT_NE(lOut, nullptr);
    Tk3dsSelectFile(lOut);
    Tk3dsWriteChunkHeader(XDATA_ENTRY, 0);
    // Must add nothing for an entry. If it wrote its 18-byte block, the sub-chunks written below
    // would follow as a second copy and the file would have 42 bytes instead of 24.
    Tk3dsWriteChunkData(lChunk);
    for (Tk3dsChunk *lSub : {lApp, lString}) {
        // A sub-chunk does not begin at 0, so its start is kept to tell the patch which header to
        // fill and where to count from.
        const uint32_t lStart = Tk3dsGetFilePosition();
        Tk3dsWriteChunkHeader(lSub->mTag, 0);
        Tk3dsWriteChunkData(lSub);
        Tk3dsPatchChunkSize(lStart, Tk3dsGetFilePosition());
    }
    // The entry is patched last, when its sub-chunks are written and its end is known.
    Tk3dsPatchChunkSize(0, Tk3dsGetFilePosition());
    Tk3dsCloseFile(lOut);
    EXPECT_FALSE(Tk3dsErrorPending());
    EXPECT_EQ(ReadFileBytes(File("xdata-out.3ds")), lEntry);
    Tk3dsReleaseChunk(&lApp);
    Tk3dsReleaseChunk(&lString);
    Tk3dsReleaseChunk(&lChunk);
}

// The writer must not produce a name that the reader refuses: a name too long for the field is
// shortened on the way out, and the shortened file reads back without an error.
TEST_F(Pqx3dsChunkData, WrittenStringsAreCutToWhatReadsBack)
{
    Tk3dsChunk *lChunk = nullptr;
    auto *lName = static_cast<Tk3dsNameRecord *>(Tk3dsInitChunkWithData(&lChunk, NAMED_OBJECT));
    ASSERT_NE(lName, nullptr);
    // 70 characters, 7 more than the 63 that fit beside the terminating zero.
    lName->mName = Tk3dsStrDup(std::string(70, 'n').c_str());
    const std::vector<unsigned char> lBytes = Written(lChunk, "cut.3ds");
    ASSERT_FALSE(Tk3dsErrorPending());
    // The header, the 63 characters kept and the terminating zero: 70 bytes. The size in the
    // header has to agree with the shortened name, or the read below would go wrong.
    EXPECT_EQ(lBytes.size(), 6u + 63 + 1);

    Tk3dsChunk *lRead = ChunkOf("cut.3ds", lBytes);
    const auto *lBack = static_cast<const Tk3dsNameRecord *>(Tk3dsReadChunkData(lRead));
    ASSERT_NE(lBack, nullptr);
    EXPECT_EQ(std::string(lBack->mName), std::string(63, 'n'));
    EXPECT_FALSE(Tk3dsErrorPending());
    Tk3dsReleaseChunk(&lRead);
    Tk3dsReleaseChunk(&lChunk);
}

// On Linux, /dev/full opens like any file but refuses every write for lack of space, which gives a
// write error without filling a disk.
TEST_F(Pqx3dsChunkData, WritingToAFullDeviceEndsWithAnError)
{
    Tk3dsFile *lOut = Tk3dsOpenFile("/dev/full", "wb");
    ASSERT_NE(lOut, nullptr);
    Tk3dsSelectFile(lOut);
    Tk3dsChunk *lChunk = nullptr;
    auto *lBlock = static_cast<Tk3dsSizedBlockRecord *>(Tk3dsInitChunkWithData(&lChunk, PROC_DATA));
    ASSERT_NE(lBlock, nullptr);
    // Large enough to overrun a usual stream buffer. A few bytes could sit in the buffer, and the
    // failure would not show until the close.
    std::vector<unsigned char> lBytes(100000, 0xAB);
    lBlock->mSize = static_cast<uint32_t>(lBytes.size());
    // The block passes to the chunk, which frees it on release, so it must come from the SDK's
    // allocator and not from the vector.
    lBlock->mData = KPqxMemAlloc(lBytes.size());
    std::memcpy(lBlock->mData, lBytes.data(), lBytes.size());
    lChunk->mOutputSlot = lOut->mSlot;
    Tk3dsWriteChunkData(lChunk);
    Tk3dsCloseFile(lOut);
    EXPECT_TRUE(Tk3dsErrorPending());
    // Buffering decides when the failure shows, so either the write or the close may be the first
    // to report it.
    EXPECT_TRUE(FirstError() == ERR_WRITING_FILE || FirstError() == ERR_CLOSING_FILE) << FirstError();
    Tk3dsReleaseChunk(&lChunk);
}

} // namespace
} // namespace pqxsdk_2012_0::test
