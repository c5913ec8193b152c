#pragma once
/// \file KPqxFormattedText.h
/// A printf-formatted text in a buffer of exactly the size it needs, so that a formatted
/// write never cuts a value and never writes outside its buffer.

#include <cstdarg>
#include <cstddef>
#include <string>

namespace pqxsdk_2012_0 {

class KPqxFormattedText
{
public:
    /// Formats with the arguments; a format error gives the empty text.
    KPqxFormattedText(const char *pFormat, va_list pArgs);
    const char *Data() const { return mText.data(); }
    size_t Size() const { return mText.size(); }

private:
    std::string mText;
};

} // namespace pqxsdk_2012_0
