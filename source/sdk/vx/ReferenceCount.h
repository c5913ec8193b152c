#pragma once
/// \file ReferenceCount.h

#include <cstdint>

namespace vx {

/// The base of objects whose users count their references; the count starts at 0, and a
/// derived object is destroyed through a base pointer.
class ReferenceCount
{
public:
    ReferenceCount();
    virtual ~ReferenceCount();

    int32_t m_iReferenceCount;
};

} // namespace vx
