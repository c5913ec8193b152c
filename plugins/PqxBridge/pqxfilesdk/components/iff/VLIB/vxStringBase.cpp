/*
 * Answers emptiness and index questions for both string classes from the virtual length alone.
 */
#include "iff/VLIB/vxStringBase.h"

namespace pqxsdk_2012_0 {
namespace vxUtil {

StringBase::~StringBase() = default;

bool StringBase::isEmpty() const
{
    return length() == 0;
}

bool StringBase::empty() const
{
    return isEmpty();
}

uint32_t StringBase::firstIndex() const
{
    return 0;
}

uint32_t StringBase::lastIndex() const
{
    // The empty case comes first because 0 - 1 would wrap to 4294967295, the value of npos.
    return isEmpty() ? 0 : length() - 1;
}

bool StringBase::isValidIndex(uint32_t pIndex) const
{
    return pIndex < length();
}

bool StringBase::isValidRange(uint32_t pPosition, uint32_t pCount) const
{
    return pPosition < length() && (pCount == npos || pCount <= length());
}

} // namespace vxUtil
} // namespace pqxsdk_2012_0
