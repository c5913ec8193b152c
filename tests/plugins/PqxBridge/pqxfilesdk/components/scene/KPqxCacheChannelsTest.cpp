/*
 * Checks that KPqxCache writes, reads and converts multi-channel caches, mostly against an
 * in-memory accessor whose stored result the tests can inspect. A typical test makes a cache on an
 * empty description file, opens it for writing, adds channels, writes samples and closes it, and
 * only then looks at the stored entry or reopens the cache for reading. The refusals along the way
 * are checked together with the error id they leave behind. Two tests convert to or from PC2 files
 * whose bytes are compared with the layout in CacheFiles.h, and the last one replaces the
 * in-memory accessor with the built-in one and works on real files.
 */
#include "scene/KPqxCache.h"

#include "vxCache/KPqxCacheConversions.h"

#include "../../ManagedObjects.h"
#include "CacheFiles.h"
#include "support/pqx/MemoryCacheAccessor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace cache_channels_test {

// Each test gets its own folder and works with a cache by base name: MakeCache sets up the SDK
// side and Stored looks up what the accessor kept under the same folder and name. Both must build
// the name from the same base, or Stored returns null even though the cache was written.
class PqxCacheChannels : public ManagedObjects
{
protected:
    /// A cache of the folder's "<base>.xml", written through the accessor (the description file
    /// itself is an empty file, so that locating finds it).
    KPqxCache *MakeCache(const std::string &pBaseName)
    {
        const std::string lPath = mFolder.Path(pBaseName + ".xml");
        WriteBytes(lPath, {});
        KPqxCache *lCache = KPqxCache::Create(mManager, "cache");
        lCache->SetCacheFileFormat(KPqxCache::eMC);
        lCache->SetCacheFileName((pBaseName + ".xml").c_str(), lPath.c_str());
        return lCache;
    }
    MemoryCache *Stored(const std::string &pBaseName)
    {
        // The key's folder part ends in a slash, which Root() does not supply, so it is added
        // here. The result points at the stored entry itself, not at a copy, so a test can alter
        // what a later read of the cache will meet.
        const auto lFound = MemoryCaches().find(MemoryCacheKey((mFolder.Root() + "/").c_str(), pBaseName.c_str()));
        return lFound == MemoryCaches().end() ? nullptr : &lFound->second;
    }

    ScratchFolder mFolder;
    // Declared after mFolder and therefore destroyed before it, while the folder still exists.
    MemoryCacheScope mMemory;
};

// One second in KTime units. It divides evenly by 24 and by 30, so the frame times derived from it
// are exact: 46186158000 / 24 = 1924423250, the sampling rate expected below.
const KTime kSecond(46186158000ll);

// Follows one cache through its whole life: two channels written at one time, the stored form
// checked after closing, then the queries, reads and file names of the reopened cache.
TEST_F(PqxCacheChannels, WritesAndReadsChannels)
{
    KPqxCache *lCache = MakeCache("shape");
    // With a null channel name and a null interpretation the first channel takes the base name of
    // the file, "shape", and the interpretation "Points". Both are checked once the cache is
    // stored.
    ASSERT_TRUE(lCache->OpenFileForWrite(KPqxCache::eMCOneFilePerFrame, 24.0, nullptr,
                                         KPqxCache::eFloatVectorArray, nullptr));
    EXPECT_EQ(lCache->GetChannelCount(), 1);
    int lInts = -1;
    ASSERT_TRUE(lCache->AddChannel("ids", "Ids", KPqxCache::eInt32Array, lInts));
    // A null name is refused. The channel count of 2 checked after closing shows that the refused
    // call added nothing.
    EXPECT_FALSE(lCache->AddChannel(nullptr, "Ids", KPqxCache::eInt32Array, lInts));
    const float lPoints[6] = {1.5f, 2.5f, 3.5f, 4.25f, 5.0f, 6.75f};
    const int lIds[2] = {7, 9};
    // The same call would pass with a single channel. With two, the samples of one time have to be
    // bracketed by BeginWriteAt and EndWriteAt, so this write fails before the bracket is opened.
    EXPECT_FALSE(lCache->Write(0, kSecond, lPoints, 2)) << "two channels need BeginWriteAt";
    EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eBeginWriteAtNotCalled);
    ASSERT_TRUE(lCache->BeginWriteAt(kSecond));
    EXPECT_TRUE(lCache->Write(0, kSecond, lPoints, 2));
    EXPECT_TRUE(lCache->Write(lInts, kSecond, lIds, 2));
    EXPECT_TRUE(lCache->EndWriteAt());
    EXPECT_EQ(Stored("shape"), nullptr) << "nothing is stored before the cache is finished";
    EXPECT_TRUE(lCache->CloseFile());
    MemoryCache *lStored = Stored("shape");
    ASSERT_NE(lStored, nullptr) << "closing finishes the written cache";
    EXPECT_TRUE(lStored->mPerFrame);
    // The stored times count 6000 units to the second, so a frame at 24 frames per second is 6000
    // / 24 = 250, and the sample written at one second is found below under the key 6000.
    EXPECT_EQ(lStored->mTimePerFrame, 250);
    ASSERT_EQ(lStored->mChannels.size(), 2u);
    EXPECT_EQ(lStored->mChannels[0].mName, "shape");
    EXPECT_EQ(lStored->mChannels[0].mInterpretation, "Points");
    EXPECT_EQ(lStored->mChannels[0].mSamples.count(6000), 1u);
    // Changes the stored entry before it is reopened, so that the accessor reports three files.
    // The data file count expected further down is 2, one less than that.
    lStored->mFileCountOverride = 3;

    ASSERT_TRUE(lCache->OpenFileForRead());
    EXPECT_EQ(lCache->GetChannelCount(), 2);
    // A null name selects the first channel, while an unknown name gives -1.
    EXPECT_EQ(lCache->GetChannelIndex(nullptr), 0);
    EXPECT_EQ(lCache->GetChannelIndex("ids"), 1);
    EXPECT_EQ(lCache->GetChannelIndex("none"), -1);
    KString lText;
    EXPECT_TRUE(lCache->GetChannelName(1, lText));
    EXPECT_STREQ(lText.BufferConst(), "ids");
    EXPECT_TRUE(lCache->GetChannelInterpretation(0, lText));
    EXPECT_STREQ(lText.BufferConst(), "Points");
    KPqxCache::EDataType lType = KPqxCache::eUnknownData;
    EXPECT_TRUE(lCache->GetChannelDataType(0, lType));
    EXPECT_EQ(lType, KPqxCache::eFloatVectorArray);
    KPqxCache::EFileCount lLayout = KPqxCache::eMCOneFile;
    EXPECT_TRUE(lCache->GetCacheType(lLayout));
    EXPECT_EQ(lLayout, KPqxCache::eMCOneFilePerFrame);
    EXPECT_DOUBLE_EQ(lCache->GetSamplingFrameRate(), 24.0);
    KTime lRate;
    EXPECT_TRUE(lCache->GetChannelSamplingRate(0, lRate));
    EXPECT_EQ(lRate.Get(), 1924423250ll);
    KTime lStart;
    KTime lStop;
    EXPECT_TRUE(lCache->GetAnimationRange(0, lStart, lStop));
    EXPECT_EQ(lStart, kSecond);
    EXPECT_EQ(lStop, kSecond);
    EXPECT_EQ(lCache->GetDataCount(0), 1);
    KTime lNext;
    // The search looks for data strictly after the given time: from 0 it finds the sample at one
    // second, but starting from that sample there is nothing further and the call fails.
    EXPECT_TRUE(lCache->GetNextTimeWithData(KTime(0), lNext));
    EXPECT_EQ(lNext, kSecond);
    EXPECT_FALSE(lCache->GetNextTimeWithData(kSecond, lNext, 0));
    unsigned lCount = 0;
    EXPECT_TRUE(lCache->GetChannelPointCount(0, kSecond, lCount));
    EXPECT_EQ(lCount, 2u);

    // The channel holds floats and the buffer is of doubles, so this read takes the widening path.
    // Every float is exactly representable as a double, which allows an exact comparison.
    double lWide[6] = {};
    ASSERT_TRUE(lCache->Read(0, kSecond, lWide, 2));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lWide[i], double(lPoints[i]));
    int lReadIds[2] = {};
    ASSERT_TRUE(lCache->Read(1, kSecond, lReadIds, 2));
    EXPECT_EQ(lReadIds[1], 9);
    // Entries the cache does not deliver come back as zeros.
    double lMore[9];
    // The -1 filling tells an entry the read set to zero from one it never touched. Three points
    // are asked for and two are stored, so entries 0 to 5 carry data and 6 to 8 must become 0.
    std::fill(lMore, lMore + 9, -1.0);
    ASSERT_TRUE(lCache->Read(0, kSecond, lMore, 3));
    EXPECT_EQ(lMore[5], 6.75);
    EXPECT_EQ(lMore[8], 0.0);

    EXPECT_EQ(lCache->GetCacheDataFileCount(), 2);
    // Emptied so that the list afterwards holds only the request made by the next call. Data file
    // 0 of the SDK is asked of the accessor as file 1, in line with the count being one lower than
    // the accessor's. Index 2 is therefore already out of range.
    MemoryCacheFileRequests().clear();
    KString lRelative;
    KString lAbsolute;
    ASSERT_TRUE(lCache->GetCacheDataFileName(0, lRelative, lAbsolute));
    EXPECT_EQ(MemoryCacheFileRequests(), std::vector<int>{1});
    EXPECT_EQ(std::string(lAbsolute.BufferConst()), mFolder.Path("shapeFrame1.mc"));
    EXPECT_STREQ(lRelative.BufferConst(), "shapeFrame1.mc");
    EXPECT_FALSE(lCache->GetCacheDataFileName(2, lRelative, lAbsolute));
    EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eInvalidFileIndex);
    EXPECT_FALSE(lCache->BeginWriteAt(kSecond));
    EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eInvalidOpenFlag);
    EXPECT_TRUE(lCache->CloseFile());
}

// Covers which element types a channel accepts. Floats and doubles convert into each other, in
// writing and in reading, but integers and floating-point values do not mix in either direction.
TEST_F(PqxCacheChannels, ChecksChannelsTypesAndTimes)
{
    KPqxCache *lCache = MakeCache("one");
    ASSERT_TRUE(lCache->OpenFileForWrite(KPqxCache::eMCOneFile, 30.0, "ints", KPqxCache::eInt32Array, "Ids"));
    const double lDoubles[3] = {1.0, 2.0, 3.0};
    const int lInts[3] = {1, 2, 3};
    EXPECT_FALSE(lCache->Write(0, kSecond, lDoubles, 3));
    EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eErrorDataTypeNotSupported);
    EXPECT_FALSE(lCache->Write(4, kSecond, lInts, 3)) << "no such channel";
    // Must come before the second channel is added: from then on an unbracketed write is refused.
    EXPECT_TRUE(lCache->Write(0, kSecond, lInts, 3)) << "one channel brackets its own write";
    int lDoubleChannel = -1;
    ASSERT_TRUE(lCache->AddChannel("d", "Values", KPqxCache::eDoubleArray, lDoubleChannel));
    // Only the double channel gets data inside this bracket. The integer channel keeps the sample
    // from its earlier write at the same time.
    ASSERT_TRUE(lCache->BeginWriteAt(kSecond));
    EXPECT_FALSE(lCache->Write(lDoubleChannel, kSecond, lInts, 3));
    EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eErrorDataTypeNotSupported);
    const float lFloats[3] = {0.25f, 0.5f, 0.75f};
    EXPECT_TRUE(lCache->Write(lDoubleChannel, kSecond, lFloats, 3)) << "floats widen into a double channel";
    EXPECT_TRUE(lCache->EndWriteAt());
    EXPECT_TRUE(lCache->CloseFile());

    ASSERT_TRUE(lCache->OpenFileForRead());
    float lNarrow[3] = {};
    ASSERT_TRUE(lCache->Read(lDoubleChannel, kSecond, lNarrow, 3));
    EXPECT_EQ(lNarrow[2], 0.75f);
    double lWide[3];
    EXPECT_FALSE(lCache->Read(0, kSecond, lWide, 3));
    EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eErrorDataTypeNotSupported);
    KString lText;
    EXPECT_FALSE(lCache->GetChannelInterpretation(5, lText));
    EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eInvalidChannelIndex);
    unsigned lCount = 0;
    // The only sample lies at one second, so two seconds is past the channel's range and is
    // reported as an error, not as a count of 0.
    EXPECT_FALSE(lCache->GetChannelPointCount(0, KTime(kSecond.Get() * 2), lCount));
    EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eTimeOutOfRange);
    EXPECT_FALSE(lCache->Write(0, kSecond, lInts, 3));
    EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eInvalidOpenFlag);
    EXPECT_TRUE(lCache->CloseFile());
    EXPECT_FALSE(lCache->SetPrefetch(true));
    EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eCacheFileNotOpened);
}

// The refused write must leave no trace: the cache is still finished and stored with both
// channels, but channel "b" has no sample.
TEST_F(PqxCacheChannels, TwoChannelsWithoutBeginStoreNothing)
{
    KPqxCache *lCache = MakeCache("two");
    ASSERT_TRUE(lCache->OpenFileForWrite(KPqxCache::eMCOneFile, 30.0, "a", KPqxCache::eDoubleArray, "A"));
    int lSecond = -1;
    ASSERT_TRUE(lCache->AddChannel("b", "B", KPqxCache::eDoubleArray, lSecond));
    const double lValues[2] = {1.0, 2.0};
    EXPECT_FALSE(lCache->Write(lSecond, kSecond, lValues, 2));
    EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eBeginWriteAtNotCalled);
    // Destroying a cache open for writing finishes it first.
    lCache->Destroy();
    MemoryCache *lStored = Stored("two");
    ASSERT_NE(lStored, nullptr);
    EXPECT_TRUE(lStored->mChannels[1].mSamples.empty());
}

TEST_F(PqxCacheChannels, AFailedFinishIsReported)
{
    KPqxCache *lCache = MakeCache("full");
    ASSERT_TRUE(lCache->OpenFileForWrite(KPqxCache::eMCOneFile, 30.0, nullptr, KPqxCache::eDoubleArray, nullptr));
    // Set after the opening has succeeded, so that the failure falls in CloseFile, where the
    // description is written. The cache must count as closed even though finishing it failed.
    MemoryCacheRefusesDescription() = true;
    EXPECT_FALSE(lCache->CloseFile());
    EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eErrorWritingSampleData);
    EXPECT_FALSE(lCache->IsOpen());
}

// IsOpen, GetChannelCount and CloseFile answer for the format currently set. After the switch to
// PC2 the open multi-channel file is out of their reach but keeps its state, and switching back
// makes it visible again so that it can be finished.
TEST_F(PqxCacheChannels, AFormatChangeWhileOpenLeavesTheOpenFileAlone)
{
    KPqxCache *lCache = MakeCache("switch");
    ASSERT_TRUE(lCache->OpenFileForWrite(KPqxCache::eMCOneFile, 30.0, nullptr, KPqxCache::eDoubleArray, nullptr));
    lCache->SetCacheFileFormat(KPqxCache::ePC2);
    EXPECT_FALSE(lCache->IsOpen());
    EXPECT_EQ(lCache->GetChannelCount(), -1);
    EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eCacheFileNotOpened);
    EXPECT_FALSE(lCache->BeginWriteAt(kSecond));
    EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eInvalidCacheFormat);
    EXPECT_TRUE(lCache->CloseFile()) << "closes nothing of the other format";
    // Nothing stored yet proves that the successful CloseFile above did not finish the
    // multi-channel cache.
    EXPECT_EQ(Stored("switch"), nullptr);
    lCache->SetCacheFileFormat(KPqxCache::eMC);
    EXPECT_TRUE(lCache->IsOpen());
    EXPECT_TRUE(lCache->CloseFile());
    EXPECT_NE(Stored("switch"), nullptr);
}

TEST_F(PqxCacheChannels, ConvertsBetweenPointCachesAndChannels)
{
    // Two points in three samples give 18 floats from 0.5 to 9.0, matching the default point and
    // sample counts of Pc2Header.
    const std::vector<float> lValues = Pc2Values(2, 3);
    Pc2Header lHeader;
    lHeader.mStartFrame = 10.0f;
    lHeader.mSampleRate = 0.5f;
    const std::string lPc2 = mFolder.Path("anim.pc2");
    WriteBytes(lPc2, Pc2Bytes(lHeader, lValues));
    KPqxCache *lCache = KPqxCache::Create(mManager, "cache");
    lCache->SetCacheFileFormat(KPqxCache::ePC2);
    lCache->SetCacheFileName("anim.pc2", lPc2.c_str());
    ASSERT_TRUE(lCache->ConvertFromPC2ToMC(KPqxCache::eMCOneFile, 24.0));
    MemoryCache *lStored = Stored("anim");
    ASSERT_NE(lStored, nullptr);
    ASSERT_EQ(lStored->mChannels.size(), 1u);
    EXPECT_EQ(lStored->mChannels[0].mName, "anim");
    EXPECT_EQ(lStored->mChannels[0].mType, KPqxCache::eDoubleVectorArray);
    std::vector<int64_t> lTimes;
    for (const auto &lSample : lStored->mChannels[0].mSamples)
        lTimes.push_back(lSample.first);
    // Start frame 10 at 250 units per frame is 2500, and a sample rate of 0.5 frames gives steps
    // of 125.
    EXPECT_EQ(lTimes, (std::vector<int64_t>{2500, 2625, 2750}));
    EXPECT_FALSE(lCache->ConvertFromMCToPC2(24.0, 0)) << "not a multi-channel cache";

    // Back: the description "anim.xml" beside it names the same cache; the point cache is
    // written over the first.
    std::filesystem::remove(lPc2);
    WriteBytes(mFolder.Path("anim.xml"), {});
    lCache->SetCacheFileFormat(KPqxCache::eMC);
    lCache->SetCacheFileName("anim.xml", mFolder.Path("anim.xml").c_str());
    ASSERT_TRUE(lCache->ConvertFromMCToPC2(24.0, 0));
    EXPECT_FALSE(lCache->ConvertFromMCToPC2(24.0, 4));
    EXPECT_EQ(lCache->GetLastErrorID(), KPqxCache::eConversionFromMCFailed);
    const std::vector<uint8_t> lBytes = ReadBytes(lPc2);
    // The header takes 32 bytes and each sample 2 points x 3 floats x 4 bytes = 24. The start
    // frame is at offset 20 and the sample rate at 24. The file is read after the refused second
    // conversion, so these checks also show that it left the first result in place.
    ASSERT_EQ(lBytes.size(), 32u + 3 * 24);
    EXPECT_EQ(ValueAt<float>(lBytes, 20), 10.0f);
    EXPECT_EQ(ValueAt<float>(lBytes, 24), 0.5f);
    const std::vector<uint8_t> lOriginal = Pc2Bytes(lHeader, lValues);
    EXPECT_EQ(std::vector<uint8_t>(lBytes.begin() + 32, lBytes.end()),
              std::vector<uint8_t>(lOriginal.begin() + 32, lOriginal.end()));
}

TEST_F(PqxCacheChannels, PointCacheNameOfAConvertedCache)
{
    // "/a/b.mc" gives "/a/b.pc2"; a drive-letter name stays as it is ("C:/a/b.xml" gives
    // "C:/a/b.pc2"), here a folder "C:" under the working directory.
    ScratchFolder lCurrent(true);
    // The cache file to convert, the folder under which its data is stored, with the closing slash
    // the key needs, and the PC2 file expected from the conversion.
    struct Case
    {
        std::string mCache;
        std::string mFolder;
        std::string mPc2;
    };
    const std::vector<Case> lCases = {
        {mFolder.Path("a/b.mc"), mFolder.Path("a/"), mFolder.Path("a/b.pc2")},
        {"C:/a/b.xml", "C:/a/", "C:/a/b.pc2"},
    };
    for (const Case &lCase : lCases) {
        WriteBytes(lCase.mCache, {});
        // The entry is built by hand instead of being written through a KPqxCache: one channel
        // with a single point at time 0, stored as a point count and its raw bytes. The PC2 file
        // is then the 32-byte header and 12 bytes of coordinates.
        MemoryCache lSource;
        lSource.mTimePerFrame = 250;
        MemoryCacheChannel lChannel;
        lChannel.mType = KPqxCache::eFloatVectorArray;
        lChannel.mRate = 250;
        const float lPoint[3] = {1.0f, 2.0f, 3.0f};
        const char *lBytes = reinterpret_cast<const char *>(lPoint);
        lChannel.mSamples[0] = {1u, std::vector<char>(lBytes, lBytes + sizeof(lPoint))};
        lSource.mChannels.push_back(lChannel);
        MemoryCaches()[MemoryCacheKey(lCase.mFolder.c_str(), "b")] = lSource;
        KPqxCache *lCache = KPqxCache::Create(mManager, "cache");
        lCache->SetCacheFileFormat(KPqxCache::eMC);
        lCache->SetCacheFileName("b.xml", lCase.mCache.c_str());
        EXPECT_TRUE(lCache->ConvertFromMCToPC2(24.0, 0)) << lCase.mCache;
        EXPECT_EQ(ReadBytes(lCase.mPc2).size(), 32u + 12) << lCase.mCache;
    }
}

TEST_F(PqxCacheChannels, TheBuiltInAccessorWritesAndReadsCacheFiles)
{
    // No stand-in: the cache library's accessor writes real description and data files.
    KPqxSetCacheAccessorFactory(nullptr);
    for (const auto lLayout : {KPqxCache::eMCOneFile, KPqxCache::eMCOneFilePerFrame}) {
        SCOPED_TRACE(int(lLayout));
        const std::string lBase = lLayout == KPqxCache::eMCOneFile ? "one" : "per";
        KPqxCache *lCache = MakeCache(lBase);
        EXPECT_FALSE(lCache->OpenFileForRead()) << "an empty description is no cache";
        ASSERT_TRUE(lCache->OpenFileForWrite(lLayout, 24.0, nullptr, KPqxCache::eFloatVectorArray, nullptr));
        const float lPoints[6] = {1.5f, 2.5f, 3.5f, 4.25f, 5.0f, 6.75f};
        for (int lFrame = 0; lFrame < 3; ++lFrame) {
            // The samples fall on frames 24, 25 and 26, which is why the converted file must have
            // start frame 24 and sample rate 1.
            const KTime lTime(kSecond.Get() + lFrame * (kSecond.Get() / 24));
            ASSERT_TRUE(lCache->Write(0, lTime, lPoints, 2));
        }
        ASSERT_TRUE(lCache->CloseFile());
        EXPECT_TRUE(std::filesystem::exists(mFolder.Path(lBase + ".xml")));

        ASSERT_TRUE(lCache->OpenFileForRead());
        EXPECT_EQ(lCache->GetChannelCount(), 1);
        EXPECT_EQ(lCache->GetDataCount(0), 3);
        double lWide[6] = {};
        ASSERT_TRUE(lCache->Read(0, KTime(kSecond.Get() + kSecond.Get() / 24), lWide, 2));
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(lWide[i], double(lPoints[i]));
        EXPECT_TRUE(lCache->CloseFile());

        // Both conversions on the written files.
        ASSERT_TRUE(lCache->ConvertFromMCToPC2(24.0, 0));
        const std::vector<uint8_t> lBytes = ReadBytes(mFolder.Path(lBase + ".pc2"));
        ASSERT_EQ(lBytes.size(), 32u + 3 * 24);
        EXPECT_EQ(ValueAt<float>(lBytes, 20), 24.0f);
        EXPECT_EQ(ValueAt<float>(lBytes, 24), 1.0f);
        // Skips the header and two samples of 24 bytes, then five floats, to reach the last
        // coordinate of the third sample.
        EXPECT_EQ(ValueAt<float>(lBytes, 32 + 24 * 2 + 20), 6.75f);
        lCache->SetCacheFileFormat(KPqxCache::ePC2);
        lCache->SetCacheFileName((lBase + ".pc2").c_str(), mFolder.Path(lBase + ".pc2").c_str());
        // Removed so that finding the description again after the conversion proves that the
        // conversion wrote it.
        std::filesystem::remove(mFolder.Path(lBase + ".xml"));
        ASSERT_TRUE(lCache->ConvertFromPC2ToMC(lLayout, 24.0));
        EXPECT_TRUE(std::filesystem::exists(mFolder.Path(lBase + ".xml")));
    }
}

} // namespace cache_channels_test
