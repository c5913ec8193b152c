#pragma once
/// \file KPqxCipherStream.h
/// A stream that presents an enciphered region of its inner stream as ordinary bytes at their
/// ordinary positions. The region starts at the base offset and is cut into 16-byte blocks,
/// each enciphered on its own with Twofish under a 128-bit key; one block is held in the clear
/// at a time and written back when the stream moves to another block, at `Close`, and when a
/// writing stream is destroyed while holding a changed block.
///
/// This is obfuscation, not secrecy: the key is stored in the same file as the bytes it hides.
///
/// A stream serves reading (mode 1) or writing (mode 2) for its whole life. Since the whole
/// blocks are written, a written region ends on a 16-byte boundary, padded with zeros before
/// enciphering; blocks skipped by a seek past the end are written as enciphered zeros.

#include "fileio/KPqxCipher.h"
#include "fileio/KPqxStream.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxCipherStream : public KPqxStream
{
public:
    KPqxCipherStream(const unsigned char pKey[KPqxCipher::kKeySize], int64_t pStart, KPqxStream *pInner,
                     KPqxStreamMode pMode, bool pOwnsInner);
    ~KPqxCipherStream() override;

    /// Writes a held block in writing mode, then closes the inner stream.
    bool Close() override;
    /// The deciphered bytes from the position; fewer when the region ends.
    size_t Read(void *pData, size_t pSize) const override;
    /// Enciphers the bytes at the position; the bytes around them in their blocks survive.
    size_t Write(const void *pData, size_t pSize) override;
    int Seek(int pOrigin, int64_t pOffset) override;
    /// 0 when closed, -1 when the inner stream reports -1, else the position.
    int64_t Tell() const override;
    /// Moves the inner stream and the position; the inner error indicator (0 on success).
    int SetPosition(int64_t pPosition) override;
    /// Nothing: the bytes in the file are enciphered.
    const unsigned char *View(int64_t, size_t) const override { return nullptr; }

    /// Opens for writing when the text holds no 'r', in text mode when it holds 't'.
    bool OpenByModeText(const char *pName, const char *pModeText);
    /// Opens the inner file read-write for writing, else read-only, and finds the region.
    bool OpenFile(const char *pName, bool pForWriting, bool pText);
    /// At most size - 1 deciphered bytes, stopping after a line feed; null when a byte cannot
    /// be read.
    char *ReadLine(char *pBuffer, int pSize);

    int GetLastBlock() const { return mLastBlock; }
    /// Writes a changed held block now (it stays held), so that the inner stream holds every
    /// byte written; false when it could not be written.
    bool Flush();
    /// Treats the region as empty whatever the inner stream holds there, as for a new file
    /// written into a block longer than the file: what is not written reads as zeros.
    void ClearRegion();

private:
    enum Transfer : int
    {
        eNone = 0,
        eRead = 1,
        eWritten = 2
    };

    void FindLastBlock();
    /// True when the inner stream already stands at the block: the last transfer of that
    /// kind was of the block before it.
    bool FollowsLastTransfer(Transfer pTransfer, int pBlock) const;
    void LoadBlock(int pBlock);
    /// Makes block n the held one, writing a changed held block first; loads n unless the
    /// caller overwrites it whole.
    void HoldBlock(int pBlock, bool pLoad);
    size_t ReadDeciphered(void *pData, size_t pSize);
    /// Enciphers and writes the clear block as block n; false when it was not written whole.
    bool FlushBlock(int pBlock);
    /// The block of a position, -1 before the region or past the blocks an int32 can count.
    int BlockOf(int64_t pPosition) const;
    bool WriteBlockAt(int pBlock, const unsigned char pEnciphered[KPqxCipher::kBlockSize]);

    KPqxCipher mCipher;
    Transfer mLastTransfer = eNone;
    int64_t mPosition = 0;
    int mCurrentBlock = -1;
    int mLastTransferredBlock = -1;
    int mLastBlock = -1;
    bool mBlockChanged = false;
    unsigned char mClearBlock[KPqxCipher::kBlockSize] = {};
    unsigned char mEncipheredBlock[KPqxCipher::kBlockSize] = {};
};

} // namespace pqxsdk_2012_0
