#pragma once
// A fresh folder below the system's temporary folder for one test, removed with all it holds.
#include <filesystem>
#include <random>
#include <string>

struct VxScratchFolder
{
    VxScratchFolder()
    {
        std::random_device lSeed;
        mPath = std::filesystem::temp_directory_path() / ("vxcache-" + std::to_string(lSeed()) + std::to_string(lSeed()));
        std::filesystem::create_directories(mPath);
    }
    ~VxScratchFolder()
    {
        std::error_code lIgnored;
        std::filesystem::remove_all(mPath, lIgnored);
    }
    VxScratchFolder(const VxScratchFolder &) = delete;
    VxScratchFolder &operator=(const VxScratchFolder &) = delete;

    std::string operator/(const std::string &pName) const { return (mPath / pName).string(); }

    std::filesystem::path mPath;
};
