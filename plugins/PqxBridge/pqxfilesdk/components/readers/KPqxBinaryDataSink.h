#pragma once
/// \file KPqxBinaryDataSink.h
/// Where the bytes of a blob value go while its chunks are read: the size is announced once
/// the record's count is known, then the chunks arrive in order. A blob in memory and a file
/// on disk are the two sinks.

namespace pqxsdk_2012_0 {

class KPqxBinaryDataSink
{
public:
    virtual ~KPqxBinaryDataSink() = default;
    /// Prepares for that many bytes with the write position at 0; false for a size below zero,
    /// or when the sink cannot take them. May be called again before the first append.
    virtual bool Allocate(int pSize) = 0;
    /// Takes the bytes at the write position and advances it; false when they do not fit in
    /// the size allocated, or cannot be stored.
    virtual bool Append(const void *pData, int pCount) = 0;
    virtual int GetSize() const = 0;
    virtual int GetPosition() const = 0;
};

} // namespace pqxsdk_2012_0
