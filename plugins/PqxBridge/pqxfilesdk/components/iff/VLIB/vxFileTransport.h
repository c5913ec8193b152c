#pragma once
/// \file vxFileTransport.h
/// `vxUtil::FileTransport`: one path, with byte-stream access to the file there and the
/// file-system operations on it. Every operation that can fail answers a `vxUtil::Error` whose
/// code is 0 on success; nothing is thrown. A transport is used by one thread at a time.
///
/// Open flags: 1 text mode (else binary), 2 and 32 passed along by copies (unused here), 4 read,
/// 8 write, 16 append.

#include "iff/VLIB/vxByteStream.h"
#include "iff/VLIB/vxError.h"
#include "iff/VLIB/vxFileInfo.h"
#include "iff/VLIB/vxString.h"
#include "iff/VLIB/vxWString.h"

#include <cstdint>
#include <vector>

namespace pqxsdk_2012_0 {
namespace vxUtil {

/// Open flags.
inline constexpr uint32_t OpenText = 1;
inline constexpr uint32_t OpenRead = 4;
inline constexpr uint32_t OpenWrite = 8;
inline constexpr uint32_t OpenAppend = 16;

/// Virtual slots in this order: 0 destructor, 1 `read`, 2 `write`, 3 `open`, 4 `changeMode`,
/// 5 `close`, 6 `makeDirectory`, 7 `reservedOperation`, 8 `makeDirectories`, 9 `list`,
/// 10 `copyTo`, 11 `moveTo`, 12 `remove`, 13 `isDirectory`, 14 `isOpen`, 15 `path`,
/// 16 `directory`, 17 `fileName`, 18 `separator`, 19 `name`, 20 `getInfo`, 21 `getOwnerGroup`.
class FileTransport : public ByteStream
{
public:
    virtual Error open(uint32_t pFlags) = 0;
    /// Not implemented: code -1.
    virtual Error changeMode(int32_t pMode);
    virtual Error close() = 0;
    virtual Error makeDirectory() = 0;
    /// Not implemented: code -1.
    virtual Error reservedOperation();
    /// Not implemented: code -1.
    virtual Error makeDirectories();
    /// The entries of the directory, "." and ".." included, as names or as full paths.
    virtual Error list(std::vector<WString> &pEntries, bool pFullPaths) = 0;
    /// Copies a file, or a directory with everything below it, onto the destination: code 9
    /// when either is open, 7 onto its own path.
    virtual Error copyTo(FileTransport &pDestination);
    /// Copies, then removes the source: code 9 when this is open, 7 onto its own path.
    virtual Error moveTo(FileTransport &pDestination);
    virtual Error remove() = 0;
    virtual bool isDirectory() = 0;
    virtual bool isOpen() const = 0;
    virtual WString path() const = 0;
    virtual WString directory() const = 0;
    virtual WString fileName() const = 0;
    virtual char16_t separator() const = 0;
    virtual WString name() const = 0;
    virtual Error getInfo(FileInfo &pInfo) = 0;
    /// Sets both names to "Unknown" and reports code -1: not supported.
    virtual Error getOwnerGroup(FileInfo &pInfo);

    /// Removes a directory with everything below it; failures of single entries are passed
    /// over, and the removal of the directory itself gives the result.
    Error removeTree();
    /// Copies (or moves, with pMove) the entries of this directory into the destination
    /// directory: code 10 when either is not a directory; later entries are still copied after
    /// a failure, and the first failure is the result.
    Error copyTreeTo(FileTransport &pDestination, bool pMove);

protected:
    /// The default `moveTo`, for transports that try something better first.
    Error copyThenRemove(FileTransport &pDestination);
};

/// The normalised absolute form of a path (made absolute against the working folder); this
/// platform has no extended-length form, so no prefix is added. Code 14 with the system's text
/// when the working folder cannot be had; pLongPath then holds the normalised path.
Error toLongPath(const WString &pPath, WString &pLongPath);

/// Small helpers kept with the transports.
bool isSingleCharString(char16_t pChar, const WString &pText);
const char *localText(const WString &pText);
/// Seconds since 1970 of a system file time in 100-nanosecond units since 1601, truncated.
int64_t fileTimeToUnixSeconds(uint64_t pFileTime);
/// Nothing to set up: true.
bool initTransports();

} // namespace vxUtil
} // namespace pqxsdk_2012_0
