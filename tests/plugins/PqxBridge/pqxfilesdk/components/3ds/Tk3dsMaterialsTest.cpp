/*
 * Checks that 3DS materials survive the trip from a Tk3dsMaterial record into chunks and back, and
 * which values the chunks hold on the way. A test fills mMaterial and puts it into the fixture's
 * mDatabase. It then looks at the chunk tree directly or saves and reloads the file, and reads the
 * entry back into mBack for comparison. Other tests load hand-built JSON chunk files to see where
 * a get stops and which error it raises. Errors stay pending between calls, so tests that provoke
 * one clear it before going on.
 */
#include "Tk3dsDatabaseFixture.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsMaterials.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

// Owns two material records, one to put and one to read back, on top of the scratch database of
// the base class.
class Pqx3dsMaterials : public Tk3dsDatabaseScratch
{
protected:
    // Runs even when an ASSERT leaves a test early, so tests need no cleanup of their own for the
    // two records. A test that never fills mBack comes here with a null pointer, which the release
    // has to accept.
    ~Pqx3dsMaterials() override
    {
        Tk3dsReleaseMaterial(&mMaterial);
        Tk3dsReleaseMaterial(&mBack);
    }

    // Replaces the fixture's database by an empty one of the given kind. Chunk pointers taken from
    // the previous database are dead after this call and have to be looked up again.
    Tk3dsDatabase *NewDatabase(int pKind)
    {
        Tk3dsReleaseDatabase(&mDatabase);
        Tk3dsInitDatabase(&mDatabase);
        Tk3dsNewDatabase(mDatabase, pKind);
        return mDatabase;
    }

    /// The material's entry put into a new mesh database.
    Tk3dsChunk *PutEntry()
    {
        // In a mesh file the entry sits two levels below mTop, so the lookup below relies on
        // Tk3dsFindChunk searching nested chunks. The entry returned belongs to mDatabase and
        // lasts until the next NewDatabase.
        NewDatabase(kTk3dsMeshFile);
        Tk3dsPutMaterial(mDatabase, mMaterial);
        Tk3dsChunk *lEntry = nullptr;
        Tk3dsFindChunk(mDatabase->mTop, MAT_ENTRY, &lEntry);
        return lEntry;
    }

    // Gives the chunk of the tag found below pChunk, or null when there is none. Tests use the
    // null to prove that a chunk was not written.
    static Tk3dsChunk *Below(Tk3dsChunk *pChunk, int32_t pTag)
    {
        Tk3dsChunk *lFound = nullptr;
        Tk3dsFindChunk(pChunk, pTag, &lFound);
        return lFound;
    }

    // Gives -1 both for a missing chunk and for one without data. The expected shorts in the tests
    // are all positive, so -1 fails the comparison with a readable number instead of a crash.
    static int ShortBelow(Tk3dsChunk *pChunk, int32_t pTag)
    {
        Tk3dsChunk *lFound = Below(pChunk, pTag);
        return lFound && lFound->mData ? static_cast<const Tk3dsShortRecord *>(lFound->mData)->mValue : -1;
    }

    // Both start as null. The init and get calls create the record behind the pointer, and later
    // gets in the same test reuse it.
    Tk3dsMaterial *mMaterial = nullptr;
    Tk3dsMaterial *mBack = nullptr;
};

// Builds the JSON for a file with one material entry. For MLIBMAGIC the entry goes directly below
// the top chunk; any other pTop gives a mesh file with the entry below MDATA.
std::string Tk3dsMaterialsFile(int32_t pTop, std::initializer_list<std::string> pEntryChildren)
{
    const std::string lEntry = Tk3dsJsonChunk(MAT_ENTRY, "", pEntryChildren);
    return pTop == MLIBMAGIC ? Tk3dsJsonChunk(MLIBMAGIC, "", {lEntry})
                             : Tk3dsJsonChunk(M3DMAGIC, "", {Tk3dsJsonChunk(MDATA, "", {lEntry})});
}

// Sets fields to values other than their defaults, so that a field lost on the way shows up as a
// difference. Expects a freshly initialised material, because the reflection map keeps most of its
// defaults.
void Tk3dsMaterialsFill(Tk3dsMaterial &pMaterial)
{
    // 19 characters plus the terminator take 20 bytes of mName.
    std::strcpy(pMaterial.mName, "Nineteen_characters");
    pMaterial.mAmbient = {0.2f, 0.4f, 0.6f};
    pMaterial.mDiffuse = {1.0f, 0.0f, 0.5f};
    pMaterial.mSpecular = {0.1f, 0.1f, 0.1f};
    pMaterial.mShininess = 0.5f;
    pMaterial.mShinStrength = 0.25f;
    pMaterial.mReflectBlur = 0.1f;
    pMaterial.mTransparency = 0.75f;
    pMaterial.mTransFalloff = -0.25f;
    pMaterial.mSelfIllumPct = 0.3f;
    pMaterial.mWireSize = 2.0f;
    pMaterial.mShading = 2;
    pMaterial.mUseRefBlur = pMaterial.mUseTransFalloff = pMaterial.mTwoSided = pMaterial.mSelfIllum = true;
    pMaterial.mAdditive = pMaterial.mWireAbs = pMaterial.mFaceMap = true;
    pMaterial.mSoften = 1;
    for (int i = 0; i < kTk3dsMaterialMapCount; ++i) {
        Tk3dsMap &lMap = pMaterial.mMaps[i];
        std::snprintf(lMap.mName, sizeof lMap.mName, "map%02d.png", i);
        lMap.mPercent = 0.5f;
        // The reflection map gets only a name and a percentage. Its chunk carries no tiling, as
        // ValuesTakeTheFileSteps checks, so other values set here would not come back and the
        // comparison would fail.
        if (i == kTk3dsReflectionMap)
            continue;
        lMap.mTiling = 2;
        lMap.mMirror = true;
        lMap.mFilter = 1;
        lMap.mVScale = 2.0f;
        lMap.mUOffset = 0.5f;
        lMap.mRotation = 30.0f;
        lMap.mBlur = 0.25f;
        lMap.mTint = 4;
        lMap.mRedTint = {1.0f, 0.2f, 0.0f};
        lMap.mProcDataSize = 3;
        // The material needs a block of its own here, not a pointer to the literal. Three bytes
        // are copied, matching mProcDataSize, so the literal's terminator stays out.
        lMap.mProcData = KPqxMemAlloc(3);
        std::memcpy(lMap.mProcData, "\x07\x08\x09", 3);
    }
    pMaterial.mUseAutoReflection = true;
    pMaterial.mFirstFrameOnly = true;
    pMaterial.mMapSize = 256;
    pMaterial.mFrameStep = 4;
}

// Compares a material read back with the one put, each field as exactly as the file can hold it.
// Colours are stored as bytes: 0.5 lies between 127/255 and 128/255, so the result may be off by
// about 0.002, within the step of 1/255. Percentages are whole numbers, hence the tolerance of
// 0.01. Plain floats must match.
void Tk3dsMaterialsExpectEqual(const Tk3dsMaterial &pOut, const Tk3dsMaterial &pIn)
{
    constexpr float kByteStep = 1.0f / 255.0f;
    EXPECT_STREQ(pOut.mName, pIn.mName);
    EXPECT_NEAR(pOut.mAmbient.mGreen, pIn.mAmbient.mGreen, kByteStep);
    EXPECT_NEAR(pOut.mDiffuse.mBlue, pIn.mDiffuse.mBlue, kByteStep);
    EXPECT_NEAR(pOut.mSpecular.mRed, pIn.mSpecular.mRed, kByteStep);
    EXPECT_NEAR(pOut.mShininess, pIn.mShininess, 0.01f);
    EXPECT_NEAR(pOut.mShinStrength, pIn.mShinStrength, 0.01f);
    EXPECT_NEAR(pOut.mReflectBlur, pIn.mReflectBlur, 0.01f);
    EXPECT_NEAR(pOut.mTransparency, pIn.mTransparency, 0.01f);
    // Needs no tolerance, since the filled value of -0.25 is exactly 25 percent, with the sign
    // kept by a separate chunk.
    EXPECT_FLOAT_EQ(pOut.mTransFalloff, pIn.mTransFalloff);
    EXPECT_NEAR(pOut.mSelfIllumPct, pIn.mSelfIllumPct, 0.01f);
    EXPECT_FLOAT_EQ(pOut.mWireSize, pIn.mWireSize);
    EXPECT_EQ(pOut.mShading, pIn.mShading);
    // Checks that the flags are set instead of comparing them with pIn, so this helper fits only
    // materials that went through Tk3dsMaterialsFill.
    EXPECT_TRUE(pOut.mUseRefBlur && pOut.mUseTransFalloff && pOut.mTwoSided && pOut.mSelfIllum && pOut.mAdditive &&
                pOut.mWireAbs && pOut.mFaceMap);
    EXPECT_EQ(pOut.mSoften, pIn.mSoften);
    for (int i = 0; i < kTk3dsMaterialMapCount; ++i) {
        const Tk3dsMap &lOut = pOut.mMaps[i];
        const Tk3dsMap &lIn = pIn.mMaps[i];
        EXPECT_STREQ(lOut.mName, lIn.mName) << i;
        EXPECT_NEAR(lOut.mPercent, lIn.mPercent, 0.01f) << i;
        EXPECT_EQ(lOut.mTiling, lIn.mTiling) << i;
        EXPECT_EQ(lOut.mMirror, lIn.mMirror) << i;
        EXPECT_EQ(lOut.mFilter, lIn.mFilter) << i;
        EXPECT_FLOAT_EQ(lOut.mVScale, lIn.mVScale) << i;
        EXPECT_FLOAT_EQ(lOut.mUOffset, lIn.mUOffset) << i;
        EXPECT_FLOAT_EQ(lOut.mRotation, lIn.mRotation) << i;
        EXPECT_FLOAT_EQ(lOut.mBlur, lIn.mBlur) << i;
        EXPECT_EQ(lOut.mTint, lIn.mTint) << i;
        EXPECT_NEAR(lOut.mRedTint.mGreen, lIn.mRedTint.mGreen, kByteStep) << i;
        // Has to be an ASSERT, because the memcmp below reads mProcDataSize bytes from both
        // blocks. It leaves only this helper; the calling test goes on.
        ASSERT_EQ(lOut.mProcDataSize, lIn.mProcDataSize) << i;
        if (lIn.mProcDataSize) {
            EXPECT_EQ(std::memcmp(lOut.mProcData, lIn.mProcData, lIn.mProcDataSize), 0) << i;
        }
    }
    EXPECT_EQ(pOut.mUseAutoReflection, pIn.mUseAutoReflection);
    EXPECT_EQ(pOut.mFirstFrameOnly, pIn.mFirstFrameOnly);
    EXPECT_EQ(pOut.mFlatMirror, pIn.mFlatMirror);
    EXPECT_EQ(pOut.mMapSize, pIn.mMapSize);
    EXPECT_EQ(pOut.mFrameStep, pIn.mFrameStep);
}

TEST_F(Pqx3dsMaterials, DefaultsOfMaterialAndMaps)
{
    Tk3dsInitMaterial(&mMaterial);
    ASSERT_NE(mMaterial, nullptr);
    EXPECT_EQ(mMaterial->mShading, 3);
    EXPECT_FLOAT_EQ(mMaterial->mWireSize, 1.0f);
    EXPECT_FLOAT_EQ(mMaterial->mDiffuse.mRed + mMaterial->mTransparency + mMaterial->mShininess, 0.0f);
    EXPECT_FALSE(mMaterial->mUseAutoReflection);
    EXPECT_EQ(mMaterial->mMapSize, 100);
    EXPECT_EQ(mMaterial->mFrameStep, 1);
    for (const Tk3dsMap &lMap : mMaterial->mMaps) {
        EXPECT_STREQ(lMap.mName, "");
        EXPECT_FLOAT_EQ(lMap.mPercent, 0.0f);
        EXPECT_EQ(lMap.mTiling, 1);
        EXPECT_FLOAT_EQ(lMap.mUScale * lMap.mVScale, 1.0f);
        EXPECT_FLOAT_EQ(lMap.mColor2.mGreen, 1.0f);
        // One sum covers three fields: each tint defaults to its own pure colour, so 1 + 1 + 1
        // gives 3, and the off-channels on the next line add up to 0.
        EXPECT_FLOAT_EQ(lMap.mRedTint.mRed + lMap.mGreenTint.mGreen + lMap.mBlueTint.mBlue, 3.0f);
        EXPECT_FLOAT_EQ(lMap.mRedTint.mGreen + lMap.mBlueTint.mRed, 0.0f);
    }
    // A null address is refused with exactly one error. The full list is compared, so an error
    // from the init above would show up here too.
    Tk3dsInitMap(nullptr);
    EXPECT_EQ(Errors(), (std::vector<int32_t>{ERR_INVALID_ARG}));
}

TEST_F(Pqx3dsMaterials, EveryFieldRoundTripsInMeshFilesAndLibraries)
{
    Tk3dsInitMaterial(&mMaterial);
    Tk3dsMaterialsFill(*mMaterial);
    for (int lKind : {kTk3dsMeshFile, kTk3dsMaterialFile}) {
        NewDatabase(lKind);
        Tk3dsPutMaterial(mDatabase, mMaterial);
        ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
        const std::string lFile = "material" + std::to_string(lKind) + ".3ds";
        Saved(lFile);
        // A library holds its entries directly below the top, a mesh file below MDATA.
        bool lPlaced = false;
        // Output lines begin with the chunk's depth and its tag in hex. "1 AFFF" is therefore an
        // entry right below the top and "2 AFFF" one below MDATA; rfind at position 0 tests for
        // that prefix.
        for (const std::string &lLine : RunChunkFixtures({"parse", File(lFile)}))
            lPlaced = lPlaced || lLine.rfind(lKind == kTk3dsMaterialFile ? "1 AFFF" : "2 AFFF", 0) == 0;
        EXPECT_TRUE(lPlaced) << lKind;
        // From here on mDatabase holds what was read from the file, so the get below cannot see
        // the chunks left by the put.
        LoadedFile(lFile);
        EXPECT_EQ(Tk3dsCountMaterials(mDatabase), 1u);
        Tk3dsGetMaterialByName(mDatabase, "Nineteen_characters", &mBack);
        ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
        ASSERT_NE(mBack, nullptr);
        Tk3dsMaterialsExpectEqual(*mBack, *mMaterial);
    }

    // A put of an existing name replaces the entry in place and keeps its application data.
    Loaded("two.3ds", Tk3dsJsonChunk(M3DMAGIC, "",
                                     {Tk3dsJsonChunk(MDATA, "",
                                                     {Tk3dsJsonChunk(MAT_ENTRY, "",
                                                                     {Tk3dsJsonChunk(MAT_NAME, Tk3dsHexName("Nineteen_characters")),
                                                                      Tk3dsJsonChunk(XDATA_SECTION, "", {Tk3dsJsonChunk(XDATA_ENTRY, "ab")})}),
                                                      Tk3dsJsonChunk(MAT_ENTRY, "", {Tk3dsJsonChunk(MAT_NAME, Tk3dsHexName("Other"))})})}));
    // The name matches the first of the two entries. Finding both the old XDATA_SECTION and the
    // new MAT_TEXMAP in the first entry shows an update in place, and the count of 2 shows that
    // nothing was appended.
    Tk3dsPutMaterial(mDatabase, mMaterial);
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    Tk3dsChunk *lFirst = Below(mDatabase->mTop, MAT_ENTRY);
    EXPECT_NE(Below(lFirst, XDATA_SECTION), nullptr);
    EXPECT_NE(Below(lFirst, MAT_TEXMAP), nullptr);
    EXPECT_EQ(Tk3dsCountMaterials(mDatabase), 2u);
}

// Pins how record values turn into stored numbers: rounding, cutting, clamping, and which chunks
// are left out at default values.
TEST_F(Pqx3dsMaterials, ValuesTakeTheFileSteps)
{
    Tk3dsInitMaterial(&mMaterial);
    std::strcpy(mMaterial->mName, "M");
    Tk3dsMap &lTexture = mMaterial->mMaps[kTk3dsTextureMap];
    std::strcpy(lTexture.mName, "t.png");
    // The same 0.335 goes into the map percentage and the shininess on purpose. It is stored as 34
    // for the map, which rounds, and as 33 for the shininess, which cuts.
    lTexture.mPercent = 0.335f;
    lTexture.mTint = 3;
    lTexture.mTiling = 3;
    lTexture.mIgnoreAlpha = lTexture.mNegative = true;
    mMaterial->mShininess = 0.335f;
    mMaterial->mTransFalloff = -0.25f;
    mMaterial->mDiffuse = {1.5f, -0.2f, 0.5f};
    Tk3dsMap &lOpacity = mMaterial->mMaps[kTk3dsOpacityMap];
    std::strcpy(lOpacity.mName, "o.png");
    lOpacity.mTint = 4;
    lOpacity.mTiling = 2;
    // Only the V scale differs from 1, yet both scale chunks are expected. The texture map keeps
    // both at 1 and gets neither.
    lOpacity.mVScale = 2.0f;
    // No reflection map is named in this test, so the MAT_REFLMAP chunk expected below comes from
    // automatic reflection alone.
    mMaterial->mUseAutoReflection = true;
    mMaterial->mFlatMirror = true;
    Tk3dsChunk *lEntry = PutEntry();
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    Tk3dsChunk *lTextureChunk = Below(lEntry, MAT_TEXMAP);
    Tk3dsChunk *lOpacityChunk = Below(lEntry, MAT_OPACMAP);
    struct Tk3dsStepCase
    {
        const char *mWhat;
        int mGot, mExpected;
    };
    const auto *lDiffuse = static_cast<const Tk3dsColor24 *>(Below(Below(lEntry, MAT_DIFFUSE), COLOR_24)->mData);
    const auto *lAcubic = static_cast<const Tk3dsAcubicRecord *>(Below(lEntry, MAT_ACUBIC)->mData);
    // Each row holds a label, the value found and the value expected; presence checks are turned
    // into 1 or 0. The diffuse rows show clamping: 1.5 is stored as 255 and -0.2 as 0.
    for (const Tk3dsStepCase &lCase : {
             Tk3dsStepCase{"map percent", ShortBelow(lTextureChunk, INT_PERCENTAGE), 34},
             Tk3dsStepCase{"shininess", ShortBelow(Below(lEntry, MAT_SHININESS), INT_PERCENTAGE), 33},
             Tk3dsStepCase{"falloff", ShortBelow(Below(lEntry, MAT_XPFALL), INT_PERCENTAGE), 25},
             Tk3dsStepCase{"falloff inwards", Below(lEntry, MAT_XPFALLIN) != nullptr, 1},
             Tk3dsStepCase{"texture tiling", ShortBelow(lTextureChunk, MAT_MAP_TILING), 0xC0 | 0x01 | 0x100 | 0x08},
             Tk3dsStepCase{"opacity tiling", ShortBelow(lOpacityChunk, MAT_MAP_TILING), 0x200 | 0x11},
             Tk3dsStepCase{"tint 3 colours", Below(lTextureChunk, MAT_MAP_COL1) && Below(lTextureChunk, MAT_MAP_COL2), 1},
             Tk3dsStepCase{"tint 3 no RGB", Below(lTextureChunk, MAT_MAP_RCOL) != nullptr, 0},
             Tk3dsStepCase{"tint 4 RGB", Below(lOpacityChunk, MAT_MAP_RCOL) && Below(lOpacityChunk, MAT_MAP_BCOL), 1},
             Tk3dsStepCase{"scales both", Below(lOpacityChunk, MAT_MAP_USCALE) && Below(lOpacityChunk, MAT_MAP_VSCALE), 1},
             Tk3dsStepCase{"scales of 1", Below(lTextureChunk, MAT_MAP_USCALE) != nullptr, 0},
             Tk3dsStepCase{"diffuse 1.5", lDiffuse->mRed, 255},
             Tk3dsStepCase{"diffuse -0.2", lDiffuse->mGreen, 0},
             Tk3dsStepCase{"reflection map alone", int(Below(lEntry, MAT_REFLMAP) != nullptr), 1},
             Tk3dsStepCase{"reflection map tiling", Below(Below(lEntry, MAT_REFLMAP), MAT_MAP_TILING) != nullptr, 0},
             Tk3dsStepCase{"acubic flags", lAcubic->mFlags, 0x11},
         })
        EXPECT_EQ(lCase.mGot, lCase.mExpected) << lCase.mWhat;

    // Reads straight from the chunk, without a file between. The falloff comes back as -0.25 from
    // the stored 25 and the presence of MAT_XPFALLIN.
    Tk3dsGetMaterialFromChunk(lEntry, &mBack);
    ASSERT_FALSE(Tk3dsErrorPending()) << FirstError();
    EXPECT_FLOAT_EQ(mBack->mTransFalloff, -0.25f);
    EXPECT_EQ(mBack->mMaps[kTk3dsTextureMap].mTiling, 3);
    EXPECT_EQ(mBack->mMaps[kTk3dsTextureMap].mTint, 3);
    EXPECT_TRUE(mBack->mMaps[kTk3dsTextureMap].mIgnoreAlpha);
    EXPECT_TRUE(mBack->mMaps[kTk3dsTextureMap].mNegative);
    EXPECT_FALSE(mBack->mMaps[kTk3dsTextureMap].mMirror);
    EXPECT_EQ(mBack->mMaps[kTk3dsOpacityMap].mTiling, 2);
    EXPECT_EQ(mBack->mMaps[kTk3dsOpacityMap].mTint, 4);
    EXPECT_TRUE(mBack->mFlatMirror);
    EXPECT_FALSE(mBack->mFirstFrameOnly);

    // MAT_WIRE reads as shading 0; first frame only gives flags 9.
    mMaterial->mWire = true;
    // Swapping flat mirror for first frame only changes the flags from 0x11 to 9: bit 1 stays, 16
    // goes and 8 comes.
    mMaterial->mFlatMirror = false;
    mMaterial->mFirstFrameOnly = true;
    // PutEntry builds a new database, so lTextureChunk, lOpacityChunk and the other pointers above
    // must not be used past this line.
    lEntry = PutEntry();
    EXPECT_EQ(static_cast<const Tk3dsAcubicRecord *>(Below(lEntry, MAT_ACUBIC)->mData)->mFlags, 9);
    Tk3dsGetMaterialFromChunk(lEntry, &mBack);
    EXPECT_EQ(mBack->mShading, 0);
    EXPECT_FALSE(Tk3dsErrorPending()) << FirstError();
}

TEST_F(Pqx3dsMaterials, UnknownChunksAndMissingColoursStopTheGet)
{
    struct Tk3dsFailureCase
    {
        std::string mChild;
        int32_t mError;
    };
    int lFile = 0;
    // Every file has the name first, then the offending chunk, then a wire size of 5. The name
    // "Bad" must arrive while the wire size stays at its default of 1, which proves that the get
    // stopped at the middle chunk and kept what it had read.
    for (const Tk3dsFailureCase &lCase : {Tk3dsFailureCase{Tk3dsJsonChunk(MAT_SUPERSMP), ERR_INVALID_CHUNK},
                                          Tk3dsFailureCase{Tk3dsJsonChunk(MAT_DECAL), ERR_INVALID_CHUNK},
                                          Tk3dsFailureCase{Tk3dsJsonChunk(MAT_DIFFUSE), ERR_UNFOUND_CHUNK}}) {
        Loaded("bad" + std::to_string(lFile++) + ".3ds",
               Tk3dsMaterialsFile(M3DMAGIC, {Tk3dsJsonChunk(MAT_NAME, Tk3dsHexName("Bad")), lCase.mChild,
                                             Tk3dsJsonChunk(MAT_WIRESIZE, Tk3dsHexFloats({5.0f}))}));
        Tk3dsGetMaterialByIndex(mDatabase, 0, &mBack);
        EXPECT_EQ(Errors(), (std::vector<int32_t>{lCase.mError}));
        ASSERT_NE(mBack, nullptr);
        EXPECT_STREQ(mBack->mName, "Bad");
        EXPECT_FLOAT_EQ(mBack->mWireSize, 1.0f);
        // Without this the error would still be pending for the next case, whose list must hold a
        // single entry.
        Tk3dsClearErrors();
    }

    Loaded("noname.3ds", Tk3dsMaterialsFile(MLIBMAGIC, {Tk3dsJsonChunk(MAT_WIRESIZE, Tk3dsHexFloats({5.0f}))}));
    Tk3dsDatabase *lOther = nullptr;
    Tk3dsInitDatabase(&lOther);
    Tk3dsNewDatabase(lOther, kTk3dsMeshFile);
    // The library's only entry has no MAT_NAME, so the copy fails. Index 1 lies past that entry,
    // and the second copy below does nothing and raises no error.
    Tk3dsCopyMaterialByIndex(lOther, mDatabase, 0);
    EXPECT_EQ(Errors(), (std::vector<int32_t>{ERR_INVALID_CHUNK}));
    Tk3dsClearErrors();
    Tk3dsCopyMaterialByIndex(lOther, mDatabase, 1);
    EXPECT_FALSE(Tk3dsErrorPending());
    // A local database is unknown to the fixture, so it is released by hand. Only EXPECT checks
    // stand before this line, so none of them can skip it.
    Tk3dsReleaseDatabase(&lOther);
}

} // namespace
} // namespace pqxsdk_2012_0::test
