// MCD and AOA marker files: the header search, the body, the names and occlusion a read gives
// through both reader variants, the text the writer makes and a write → read round trip.
#include "animation/KFCurve.h"
#include "animation/KPqxAnimCurves.h"
#include "motion/KPqxMcdAoaFormat.h"
#include "motion/KPqxMcdFile.h"
#include "scene/KPqxMarker.h"

#include "MarkerFileCurve.h"
#include "MotionFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_mcd_file_test {

// Fixture that runs the MCD and AOA variants through the same helpers; pMcd picks the variant.
class PqxMcdFile : public MotionFixture
{
public:
    Owned<KPqxReader> NewMcdReader(bool pMcd)
    {
        // The variant is picked by its position in the table, MCD at 7 and AOA at 6, so reordering
        // the table changes which reader the tests run.
        return Owned<KPqxReader>(cPqxUnregisteredReaders[pMcd ? 7 : 6].mCreate(*mManager, *mImporter, 0, 0));
    }
    Owned<KPqxWriter> NewMcdWriter(bool pMcd)
    {
        // The writer table has its own positions, one higher than those of the readers: MCD at 8
        // and AOA at 7.
        return Owned<KPqxWriter>(cPqxUnregisteredWriters[pMcd ? 8 : 7].mCreate(*mManager, *mExporter, 0, 0));
    }
    /// Opens, reads the options and reads into the scene; the error id on failure, -1 on success.
    int ReadMcd(const std::string &pText, bool pMcd = true)
    {
        Owned<KPqxReader> lReader = NewMcdReader(pMcd);
        const std::string lPath = WriteText(pMcd ? "take.mcd" : "take.aoa", pText);
        // The calls must come in this order, and the first that fails ends the chain, so the error
        // id belongs to that step.
        if (!lReader->FileOpen(lPath.c_str()) || !lReader->GetReadOptions(true) || !lReader->Read(mScene))
            return lReader->GetLastErrorID();
        return -1;
    }
};

TEST_F(PqxMcdFile, ReadsHeadersAndBodies)
{
    // Two frames of three markers, one line per marker and frame after frame. In the second frame
    // markers 1 and 3 are at 0 0 0, which the reader takes as a gap.
    const std::string lBody2x3 = "1 2 3\n4 5 6\n7 8 9\n0 0 0\n1.5 2 3\n0 0 0\n";
    struct Case
    {
        const char *mName;
        std::string mText;
        int mResult;
        std::function<void(PqxMcdFile &)> mCheck;
    };
    // The cases with a bad count or rate keep a full six-line body, so the header alone is at
    // fault. The short body has five lines where 2 × 3 = 6 are needed. The last header asks for
    // 4·10^18 positions, beyond 32-bit arithmetic, and must be refused, not allocated.
    const Case cCases[] = {
        {"capitals", "FRAMES = 2 MARKERS = 3 HZ = 60\n" + lBody2x3, -1,
         [](PqxMcdFile &t) {
             KPqxNode *lReference = t.FindNode("MCD:optical");
             ASSERT_NE(lReference, nullptr);
             ASSERT_EQ(lReference->GetChildCount(), 3);
             for (int i = 0; i < 3; ++i)
                 EXPECT_EQ(std::string(lReference->GetChild(i)->GetName()), "Marker" + std::to_string(i + 1));
             KPqxNode *lFirst = lReference->GetChild(0);
             EXPECT_FLOAT_EQ(MarkerFileCurve(lFirst, 0)->GetKeyValue(0), 1.0f);
             EXPECT_FLOAT_EQ(MarkerFileCurve(lFirst, 0)->GetKeyValue(1), 1.0f) << "0 0 0 held";
             // Channel 3 is the occlusion: 1 for the gap, while the position channels repeat the
             // last visible value.
             EXPECT_EQ(MarkerFileCurve(lFirst, 3)->GetKeyValue(1), 1.0f);
             // Marker 2 in frame 2 is the fifth body line, 1.5 2 3, so it is visible.
             EXPECT_FLOAT_EQ(MarkerFileCurve(lReference->GetChild(1), 0)->GetKeyValue(1), 1.5f);
             EXPECT_EQ(MarkerFileCurve(lReference->GetChild(1), 3)->GetKeyValue(1), 0.0f);
         }},
        {"free text and an indented header", "Recorded today\nsession 4\n   frames = 2 markers = 3 Hz = 60\n" + lBody2x3,
         -1, [](PqxMcdFile &t) { EXPECT_NE(t.FindNode("MCD:optical"), nullptr); }},
        {"equals touching the keyword", "frames=2 markers=3 Hz=60\n" + lBody2x3, 0, nullptr},
        {"a body one line short", "frames = 2 markers = 3 Hz = 60\n1 2 3\n4 5 6\n7 8 9\n0 0 0\n1 2 3\n", 0, nullptr},
        {"negative markers", "frames = 2 markers = -3 Hz = 60\n" + lBody2x3, 0, nullptr},
        {"negative frames", "frames = -2 markers = 3 Hz = 60\n" + lBody2x3, 0, nullptr},
        {"rate 0", "frames = 2 markers = 3 Hz = 0\n" + lBody2x3, 0, nullptr},
        {"a header counting more than the file holds", "frames = 2000000000 markers = 2000000000 Hz = 60\n", 0, nullptr},
    };
    for (const Case &lCase : cCases) {
        SCOPED_TRACE(lCase.mName);
        // Without this, the node of an earlier case could satisfy a later FindNode.
        mScene->Clear();
        // An expected 0 is a failed read, since ReadMcd gives -1 for success.
        EXPECT_EQ(ReadMcd(lCase.mText), lCase.mResult);
        if (lCase.mCheck)
            lCase.mCheck(*this);
    }
    mScene->Clear();
    ASSERT_EQ(ReadMcd("frames = 1 markers = 1 Hz = 30\n1 2 3\n", false), -1);
    EXPECT_NE(FindNode("AOA:optical"), nullptr);
}

TEST_F(PqxMcdFile, WritesHeaderAndPositionLines)
{
    const std::string lPath = PathOf("out.mcd");
    std::vector<KPqxVector4> lWritten;
    {
        // The block ends the writing object's life before the file is read back.
        KPqxMcdFile lFile;
        ASSERT_TRUE(lFile.Open(lPath.c_str(), "w"));
        lFile.WriteHeader(2, KTime(0), 100, 120.0, 1.0);
        lFile.WriteNames({KString("A"), KString("B")});
        for (int k = 0; k < 100; ++k) {
            // The second marker is marked occluded with w = 1, so that the read below can show the
            // format drops it.
            const KPqxVector4 lSamples[2] = {KPqxVector4(k * 0.1234567, -k, 1e-3 * k, 0), KPqxVector4(5, 6.5, k, 1)};
            lFile.WriteFrame(lSamples, 2, KTime(0), k + 1);
            lWritten.insert(lWritten.end(), lSamples, lSamples + 2);
        }
        EXPECT_TRUE(lFile.WriteOk());
        EXPECT_TRUE(lFile.Close());
    }
    const std::string lText = ReadText(lPath);
    ASSERT_EQ(lText.substr(0, lText.find('\n') + 1), "frames = 100 markers = 2 Hz = 120\n");
    char lLine[64];
    // The last frame in %g form, six significant digits: 99 × 0.1234567 = 12.2222133 becomes
    // "12.2222 -99 0.099".
    std::snprintf(lLine, sizeof lLine, "%g %g %g\n", 99 * 0.1234567, -99.0, 1e-3 * 99);
    EXPECT_NE(lText.find(lLine), std::string::npos);

    KPqxMcdFile lFile;
    ASSERT_TRUE(lFile.Open(lPath.c_str(), "r"));
    int lMarkers = 0, lFrames = 0, lNumber = 0;
    KTime lStart, lTime;
    double lRate = 0, lScale = 0;
    ASSERT_TRUE(lFile.ReadHeader(lMarkers, lStart, lFrames, lRate, lScale));
    EXPECT_EQ(lMarkers, 2);
    EXPECT_EQ(lFrames, 100);
    EXPECT_EQ(lRate, 120.0);
    std::vector<KString> lNames(2);
    ASSERT_TRUE(lFile.ReadNames(lNames, false));
    // The names A and B given to WriteNames are not in the file, so reading makes up numbered
    // ones.
    EXPECT_STREQ(lNames[1].BufferConst(), "Marker2");
    for (int k = 0; k < 100; ++k) {
        std::vector<KPqxVector4> lFrame;
        ASSERT_TRUE(lFile.ReadFrame(lFrame, 2, lTime, lNumber, KTime(10), true));
        for (int m = 0; m < 2; ++m)
            for (int c = 0; c < 3; ++c) {
                // lWritten is flat with two samples per frame: frame 3, marker 1 is entry 2 × 3 +
                // 1 = 7.
                const double lExpected = lWritten[size_t(2 * k + m)].GetAt(c);
                // Six significant digits keep the relative error within 5e-6, inside this bound.
                // For an expected 0 the bound is 0, so the value must match exactly.
                EXPECT_NEAR(lFrame[size_t(m)].GetAt(c), lExpected, 1e-5 * std::abs(lExpected)) << k;
            }
        EXPECT_EQ(lFrame[1].GetAt(3), 0.0) << "occlusion is not written";
    }
    EXPECT_EQ(lNumber, 100);
    // ReadFrame adds the period to lTime: 100 frames × 10 = 1000.
    EXPECT_EQ(lTime.Get(), 1000);
    std::vector<KPqxVector4> lPast;
    EXPECT_FALSE(lFile.ReadFrame(lPast, 2, lTime, lNumber, KTime(10), true));

    Owned<KPqxWriter> lWriter = NewMcdWriter(true);
    mSettings->SetBoolProp(ExportKey("MotionGapsAsValidData").c_str(), true);
    mSettings->SetBoolProp(ExportKey("MotionFromGlobalPosition").c_str(), true);
    lWriter->GetWriteOptions();
    // GetWriteOptions must leave values already set. The fallback is false, so a lost property
    // fails too.
    EXPECT_TRUE(mSettings->GetBoolProp(ExportKey("MotionGapsAsValidData").c_str(), false));
    EXPECT_TRUE(mSettings->GetBoolProp(ExportKey("MotionFromGlobalPosition").c_str(), false));
}

TEST_F(PqxMcdFile, WritersReportAFullDisk)
{
    for (bool lMcd : {true, false}) {
        Owned<KPqxWriter> lWriter = NewMcdWriter(lMcd);
        // On Linux this device opens normally but refuses written data for lack of space, so the
        // error has to come out of Write and not be lost in buffered output.
        ASSERT_TRUE(lWriter->FileCreate("/dev/full"));
        EXPECT_FALSE(lWriter->Write(mScene));
        EXPECT_EQ(lWriter->GetLastErrorID(), 3);
    }
}

} // namespace pqx_mcd_file_test
