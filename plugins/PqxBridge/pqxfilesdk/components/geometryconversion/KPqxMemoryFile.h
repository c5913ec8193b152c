#pragma once
/// \file KPqxMemoryFile.h
/// A file that reads and writes a memory block instead of a disk file, with the operations of
/// `KPqxSystemFile` over the block. It reports open mode 2 and counts as open while it has a
/// block, or while it is growable and holds no data yet. Blocks are at most 2,147,483,647 bytes.
///
/// A growable block is reallocated with `KPqxMemRealloc`, so it must come from the SDK's
/// allocator (or be null), and it belongs to the memory file, which frees it when it ends or
/// takes another block. A fixed block stays its owner's. A write that is cut (a full fixed
/// block, a growth past the limit or a failed growth) sets the error indicator until
/// `ClearError`.

#include "fileio/KPqxSystemFile.h"

#include <cstddef>
#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxMemoryFile : public KPqxSystemFile
{
public:
    static constexpr size_t kMaxSize = 2147483647u;

    KPqxMemoryFile();
    ~KPqxMemoryFile() override;

    bool Open(const char *pName, const char *pModeText) override;
    bool Open(const char *pName, KPqxFileOpenModeNumber pModeNumber, bool pText) override;
    /// Rewinds to position 0; the block stays.
    bool Close() override;
    size_t Read(void *pData, size_t pSize) override;
    char *ReadString(char *pBuffer, int pSize, bool pWord) override;
    size_t Write(const void *pData, size_t pSize) override;
    /// The result is clamped to 0 and the data size.
    int Seek(int pOrigin, int64_t pOffset) override;
    int64_t Tell() const override;
    int SetPosition(int64_t pPosition) override;
    bool IsOpen() const override;
    int GetError() const override;
    void ClearError() override;
    bool IsEndOfFile() const override;
    /// A block has no truncation: -1.
    int Truncate(int64_t pSize) override;
    /// The block and its data size.
    void *GetMemory(size_t &outSize) override;

    /// Uses the block from position 0; fails for a null address unless the size is 0 and the
    /// block may grow.
    bool SetBuffer(void *pAddress, size_t pSize, bool pGrowable);
    /// At most size - 1 bytes, stopping after a line feed; null at the end of the data.
    char *ReadLine(char *pBuffer, int pSize);

private:
    void ReleaseBlock();
    /// Makes room for the bytes up to the end; false when the block cannot hold them.
    bool Reserve(size_t pEnd);

    unsigned char *mBlock = nullptr;
    size_t mDataSize = 0;
    size_t mCapacity = 0;
    size_t mPosition = 0;
    bool mGrowable = false;
    bool mError = false;
};

} // namespace pqxsdk_2012_0
