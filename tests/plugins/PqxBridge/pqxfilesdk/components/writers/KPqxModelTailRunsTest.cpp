// Node blocks' last fields, connection records and runs holding whole blocks written from
// recorded runs (the latter two with values patched in) beside the same fields written one by
// one: whole files compared byte for byte, and the cases where a run is refused.
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxRecordedFields.h"
#include "writers/KPqxByteOrderRuns.h"
#include "writers/KPqxModelTailRuns.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

void TailRunFixedClock(KPqxFileTimeStamp &outNow)
{
    // Two files made at different moments would otherwise carry different times, and comparing
    // them byte for byte would fail for that reason alone.
    outNow = {2026, 12, 31, 15, 4, 5, 678};
}

/// The bytes of a binary memory file after `pBody`, closed under a fixed clock.
std::vector<unsigned char> TailRunFileBytes(bool pBigEndian, const std::function<void(KPqxFile &)> &pBody)
{
    // The clock belongs to the class and not to one file, so it is set before the file exists,
    // stays until after the close and is then put back for other tests.
    KPqxFile::SetClock(TailRunFixedClock);
    KPqxFile lFile;
    lFile.SetVersion7(true);
    EXPECT_TRUE(lFile.ProjectCreateMemory(nullptr, 0, nullptr, true, false));
    lFile.SetBigEndian(pBigEndian);
    pBody(lFile);
    // -1 means no error. It is asked before the close, while the state left by `pBody` is still
    // there.
    EXPECT_EQ(lFile.GetLastErrorID(), -1);
    void *lMemory = nullptr;
    size_t lSize = 0;
    // The close hands the file's memory to the caller, so the bytes are copied into the result
    // first and the block is then released with KPqxMemFree.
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
    // The ranges are -1 to 2, -1 to 6 and 0 to 3 for the three numbers. They are drawn once,
    // before both writers run, so that the two files get the same values.
    for (int i = 0; i < 40; ++i)
        lValues.push_back({lRandom() % 2 == 0, int(lRandom() % 4) - 1, int(lRandom() % 8) - 1, int(lRandom() % 4)});
    for (const bool lBigEndian : {false, true}) {
        const auto lWriteScene = [&](bool pRuns) {
            // A fresh set for each file: runs recorded for one byte order do not carry over to the
            // other.
            KPqxModelTailRuns lRuns;
            return TailRunFileBytes(lBigEndian, [&](KPqxFile &pFile) {
                for (size_t i = 0; i < lValues.size() * 3; ++i) {
                    // 7 and 40 have no common factor, so 40 steps visit each of the 40 values once
                    // (0, 7, 14, and so on, with step 6 at 42 - 40 = 2). The three rounds bring
                    // each value back after others were written.
                    const KPqxModelTailValues &lTail = lValues[(i * 7) % lValues.size()];
                    pFile.FieldWriteBegin("Model");
                    // The number makes names of different lengths, "node9" and "node10" for one,
                    // so the runs do not land at evenly spaced positions.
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
                    // A plain field right after the run on some nodes checks that the file goes on
                    // from the correct state; on the others the block closes directly behind it.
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
        // Two files that are both nearly empty would be equal too, so the reference has to show
        // that the nodes were really written.
        ASSERT_GT(lOneByOne.size(), 1000u);
        EXPECT_EQ(lFromRuns, lOneByOne) << "big-endian " << lBigEndian;
    }
}

TEST(PqxModelTailRuns, RunsAreRefusedWhereTheyWouldNotWriteTheSameBytes)
{
    KPqxRecordedFields lLittle;
    // One whole field makes a run with a single record, which starts at offset 0 of the run. This
    // little-endian run is the one refused in the cases below.
    ASSERT_TRUE(lLittle.Record(false, [](KPqxFile &pFile) { pFile.FieldWriteIntField("A", 1); }));
    EXPECT_EQ(lLittle.GetRecordStarts(), std::vector<uint32_t>{0});

    // Nothing, a block or an error can't be recorded.
    KPqxRecordedFields lRefused;
    EXPECT_FALSE(lRefused.Record(false, [](KPqxFile &) {}));
    // The block is complete and well formed; it is refused because recording allows blocks only
    // when the third argument asks for them.
    EXPECT_FALSE(lRefused.Record(false, [](KPqxFile &pFile) {
        pFile.FieldWriteBegin("B");
        pFile.FieldWriteBlockBegin();
        pFile.FieldWriteIntField("C", 2);
        pFile.FieldWriteBlockEnd();
        pFile.FieldWriteEnd();
    }));
    // A value outside a field puts the scratch file into error, and a run with an error behind it
    // is not kept.
    EXPECT_FALSE(lRefused.Record(false, [](KPqxFile &pFile) { pFile.FieldWriteString("no field"); }));
    EXPECT_TRUE(lRefused.IsEmpty());

    struct RefusedRunCase
    {
        const char *mName;
        bool mBinary;
        bool mBigEndian;
        bool mFieldOpen;
    };
    // A run is taken by a binary file of its own byte order with no field open. The rows depart
    // from that in one condition apiece, so a refusal points to its cause.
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
        // Read after the optional open field, so that only what the refused call itself writes
        // would show as a difference.
        const int64_t lBefore = lFile.GetStreamPosition();
        EXPECT_FALSE(lFile.FieldWriteRun(lLittle)) << lCase.mName;
        EXPECT_EQ(lFile.GetStreamPosition(), lBefore) << lCase.mName;
        // A refusal is an answer and not an error: the file stays usable, and the caller can write
        // the same fields one by one instead.
        EXPECT_EQ(lFile.GetLastErrorID(), -1) << lCase.mName;
        lFile.ProjectClose();
    }
}

/// A connection record between two objects, its identities marked.
void TailRunConnectionRecord(KPqxFile &pFile, KPqxRecordedFields *pRun)
{
    pFile.FieldWriteBegin("C");
    pFile.FieldWriteString("OO");
    // The mark covers the next two values of 8 bytes from the current position, so it must come
    // after the string and before the values themselves. Without a run the same record is written
    // plainly.
    if (pRun)
        pRun->MarkScalars(pFile, 2, 8);
    // The zeros hold the place of the two identities; writing the run puts the real ones over
    // them.
    pFile.FieldWriteLong(0);
    pFile.FieldWriteLong(0);
    pFile.FieldWriteEnd();
}

/// A record of every patchable scalar kind, its values marked in `pMarks` while recorded.
void TailRunScalarRecord(KPqxFile &pFile, KPqxRecordedFields *pMarks, double pX, int pI, float pF, int64_t pL)
{
    pFile.FieldWriteBegin("P");
    pFile.FieldWriteString("Lcl Translation");
    // The order of the marks is the order in which values must be given later: three doubles, the
    // int, the float and the long, six in all. The doubles share a mark because they are
    // neighbours of one size; the int and the float are marked one at a time.
    if (pMarks)
        pMarks->MarkScalars(pFile, 3, 8);
    pFile.FieldWriteDouble(pX);
    pFile.FieldWriteDouble(-pX);
    pFile.FieldWriteDouble(pX * 3);
    if (pMarks)
        pMarks->MarkScalars(pFile, 1, 4);
    pFile.FieldWriteInt(pI);
    if (pMarks)
        pMarks->MarkScalars(pFile, 1, 4);
    pFile.FieldWriteFloat(pF);
    if (pMarks)
        pMarks->MarkScalars(pFile, 1, 8);
    pFile.FieldWriteLong(pL);
    pFile.FieldWriteEnd();
}

TEST(PqxModelTailRuns, PatchedRunsWriteTheBytesOfTheRecordsWrittenOneByOne)
{
    std::mt19937_64 lRandom(337);
    struct PatchedValues
    {
        int64_t mSource, mDestination;
        double mX;
        int mI;
        float mF;
    };
    std::vector<PatchedValues> lValues;
    // The mask clears the sign and the lowest exponent bit, so the exponent is never all ones and
    // the double is neither infinite nor NaN. Each seventh destination is 0, equal to the recorded
    // placeholder.
    for (int i = 0; i < 50; ++i)
        lValues.push_back({int64_t(lRandom()), i % 7 == 0 ? 0 : int64_t(lRandom() >> 3),
                           std::bit_cast<double>(lRandom() & 0x7FEFFFFFFFFFFFFFull), int(lRandom()),
                           float(int32_t(lRandom())) / 7.0f});
    for (const bool lBigEndian : {false, true}) {
        const auto lWriteRecords = [&](bool pRuns) {
            KPqxByteOrderRuns lConnections;
            KPqxRecordedFields lScalarRun;
            if (pRuns) {
                // Recorded with zeros and in the byte order of the file to come, since a run of
                // the other order is refused. The lambda marks the very run being recorded, so it
                // has to capture it by reference.
                EXPECT_TRUE(lScalarRun.Record(lBigEndian, [&](KPqxFile &pScratch) {
                    TailRunScalarRecord(pScratch, &lScalarRun, 0, 0, 0, 0);
                }));
            }
            return TailRunFileBytes(lBigEndian, [&](KPqxFile &pFile) {
                pFile.FieldWriteBegin("Connections");
                pFile.FieldWriteBlockBegin();
                for (size_t i = 0; i < lValues.size(); ++i) {
                    const PatchedValues &lValue = lValues[i];
                    const uint64_t lIds[] = {uint64_t(lValue.mSource), uint64_t(lValue.mDestination)};
                    // In the reference pass the run is not tried at all. In the other pass this
                    // branch is reached only if the run was refused, which the first check inside
                    // reports; the record is still written so the file stays whole.
                    if (!pRuns || !lConnections.Write(pFile, TailRunConnectionRecord, lIds, 2)) {
                        EXPECT_FALSE(pRuns);
                        pFile.FieldWriteBegin("C");
                        pFile.FieldWriteString("OO");
                        pFile.FieldWriteLong(lValue.mSource);
                        pFile.FieldWriteLong(lValue.mDestination);
                        pFile.FieldWriteEnd();
                    }
                    // One 64-bit entry per marked value, in the order of the marks. Floating-point
                    // values go in as bit patterns, and the 4-byte ones as unsigned 32-bit
                    // numbers, so an int of -1 becomes FFFFFFFF and not a sign-extended 64-bit
                    // value.
                    const uint64_t lBits[] = {std::bit_cast<uint64_t>(lValue.mX),
                                              std::bit_cast<uint64_t>(-lValue.mX),
                                              std::bit_cast<uint64_t>(lValue.mX * 3),
                                              uint32_t(lValue.mI),
                                              std::bit_cast<uint32_t>(lValue.mF),
                                              uint64_t(lValue.mSource)};
                    // Every third record inside a block of its own, after a plain field.
                    if (i % 3 == 1) {
                        pFile.FieldWriteBegin("Inner");
                        pFile.FieldWriteBlockBegin();
                        pFile.FieldWriteIntField("Before", int(i));
                    }
                    if (!pRuns || !pFile.FieldWriteRun(lScalarRun, lBits, std::size(lBits))) {
                        EXPECT_FALSE(pRuns);
                        TailRunScalarRecord(pFile, nullptr, lValue.mX, lValue.mI, lValue.mF, lValue.mSource);
                    }
                    if (i % 3 == 1) {
                        pFile.FieldWriteBlockEnd();
                        pFile.FieldWriteEnd();
                    }
                }
                pFile.FieldWriteBlockEnd();
                pFile.FieldWriteEnd();
            });
        };
        const std::vector<unsigned char> lOneByOne = lWriteRecords(false);
        ASSERT_GT(lOneByOne.size(), 3000u);
        EXPECT_EQ(lWriteRecords(true), lOneByOne) << "big-endian " << lBigEndian;
    }
}

/// Node block fields with a property block: "Version", "Properties70" holding a "P" record of
/// marked values, an empty block and a block inside a block, then the tail; the values marked
/// in `pMarks` while recorded.
void TailRunBodyFields(KPqxFile &pFile, KPqxRecordedFields *pMarks, double pX, int pI)
{
    pFile.FieldWriteIntField("Version", 232);
    pFile.FieldWriteBegin("Properties70");
    pFile.FieldWriteBlockBegin();
    // The long is widened before the multiplication, so a large int times 5 does not overflow. A
    // caller that patches the run has to compute the float and the long by these same formulas.
    TailRunScalarRecord(pFile, pMarks, pX, pI, float(pI) / 3.0f, int64_t(pI) * 5);
    pFile.FieldWriteBegin("Empty");
    pFile.FieldWriteBlockBegin();
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
    pFile.FieldWriteBegin("Outer");
    pFile.FieldWriteString("o");
    pFile.FieldWriteBlockBegin();
    pFile.FieldWriteBegin("Inner");
    pFile.FieldWriteBlockBegin();
    pFile.FieldWriteIntField("Deep", 7);
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
    // The tail is the same constant for all nodes and carries no mark, so patching leaves it as
    // recorded.
    KPqxWriteModelTailFields(pFile, {false, 1, 3, 0});
}

TEST(PqxModelTailRuns, RunsHoldingWholeBlocksWriteTheBytesOfTheFieldsWrittenOneByOne)
{
    std::mt19937_64 lRandom(2520);
    for (const bool lBigEndian : {false, true}) {
        KPqxRecordedFields lRun;
        // The final true allows blocks inside the run. The records counted below are the seven
        // written by the body, "Version", "Properties70", "P", "Empty", "Outer", "Inner" and
        // "Deep", and four from the tail.
        ASSERT_TRUE(lRun.Record(
            lBigEndian, [&](KPqxFile &pScratch) { TailRunBodyFields(pScratch, &lRun, 0, 0); }, true));
        // Every record but the null ones moves: the version, the two blocks' fields and what they hold.
        EXPECT_EQ(lRun.GetRecordStarts().size(), 11u);
        // Both passes start their own generator from this one seed, so they draw the same values
        // in the same order and only the way of writing differs.
        const uint64_t lSeed = lRandom();
        const auto lWriteNodes = [&](bool pRuns) {
            std::mt19937_64 lValues(lSeed);
            return TailRunFileBytes(lBigEndian, [&](KPqxFile &pFile) {
                for (int i = 0; i < 30; ++i) {
                    const double lX = std::bit_cast<double>(lValues() & 0x7FEFFFFFFFFFFFFFull);
                    const int lI = int(lValues());
                    pFile.FieldWriteBegin("Model");
                    pFile.FieldWriteString(("Model::node" + std::to_string(i)).c_str());
                    pFile.FieldWriteBlockBegin();
                    // The extra fields come in different rhythms, before the run when i % 4 is 1
                    // and after it when i % 3 is 2. The run therefore meets the file as first
                    // field, after another field, and with or without a field behind it.
                    if (i % 4 == 1)
                        pFile.FieldWriteIntField("Before", i);
                    const float lF = float(lI) / 3.0f;
                    // These repeat what TailRunBodyFields derives from its two arguments: X, -X,
                    // 3X, the int, a third of it as float and five times it as long. A change
                    // there has to be made here too.
                    const uint64_t lBits[] = {std::bit_cast<uint64_t>(lX), std::bit_cast<uint64_t>(-lX),
                                              std::bit_cast<uint64_t>(lX * 3), uint32_t(lI),
                                              std::bit_cast<uint32_t>(lF), uint64_t(int64_t(lI) * 5)};
                    if (!pRuns || !pFile.FieldWriteRun(lRun, lBits, std::size(lBits))) {
                        EXPECT_FALSE(pRuns);
                        TailRunBodyFields(pFile, nullptr, lX, lI);
                    }
                    if (i % 3 == 2)
                        pFile.FieldWriteIntField("After", i);
                    pFile.FieldWriteBlockEnd();
                    pFile.FieldWriteEnd();
                }
            });
        };
        const std::vector<unsigned char> lOneByOne = lWriteNodes(false);
        ASSERT_GT(lOneByOne.size(), 5000u);
        EXPECT_EQ(lWriteNodes(true), lOneByOne) << "big-endian " << lBigEndian;
    }

    // Blocks only where they are allowed, and only whole.
    KPqxRecordedFields lRefused;
    // The same fields were accepted above; here the argument that allows blocks is left out and no
    // values are marked.
    EXPECT_FALSE(lRefused.Record(false, [](KPqxFile &pFile) { TailRunBodyFields(pFile, nullptr, 1, 2); }));
    const auto lOpenBlock = [](KPqxFile &pFile) {
        pFile.FieldWriteBegin("Open");
        pFile.FieldWriteBlockBegin();
        pFile.FieldWriteIntField("A", 1);
    };
    EXPECT_FALSE(lRefused.Record(false, lOpenBlock, true)) << "a block left open";
    const auto lClosesOuter = [](KPqxFile &pFile) {
        // The field itself is complete, so the refusal can only come from the block end that
        // follows it, for which the run has no beginning.
        pFile.FieldWriteIntField("A", 1);
        pFile.FieldWriteBlockEnd();
        pFile.FieldWriteEnd();
    };
    EXPECT_FALSE(lRefused.Record(false, lClosesOuter, true)) << "a block closed that the run did not open";
    // A refused recording leaves nothing behind, so the object cannot later be written as half a
    // run.
    EXPECT_TRUE(lRefused.IsEmpty());
}

TEST(PqxModelTailRuns, PatchedRunsRefuseMarksAndValuesThatDoNotFit)
{
    // A mark must fall on a scalar of its size.
    const auto lMarked = [](int pCount, int pSize, bool pString) {
        // A new run per call, so a refused mark cannot influence the next case. The result of
        // Record is the answer: marks are checked when the recording ends, against the scalars
        // that were really written.
        KPqxRecordedFields lRun;
        return lRun.Record(false, [&](KPqxFile &pScratch) {
            pScratch.FieldWriteBegin("M");
            lRun.MarkScalars(pScratch, pCount, pSize);
            if (pString)
                pScratch.FieldWriteString("text");
            else
                pScratch.FieldWriteInt(5);
            pScratch.FieldWriteEnd();
        });
    };
    EXPECT_TRUE(lMarked(1, 4, false));
    EXPECT_FALSE(lMarked(1, 8, false)) << "an int marked as 8 bytes";
    // Two scalars are announced but only one follows before the record ends, so the second mark
    // has nothing to cover.
    EXPECT_FALSE(lMarked(2, 4, false)) << "a mark past the run";
    EXPECT_FALSE(lMarked(1, 4, true)) << "a string marked";
    EXPECT_FALSE(lMarked(1, 2, false)) << "a size that is not patched";

    KPqxByteOrderRuns lConnections;
    KPqxFile lText;
    lText.SetVersion7(true);
    ASSERT_TRUE(lText.ProjectCreateMemory(nullptr, 0, nullptr, false, false));
    const uint64_t lTwo[] = {1, 2};
    // The values fit the marks here; the refusal is due to the text file alone, which cannot take
    // binary records.
    EXPECT_FALSE(lConnections.Write(lText, TailRunConnectionRecord, lTwo, 2)) << "a text file";
    lText.ProjectClose();

    KPqxRecordedFields lRun;
    ASSERT_TRUE(lRun.Record(false, [&](KPqxFile &pScratch) { TailRunConnectionRecord(pScratch, &lRun); }));
    KPqxFile lFile;
    lFile.SetVersion7(true);
    ASSERT_TRUE(lFile.ProjectCreateMemory(nullptr, 0, nullptr, true, false));
    const uint64_t lIds[] = {1, 2, 3};
    const int64_t lBefore = lFile.GetStreamPosition();
    // The run has two marks, so it needs exactly two values. None, three, and a count of two
    // without a pointer are all refused before anything is written, as the unchanged position
    // shows.
    EXPECT_FALSE(lFile.FieldWriteRun(lRun)) << "no values for the marks";
    EXPECT_FALSE(lFile.FieldWriteRun(lRun, lIds, 3)) << "a value too many";
    EXPECT_FALSE(lFile.FieldWriteRun(lRun, nullptr, 2)) << "no values given";
    EXPECT_EQ(lFile.GetStreamPosition(), lBefore);
    // The same run and file then accept the first two values: the refusals before it damaged
    // neither of them and left no error.
    EXPECT_TRUE(lFile.FieldWriteRun(lRun, lIds, 2));
    EXPECT_EQ(lFile.GetLastErrorID(), -1);
    lFile.ProjectClose();
}

} // namespace
} // namespace pqxsdk_2012_0::test
