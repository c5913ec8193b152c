#pragma once
/// \file KPqxFileStream.h
/// A small binary file object over one disk file, for the procedural file layers that read and
/// write through a plain stream. Created with no file open; on a closed stream every operation
/// answers 0 or does nothing, and `Close` answers true.

#include <cstddef>
#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxSystemFile;

class KPqxFileStream
{
public:
    KPqxFileStream();
    virtual ~KPqxFileStream();
    KPqxFileStream(const KPqxFileStream &) = delete;
    KPqxFileStream &operator=(const KPqxFileStream &) = delete;

    /// Opens the file with a C library mode text such as "rb" or "wb"; true when it is open.
    bool Open(const char *pPath, const char *pMode);
    bool IsOpen() const;
    /// True when no file was open or the file closed without error.
    bool Close();
    /// The bytes read at the current position, at most the count.
    size_t Read(void *pBuffer, size_t pCount);
    /// The bytes written at the current position.
    size_t Write(const void *pBuffer, size_t pCount);
    /// Origin 0 from the start (the offset taken as unsigned 32-bit), 1 from the current
    /// position, 2 from the end. False when the move fails, also when writing out the bytes
    /// still buffered fails; a closed stream answers true.
    bool Seek(int pOrigin, int64_t pOffset);
    /// The current byte position.
    int64_t Tell() const;

private:
    KPqxSystemFile *mFile;
};

} // namespace pqxsdk_2012_0
