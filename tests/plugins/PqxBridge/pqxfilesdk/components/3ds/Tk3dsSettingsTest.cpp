/*
 * Builds small 3DS chunk trees and checks how background, mesh and keyframer settings are read
 * from them, put into them and copied between them. A test either loads a tree described as nested
 * chunks or starts a new mesh database, calls the get, put or copy functions, then compares the
 * record's fields or the order of child tags. The records and the second database belong to the
 * fixture and are reused from step to step, so a later check often depends on what an earlier get
 * or put left behind. Errors are gathered as pending state, which is why a check for none pending
 * follows a group of calls.
 */
#include "Tk3dsDatabaseFixture.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsSettings.h"
#include "3ds/Tk3dsTags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

// Holds one record of each kind, so that a failed ASSERT, which returns from the test at once,
// still gets everything released by the destructor.
class Pqx3dsSettings : public Tk3dsDatabaseScratch
{
protected:
    ~Pqx3dsSettings() override
    {
        // Each test uses only some of these pointers, so the release functions are also called
        // here on ones that are still null.
        Tk3dsReleaseBackground(&mBackground);
        Tk3dsReleaseMeshSettings(&mMeshSettings);
        Tk3dsReleaseKfSettings(&mKfSettings);
        Tk3dsReleaseDatabase(&mOther);
    }

    /// A new mesh file database as the writer starts it.
    Tk3dsDatabase *NewMeshDatabase(Tk3dsDatabase **ioDatabase)
    {
        // Releasing first lets a caller pass a pointer that already holds a database; what it held
        // is gone afterwards, along with any chunk pointer found in it.
        Tk3dsReleaseDatabase(ioDatabase);
        Tk3dsInitDatabase(ioDatabase);
        Tk3dsNewDatabase(*ioDatabase, kTk3dsMeshFile);
        return *ioDatabase;
    }

    // Looks a chunk up by tag from the top of the tree and returns null when there is none. The
    // result points into the live tree, so it shows later puts, must not be released by the
    // caller, and ends with the database.
    Tk3dsChunk *Find(Tk3dsDatabase *pDatabase, int32_t pTag)
    {
        Tk3dsChunk *lChunk = nullptr;
        Tk3dsFindChunk(pDatabase->mTop, pTag, &lChunk);
        return lChunk;
    }

    // Null until an init or a get is handed its address: a get allocates the record when the
    // pointer is null and otherwise fills the one already there.
    Tk3dsBackground *mBackground = nullptr;
    Tk3dsMeshSettings *mMeshSettings = nullptr;
    Tk3dsKfSettings *mKfSettings = nullptr;
    // The second database of a copy, as its destination or its source; the first is the base
    // fixture's mDatabase.
    Tk3dsDatabase *mOther = nullptr;
};

// Wraps the given chunks as children of MDATA below M3DMAGIC, in the order given. Order matters to
// the readers, since gradient colours are told apart by position alone.
std::string Tk3dsSettingsMeshFile(std::initializer_list<std::string> pMdata)
{
    return Tk3dsJsonChunk(M3DMAGIC, "", {Tk3dsJsonChunk(MDATA, "", pMdata)});
}

// Uses EXPECT, so all three components are reported, but a failure names a line in here and not
// the calling one.
void Tk3dsExpectColor(const Tk3dsColor &pColor, float pRed, float pGreen, float pBlue)
{
    EXPECT_FLOAT_EQ(pColor.mRed, pRed);
    EXPECT_FLOAT_EQ(pColor.mGreen, pGreen);
    EXPECT_FLOAT_EQ(pColor.mBlue, pBlue);
}

TEST_F(Pqx3dsSettings, BackgroundReadsDefinitionsAndKind)
{
    Tk3dsInitBackground(&mBackground);
    ASSERT_NE(mBackground, nullptr);
    EXPECT_EQ(mBackground->mBitmapName, nullptr);
    Tk3dsExpectColor(mBackground->mSolidColor, 0, 0, 0);
    Tk3dsExpectColor(mBackground->mGradientBottom, 0, 0, 0);
    EXPECT_FLOAT_EQ(mBackground->mGradientMidpoint, 0.5f);
    EXPECT_EQ(mBackground->mKind, kTk3dsNoBackground);

    // The linear colours win; a gradient with only two plain colours leaves the bottom at 0.
    Loaded("background.3ds",
           Tk3dsSettingsMeshFile(
               {Tk3dsJsonChunk(BIT_MAP, Tk3dsHexName("sky.png")),
                Tk3dsJsonChunk(SOLID_BGND, "",
                               {Tk3dsJsonChunk(COLOR_F, Tk3dsHexFloats({1, 0, 0})),
                                Tk3dsJsonChunk(LIN_COLOR_F, Tk3dsHexFloats({0, 1, 0}))}),
                Tk3dsJsonChunk(V_GRADIENT, Tk3dsHexFloats({0.25f}),
                               {Tk3dsJsonChunk(COLOR_F, Tk3dsHexFloats({1, 1, 1})),
                                Tk3dsJsonChunk(COLOR_F, Tk3dsHexFloats({2, 2, 2})),
                                Tk3dsJsonChunk(LIN_COLOR_F, Tk3dsHexFloats({0.1f, 0.2f, 0.3f})),
                                Tk3dsJsonChunk(LIN_COLOR_F, Tk3dsHexFloats({0.4f, 0.5f, 0.6f})),
                                Tk3dsJsonChunk(LIN_COLOR_F, Tk3dsHexFloats({0.7f, 0.8f, 0.9f}))})}));
    // The record made by the init above is filled again rather than replaced, so its defaults are
    // overwritten by what the file holds.
    Tk3dsGetBackground(mDatabase, &mBackground);
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    EXPECT_STREQ(mBackground->mBitmapName, "sky.png");
    Tk3dsExpectColor(mBackground->mSolidColor, 0, 1, 0);
    EXPECT_FLOAT_EQ(mBackground->mGradientMidpoint, 0.25f);
    // The three LIN_COLOR_F chunks go to top, middle and bottom in file order; the plain colours 1
    // and 2 before them must not show through.
    Tk3dsExpectColor(mBackground->mGradientTop, 0.1f, 0.2f, 0.3f);
    Tk3dsExpectColor(mBackground->mGradientMiddle, 0.4f, 0.5f, 0.6f);
    Tk3dsExpectColor(mBackground->mGradientBottom, 0.7f, 0.8f, 0.9f);
    // Defining a bitmap, a colour and a gradient selects none of them: only a USE chunk sets the
    // kind.
    EXPECT_EQ(mBackground->mKind, kTk3dsNoBackground);

    // The USE chunks put in the file and the kind they must give as a number: 1 for solid, 2 for
    // gradient, 3 for bitmap.
    struct Tk3dsUseCase
    {
        std::vector<int32_t> mUses;
        int32_t mKind;
    };
    // In the last case both chunks are present and the gradient comes first, yet the bitmap is
    // chosen.
    for (const Tk3dsUseCase &lCase : {Tk3dsUseCase{{USE_BIT_MAP}, 3}, Tk3dsUseCase{{USE_SOLID_BGND}, 1},
                                      Tk3dsUseCase{{USE_V_GRADIENT}, 2},
                                      Tk3dsUseCase{{USE_V_GRADIENT, USE_BIT_MAP}, 3}}) {
        std::vector<std::string> lUses;
        for (int32_t lUse : lCase.mUses)
            lUses.push_back(Tk3dsJsonChunk(lUse));
        // Kind and chunk count together keep the file names apart: the bitmap alone gives
        // use31.3ds, the bitmap with the gradient use32.3ds.
        Loaded("use" + std::to_string(lCase.mKind) + std::to_string(lCase.mUses.size()) + ".3ds", Tk3dsJsonChunk(M3DMAGIC, "", {Tk3dsJsonChunkOf(MDATA, lUses)}));
        Tk3dsGetBackground(mDatabase, &mBackground);
        EXPECT_EQ(mBackground->mKind, lCase.mKind) << lCase.mUses[0];
    }

    // Without MDATA the record is left as it was and nothing is reported.
    Loaded("empty.3ds", Tk3dsJsonChunk(M3DMAGIC));
    // 7 is neither the default 0.5 nor the 0.25 read earlier, so a get that reset or refilled the
    // record would be noticed.
    mBackground->mGradientMidpoint = 7.0f;
    Tk3dsGetBackground(mDatabase, &mBackground);
    EXPECT_FLOAT_EQ(mBackground->mGradientMidpoint, 7.0f);
    EXPECT_FALSE(Tk3dsErrorPending());
}

TEST_F(Pqx3dsSettings, BackgroundPutKeepsOneUseChunkAndRoundTrips)
{
    NewMeshDatabase(&mDatabase);
    Tk3dsInitBackground(&mBackground);
    // Found once and kept through all the puts below, which therefore have to change the children
    // of this same MDATA chunk.
    Tk3dsChunk *lMdata = Find(mDatabase, MDATA);
    Tk3dsPutBackground(mDatabase, mBackground);
    EXPECT_EQ(ChildTags(lMdata), (std::vector<int32_t>{MESH_VERSION, SOLID_BGND, BIT_MAP, V_GRADIENT}));
    mBackground->mKind = kTk3dsBitmapBackground;
    Tk3dsPutBackground(mDatabase, mBackground);
    mBackground->mKind = kTk3dsSolidBackground;
    mBackground->mSolidColor = {0.25f, 0.5f, 0.75f};
    Tk3dsPutBackground(mDatabase, mBackground);
    // The put before this one added USE_BIT_MAP. It is gone now, and the three definitions still
    // appear once each: a put replaces them and keeps at most one USE chunk.
    EXPECT_EQ(ChildTags(lMdata), (std::vector<int32_t>{MESH_VERSION, SOLID_BGND, BIT_MAP, V_GRADIENT, USE_SOLID_BGND}));
    mBackground->mKind = kTk3dsNoBackground;
    Tk3dsPutBackground(mDatabase, mBackground);
    EXPECT_EQ(ChildTags(lMdata), (std::vector<int32_t>{MESH_VERSION, SOLID_BGND, BIT_MAP, V_GRADIENT}));
    mBackground->mKind = kTk3dsBitmapBackground;
    Tk3dsPutBackground(mDatabase, mBackground);
    EXPECT_EQ(ChildTags(lMdata), (std::vector<int32_t>{MESH_VERSION, SOLID_BGND, BIT_MAP, V_GRADIENT, USE_BIT_MAP}));
    // Set back to solid because the saved file is checked for this kind after it is reloaded.
    mBackground->mKind = kTk3dsSolidBackground;
    Tk3dsPutBackground(mDatabase, mBackground);
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();

    Saved("solid.3ds");
    const std::string lColor = Tk3dsHexFloats({0.25f, 0.5f, 0.75f});
    std::vector<std::string> lSolid;
    for (const std::string &lLine : RunChunkFixtures({"parse", File("solid.3ds")})) {
        // Counting M3DMAGIC as level 0, a background's colours lie at level 3, and the four
        // characters after "3 " are the tag. The gradient's colours are at that level too, but are
        // still zero, so the search for the colour's bytes drops them.
        if (lLine.rfind("3 ", 0) == 0 && lLine.find(lColor) != std::string::npos)
            lSolid.push_back(lLine.substr(2, 4));
    }
    // Once below SOLID_BGND as COLOR_F and LIN_COLOR_F.
    EXPECT_EQ(lSolid, (std::vector<std::string>{"0010", "0013"}));
    LoadedFile("solid.3ds");
    // Starting from a null pointer makes sure that the values compared below come from the file
    // and not from the record that was put.
    Tk3dsReleaseBackground(&mBackground);
    Tk3dsGetBackground(mDatabase, &mBackground);
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    Tk3dsExpectColor(mBackground->mSolidColor, 0.25f, 0.5f, 0.75f);
    EXPECT_EQ(mBackground->mKind, kTk3dsSolidBackground);
    // The name was null when put, but a BIT_MAP chunk was written all the same, so it comes back
    // as an empty string.
    EXPECT_STREQ(mBackground->mBitmapName, "");

    // The copy brings the definitions and the USE chunk.
    NewMeshDatabase(&mOther);
    // The destination comes first, as in the other copy functions.
    Tk3dsCopyBackground(mOther, mDatabase);
    Tk3dsReleaseBackground(&mBackground);
    Tk3dsGetBackground(mOther, &mBackground);
    Tk3dsExpectColor(mBackground->mSolidColor, 0.25f, 0.5f, 0.75f);
    EXPECT_EQ(mBackground->mKind, kTk3dsSolidBackground);
    EXPECT_FALSE(Tk3dsErrorPending()) << FirstError();
}

TEST_F(Pqx3dsSettings, MeshSettingsReadAmbientLightAndWriteInOrder)
{
    Tk3dsInitMeshSettings(&mMeshSettings);
    ASSERT_NE(mMeshSettings, nullptr);
    EXPECT_FLOAT_EQ(mMeshSettings->mMasterScale, 1.0f);
    EXPECT_FLOAT_EQ(mMeshSettings->mShadowBias, 1.0f);
    EXPECT_FLOAT_EQ(mMeshSettings->mRayBias, 1.0f);
    EXPECT_EQ(mMeshSettings->mShadowMapSize, 512);
    EXPECT_FLOAT_EQ(mMeshSettings->mShadowFilter, 3.0f);
    // The default is given in 255ths, about 0.392, unlike the bytes read from a file below.
    Tk3dsExpectColor(mMeshSettings->mAmbientLight, 100 / 255.0f, 100 / 255.0f, 100 / 255.0f);
    EXPECT_FLOAT_EQ(mMeshSettings->mOConsts[2], 0.0f);

    struct Tk3dsAmbientCase
    {
        std::vector<std::string> mChildren;
        Tk3dsColor mExpected;
    };
    const std::string lBytes = Tk3dsJsonChunk(COLOR_24, "ff8000");
    const std::string lFloats = Tk3dsJsonChunk(COLOR_F, Tk3dsHexFloats({0.1f, 0.2f, 0.3f}));
    const std::string lLinear = Tk3dsJsonChunk(LIN_COLOR_F, Tk3dsHexFloats({0.4f, 0.5f, 0.6f}));
    int lAmbientFile = 0;
    // Colour bytes are divided by 256: ff gives 255/256 = 0.99609375 and 80 gives 128/256 = 0.5.
    // In the other two cases a linear colour, as floats or as bytes, wins over the plain one
    // before it.
    for (const Tk3dsAmbientCase &lCase :
         {Tk3dsAmbientCase{{lBytes}, {0.99609375f, 0.5f, 0.0f}}, Tk3dsAmbientCase{{lFloats, lLinear}, {0.4f, 0.5f, 0.6f}},
          Tk3dsAmbientCase{{lFloats, Tk3dsJsonChunk(LIN_COLOR_24, "000080")}, {0.0f, 0.0f, 0.5f}}}) {
        Loaded("ambient" + std::to_string(lAmbientFile++) + ".3ds",
               Tk3dsSettingsMeshFile({Tk3dsJsonChunk(MASTER_SCALE, Tk3dsHexFloats({2.5f})),
                                      Tk3dsJsonChunk(SHADOW_MAP_SIZE, Tk3dsHexInt(1024, 2)),
                                      Tk3dsJsonChunkOf(AMBIENT_LIGHT, lCase.mChildren)}));
        Tk3dsGetMeshSettings(mDatabase, &mMeshSettings);
        ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
        Tk3dsExpectColor(mMeshSettings->mAmbientLight, lCase.mExpected.mRed, lCase.mExpected.mGreen,
                         lCase.mExpected.mBlue);
        EXPECT_FLOAT_EQ(mMeshSettings->mMasterScale, 2.5f);
        EXPECT_EQ(mMeshSettings->mShadowMapSize, 1024);
        // The file has no RAY_BIAS chunk, so the value stays at its default.
        EXPECT_FLOAT_EQ(mMeshSettings->mRayBias, 1.0f);
        // The values were read and dropped again: the file can give them back.
        EXPECT_EQ(Find(mDatabase, MASTER_SCALE)->mData, nullptr);
    }

    NewMeshDatabase(&mOther);
    // Initialising a record already in use brings the defaults back: the shadow map size of 1024
    // read last becomes 512 again, which the check after the copy relies on.
    Tk3dsInitMeshSettings(&mMeshSettings);
    mMeshSettings->mMasterScale = 4.0f;
    mMeshSettings->mAmbientLight = {0.1f, 0.2f, 0.3f};
    Tk3dsPutMeshSettings(mOther, mMeshSettings);
    // The put writes the settings in this fixed order, whatever order the fields were set in.
    EXPECT_EQ(ChildTags(Find(mOther, MDATA)), (std::vector<int32_t>{MESH_VERSION, MASTER_SCALE, LO_SHADOW_BIAS,
                                                                     SHADOW_MAP_SIZE, SHADOW_FILTER, RAY_BIAS,
                                                                     O_CONSTS, AMBIENT_LIGHT}));
    EXPECT_EQ(ChildTags(Find(mOther, AMBIENT_LIGHT)), (std::vector<int32_t>{COLOR_F, LIN_COLOR_F}));

    // A copy brings every setting but the ambient light, which stays as the destination had it.
    Tk3dsCopyMeshSettings(mDatabase, mOther);
    Tk3dsGetMeshSettings(mDatabase, &mMeshSettings);
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    EXPECT_FLOAT_EQ(mMeshSettings->mMasterScale, 4.0f);
    EXPECT_EQ(mMeshSettings->mShadowMapSize, 512);
    // mDatabase still holds the last ambient file, whose blue byte 80 gave 0.5; the 0.1, 0.2, 0.3
    // put into the source must not arrive here.
    Tk3dsExpectColor(mMeshSettings->mAmbientLight, 0.0f, 0.0f, 0.5f);

    // Without MDATA the record stays; a put into a material library is refused.
    Loaded("empty.3ds", Tk3dsJsonChunk(M3DMAGIC));
    mMeshSettings->mMasterScale = 9.0f;
    Tk3dsGetMeshSettings(mDatabase, &mMeshSettings);
    EXPECT_FLOAT_EQ(mMeshSettings->mMasterScale, 9.0f);
    EXPECT_FALSE(Tk3dsErrorPending());
    // NewMeshDatabase would start a mesh file, so the material library has to be set up by hand.
    Tk3dsReleaseDatabase(&mOther);
    Tk3dsInitDatabase(&mOther);
    Tk3dsNewDatabase(mOther, kTk3dsMaterialFile);
    Tk3dsPutMeshSettings(mOther, mMeshSettings);
    EXPECT_EQ(Errors(), (std::vector<int32_t>{ERR_WRONG_DATABASE}));
}

TEST_F(Pqx3dsSettings, KeyframerSettingsFramesAndSegment)
{
    Loaded("nokf.3ds", Tk3dsJsonChunk(M3DMAGIC));
    // Getting from a file without keyframer data gives the default record and also adds an empty
    // KFDATA chunk to the tree, so this get is not free of side effects.
    Tk3dsGetKfSettings(mDatabase, &mKfSettings);
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    EXPECT_EQ(ChildTags(mDatabase->mTop), (std::vector<int32_t>{KFDATA}));
    EXPECT_EQ(mDatabase->mTop->mChildren->mChildren, nullptr);
    EXPECT_EQ(mKfSettings->mAnimLength, 30);
    EXPECT_EQ(mKfSettings->mCurrentFrame, 0);
    EXPECT_FALSE(mKfSettings->mSegment.mUse);
    EXPECT_EQ(mKfSettings->mSegment.mBegin, 0);
    EXPECT_EQ(mKfSettings->mSegment.mEnd, 30);

    mKfSettings->mAnimLength = 100;
    mKfSettings->mCurrentFrame = 7;
    mKfSettings->mSegment = {true, 10, 20};
    Tk3dsPutKfSettings(mDatabase, mKfSettings);
    Tk3dsChunk *lKfData = Find(mDatabase, KFDATA);
    EXPECT_EQ(ChildTags(lKfData), (std::vector<int32_t>{KFHDR, KFSEG, KFCURTIME}));
    const auto *lHeader = static_cast<const Tk3dsKfHeaderRecord *>(Find(mDatabase, KFHDR)->mData);
    ASSERT_NE(lHeader, nullptr);
    // The settings record is given no revision or file name here; the put fills in both header
    // fields itself.
    EXPECT_EQ(lHeader->mRevision, 5);
    EXPECT_STREQ(lHeader->mFileName, "");
    Saved("kf.3ds");
    LoadedFile("kf.3ds");
    Tk3dsReleaseKfSettings(&mKfSettings);
    Tk3dsGetKfSettings(mDatabase, &mKfSettings);
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    EXPECT_EQ(mKfSettings->mAnimLength, 100);
    EXPECT_EQ(mKfSettings->mCurrentFrame, 7);
    EXPECT_TRUE(mKfSettings->mSegment.mUse);
    EXPECT_EQ(mKfSettings->mSegment.mBegin, 10);
    EXPECT_EQ(mKfSettings->mSegment.mEnd, 20);

    // A put into the loaded file changes its KFHDR in place; a get afterwards sees the change.
    mKfSettings->mAnimLength = 60;
    // The get that follows must return 60 and not fall back on the 100 stored in the file.
    Tk3dsPutKfSettings(mDatabase, mKfSettings);
    Tk3dsGetKfSettings(mDatabase, &mKfSettings);
    EXPECT_EQ(mKfSettings->mAnimLength, 60);

    // The copy moves the three chunks; a segment not in use clears KFSEG.
    NewMeshDatabase(&mOther);
    Tk3dsCopyKfSettings(mOther, mDatabase);
    EXPECT_EQ(ChildTags(Find(mOther, KFDATA)), (std::vector<int32_t>{KFHDR, KFSEG, KFCURTIME}));
    // Not owned by the fixture, so it is released by hand below. The only ASSERT in between fails
    // when the pointer is null, when there is nothing to release.
    Tk3dsKfSettings *lCopied = nullptr;
    Tk3dsGetKfSettings(mOther, &lCopied);
    ASSERT_NE(lCopied, nullptr);
    EXPECT_EQ(lCopied->mAnimLength, 60);
    EXPECT_EQ(lCopied->mSegment.mEnd, 20);
    lCopied->mSegment.mUse = false;
    Tk3dsPutKfSettings(mOther, lCopied);
    EXPECT_EQ(ChildTags(Find(mOther, KFDATA)), (std::vector<int32_t>{KFHDR, KFCURTIME}));
    Tk3dsReleaseKfSettings(&lCopied);
    EXPECT_FALSE(Tk3dsErrorPending()) << FirstError();

    Tk3dsGetKfSettings(nullptr, &mKfSettings);
    EXPECT_EQ(Errors(), (std::vector<int32_t>{ERR_INVALID_ARG}));
}

} // namespace
} // namespace pqxsdk_2012_0::test
