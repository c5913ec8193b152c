/*
 * Holds the single instantiation of the narrow string's template and collates with strcoll, which
 * compares only up to an embedded zero.
 */
#include "iff/VLIB/vxString.h"

#include <cstring>

namespace pqxsdk_2012_0 {
namespace vxUtil {

template class StringTemplate<String, char, StringData>;

int collateTexts(const std::string &pLeft, const std::string &pRight)
{
    return std::strcoll(pLeft.c_str(), pRight.c_str());
}

String *String::newString(const char *pText)
{
    return new String(pText);
}

} // namespace vxUtil
} // namespace pqxsdk_2012_0
