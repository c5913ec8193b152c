#pragma once
/// \file KPqxFileHandle.h
/// A small file object owning one disk file (`KPqxSystemFile`). It is made with no file open;
/// every operation forwards to the disk file and, while none is open, does nothing and answers
/// false, 0 or null.

#include <cstddef>
#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxSystemFile;

class KPqxFileHandle
{
public:
    /// The size of the buffer `Print` formats into when the text fits.
    static constexpr size_t cPrintBufferSize = 16384;

    KPqxFileHandle();
    ~KPqxFileHandle();
    KPqxFileHandle(const KPqxFileHandle &) = delete;
    KPqxFileHandle &operator=(const KPqxFileHandle &) = delete;

    /// Opens the file of the UTF-8 name with a C library mode text ("rt", "wt", "rb", "wb"); a
    /// file open before is closed first. False when it cannot be opened.
    bool Open(const char *pFileName, const char *pMode);
    /// True when the close succeeded or nothing was open.
    bool Close();
    bool IsOpen() const;
    /// Token mode: the next white-space-delimited token (blanks and line breaks before it
    /// skipped) of at most size - 1 characters. Line mode: the characters up to and including
    /// the next line break (a CR LF pair kept together), at most size - 1. The text ends with a
    /// NUL; null at the end of the file with nothing read, for a size below 2 or a null buffer.
    char *ReadString(char *pBuffer, int pSize, bool pToken);
    /// The bytes read.
    size_t Read(void *pBuffer, size_t pCount);
    /// Origin 0 the start, 1 the current position, 2 the end; true when the position moved.
    bool Seek(int pOrigin, int64_t pOffset);
    int64_t Tell() const;
    bool IsEndOfFile() const;
    /// Formats the arguments printf-style once and writes the whole text: into the fixed
    /// buffer when it fits, else into one of the measured size, so a long text is never cut.
    /// The bytes written; 0 when closed or when the format fails.
    size_t Print(const char *pFormat, ...) __attribute__((format(printf, 2, 3)));

private:
    KPqxSystemFile *mFile;
};

} // namespace pqxsdk_2012_0
