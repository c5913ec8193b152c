#pragma once
/// \file KPqxEmbeddedFileSink.h
/// A blob value written straight into a file below the media folder, for the files a native
/// file embeds. The target is given as the media folder and the components below it; the
/// missing folders are made when the size is announced and the file is opened for binary
/// writing then ("wb": created, or emptied when it exists). No component below the media
/// folder may be a symbolic link, and the file itself is opened without following one, so
/// nothing is written outside the media folder. A sink that is not finished with success
/// removes the file it opened.

#include "readers/KPqxBinaryDataSink.h"

#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxEmbeddedFileSink : public KPqxBinaryDataSink
{
public:
    /// The folder ends with a separator or not; the components are plain names (checked by
    /// the caller), the last one the file's.
    KPqxEmbeddedFileSink(std::string pMediaFolder, std::vector<std::string> pComponents);
    /// Removes the file unless `Finish` kept it.
    ~KPqxEmbeddedFileSink() override;
    KPqxEmbeddedFileSink(const KPqxEmbeddedFileSink &) = delete;
    KPqxEmbeddedFileSink &operator=(const KPqxEmbeddedFileSink &) = delete;

    /// Makes the folders and opens the file (once); false for a size below zero, a folder that
    /// cannot be made or is a link, or a file that cannot be opened.
    bool Allocate(int pSize) override;
    bool Append(const void *pData, int pCount) override;
    int GetSize() const override { return mSize; }
    int GetPosition() const override { return mPosition; }

    /// Closes the file; it stays when the read succeeded and every byte was written and
    /// closed, and is removed otherwise. True when it stays.
    bool Finish(bool pReadSucceeded);
    /// The target's full path.
    const std::string &GetPath() const { return mPath; }

    /// The first count components below the base made as folders where missing; false when
    /// one cannot be made or exists as anything but a plain folder (a link to one included).
    static bool MakePlainFolders(const std::string &pBase, const std::vector<std::string> &pComponents,
                                 size_t pCount);

private:

    std::string mMediaFolder;
    std::vector<std::string> mComponents;
    std::string mPath;
    int mFile = -1;
    bool mFailed = false;
    int mSize = 0;
    int mPosition = 0;
};

} // namespace pqxsdk_2012_0
