#pragma once
/// \file vxLocalFileTransport.h
/// `LocalFileTransport`: a file transport on the local file system, with "/" as its separator
/// and its path kept as given (opened as UTF-8 bytes).
///
/// Opening with read and write together opens an existing file for both. Removing never
/// follows a symbolic link: a link is removed as a link, so removing a folder cannot reach
/// files outside it. `isDirectory` remembers its first answer (until `toParent` changes the
/// path). Closing reports a failure when the data could not be written.

#include "iff/VLIB/vxFileTransport.h"

#include <cstdio>

namespace pqxsdk_2012_0 {

class LocalFileTransport : public vxUtil::FileTransport
{
public:
    explicit LocalFileTransport(const vxUtil::WString &pPath);
    /// From UTF-8 text.
    explicit LocalFileTransport(const char *pPath);
    explicit LocalFileTransport(const vxUtil::String &pPath);
    LocalFileTransport(const LocalFileTransport &) = delete;
    LocalFileTransport &operator=(const LocalFileTransport &) = delete;
    ~LocalFileTransport() override;

    vxUtil::Error read(void *pBuffer, uint32_t pLength, uint32_t *pCount) override;
    vxUtil::Error write(const void *pData, uint32_t pLength, uint32_t *pCount) override;
    vxUtil::Error open(uint32_t pFlags) override;
    vxUtil::Error close() override;
    vxUtil::Error makeDirectory() override;
    vxUtil::Error makeDirectories() override;
    vxUtil::Error list(std::vector<vxUtil::WString> &pEntries, bool pFullPaths) override;
    vxUtil::Error moveTo(vxUtil::FileTransport &pDestination) override;
    vxUtil::Error remove() override;
    bool isDirectory() override;
    bool isOpen() const override { return file != nullptr; }
    vxUtil::WString path() const override { return mPath; }
    vxUtil::WString directory() const override;
    vxUtil::WString fileName() const override;
    char16_t separator() const override { return u'/'; }
    vxUtil::WString name() const override;
    vxUtil::Error getInfo(vxUtil::FileInfo &pInfo) override;
    vxUtil::Error getOwnerGroup(vxUtil::FileInfo &pInfo) override;

    /// Makes the path its parent's: code 12 when the only separator is the first character or
    /// there is none, and the path stays.
    vxUtil::Error toParent();
    /// The path itself (not what it points to) is a symbolic link.
    bool isSymbolicLink() const;

private:
    vxUtil::WString mPath;

public:
    /// The open stream, null when closed.
    std::FILE *file = nullptr;
    bool directoryChecked = false;
    /// Valid when `directoryChecked`.
    bool directoryCached = false;
};

} // namespace pqxsdk_2012_0
