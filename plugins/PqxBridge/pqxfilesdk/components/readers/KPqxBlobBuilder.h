#pragma once
/// \file KPqxBlobBuilder.h
/// Builds one blob value from the chunks a file holds it in: one buffer of the final size, the
/// chunks copied into it in order, nothing reallocated. The caller owns the builder and takes
/// (or drops) its blob afterwards.

#include "core/values/KPqxBlob.h"
#include "readers/KPqxBinaryDataSink.h"

namespace pqxsdk_2012_0 {

class KPqxBlobBuilder : public KPqxBinaryDataSink
{
public:
    /// A blob of that many bytes with the write position at 0; false for a size below zero, or
    /// when the buffer cannot be had.
    bool Allocate(int pSize) override;
    /// Copies the bytes at the write position and advances it; false (nothing copied) when they
    /// do not fit in the size allocated.
    bool Append(const void *pData, int pCount) override;

    int GetSize() const override { return mSize; }
    int GetPosition() const override { return mPosition; }
    const KPqxBlob &GetBlob() const { return mBlob; }
    /// Drops the blob; the builder is empty again.
    void Release();

private:
    KPqxBlob mBlob;
    int mSize = 0;
    int mPosition = 0;
};

} // namespace pqxsdk_2012_0
