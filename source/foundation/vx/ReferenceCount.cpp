#include "vx/ReferenceCount.h"

namespace vx {

ReferenceCount::ReferenceCount()
    : m_iReferenceCount(0)
{
}

ReferenceCount::~ReferenceCount() = default;

} // namespace vx
