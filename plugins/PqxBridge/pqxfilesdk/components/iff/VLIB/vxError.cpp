#include "iff/VLIB/vxError.h"

#include <iterator>
#include <utility>

namespace pqxsdk_2012_0 {
namespace vxUtil {

namespace {

const char *const kVxErrorTexts[] = {
    nullptr,
    "Not Implemented",
    "File Exists",
    "End Of File",
    "An I/O problem has occurred",
    "No write permission",
    "No read permission",
    "No Overwrite permission",
    "File is not open",
    "File is open",
    "Resource is not a directory",
    "Resource is not a file",
    "The path is too long",
    "The directory is not empty",
    "ErrSyscall",
    "The URL is invalid",
    "Permission Denied",
    "Authentication Failed",
    "File does not exist",
    "Cannot become the parent of a root directory",
};

/// The formatted message, or null when the format is missing or formats to nothing.
template <typename Char>
std::unique_ptr<WString> VxFormattedMessage(const Char *pFormat, va_list pArguments)
{
    if (!pFormat || !*pFormat)
        return nullptr;
    auto lMessage = std::make_unique<WString>();
    if (lMessage->formatV(pFormat, pArguments) == npos)
        return nullptr;
    return lMessage;
}

} // namespace

Error::Error() = default;

Error::Error(int32_t pCode, const char *pFormat, va_list pArguments) : mCode(pCode)
{
    setMessageV(pFormat, pArguments);
}

Error::Error(int32_t pCode, const char16_t *pFormat, va_list pArguments) : mCode(pCode)
{
    setMessageV(pFormat, pArguments);
}

Error::Error(const Error &pOther)
    : mCode(pOther.mCode), mMessage(pOther.mMessage ? std::make_unique<WString>(*pOther.mMessage) : nullptr)
{
}

Error &Error::operator=(const Error &pOther)
{
    Error lCopy(pOther);
    swap(lCopy);
    return *this;
}

Error::~Error() = default;

const char *Error::standardText(int32_t pCode)
{
    if (pCode <= 0 || pCode >= static_cast<int32_t>(std::size(kVxErrorTexts)))
        return nullptr;
    return kVxErrorTexts[pCode];
}

Error Error::fromCode(int32_t pCode)
{
    Error lError;
    lError.mCode = pCode;
    if (const char *lText = standardText(pCode))
        lError.mMessage = std::make_unique<WString>(lText, EncodingUtf8);
    return lError;
}

void Error::setMessage(const char *pFormat, ...)
{
    va_list lArguments;
    va_start(lArguments, pFormat);
    setMessageV(pFormat, lArguments);
    va_end(lArguments);
}

void Error::setMessage(const char16_t *pFormat, ...)
{
    va_list lArguments;
    va_start(lArguments, pFormat);
    setMessageV(pFormat, lArguments);
    va_end(lArguments);
}

void Error::setMessageV(const char *pFormat, va_list pArguments)
{
    mMessage = VxFormattedMessage(pFormat, pArguments);
}

void Error::setMessageV(const char16_t *pFormat, va_list pArguments)
{
    mMessage = VxFormattedMessage(pFormat, pArguments);
}

const char *Error::message() const
{
    return mMessage ? mMessage->toLocal() : "";
}

bool Error::operator==(const Error &pOther) const
{
    if (mCode != pOther.mCode || hasMessage() != pOther.hasMessage())
        return false;
    return !mMessage || *mMessage == *pOther.mMessage;
}

void Error::swap(Error &pOther)
{
    std::swap(mCode, pOther.mCode);
    mMessage.swap(pOther.mMessage);
}

} // namespace vxUtil
} // namespace pqxsdk_2012_0
