#pragma once
/// \file KPqxBlob.h
/// A shared byte buffer: copies share it, and a holder that modifies it gets a private copy
/// first. The reference count is plain, not atomic: a buffer is shared only between blobs used
/// on one thread. Buffer and count come from the SDK's memory entries.

namespace pqxsdk_2012_0 {

class KPqxBlob
{
public:
    KPqxBlob() = default;
    /// A new buffer of that many bytes (contents undefined); no buffer and size 0 when the size
    /// is not positive or the buffer cannot be had.
    explicit KPqxBlob(int pSize);
    KPqxBlob(const KPqxBlob &pOther);
    KPqxBlob &operator=(const KPqxBlob &pOther);
    ~KPqxBlob() { Reset(); }

    /// Drops this holder's share; the last holder frees the buffer. The blob is then empty.
    void Reset();
    /// A private copy of that many bytes, which may lie in the blob's own buffer; empty for a
    /// size that is not positive. When no buffer can be had, the blob stays as it was.
    void Assign(const void *pData, int pSize);
    /// The bytes for writing, made private first when shared.
    void *Modify();

    const void *Access() const { return mData; }
    int Size() const { return mSize; }
    /// How many blobs share the buffer (0 without one).
    int RefCount() const { return mRefCount ? *mRefCount : 0; }

    /// Equal sizes and bytes, shared or not.
    bool operator==(const KPqxBlob &pOther) const;

private:
    int *mRefCount = nullptr;
    void *mData = nullptr;
    int mSize = 0;
};

} // namespace pqxsdk_2012_0
