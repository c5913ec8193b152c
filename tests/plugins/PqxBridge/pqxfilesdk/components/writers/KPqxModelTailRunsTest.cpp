// Node blocks' last fields written from recorded runs beside the same fields written one by
// one: whole files compared byte for byte, and the cases where a run is refused.
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxRecordedFields.h"
#include "writers/KPqxModelTailRuns.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

void TailRunFixedClock(KPqxFileTimeStamp &outNow)
{
    outNow = {2026, 12, 31, 15, 4, 5, 678};
}

/// The bytes of a binary memory file after `pBody`, closed under a fixed clock.
std::vector<unsigned char> TailRunFileBytes(bool pBigEndian, const std::function<void(KPqxFile &)> &pBody)
{
    KPqxFile::SetClock(TailRunFixedClock);
    KPqxFile lFile;
    lFile.SetVersion7(true);
    EXPECT_TRUE(lFile.ProjectCreateMemory(nullptr, 0, nullptr, true, false));
    lFile.SetBigEndian(pBigEndian);
    pBody(lFile);
    EXPECT_EQ(lFile.GetLastErrorID(), -1);
    void *lMemory = nullptr;
    size_t lSize = 0;
    EXPECT_TRUE(lFile.ProjectClose(&lMemory, &lSize));
    KPqxFile::SetClock(nullptr);
    const auto *lBytes = static_cast<const unsigned char *>(lMemory);
    std::vector<unsigned char> lResult(lBytes, lBytes + lSize);
    KPqxMemFree(lMemory);
    return lResult;
}

TEST(PqxModelTailRuns, RunsWriteTheBytesOfTheFieldsWrittenOneByOne)
{
    // More combinations than runs are kept, so the later ones go one by one as well; modes
    // outside the known ones included.
    std::mt19937 lRandom(252);
    std::vector<KPqxModelTailValues> lValues;
    for (int i = 0; i < 40; ++i)
        lValues.push_back({lRandom() % 2 == 0, int(lRandom() % 4) - 1, int(lRandom() % 8) - 1, int(lRandom() % 4)});
    for (const bool lBigEndian : {false, true}) {
        const auto lWriteScene = [&](bool pRuns) {
            KPqxModelTailRuns lRuns;
            return TailRunFileBytes(lBigEndian, [&](KPqxFile &pFile) {
                for (size_t i = 0; i < lValues.size() * 3; ++i) {
                    const KPqxModelTailValues &lTail = lValues[(i * 7) % lValues.size()];
                    pFile.FieldWriteBegin("Model");
                    pFile.FieldWriteString(("Model::node" + std::to_string(i)).c_str());
                    pFile.FieldWriteBlockBegin();
                    pFile.FieldWriteIntField("Version", 232);
                    if (i % 3 == 0) {
                        // A block before the fields: the run follows a null record.
                        pFile.FieldWriteBegin("Properties70");
                        pFile.FieldWriteBlockBegin();
                        pFile.FieldWriteBlockEnd();
                        pFile.FieldWriteEnd();
                    }
                    if (pRuns)
                        lRuns.Write(pFile, lTail);
                    else
                        KPqxWriteModelTailFields(pFile, lTail);
                    if (i % 5 == 0)
                        pFile.FieldWriteIntField("After", int(i));
                    pFile.FieldWriteBlockEnd();
                    pFile.FieldWriteEnd();
                }
                // At the top level, right after a record still to be patched.
                if (pRuns)
                    lRuns.Write(pFile, lValues[0]);
                else
                    KPqxWriteModelTailFields(pFile, lValues[0]);
            });
        };
        const std::vector<unsigned char> lOneByOne = lWriteScene(false);
        const std::vector<unsigned char> lFromRuns = lWriteScene(true);
        ASSERT_GT(lOneByOne.size(), 1000u);
        EXPECT_EQ(lFromRuns, lOneByOne) << "big-endian " << lBigEndian;
    }
}

TEST(PqxModelTailRuns, RunsAreRefusedWhereTheyWouldNotWriteTheSameBytes)
{
    KPqxRecordedFields lLittle;
    ASSERT_TRUE(lLittle.Record(false, [](KPqxFile &pFile) { pFile.FieldWriteIntField("A", 1); }));
    EXPECT_EQ(lLittle.GetRecordStarts(), std::vector<uint32_t>{0});

    // Nothing, a block or an error can't be recorded.
    KPqxRecordedFields lRefused;
    EXPECT_FALSE(lRefused.Record(false, [](KPqxFile &) {}));
    EXPECT_FALSE(lRefused.Record(false, [](KPqxFile &pFile) {
        pFile.FieldWriteBegin("B");
        pFile.FieldWriteBlockBegin();
        pFile.FieldWriteIntField("C", 2);
        pFile.FieldWriteBlockEnd();
        pFile.FieldWriteEnd();
    }));
    EXPECT_FALSE(lRefused.Record(false, [](KPqxFile &pFile) { pFile.FieldWriteString("no field"); }));
    EXPECT_TRUE(lRefused.IsEmpty());

    struct RefusedRunCase
    {
        const char *mName;
        bool mBinary;
        bool mBigEndian;
        bool mFieldOpen;
    };
    const RefusedRunCase lCases[] = {
        {"text file", false, false, false},
        {"other byte order", true, true, false},
        {"a field open", true, false, true},
    };
    for (const RefusedRunCase &lCase : lCases) {
        KPqxFile lFile;
        lFile.SetVersion7(true);
        ASSERT_TRUE(lFile.ProjectCreateMemory(nullptr, 0, nullptr, lCase.mBinary, false)) << lCase.mName;
        lFile.SetBigEndian(lCase.mBigEndian);
        if (lCase.mFieldOpen)
            lFile.FieldWriteBegin("Open");
        const int64_t lBefore = lFile.GetStreamPosition();
        EXPECT_FALSE(lFile.FieldWriteRun(lLittle)) << lCase.mName;
        EXPECT_EQ(lFile.GetStreamPosition(), lBefore) << lCase.mName;
        EXPECT_EQ(lFile.GetLastErrorID(), -1) << lCase.mName;
        lFile.ProjectClose();
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
