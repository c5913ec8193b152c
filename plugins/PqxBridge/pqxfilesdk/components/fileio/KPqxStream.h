#pragma once
/// \file KPqxStream.h
/// A byte stream objects write their raw content to and read it back from.

#include <cstddef>

namespace pqxsdk_2012_0 {

class KPqxStream
{
public:
    virtual ~KPqxStream() = default;
    /// The bytes written, at most the count.
    virtual size_t Write(const void *pData, size_t pSize) = 0;
    /// The bytes read, at most the count.
    virtual size_t Read(void *pData, size_t pSize) const = 0;
};

} // namespace pqxsdk_2012_0
