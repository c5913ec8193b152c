/*
 * Drives a point cache object through whole sessions: format and names are set first, then the
 * file is opened in one mode, samples are written or read by index, and the file is closed. Each
 * refusal shows twice, in the call's return value and usually in the last error ID, which stays on
 * the object until it is replaced or cleared. Input files come from in-memory headers and values
 * or from a Python script, and written files are checked byte by byte or by that script, so the
 * reader and the writer are not merely tested against each other.
 */
#include "scene/KPqxCache.h"

#include "vxCache/KPqxPointCacheFile.h"

#include "../../ManagedObjects.h"
#include "CacheFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <sys/wait.h>
#include <unistd.h>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace cache_object_test {

class PqxCache : public ManagedObjects
{
protected:
    // Returns a closed cache: the format and both names are set but nothing is opened, so each
    // test can check the open call itself. The relative name comes before the absolute one, as in
    // SetCacheFileName.
    KPqxCache *MakeCache(int pFormat, const std::string &pRelative, const std::string &pAbsolute)
    {
        KPqxCache *lCache = KPqxCache::Create(mManager, "cache");
        lCache->SetCacheFileFormat(pFormat);
        lCache->SetCacheFileName(pRelative.c_str(), pAbsolute.c_str());
        return lCache;
    }
};

TEST_F(PqxCache, NewObjectHasNoFormatAndChecksTheRate)
{
    ScratchFolder lFolder;
    KPqxCache *lCache = KPqxCache::Create(mManager, "cache");
    ASSERT_NE(lCache, nullptr);
    EXPECT_EQ(lCache->GetCacheFileFormat(), KPqxCache::eUnknownFileFormat);
    EXPECT_TRUE(lCache->CacheFileName.IsValid());
    EXPECT_TRUE(lCache->CacheAbsoluteFileName.IsValid());
    // An ID of -1 stands for no error yet. The first failed open below replaces it, and since no
    // format is set, the format is what gets reported, not the absent file names.
    EXPECT_EQ(lCache->GetLastErrorID(), -1);
    EXPECT_FALSE(lCache->OpenFileForRead());
    EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eInvalidCacheFormat);
    EXPECT_STREQ(lCache->GetLastErrorString(), "Invalid/unspecified cache format");
    EXPECT_FALSE(lCache->IsOpen());

    const std::string lPath = lFolder.Path("rate.pc2");
    lCache->SetCacheFileFormat(KPqxCache::ePC2);
    lCache->SetCacheFileName("rate.pc2", lPath.c_str());
    for (double lRate : {0.0, 1e-17, -1.0, std::nan("")}) {
        // Without this reset, the ID from one bad rate would still be there for the next and the
        // check would pass whatever the call did.
        lCache->GetError().ClearLastError();
        EXPECT_FALSE(lCache->OpenFileForWrite(0.0, lRate, 3, 2)) << lRate;
        EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eInvalidSamplingRate) << lRate;
    }
    EXPECT_FALSE(std::filesystem::exists(lPath)) << "no file is touched";
    EXPECT_TRUE(lCache->OpenFileForWrite(0.0, 2.220446049250313e-16, 1, 1)) << "2^-52 passes";
    EXPECT_TRUE(lCache->CloseFile());

    // The strings start with text of their own, so the checks show that both were overwritten
    // rather than left alone.
    KString lRelative("x");
    KString lAbsolute("y");
    lCache->GetCacheFileName(lRelative, lAbsolute);
    EXPECT_STREQ(lRelative.BufferConst(), "rate.pc2");
    EXPECT_STREQ(lAbsolute.BufferConst(), lPath.c_str());
}

TEST_F(PqxCache, LocatesTheFileByAbsoluteThenRelativeName)
{
    ScratchFolder lFolder(true);
    WriteBytes(lFolder.Path("abs/a.pc2"), Pc2Bytes(Pc2Header(), Pc2Values(2, 3)));
    WriteBytes(lFolder.Path("rel/sub/b.pc2"), Pc2Bytes(Pc2Header(), Pc2Values(2, 3)));
    const std::string lRoot = lFolder.Root();
    struct Case
    {
        const char *mName;
        std::string mRelative;
        std::string mAbsolute;
        bool mOpens;
    };
    // The second case asks for a.mc while the disk holds a.pc2, so the open succeeds only if the
    // extension is swapped for that of the format. The backslash cases need the separators
    // converted before the lookup. In the fallback cases the absolute name points into a folder
    // that was not created, which leaves the relative name to find the file.
    const std::vector<Case> lCases = {
        {"absolute name exists", "nowhere/x.pc2", lRoot + "/abs/a.pc2", true},
        {"absolute name with another extension", "nowhere/x.pc2", lRoot + "/abs/a.mc", true},
        {"absolute name with backslashes", "nowhere/x.pc2", lRoot + "\\abs\\a.pc2", true},
        {"relative fallback", "rel/sub/b.pc2", lRoot + "/gone/b.pc2", true},
        {"relative fallback with backslashes", "rel\\sub\\b.pc2", lRoot + "/gone/b.pc2", true},
        {"neither", "rel/none.pc2", lRoot + "/gone/none.pc2", false},
    };
    for (const Case &lCase : lCases) {
        KPqxCache *lCache = MakeCache(KPqxCache::ePC2, lCase.mRelative, lCase.mAbsolute);
        EXPECT_EQ(lCache->OpenFileForRead(), lCase.mOpens) << lCase.mName;
        EXPECT_EQ(lCache->IsOpen(), lCase.mOpens) << lCase.mName;
        if (!lCase.mOpens) {
            EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eCacheFileNotFound);
            // The message lists both candidates in the order they are tried, the relative one
            // already joined to the scratch root. The fixed name none.pc2 works here because a
            // single case in the table fails to open.
            const std::string lText = "Cache file not found " + lRoot + "/gone/none.pc2, " + lRoot + "/rel/none.pc2";
            EXPECT_EQ(lCache->GetLastErrorString(), lText);
        }
        // Closing succeeds for the failed case as well, where no file was opened.
        EXPECT_TRUE(lCache->CloseFile());
        lCache->Destroy();
    }
}

TEST_F(PqxCache, PointCacheRoundTrip)
{
    ScratchFolder lFolder;
    const std::string lPath = lFolder.Path("round.pc2");
    KPqxCache *lCache = MakeCache(KPqxCache::ePC2, "round.pc2", lPath);
    // The arguments are start frame, frame rate, sample count and point count: 3 samples of 2
    // points, so 6 values per sample.
    ASSERT_TRUE(lCache->OpenFileForWrite(10.0, 24.0, 3, 2));
    EXPECT_TRUE(lCache->IsOpen());
    // While the file is open for writing, the sample count cannot be queried: the result is 0 and
    // the error names the open mode.
    EXPECT_EQ(lCache->GetSampleCount(), 0);
    EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eInvalidOpenFlag);
    EXPECT_TRUE(lCache->OpenFileForWrite(10.0, 24.0, 3, 2)) << "already open for writing";
    EXPECT_FALSE(lCache->OpenFileForRead()) << "open in the other mode";
    double lFrames[3][6];
    // The values have the form 1/3 + 0.1k, which no float holds exactly. The narrowing to float in
    // the file therefore shows up in the comparisons after reading.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 6; ++j)
            lFrames[i][j] = 0.1 * (i * 6 + j) + 1.0 / 3.0;
    // Samples must be written in order from 0, so index 1 is refused while 0 is still missing. A
    // null buffer is refused too and does not use up index 0, which is written right after. Index
    // 3 is past the declared count of 3.
    EXPECT_FALSE(lCache->Write(1, lFrames[1]));
    EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eErrorWritingSampleData);
    EXPECT_FALSE(lCache->Write(0, static_cast<const double *>(nullptr)));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(lCache->Write(i, lFrames[i]));
    EXPECT_FALSE(lCache->Write(3, lFrames[0]));
    EXPECT_TRUE(lCache->CloseFile());
    EXPECT_FALSE(lCache->IsOpen());

    const std::vector<uint8_t> lBytes = ReadBytes(lPath);
    // A 32-byte header plus 3 samples * 2 points * 3 coordinates * 4 bytes = 72 gives 104. Sample
    // 2 starts at 32 + 2 * 24 = 80, the offset read below.
    ASSERT_EQ(lBytes.size(), 104u);
    EXPECT_EQ(ValueAt<int32_t>(lBytes, 12), 1);
    EXPECT_EQ(ValueAt<int32_t>(lBytes, 16), 2);
    EXPECT_EQ(ValueAt<float>(lBytes, 20), 10.0f);
    EXPECT_EQ(ValueAt<float>(lBytes, 24), 1.0f) << "the frame rate is not the sample rate";
    EXPECT_EQ(ValueAt<int32_t>(lBytes, 28), 3);
    EXPECT_EQ(ValueAt<float>(lBytes, 80), float(lFrames[2][0]));

    ASSERT_TRUE(lCache->OpenFileForRead());
    EXPECT_TRUE(lCache->OpenFileForRead()) << "already open for reading";
    EXPECT_FALSE(lCache->OpenFileForWrite(10.0, 24.0, 3, 2));
    EXPECT_EQ(lCache->GetSampleCount(), 3);
    EXPECT_EQ(lCache->GetValueCount(), 6);
    EXPECT_EQ(lCache->GetStartFrame(), 10.0);
    EXPECT_EQ(lCache->GetSamplingFrameRate(), 1.0);
    for (int i = 0; i < 3; ++i) {
        double lRead[6] = {};
        ASSERT_TRUE(lCache->Read(i, lRead, 2));
        // The expected value takes the same path as the stored one, double to float and back, so
        // exact equality holds.
        for (int j = 0; j < 6; ++j)
            EXPECT_EQ(lRead[j], double(float(lFrames[i][j])));
    }
    // This format has a single unnamed channel: a name query with index 5 still succeeds and
    // empties the string, a negative index fails, and a lookup by any name gives 0.
    EXPECT_EQ(lCache->GetChannelCount(), 1);
    KString lName("x");
    EXPECT_TRUE(lCache->GetChannelName(5, lName));
    EXPECT_STREQ(lName.BufferConst(), "");
    EXPECT_FALSE(lCache->GetChannelName(-1, lName));
    EXPECT_EQ(lCache->GetChannelIndex("any"), 0);
    EXPECT_TRUE(lCache->CloseFile());
}

TEST_F(PqxCache, PointCacheFailures)
{
    ScratchFolder lFolder;
    const std::string lPath = lFolder.Path("bad.pc2");
    Pc2Header lHeader;
    for (const auto &[lName, lBad] : BadPc2Headers()) {
        WriteBytes(lPath, Pc2Bytes(lBad, Pc2Values(2, 3)));
        // A new cache for each bad header matters, because the expected ID of -1 means that a
        // rejected header leaves the error unset. An ID left over from an earlier failure would
        // break that check.
        KPqxCache *lCache = MakeCache(KPqxCache::ePC2, "bad.pc2", lPath);
        EXPECT_FALSE(lCache->OpenFileForRead()) << lName;
        EXPECT_FALSE(lCache->IsOpen()) << lName;
        EXPECT_EQ(lCache->GetLastErrorID(), -1) << lName;
        lCache->Destroy();
    }

    // Samples the header promises but the file does not hold are failures, never data.
    lHeader = Pc2Header();
    // The header now promises three samples while the values for one are written. Opening still
    // succeeds; the shortage appears when sample 1 is read.
    lHeader.mSampleCount = 3;
    WriteBytes(lPath, Pc2Bytes(lHeader, Pc2Values(2, 1)));
    KPqxCache *lCache = MakeCache(KPqxCache::ePC2, "bad.pc2", lPath);
    ASSERT_TRUE(lCache->OpenFileForRead());
    double lRead[6];
    EXPECT_TRUE(lCache->Read(0, lRead, 2));
    EXPECT_FALSE(lCache->Read(1, lRead, 2));
    EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eErrorReadingSampleData);
    EXPECT_FALSE(lCache->Write(0, lRead));
    EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eInvalidOpenFlag);

    // Another point count fails before any room is made for it.
    const size_t lAllocs = Counts().mAllocs + Counts().mCallocs;
    // This vector is allocated after the counters were sampled, yet they must not change, so the
    // check relies on its storage not being counted.
    std::vector<double> lMany(3 * 100000);
    EXPECT_FALSE(lCache->Read(0, lMany.data(), 100000));
    EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eErrorReadingSampleData);
    EXPECT_EQ(Counts().mAllocs + Counts().mCallocs, lAllocs);
    EXPECT_TRUE(lCache->CloseFile());

    // A header claiming huge samples makes no room for them either.
    lHeader.mPointCount = 400000000;
    WriteBytes(lPath, Pc2Bytes(lHeader, Pc2Values(2, 1)));
    ASSERT_TRUE(lCache->OpenFileForRead());
    const size_t lBefore = Counts().mAllocs + Counts().mCallocs;
    // The point count matches the header, so what has to stop the read is the size of the file:
    // one sample would take 400000000 * 12 = 4.8 billion bytes. lRead has room for 6 values, so
    // the refusal must come before anything is copied.
    EXPECT_FALSE(lCache->Read(0, lRead, 400000000u));
    EXPECT_EQ(Counts().mAllocs + Counts().mCallocs, lBefore);
    EXPECT_TRUE(lCache->CloseFile());

    // Operations of the other format or without an open file.
    EXPECT_EQ(lCache->GetSampleCount(), 0);
    // After closing, count queries report that no file is open. Once the format is switched below,
    // GetValueCount reports the format instead, although there is still no open file.
    EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eCacheFileNotOpened);
    EXPECT_EQ(lCache->GetChannelCount(), -1);
    lCache->SetCacheFileFormat(KPqxCache::eMC);
    EXPECT_EQ(lCache->GetValueCount(), 0);
    EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eInvalidCacheFormat);
    lCache->SetCacheFileFormat(7);
    EXPECT_FALSE(lCache->OpenFileForRead());
    EXPECT_EQ(lCache->GetChannelCount(), -1);
    EXPECT_EQ(lCache->GetChannelIndex(nullptr), -1);
    EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eCacheFileNotOpened);
}

/// Runs the fixture script with the arguments; its exit code, -1 when it did not run.
int RunFixtures(std::vector<std::string> pArguments)
{
    // The interpreter and the script path go in front, so {"write", folder} runs as python3,
    // script, write, folder. The parameter is a copy, which leaves the caller's list unchanged.
    pArguments.insert(pArguments.begin(), {"python3", PQX_CACHE_FIXTURES});
    return RunProgram(pArguments);
}

TEST_F(PqxCache, ReadsAndWritesTheFilesOfAnIndependentWriter)
{
    ScratchFolder lFolder;
    ASSERT_EQ(RunFixtures({"write", lFolder.Root()}), 0);
    KPqxCache *lCache = MakeCache(KPqxCache::ePC2, "good.pc2", lFolder.Path("good.pc2"));
    ASSERT_TRUE(lCache->OpenFileForRead());
    EXPECT_EQ(lCache->GetStartFrame(), 10.0);
    EXPECT_EQ(lCache->GetSamplingFrameRate(), 0.5);
    ASSERT_EQ(lCache->GetSampleCount(), 3);
    for (int i = 0; i < 3; ++i) {
        double lRead[6];
        ASSERT_TRUE(lCache->Read(i, lRead, 2));
        // The values are multiples of 0.5 from 0.5 to 9, exact in float, so no rounding has to be
        // allowed for.
        for (int j = 0; j < 6; ++j)
            EXPECT_EQ(lRead[j], 0.5 * (6 * i + j + 1));
    }
    lCache->Destroy();
    for (const char *lName : {"bad_signature.pc2", "bad_version.pc2", "no_points.pc2", "no_rate.pc2", "no_samples.pc2"}) {
        lCache = MakeCache(KPqxCache::ePC2, lName, lFolder.Path(lName));
        EXPECT_FALSE(lCache->OpenFileForRead()) << lName;
        lCache->Destroy();
    }
    // The number is how many of the three samples can be read. Both files open without complaint,
    // and each read from that index on fails, which leaves the read error as the last one.
    for (const auto &[lName, lReadable] : std::vector<std::pair<const char *, int>>{{"short.pc2", 1}, {"header_only.pc2", 0}}) {
        lCache = MakeCache(KPqxCache::ePC2, lName, lFolder.Path(lName));
        ASSERT_TRUE(lCache->OpenFileForRead()) << lName;
        for (int i = 0; i < 3; ++i) {
            double lRead[6];
            EXPECT_EQ(lCache->Read(i, lRead, 2), i < lReadable) << lName << " sample " << i;
        }
        EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eErrorReadingSampleData);
        lCache->Destroy();
    }

    const std::string lWritten = lFolder.Path("written.pc2");
    lCache = MakeCache(KPqxCache::ePC2, "written.pc2", lWritten);
    ASSERT_TRUE(lCache->OpenFileForWrite(10.0, 30.0, 3, 2));
    for (int i = 0; i < 3; ++i) {
        double lFrame[6];
        for (int j = 0; j < 6; ++j)
            lFrame[j] = 0.5 * (6 * i + j + 1);
        ASSERT_TRUE(lCache->Write(i, lFrame));
    }
    ASSERT_TRUE(lCache->CloseFile());
    // The script gets 2 points, 3 samples, start 10 and rate 1. The rate is 1 although the file
    // was opened with 30, as in the round trip above.
    EXPECT_EQ(RunFixtures({"check", lWritten, "2", "3", "10", "1"}), 0);
}

TEST_F(PqxCache, ConvertsTimes)
{
    // One cache unit is 7697693 time units, and 6000 of them make 46186158000, one second.
    EXPECT_EQ(KPqxCache::ToCacheTime(KTime(46186158000ll)), 6000);
    EXPECT_EQ(KPqxCache::FromCacheTime(250).Get(), 1924423250ll);
    EXPECT_EQ(KPqxCache::ToCacheTime(KTime(std::numeric_limits<int64_t>::max())),
              std::numeric_limits<int64_t>::max() / 7697693);
    // One unit more than the largest quotient would overflow 64 bits when multiplied, so the
    // result is held at the maximum.
    EXPECT_EQ(KPqxCache::FromCacheTime(std::numeric_limits<int64_t>::max() / 7697693 + 1).Get(),
              std::numeric_limits<int64_t>::max());
    // 6000 / 30 = 200 and 6000 / 24 = 250. At 29.97 the quotient is about 200.2 and becomes 200.
    EXPECT_EQ(KPqxCache::CacheTimePerFrame(30.0), 200);
    EXPECT_EQ(KPqxCache::CacheTimePerFrame(24.0), 250);
    EXPECT_EQ(KPqxCache::CacheTimePerFrame(29.97), 200);

    ScratchFolder lFolder;
    for (float lRate : {30.0f, 29.97f}) {
        Pc2Header lHeader;
        lHeader.mSampleRate = lRate;
        const std::string lPath = lFolder.Path("rate.pc2");
        WriteBytes(lPath, Pc2Bytes(lHeader, Pc2Values(2, 3)));
        KPqxCache *lCache = MakeCache(KPqxCache::ePC2, "rate.pc2", lPath);
        ASSERT_TRUE(lCache->OpenFileForRead());
        // The frame time is computed from the file's rate directly, not from whole cache units. At
        // 29.97 it is about 1541079680, whereas 200 units would give 1539538600.
        EXPECT_EQ(lCache->GetCacheTimePerFrame().Get(), std::llround(46186158000.0 / double(lRate))) << lRate;
        lCache->Destroy();
    }
    KPqxCache *lCache = MakeCache(KPqxCache::ePC2, "", "");
    // With no file open there is no rate to divide by, and the result is 0.
    EXPECT_EQ(lCache->GetCacheTimePerFrame().Get(), 0);
}

} // namespace cache_object_test
