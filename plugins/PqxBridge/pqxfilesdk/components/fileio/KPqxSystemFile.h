#pragma once
/// \file KPqxSystemFile.h
/// A disk file over the C library's buffered files, with 64-bit positions. Names are UTF-8 and
/// passed to the system unchanged. On a closed file every operation other than the opens,
/// `GetFileName`, `GetOpenMode` and `GetMemory` does nothing and answers 0, false, null or -1.

#include "core/string/KString.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace pqxsdk_2012_0 {

/// 0 read, 1 write, 2 read-write, 3 append.
using KPqxFileOpenModeNumber = int;

class KPqxSystemFile
{
public:
    KPqxSystemFile();
    virtual ~KPqxSystemFile();
    KPqxSystemFile(const KPqxSystemFile &) = delete;
    KPqxSystemFile &operator=(const KPqxSystemFile &) = delete;

    /// Opens with a C library mode text ("t" is dropped: text and binary files are alike here).
    virtual bool Open(const char *pName, const char *pModeText);
    /// Mode number 0 "r", 1 "w", 2 "w+", 3 "a" with "t" or "b"; any other number fails
    /// without touching the disk. Records the mode number.
    virtual bool Open(const char *pName, KPqxFileOpenModeNumber pModeNumber, bool pText);
    /// True when closed already or when the close succeeded.
    virtual bool Close();
    virtual size_t Read(void *pData, size_t pSize);
    /// Line mode: at most size - 1 bytes, ending after LF, CR or CR LF (kept). Word mode: one
    /// white-space-delimited word of at most size - 1 bytes. Null at the end of the file.
    virtual char *ReadString(char *pBuffer, int pSize, bool pWord);
    /// The typed reads give the value (also in out), bytes reversed when swap is set; 0 when
    /// fewer bytes than the width are left.
    virtual int32_t ReadInt32(int32_t &outValue, bool pSwap);
    virtual uint32_t ReadUInt32(uint32_t &outValue, bool pSwap);
    virtual int16_t ReadInt16(int16_t &outValue, bool pSwap);
    virtual uint16_t ReadUInt16(uint16_t &outValue, bool pSwap);
    virtual char ReadChar(char &outValue);
    virtual unsigned char ReadUChar(unsigned char &outValue);
    virtual size_t Write(const void *pData, size_t pSize);
    /// `Write` and then `GetError` of this class in one call, for the many small writes of
    /// values written one by one: true when every byte was taken and no error is set. Bytes
    /// that fit in the free part of the C library's write buffer are copied there, as the
    /// library's own write does; any other write goes through the library unchanged. Not
    /// virtual: callers use it only on a file of this exact class.
    bool WriteChecked(const void *pData, size_t pSize)
    {
#ifdef __GLIBC__
        // The C library's own inline character writes use these buffer fields: a fully
        // buffered file that is writing has room between them; a line-buffered, unbuffered or
        // reading one has none (its end may even lie before the pointer) and takes the
        // library's path.
        if (mHandle && pData && pSize != 0 && mHandle->_IO_write_end - mHandle->_IO_write_ptr >= std::ptrdiff_t(pSize)) {
            std::memcpy(mHandle->_IO_write_ptr, pData, pSize);
            mHandle->_IO_write_ptr += pSize;
            return ferror_unlocked(mHandle) == 0;
        }
#endif
        return WriteCheckedByLibrary(pData, pSize);
    }
    /// Origin 1 from the current position, 2 from the end, any other from the start; the
    /// offset is signed 64-bit for every origin. 0 on success, -1 on failure or when closed.
    virtual int Seek(int pOrigin, int64_t pOffset);
    virtual int64_t Tell() const;
    virtual int SetPosition(int64_t pPosition);
    virtual bool IsOpen() const;
    virtual const char *GetFileName() const;
    virtual KPqxFileOpenModeNumber GetOpenMode() const;
    virtual int GetError() const;
    virtual void ClearError();
    virtual bool IsEndOfFile() const;
    /// Formats and writes the whole text; the bytes written.
    virtual int Printf(const char *pFormat, ...) __attribute__((format(printf, 2, 3)));
    /// Sets the file size; 0 on success, -1 on failure or when closed.
    virtual int Truncate(int64_t pSize);
    /// A disk file has no memory block: null, size 0.
    virtual void *GetMemory(size_t &outSize);
    /// The whole file of a file opened for reading only and allowed to (`AllowReadView`), read at
    /// the first ask into memory the
    /// file keeps until it closes (on several threads when it is large), so that its blocks
    /// are read there rather than copied out piece by piece: null, size 0, for a file open for
    /// writing, an empty one, one past `kMostViewSize`, or when the reading or memory fails (the
    /// file is then read through as ever). The reads through the file are not affected.
    const unsigned char *ReadView(size_t &outSize);
    /// Lets `ReadView` read the file whole, until it closes: the reading of a file's body asks
    /// for it, the look at its header before does not.
    void AllowReadView();
    /// The largest file read whole by `ReadView`: larger ones are read block by block, so that
    /// memory stays bounded by what a block holds.
    static constexpr size_t kMostViewSize = size_t(256) << 20;

    /// A new closed file object, released with delete.
    static KPqxSystemFile *Create();
    /// 0 on success.
    static int RemoveFile(const char *pName);
    static int RenameFile(const char *pOldName, const char *pNewName);

private:
    bool WriteCheckedByLibrary(const void *pData, size_t pSize);

    struct Private;
    Private *mPrivate;
    /// The C library's file while open, else null.
    std::FILE *mHandle = nullptr;

protected:
    KPqxFileOpenModeNumber mOpenMode = 0;
    KString mFileName;
};

} // namespace pqxsdk_2012_0
