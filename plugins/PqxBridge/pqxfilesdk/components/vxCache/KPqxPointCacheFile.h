#pragma once
/// \file KPqxPointCacheFile.h
/// One point-cache file: a 32-byte little-endian header ("POINTCACHE2" and a NUL, version 1,
/// point count, start frame, sample rate, sample count) and then the samples, each point count
/// points of three floats. Samples are read by direct seek (none when they are read in order)
/// and written strictly in order.

#include <cstdint>
#include <cstdio>

namespace pqxsdk_2012_0 {

class KPqxPointCacheFile
{
public:
    KPqxPointCacheFile() = default;
    KPqxPointCacheFile(const KPqxPointCacheFile &) = delete;
    KPqxPointCacheFile &operator=(const KPqxPointCacheFile &) = delete;
    /// Closes an open file.
    virtual ~KPqxPointCacheFile();

    static constexpr int HeaderSize() { return 32; }

    /// Write: creates the file; true when it could be created. Read: opens it and reads the
    /// header; true only for the signature, version 1, and a point count, sample rate and
    /// sample count above 0. A refused header leaves the file open until `Close`.
    bool Open(const char *pPath, bool pWrite);
    /// Refuses negative counts, a sample rate not above 0 or a closed file; writes the header
    /// with version 1 and starts the samples at 0.
    bool WriteHeader(int pPointCount, int pSampleCount, float pStartFrame, float pSampleRate);
    /// Only the next sample in order and below the sample count: point count x 3 floats.
    bool WriteFrame(int pIndex, const float *pPoints);
    /// Reads sample pIndex into pPoints (point count x 3 floats). Fails for a closed file or an
    /// index outside the samples; for a point count other than the file's, stores the file's
    /// count and fails; fails too when the sample lies past the end of the file.
    bool ReadFrame(int pIndex, float *pPoints, int &pPointCount);
    /// Whether sample pIndex lies wholly inside the file opened for reading: callers check it
    /// before they make room for a sample whose size comes from the header.
    bool HasFrame(int pIndex) const;
    /// Closes an open file; false when the close failed (data may not have reached the disk).
    bool Close();
    bool IsOpen() const { return mFile != nullptr; }

    int GetVersion() const { return mVersion; }
    int GetPointCount() const { return mPointCount; }
    float GetStartFrame() const { return mStartFrame; }
    float GetSampleRate() const { return mSampleRate; }
    int GetSampleCount() const { return mSampleCount; }

private:
    bool ReadHeader();

    std::FILE *mFile = nullptr;
    int mVersion = 0;
    int mPointCount = 0;
    float mStartFrame = 0.0f;
    float mSampleRate = 0.0f;
    int mSampleCount = 0;
    int mSamplesWritten = 0;
    /// Bytes in the file when it was opened for reading.
    int64_t mFileSize = 0;
    /// Where the next read starts when known (after the header or a whole sample), else -1.
    int64_t mReadOffset = -1;
};

} // namespace pqxsdk_2012_0
