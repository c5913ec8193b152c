#pragma once
/// \file vxError.h
/// `vxUtil::Error`: the status of the cache library's file and thread operations, a code
/// (0 for success) and an optional message. The synchronisation objects throw it.
///
/// Codes 1 to 19 have standard texts (`fromCode`); code 1 is also the general code of a failed
/// system call, then with the system's text. Building, copying and comparing errors never
/// fails other than by running out of memory.

#include "iff/VLIB/vxWString.h"

#include <cstdarg>
#include <cstdint>
#include <memory>

namespace pqxsdk_2012_0 {
namespace vxUtil {

class Error
{
public:
    /// Code 0, no message.
    Error();
    /// The code, and as message the format filled in by the wide string's formatting; a null
    /// or empty format (or one that formats to nothing) leaves no message. The argument forms
    /// are templates so that a 0 among the arguments is never taken for an argument list.
    template <typename... Arguments>
    Error(int32_t pCode, const char *pFormat, Arguments... pArguments) : mCode(pCode)
    {
        setMessage(pFormat, pArguments...);
    }
    template <typename... Arguments>
    Error(int32_t pCode, const char16_t *pFormat, Arguments... pArguments) : mCode(pCode)
    {
        setMessage(pFormat, pArguments...);
    }
    Error(int32_t pCode, const char *pFormat, va_list pArguments);
    Error(int32_t pCode, const char16_t *pFormat, va_list pArguments);
    Error(const Error &pOther);
    Error &operator=(const Error &pOther);
    virtual ~Error();

    /// The code with its standard text; no message for 0 and for codes without one.
    static Error fromCode(int32_t pCode);
    /// The standard text of a code, or null.
    static const char *standardText(int32_t pCode);

    /// Replaces the message as the constructors make it.
    void setMessage(const char *pFormat, ...);
    void setMessage(const char16_t *pFormat, ...);

    int32_t code() const { return mCode; }
    bool hasMessage() const { return mMessage != nullptr; }
    /// The message in the locale's encoding; "" without one. Valid until the error changes.
    const char *message() const;
    /// The message itself, or null.
    const WString *wideMessage() const { return mMessage.get(); }

    /// Equal codes, and either no message on both sides or messages of equal text.
    bool operator==(const Error &pOther) const;
    bool operator!=(const Error &pOther) const { return !(*this == pOther); }
    void swap(Error &pOther);

private:
    void setMessageV(const char *pFormat, va_list pArguments);
    void setMessageV(const char16_t *pFormat, va_list pArguments);

    int32_t mCode = 0;
    std::unique_ptr<WString> mMessage;
};

} // namespace vxUtil
} // namespace pqxsdk_2012_0
