// What the seed makers of the interchange SDK's content targets share: the seed folder named on
// the command line, and an object's content written into a file there.
#pragma once

#include "core/manager/KPqxSdkManager.h"
#include "core/objects/KPqxObject.h"

#include "support/pqx/MemoryStream.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace fuzz {

/// The one argument, made as a folder; empty when it is missing or cannot be made.
inline std::string PqxSeedFolder(int argc, char **argv)
{
    if (argc != 2)
        return std::string();
    std::error_code lError;
    std::filesystem::create_directories(argv[1], lError);
    return lError ? std::string() : std::string(argv[1]);
}

/// The object's content (`ContentWriteTo`) as the whole file; false when either fails.
inline bool WritePqxContentSeed(const pqxsdk_2012_0::KPqxObject &pObject, const std::string &pPath)
{
    pqxsdk_2012_0::test::MemoryStream lStream;
    if (!pObject.ContentWriteTo(lStream))
        return false;
    std::FILE *lFile = std::fopen(pPath.c_str(), "wb");
    if (!lFile)
        return false;
    const bool lWritten = std::fwrite(lStream.Bytes().data(), 1, lStream.Bytes().size(), lFile) == lStream.Bytes().size();
    return std::fclose(lFile) == 0 && lWritten;
}

/// A new object of the class in the manager, shaped, written as the file.
template <typename Class>
bool WritePqxContentSeed(pqxsdk_2012_0::KPqxSdkManager *pManager, const std::string &pPath,
                         const std::function<void(Class &)> &pShape)
{
    Class *lObject = Class::Create(pManager, "seed");
    if (!lObject)
        return false;
    pShape(*lObject);
    return WritePqxContentSeed(*lObject, pPath);
}

} // namespace fuzz
