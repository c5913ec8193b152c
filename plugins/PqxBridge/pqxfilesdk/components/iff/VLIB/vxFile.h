#pragma once
/// \file vxFile.h
/// `vxUtil::File`: a byte stream over one file transport it owns, made for a name by the
/// process-wide `vxUtil::FileSystem`, with the checks of the open state before the file-system
/// operations.

#include "iff/VLIB/vxByteStream.h"
#include "iff/VLIB/vxFileTransport.h"
#include "iff/VLIB/vxWString.h"

#include <memory>
#include <vector>

namespace pqxsdk_2012_0 {
namespace vxUtil {

class File : public ByteStream
{
public:
    /// Holds the transport the file system makes for the name (none when it makes none).
    explicit File(const WString &pName);
    /// Holds the given transport.
    explicit File(FileTransport *pTransport);
    File(const File &) = delete;
    File &operator=(const File &) = delete;
    ~File() override;

    /// Forward to the transport; code 4 without one.
    Error read(void *pBuffer, uint32_t pLength, uint32_t *pCount) override;
    Error write(const void *pData, uint32_t pLength, uint32_t *pCount) override;

    /// The directory's entries (the list is emptied first); code 10, with the list untouched,
    /// when this is not a directory.
    void listDirectory(Error &pStatus, std::vector<WString> &pNames, bool pFullPaths);
    /// Code 9 when this file is open; else the transport's copy onto the other's.
    void copyTo(Error &pStatus, File &pOther);
    /// Code 9 when open. A plain file (or anything, with the flag 0x40) is removed by the
    /// transport's `remove`; a directory without 0x40 with all it holds.
    void remove(Error &pStatus, uint32_t pFlags);

    FileTransport *transport() const { return mTransport.get(); }

private:
    std::unique_ptr<FileTransport> mTransport;
};

} // namespace vxUtil
} // namespace pqxsdk_2012_0
