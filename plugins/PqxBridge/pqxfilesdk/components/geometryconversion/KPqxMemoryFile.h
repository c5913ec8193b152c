#pragma once
/// \file KPqxMemoryFile.h
/// A file that reads and writes a memory block instead of a disk file, with the operations of
/// `KPqxSystemFile` over the block. It has no name of its own (""), reports open mode 2 and
/// counts as open while it has a block, or while it is growable and has no capacity yet.
/// Blocks are at most 2,147,483,647 bytes.
///
/// A growable block is reallocated with `KPqxMemRealloc`, so it must come from the SDK's
/// allocator (or be null), and it belongs to the memory file, which frees it when it ends or
/// takes another block, unless it hands it over (`TakeBlock`). A fixed block stays its owner's.
/// A write that is cut (a full fixed block, a growth past the limit or a failed growth) sets
/// the error indicator until `ClearError`; a growth that fails writes nothing and keeps the
/// block as it was.

#include "fileio/KPqxSystemFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pqxsdk_2012_0 {

class KPqxMemoryFile : public KPqxSystemFile
{
public:
    static constexpr size_t kMaxSize = 2147483647u;
    /// Formatted prints up to this size (terminator included) need no allocation; longer
    /// ones are written whole all the same.
    static constexpr size_t cPrintScratchSize = 16384;
    /// A grown block from this capacity on has its pages faulted in ahead, this many bytes
    /// past each write that reaches beyond the part ready.
    static constexpr size_t cPrefaultFrom = size_t(1) << 20;
    static constexpr size_t cPrefaultAhead = size_t(1) << 20;

    KPqxMemoryFile();
    ~KPqxMemoryFile() override;

    /// Only the name is noted: no disk file is opened. True while the file is open.
    bool Open(const char *pName, const char *pModeText) override;
    bool Open(const char *pName, KPqxFileOpenModeNumber pModeNumber, bool pText) override;
    /// Rewinds to position 0; the block stays.
    bool Close() override;
    /// As much as is left, up to the size.
    size_t Read(void *pData, size_t pSize) override;
    /// Line mode is `ReadLine`; word mode reads one white-space-delimited word.
    char *ReadString(char *pBuffer, int pSize, bool pWord) override;
    /// The typed reads take the whole width (bytes reversed when swap is set) and move past
    /// it; with fewer bytes left they give 0 and stay where they are.
    int32_t ReadInt32(int32_t &outValue, bool pSwap) override;
    uint32_t ReadUInt32(uint32_t &outValue, bool pSwap) override;
    int16_t ReadInt16(int16_t &outValue, bool pSwap) override;
    uint16_t ReadUInt16(uint16_t &outValue, bool pSwap) override;
    char ReadChar(char &outValue) override;
    unsigned char ReadUChar(unsigned char &outValue) override;
    size_t Write(const void *pData, size_t pSize) override;
    /// From the start (0), the position (1) or the end (2); any other origin goes to 0. The
    /// result is clamped to 0 and the data size. -1, with nothing moved, when not open.
    int Seek(int pOrigin, int64_t pOffset) override;
    int64_t Tell() const override;
    /// Moves only to a position from 0 to the data size while open (0); else -1, unmoved.
    int SetPosition(int64_t pPosition) override;
    bool IsOpen() const override;
    int GetError() const override;
    void ClearError() override;
    bool IsEndOfFile() const override;
    /// Formats and writes the whole text (without terminator) while open; the bytes written.
    __attribute__((format(printf, 2, 3))) int Printf(const char *pFormat, ...) override;
    /// A block has no truncation: -1.
    int Truncate(int64_t pSize) override;
    /// The block and its data size.
    void *GetMemory(size_t &outSize) override;
    /// A memory file has no disk name to rename or remove: both refuse.
    virtual bool Rename(const char *pOldName, const char *pNewName);
    virtual bool Remove(const char *pName);
    /// Uses the block from position 0; fails for a null address unless the size is 0 and the
    /// block may grow.
    virtual bool SetBuffer(void *pAddress, size_t pSize, bool pGrowable);
    /// At most size - 1 bytes, stopping after a line feed (kept), then a terminator; null at
    /// the end of the data, when not open, or for a size below 1.
    virtual char *ReadLine(char *pBuffer, int pSize);

    /// `Read`, except that with the all-or-nothing flag set and fewer bytes left than asked
    /// it reads nothing and gives 0.
    size_t Read(void *pData, size_t pSize, bool pAllOrNothing);

    /// `Write` and then `GetError` in one call: true when every byte was taken and no error is
    /// set. Bytes that fit in the part of the block made ready are copied inline.
    bool PutChecked(const void *pData, size_t pSize)
    {
        if (mBlock && !mError && pData && pSize != 0 && pSize <= mReadyEnd - mPosition) {
            std::memcpy(mBlock + mPosition, pData, pSize);
            mPosition += pSize;
            if (mPosition > mDataSize)
                mDataSize = mPosition;
            return true;
        }
        return Write(pData, pSize) == pSize && !mError;
    }
    /// Room for the bytes at the position, the position moved past them, when they fit in the
    /// part of the block made ready and no error is set; null otherwise, nothing changed. The
    /// caller fills the room at once.
    unsigned char *Claim(size_t pSize)
    {
        if (!mBlock || mError || pSize == 0 || pSize > mReadyEnd - mPosition)
            return nullptr;
        unsigned char *lRoom = mBlock + mPosition;
        mPosition += pSize;
        if (mPosition > mDataSize)
            mDataSize = mPosition;
        return lRoom;
    }
    /// Overwrites bytes already written, from the position given, without moving the current
    /// position: true when the whole range lies in the data and no error is set; otherwise
    /// nothing is written and false.
    bool OverwriteChecked(size_t pAt, const void *pData, size_t pSize)
    {
        if (!mBlock || mError || !pData || pAt > mDataSize || pSize > mDataSize - pAt)
            return false;
        std::memcpy(mBlock + pAt, pData, pSize);
        return true;
    }
    /// The position without a virtual call (see `Tell`).
    int64_t Position() const { return mBlock ? static_cast<int64_t>(mPosition) : 0; }
    /// Hands a growable block over to the caller, who frees it with `KPqxMemFree`; the file is
    /// then empty and growable, as after `SetBuffer(nullptr, 0, true)`. A fixed block stays
    /// where it is and its owner's: null and size 0.
    void *TakeBlock(size_t &outSize);
    /// Makes a growable block hold at least the bytes given (capped at the limit) at once, so
    /// that writes up to there neither grow nor move it; nothing for a fixed block or one as
    /// large already. False only when the reallocation fails, the block then being unchanged.
    /// The data and the position stay as they are.
    bool Reserve(size_t pCapacity);

private:
    void ReleaseBlock();
    /// Grows a growable block towards the end wanted (capped at the limit); false only when
    /// the reallocation fails, the block then being unchanged.
    bool Grow(size_t pEnd);
    /// Makes the block ready up to the end given (at most the capacity): a large grown block
    /// has its pages faulted in some at a time ahead of the writes, in one call each time
    /// rather than one fault per page.
    void Prepare(size_t pEnd);
    /// The next value of the width, bytes reversed when asked; 0, unmoved, when fewer are left.
    template <class T>
    T ReadTyped(T &outValue, bool pSwap);

    unsigned char *mBlock = nullptr;
    size_t mDataSize = 0;
    size_t mCapacity = 0;
    /// The bytes from the start that writes take without `Prepare`: from the data size to
    /// the capacity.
    size_t mReadyEnd = 0;
    size_t mPosition = 0;
    bool mGrowable = false;
    bool mError = false;
};

} // namespace pqxsdk_2012_0
