#include "iff/VLIB/vxSystemErrorText.h"

#include "iff/VLIB/vxFormat.h"

#include <cerrno>
#include <cstring>
#include <string.h>

namespace pqxsdk_2012_0 {
namespace vxUtil {

namespace {

/// The C library's own text, or null when all it has is its "Unknown error" text.
const char *VxLibraryErrorText(int pCode, char *pBuffer, size_t pSize)
{
    // The GNU form answers a pointer that may or may not be the buffer.
    const char *lText = strerror_r(pCode, pBuffer, pSize);
    if (!lText || !*lText || std::strncmp(lText, "Unknown error", 13) == 0)
        return nullptr;
    return lText;
}

} // namespace

WString Win32ErrorText(uint32_t pCode)
{
    const auto lCode = static_cast<int32_t>(pCode);
    char lBuffer[256];
    if (const char *lText = VxLibraryErrorText(lCode, lBuffer, sizeof lBuffer))
        return WString(lText, EncodingLocale);
    char16_t lFallback[64];
    vxFormatW(lFallback, 64, u"An unknown WIN32 error occurred: %d", lCode);
    return WString(lFallback);
}

WString LastWin32ErrorText()
{
    return Win32ErrorText(static_cast<uint32_t>(errno));
}

} // namespace vxUtil
} // namespace pqxsdk_2012_0
