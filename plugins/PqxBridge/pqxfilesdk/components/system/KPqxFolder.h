#pragma once
/// \file KPqxFolder.h
/// A folder of the file system: made when missing, and its listing opened.

#include "core/string/KString.h"

#include <filesystem>

namespace pqxsdk_2012_0 {

class KPqxFolder
{
public:
    KPqxFolder() = default;
    KPqxFolder(const KPqxFolder &) = delete;
    KPqxFolder &operator=(const KPqxFolder &) = delete;

    /// Makes the folder at the path's full form with its parents (an existing folder stays as it
    /// is) and opens its listing; true when the listing opened.
    bool Create(const char *pPath);
    /// The full path of the folder last created; "" before.
    const KString &GetPath() const { return mPath; }
    bool IsOpen() const { return mOpen; }

private:
    KString mPath;
    std::filesystem::directory_iterator mListing;
    bool mOpen = false;
};

} // namespace pqxsdk_2012_0
