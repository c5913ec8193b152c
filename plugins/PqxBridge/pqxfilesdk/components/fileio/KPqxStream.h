#pragma once
/// \file KPqxStream.h
/// The byte stream every container file reads and writes through. A stream is a chain: each
/// stream forwards its operations to an inner stream or, at the end of the chain, to a file
/// object (a disk file or a memory block) that it owns or was lent. Subclasses that transform
/// the bytes (the cipher and CRC streams) override some operations and keep the slot order.
///
/// `Read` is const because object content readers take the stream by const reference; the
/// position it moves belongs to the file at the end of the chain.

#include <cstddef>
#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxSystemFile;

enum KPqxStreamMode : int
{
    eKPqxStreamClosed = 0,
    eKPqxStreamReading = 1,
    eKPqxStreamWriting = 2
};

enum KPqxSeekOrigin : int
{
    eKPqxSeekBegin = 0,
    eKPqxSeekCurrent = 1,
    eKPqxSeekEnd = 2
};

class KPqxStream
{
public:
    /// A closed stream with no file; the open operations create one (owned).
    explicit KPqxStream(int64_t pBaseOffset = 0, KPqxStream *pInner = nullptr,
                        KPqxStreamMode pMode = eKPqxStreamClosed, bool pOwnsInner = true);
    virtual ~KPqxStream();
    KPqxStream(const KPqxStream &) = delete;
    KPqxStream &operator=(const KPqxStream &) = delete;

    /// A memory file over the block (see `KPqxMemoryFile::SetBuffer`); mode 1 on success.
    virtual bool OpenMemory(void *pAddress, size_t pSize, bool pGrowable);
    /// Uses a lent file without owning it; the mode follows the file's open mode number.
    virtual bool Attach(KPqxSystemFile *pFile);
    /// Opens with a C library mode text; mode 1 when it holds 'r', else 2; 0 on failure.
    virtual bool Open(const char *pName, const char *pModeText);
    /// Opens by mode number (0 read, 1 write, 2 read-write, 3 append); mode 1 for 0, else 2.
    virtual bool Open(const char *pName, int pModeNumber, bool pText);
    virtual bool Close();
    /// The bytes read, at most the count.
    virtual size_t Read(void *pData, size_t pSize) const;
    /// One line (its end kept) of at most size - 1 bytes, zero-terminated; null at the end.
    virtual char *ReadString(char *pBuffer, int pSize);
    /// The bytes written, at most the count.
    virtual size_t Write(const void *pData, size_t pSize);
    /// Moves from the start, the current position or the end; 0 on success.
    virtual int Seek(int pOrigin, int64_t pOffset);
    virtual int64_t Tell() const;
    /// Moves to the absolute position; 0 on success.
    virtual int SetPosition(int64_t pPosition);
    virtual bool IsOpen() const;
    virtual const char *GetFileName() const;
    /// Non-zero after a failed read or write.
    virtual int GetError() const;
    virtual void ClearError();
    virtual bool IsEndOfFile() const;
    /// Formats with the C library's printf rules and writes the whole text (no terminator)
    /// through `Write`; the bytes written.
    virtual int Printf(const char *pFormat, ...) __attribute__((format(printf, 2, 3)));
    virtual int Truncate(int64_t pSize);
    /// The memory block at the end of the chain and its data size; null and 0 for a disk file.
    virtual void *GetMemory(size_t &outSize);
    /// While reading, the bytes of the range in place, when the chain ends in a memory block
    /// that holds the whole range and every stream passes the bytes through unchanged; null
    /// otherwise. The position does not move.
    virtual const unsigned char *View(int64_t pPosition, size_t pSize) const;

    KPqxStreamMode GetMode() const { return mMode; }
    /// The file the stream reads and writes (of the innermost stream), or null.
    KPqxSystemFile *GetFile() const { return mInner ? mInner->GetFile() : mFile; }
    int64_t GetBaseOffset() const { return mBaseOffset; }
    /// The stream this one forwards to, null at the end of the chain.
    KPqxStream *GetInner() const { return mInner; }

private:
    void ReplaceFile(KPqxSystemFile *pFile, bool pOwned);

protected:
    int64_t mBaseOffset = 0;
    KPqxStream *mInner = nullptr;
    KPqxStreamMode mMode = eKPqxStreamClosed;
    bool mOwnsInner = true;
    KPqxSystemFile *mFile = nullptr;
    bool mOwnsFile = true;
};

} // namespace pqxsdk_2012_0
