#pragma once
/// \file vxCacheFileIffIO.h
/// `vxCacheFileIffIO`: a cache data file on IFF. The header is a FOR4 group "CACH" (VRSN, STIM,
/// ETIM); each time block a FOR4 group "MYCH" (TIME, then per channel CHNM, SIZE and one of
/// DBLA, FBCA, INTA, DVCA, FVCA); every number big-endian. Write operations answer false when the
/// chunk engine fails; read operations consume the chunk they read even when it is not the one
/// asked for. Sizes read are checked against the chunk before anything is allocated.

#include "iff/VLIB/vxIffFile.h"
#include "vxCache/vxCacheFileIO.h"

namespace pqxsdk_2012_0 {

class vxCacheFileIffIO : public vxCacheFileIO
{
public:
    explicit vxCacheFileIffIO(int pMode) : vxCacheFileIO(pMode) {}
    ~vxCacheFileIffIO() override;

    /// Opens "w" (write), "r+" at the end (append) or "r" with the header read (read). An empty
    /// name is a programming error: it aborts.
    bool open(const vxUtil::WString &pFileName) override;
    void close() override;
    bool isOpen() const override { return mIff.file() != nullptr; }
    bool readHeader() override;
    bool writeHeader(const vxUtil::WString &pVersion, int32_t pStart, int32_t pEnd) override;
    int beginTimeBlock() override;
    int endTimeBlock() override;
    bool findNextTimeBlock() override;
    int leaveTimeBlock() override;
    bool writeTime(int32_t pTime) override;
    bool readTime(int32_t &pTime) override;
    /// Enters the time block of pTime (blocks ascend in time), going back to the file's first
    /// block at most once.
    bool findTime(int32_t pTime, int32_t &pFound) override;
    bool readTimeValue(int32_t &pTime) override;
    uint32_t readElementCount() override;
    bool writeDoubleArray(const double *pElements, uint32_t pCount) override;
    bool readDoubleArray(double *pElements, uint32_t pCount) override;
    bool writeFloatArray(const float *pElements, uint32_t pCount) override;
    bool readInt32Array(int32_t *pElements, uint32_t pCount) override;
    bool writeInt32Array(const int32_t *pElements, uint32_t pCount) override;
    bool readFloatArray(float *pElements, uint32_t pCount) override;
    bool writeDoubleVectorArray(const double *pElements, uint32_t pCount) override;
    bool readDoubleVectorArray(double *pElements, uint32_t pCount) override;
    bool writeFloatVectorArray(const float *pElements, uint32_t pCount) override;
    bool readFloatVectorArray(float *pElements, uint32_t pCount) override;
    bool writeChannelName(const vxUtil::WString &pName) override;
    /// Enters the rest of the current time block up to the channel's name.
    bool findChannel(const vxUtil::WString &pName) override;
    bool readChannelName(vxUtil::WString &pName) override;
    bool reopen() override;

    /// The array chunk of a channel of the data type (an array type) with its numbers left as
    /// stored, big-endian, for a reader that turns them as it copies them out; false for another
    /// type or chunk.
    bool readStoredArray(int pDataType, void *pElements, uint32_t pCount);

    const vxUtil::WString &fileName() const { return mFileName; }
    vxIffFile &iff() { return mIff; }

private:
    bool readText(vxIffTag pTag, vxUtil::WString &pText);
    bool writeText(vxIffTag pTag, const vxUtil::WString &pText);
    bool writeArray(vxIffTag pTag, const void *pElements, uint32_t pCount, size_t pElementSize, size_t pNumberSize);
    bool readArray(vxIffTag pTag, void *pElements, uint32_t pCount, size_t pElementSize, size_t pNumberSize,
                   bool pSwap = true);
    bool writeNumberChunk(vxIffTag pTag, uint32_t pValue);
    bool readNumberChunk(vxIffTag pTag, uint32_t &pValue);

    vxIffFile mIff;
    vxUtil::WString mFileName;
};

} // namespace pqxsdk_2012_0
