/*
 * Reads and writes a point-cache file through one C stream, with the header fields kept as members
 * that the frame calls use for sizes and limits. For reading, Open measures the file and takes in
 * the header, after which ReadFrame may be called in any order. For writing, Open only creates the
 * file; WriteHeader must follow, then WriteFrame with indices 0, 1, 2 and so on, and Close, whose
 * result tells whether the data was flushed.
 */
#include "vxCache/KPqxPointCacheFile.h"

#include <bit>
#include <cmath>
#include <cstring>

#include <sys/types.h>

namespace pqxsdk_2012_0 {

namespace {

constexpr char kSignature[12] = {'P', 'O', 'I', 'N', 'T', 'C', 'A', 'C', 'H', 'E', '2', '\0'};

// Header values and samples go between memory and file as raw bytes with no swapping, which is
// right only where the machine's order is the file's.
static_assert(std::endian::native == std::endian::little, "the point-cache file is little-endian");

template <typename T>
bool ReadValue(std::FILE *pFile, T &pValue)
{
    return std::fread(&pValue, sizeof(T), 1, pFile) == 1;
}

template <typename T>
bool WriteValue(std::FILE *pFile, const T &pValue)
{
    return std::fwrite(&pValue, sizeof(T), 1, pFile) == 1;
}

int64_t SampleBytes(int pPointCount)
{
    // Three 4-byte floats per point. The count is widened before multiplying: 200,000,000 points
    // make 2,400,000,000 bytes, more than an int holds.
    return int64_t(pPointCount) * 12;
}

} // namespace

KPqxPointCacheFile::~KPqxPointCacheFile()
{
    Close();
}

bool KPqxPointCacheFile::Open(const char *pPath, bool pWrite)
{
    // Lets one object serve several files in turn and resets the known read position.
    Close();
    if (!pPath)
        return false;
    mFile = std::fopen(pPath, pWrite ? "wb" : "rb");
    if (!mFile)
        return false;
    if (pWrite)
        return true;
    // The size is measured once, for HasFrame to check the header's counts against what is really
    // there.
    if (fseeko(mFile, 0, SEEK_END) != 0)
        return false;
    mFileSize = ftello(mFile);
    if (mFileSize < 0 || fseeko(mFile, 0, SEEK_SET) != 0)
        return false;
    if (!ReadHeader())
        return false;
    // ReadHeader has consumed 12 signature bytes and five 4-byte values, 32 in all, so sample 0
    // can be read without a seek.
    mReadOffset = HeaderSize();
    return true;
}

bool KPqxPointCacheFile::ReadHeader()
{
    char lSignature[12];
    if (std::fread(lSignature, 1, sizeof(lSignature), mFile) != sizeof(lSignature)
        || std::memcmp(lSignature, kSignature, sizeof(kSignature)) != 0)
        return false;
    if (!ReadValue(mFile, mVersion) || mVersion != 1)
        return false;
    if (!ReadValue(mFile, mPointCount) || mPointCount <= 0)
        return false;
    if (!ReadValue(mFile, mStartFrame))
        return false;
    // A rate that is no number or infinite is refused with the others: no frame follows from it.
    if (!ReadValue(mFile, mSampleRate) || !(mSampleRate > 0.0f) || !std::isfinite(mSampleRate))
        return false;
    return ReadValue(mFile, mSampleCount) && mSampleCount > 0;
}

bool KPqxPointCacheFile::WriteHeader(int pPointCount, int pSampleCount, float pStartFrame, float pSampleRate)
{
    // Written as !(rate > 0) so that a NaN, for which every comparison is false, is refused too;
    // isfinite stops infinity.
    if (!mFile || pPointCount < 0 || pSampleCount < 0 || !(pSampleRate > 0.0f) || !std::isfinite(pSampleRate))
        return false;
    mVersion = 1;
    mPointCount = pPointCount;
    mStartFrame = pStartFrame;
    mSampleRate = pSampleRate;
    mSampleCount = pSampleCount;
    mSamplesWritten = 0;
    return std::fwrite(kSignature, 1, sizeof(kSignature), mFile) == sizeof(kSignature)
        && WriteValue(mFile, mVersion) && WriteValue(mFile, mPointCount) && WriteValue(mFile, mStartFrame)
        && WriteValue(mFile, mSampleRate) && WriteValue(mFile, mSampleCount);
}

bool KPqxPointCacheFile::WriteFrame(int pIndex, const float *pPoints)
{
    if (!mFile || (!pPoints && mPointCount > 0) || pIndex != mSamplesWritten || pIndex >= mSampleCount)
        return false;
    // A sample of no points writes nothing (and passes no null buffer to the stream).
    const size_t lCount = size_t(mPointCount) * 3;
    if (lCount > 0 && std::fwrite(pPoints, sizeof(float), lCount, mFile) != lCount)
        return false;
    ++mSamplesWritten;
    return true;
}

bool KPqxPointCacheFile::ReadFrame(int pIndex, float *pPoints, int &pPointCount)
{
    if (!mFile || pIndex < 0 || pIndex >= mSampleCount)
        return false;
    // Lets a caller ask for the size: pass 0, receive the file's count with a false result, make
    // room, and call again.
    if (pPointCount != mPointCount) {
        pPointCount = mPointCount;
        return false;
    }
    if (!pPoints || !HasFrame(pIndex))
        return false;
    // Samples read in order follow each other: the seek, which drops the stream's buffer, is
    // made only when the file stands elsewhere.
    const int64_t lOffset = HeaderSize() + SampleBytes(mPointCount) * pIndex;
    // With 100 points a sample takes 1200 bytes, so sample 3 starts at 32 + 3 x 1200 = 3632.
    // HasFrame has already shown that this lies within the file.
    if (lOffset != mReadOffset) {
        // Cleared before the seek, so that after a failure the next call seeks again instead of
        // trusting a stale position.
        mReadOffset = -1;
        if (fseeko(mFile, off_t(lOffset), SEEK_SET) != 0)
            return false;
    }
    const size_t lCount = size_t(mPointCount) * 3;
    if (std::fread(pPoints, sizeof(float), lCount, mFile) != lCount) {
        mReadOffset = -1;
        return false;
    }
    mReadOffset = lOffset + SampleBytes(mPointCount);
    return true;
}

bool KPqxPointCacheFile::HasFrame(int pIndex) const
{
    if (!mFile || pIndex < 0 || pIndex >= mSampleCount || mPointCount <= 0)
        return false;
    // Samples 0 to pIndex must fit behind the header; divided, so that no product overflows.
    const int64_t lAvailable = mFileSize - HeaderSize();
    // With 100 points and 3632 bytes, 3600 / 1200 = 3 samples fit and index 2 passes. One byte
    // less gives 3599 / 1200 = 2, and index 2 is refused.
    return lAvailable >= 0 && int64_t(pIndex) < lAvailable / SampleBytes(mPointCount);
}

bool KPqxPointCacheFile::Close()
{
    if (!mFile)
        return true;
    // fclose writes out what is still buffered, so a full disk may show only here. The stream is
    // gone even when it fails, hence the pointer is cleared either way and a second Close returns
    // true. The destructor drops this result; writers should call Close themselves.
    const bool lClosed = std::fclose(mFile) == 0;
    mFile = nullptr;
    mReadOffset = -1;
    return lClosed;
}

} // namespace pqxsdk_2012_0
