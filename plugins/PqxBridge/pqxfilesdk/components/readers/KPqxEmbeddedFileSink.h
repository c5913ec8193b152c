#pragma once
/// \file KPqxEmbeddedFileSink.h
/// A blob value written straight into a file below the media folder, for the files a native
/// file embeds. The target is given as the media folder and the components below it; the
/// missing folders are made (mode 0700) when the size is announced and the file is opened for
/// binary writing then (created, or emptied when it exists). The folders are reached from the
/// container's checked media folder one component at a time and the file is opened in the
/// last of them, none of them followed through a symbolic link, so nothing is written outside
/// the media folder. A sink that is not finished with success removes the file it opened.

#include "readers/KPqxBinaryDataSink.h"
#include "system/KPqxWriteFolder.h"

#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxFile;

class KPqxEmbeddedFileSink : public KPqxBinaryDataSink
{
public:
    /// The folder ends with a separator or not; the components are plain names (checked by
    /// the caller), the last one the file's. The container opens the folders.
    KPqxEmbeddedFileSink(KPqxFile &pFile, std::string pMediaFolder, std::vector<std::string> pComponents);
    /// Removes the file unless `Finish` kept it.
    ~KPqxEmbeddedFileSink() override;
    KPqxEmbeddedFileSink(const KPqxEmbeddedFileSink &) = delete;
    KPqxEmbeddedFileSink &operator=(const KPqxEmbeddedFileSink &) = delete;

    /// Makes the folders and opens the file (once); false for a size below zero, a folder that
    /// cannot be made or is refused, or a file that cannot be opened.
    bool Allocate(int pSize) override;
    bool Append(const void *pData, int pCount) override;
    int GetSize() const override { return mSize; }
    int GetPosition() const override { return mPosition; }

    /// Closes the file; it stays when the read succeeded and every byte was written and
    /// closed, and is removed otherwise. True when it stays.
    bool Finish(bool pReadSucceeded);
    /// The target's full path.
    const std::string &GetPath() const { return mPath; }

private:
    KPqxFile &mFile;
    std::vector<std::string> mComponents;
    /// The target's folder and its path.
    KPqxWriteFolder mFolder;
    std::string mFolderPath;
    std::string mPath;
    int mOutput = -1;
    bool mFailed = false;
    int mSize = 0;
    int mPosition = 0;
};

} // namespace pqxsdk_2012_0
