// Arbitrary bytes through the cache library's text layer: UTF-8 to 16-bit text and back, the
// locale conversions, a wide string's narrow text and narrow copy, and the formatters with the
// bytes as 8-bit and 16-bit text arguments. Buffers have exactly the size asked for, so a
// conversion that writes one unit too many is caught; valid UTF-8 must come back unchanged.
#include "iff/VLIB/vxFormat.h"
#include "iff/VLIB/vxString.h"
#include "iff/VLIB/vxTextConversion.h"
#include "iff/VLIB/vxWString.h"

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

void VxCheck(bool bCondition)
{
    if (!bCondition)
        std::abort();
}

std::u16string VxFuzzWide(const std::string &sBytes, bool bKeepMark)
{
    const int iSize = static_cast<int>(sBytes.size());
    const int iUnits = vxUtf8ToWide(sBytes.data(), iSize, nullptr, 0, bKeepMark);
    VxCheck(iUnits >= 0);
    std::vector<char16_t> aUnits(static_cast<size_t>(iUnits));
    VxCheck(vxUtf8ToWide(sBytes.data(), iSize, aUnits.data(), iUnits, bKeepMark) == iUnits);
    if (iUnits > 0)
        VxCheck(vxUtf8ToWide(sBytes.data(), iSize, aUnits.data(), iUnits - 1, bKeepMark) == 0);
    return std::u16string(aUnits.begin(), aUnits.end());
}

std::string VxFuzzUtf8(const std::u16string &sWide)
{
    const int iCount = static_cast<int>(sWide.size());
    const int iBytes = vxWideToUtf8(sWide.data(), iCount, nullptr, 0);
    std::vector<char> aBytes(static_cast<size_t>(iBytes));
    VxCheck(vxWideToUtf8(sWide.data(), iCount, aBytes.data(), iBytes) == iBytes);
    if (iBytes > 0)
        VxCheck(vxWideToUtf8(sWide.data(), iCount, aBytes.data(), iBytes - 1) == 0);
    return std::string(aBytes.begin(), aBytes.end());
}

void VxFuzzLocale(const std::string &sBytes, const std::u16string &sWide)
{
    const int iSize = static_cast<int>(sBytes.size());
    const int iUnits = vxMultiByteToWide(sBytes.data(), iSize, nullptr, 0);
    std::vector<char16_t> aUnits(static_cast<size_t>(iUnits));
    VxCheck(vxMultiByteToWide(sBytes.data(), iSize, aUnits.data(), iUnits) == iUnits);
    const int iCount = static_cast<int>(sWide.size());
    bool bLossless = false;
    const int iBytes = vxWideToMultiByte(sWide.data(), iCount, nullptr, 0, &bLossless);
    std::vector<char> aBytes(static_cast<size_t>(iBytes));
    VxCheck(vxWideToMultiByte(sWide.data(), iCount, aBytes.data(), iBytes, &bLossless) == iBytes);
    VxCheck(bLossless || std::count(aBytes.begin(), aBytes.end(), '?') > 0);
}

void VxFuzzStrings(const std::string &sBytes, const std::u16string &sWide)
{
    vxUtil::WString cText(sWide.c_str(), static_cast<uint32_t>(sWide.size()));
    for (uint32_t iEncoding : {vxUtil::EncodingUtf8, vxUtil::EncodingLocale}) {
        const char *pNarrow = cText.toNarrow(iEncoding);
        VxCheck(std::strlen(pNarrow) + 1 <= cText.narrowByteSize(iEncoding));
        vxUtil::WString cBack;
        cBack.assignNarrow(sBytes.c_str(), iEncoding);
        cBack.assignNarrow(vxUtil::String(sBytes.data(), static_cast<uint32_t>(sBytes.size())), iEncoding);
        cBack.toNarrow(iEncoding);
        cBack.replaceAll(vxUtil::WString(u"?"), vxUtil::WString(u"??"));
    }
    const vxUtil::String cNarrow = cText.toNarrowString();
    VxCheck(cNarrow.length() == VxFuzzUtf8(sWide).size());
}

void VxFuzzFormats(const std::string &sBytes, const std::u16string &sWide)
{
    std::vector<char16_t> aWide(48);
    vxFormatW(aWide.data(), aWide.size(), u"%s|%S|%.5s|%.7S|%-9c%C", sBytes.c_str(), sWide.c_str(), sBytes.c_str(),
              sWide.c_str(), sBytes.empty() ? 'x' : sBytes[0], sWide.empty() ? 0x20AC : int(sWide[0]));
    std::vector<char> aNarrow(48);
    vxFormat(aNarrow.data(), aNarrow.size(), "%s|%S|%.3S|%12.4s", sBytes.c_str(), sWide.c_str(), sWide.c_str(),
             sBytes.c_str());
    VxCheck(std::memchr(aNarrow.data(), 0, aNarrow.size()) != nullptr);
    vxUtil::WString cFormatted;
    const uint32_t iLength = cFormatted.format(u"%s%S", sBytes.c_str(), sWide.c_str());
    VxCheck(iLength == vxUtil::npos || iLength == cFormatted.length());
    vxUtil::String cNarrow;
    cNarrow.format(16, "%S", sWide.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    std::setlocale(LC_ALL, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    const std::string sBytes(reinterpret_cast<const char *>(pData), iSize);
    const std::u16string sWide = VxFuzzWide(sBytes, false);
    const std::u16string sMarked = VxFuzzWide(sBytes, true);
    const std::string sBack = VxFuzzUtf8(sMarked);
    // Each ill-formed piece becomes one "?": with no more "?" than the input had, it was
    // valid and must come back as it was, and without its mark when that is dropped.
    const auto iQuestions = [](const auto &sText) { return std::count(sText.begin(), sText.end(), '?'); };
    if (iQuestions(sMarked) == iQuestions(sBytes)) {
        VxCheck(sBack == sBytes);
        const size_t iMark = vxHasUtf8Mark(sBytes.data(), static_cast<int>(sBytes.size()));
        VxCheck(VxFuzzUtf8(sWide) == sBytes.substr(iMark));
    }
    // Whatever the input, the 16-bit text converts back to itself.
    VxCheck(VxFuzzWide(sBack, true) == sMarked);
    VxFuzzLocale(sBytes, sWide);
    // As 16-bit units as well, lone surrogates included.
    std::u16string sUnits(iSize / 2, u'\0');
    std::memcpy(sUnits.data(), pData, sUnits.size() * 2);
    VxFuzzUtf8(sUnits);
    VxFuzzLocale(sBytes, sUnits);
    VxFuzzStrings(sBytes, sUnits);
    VxFuzzFormats(sBytes, sWide);
    return 0;
}
