#pragma once
/// \file KPqxArraySink.h
/// Receivers of the bytes the array compressor produces: a stream, or a buffer of fixed size
/// that takes no more than fits.

#include <algorithm>
#include <cstddef>

namespace pqxsdk_2012_0 {

class KPqxStream;

class KPqxArraySink
{
public:
    virtual ~KPqxArraySink() = default;
    /// The number of bytes taken.
    virtual size_t Write(const void *pData, size_t pSize) = 0;
    /// Room to write the next bytes in place, its size in outSize; null (the default) when the
    /// bytes go through `Write`.
    virtual unsigned char *GetSpace(size_t &outSize)
    {
        outSize = 0;
        return nullptr;
    }
    /// Takes the bytes written in place at the start of the space, no more than its size.
    virtual void Commit(size_t /*pSize*/) {}
};

/// Writes through a stream (not owned).
class KPqxStreamArraySink : public KPqxArraySink
{
public:
    explicit KPqxStreamArraySink(KPqxStream *pStream)
        : mStream(pStream)
    {
    }
    size_t Write(const void *pData, size_t pSize) override;

private:
    KPqxStream *mStream;
};

/// Copies into a buffer of the caller's (not owned), never past its capacity.
class KPqxBufferArraySink : public KPqxArraySink
{
public:
    KPqxBufferArraySink(void *pBuffer, size_t pCapacity)
        : mBuffer(static_cast<unsigned char *>(pBuffer))
        , mCapacity(pBuffer ? pCapacity : 0)
    {
    }
    size_t Write(const void *pData, size_t pSize) override;
    unsigned char *GetSpace(size_t &outSize) override
    {
        outSize = mCapacity - mSize;
        return mBuffer ? mBuffer + mSize : nullptr;
    }
    void Commit(size_t pSize) override { mSize += std::min(pSize, mCapacity - mSize); }
    /// The bytes taken so far.
    size_t GetSize() const { return mSize; }

private:
    unsigned char *mBuffer;
    size_t mCapacity;
    size_t mSize = 0;
};

} // namespace pqxsdk_2012_0
