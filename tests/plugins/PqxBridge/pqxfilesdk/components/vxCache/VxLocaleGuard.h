#pragma once
// Sets the C library's locale for one test and puts the previous one back.
#include <clocale>
#include <string>

struct VxLocaleGuard
{
    explicit VxLocaleGuard(const char *pName) : mPrevious(std::setlocale(LC_ALL, nullptr))
    {
        mActive = std::setlocale(LC_ALL, pName) != nullptr;
    }
    ~VxLocaleGuard() { std::setlocale(LC_ALL, mPrevious.c_str()); }
    VxLocaleGuard(const VxLocaleGuard &) = delete;
    VxLocaleGuard &operator=(const VxLocaleGuard &) = delete;

    std::string mPrevious;
    bool mActive = false;
};
