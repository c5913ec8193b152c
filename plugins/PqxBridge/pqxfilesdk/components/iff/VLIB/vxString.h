#pragma once
/// \file vxString.h
/// `vxUtil::String`: the cache library's narrow string, the owner of one standard string of
/// bytes. Its members are those of vxStringTemplate.h; slot 9 of its virtual table is
/// `append` (const String&).

#include "iff/VLIB/vxStringTemplate.h"

#include <string>

namespace pqxsdk_2012_0 {
namespace vxUtil {

/// The record a `vxUtil::String` owns: its characters.
struct StringData
{
    std::string text;

    void markChanged() {}
};

class String : public StringTemplate<String, char, StringData>
{
public:
    using StringTemplate::StringTemplate;

    /// A string on the heap made from a C string (null gives the empty string); released with
    /// `destroyObject`.
    static String *newString(const char *pText);
};

extern template class StringTemplate<String, char, StringData>;

} // namespace vxUtil
} // namespace pqxsdk_2012_0
