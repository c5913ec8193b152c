// Arbitrary bytes as a path of the cache library, with each separator: normalising must end,
// every part must be a piece of the normal form, and normalising again must change nothing.
#include "iff/VLIB/vxPath.h"
#include "iff/VLIB/vxWString.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace pqxsdk_2012_0;

namespace {

void VxPathCheck(bool bCondition)
{
    if (!bCondition)
        std::abort();
}

std::u16string VxPathUnits(const vxUtil::WString &cText)
{
    return std::u16string(cText.cStr(), cText.length());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    const std::string sBytes(reinterpret_cast<const char *>(pData), iSize);
    const vxUtil::String cNarrow(sBytes.data(), static_cast<uint32_t>(sBytes.size()));
    const vxUtil::WString cText(cNarrow, vxUtil::EncodingUtf8);
    for (char16_t cSeparator : {u'/', u'\\'}) {
        const vxUtil::Path cPath(cText, cSeparator);
        const std::u16string sNormal = VxPathUnits(cPath.text());
        VxPathCheck(sNormal.size() <= cText.length() + 2);
        const vxUtil::Path cAgain(cPath.text(), cSeparator);
        VxPathCheck(VxPathUnits(cAgain.text()) == sNormal);
        VxPathCheck(sNormal.find(VxPathUnits(cPath.drive())) == 0);
        VxPathCheck(sNormal.find(VxPathUnits(cPath.fileName())) != std::u16string::npos);
        const std::u16string sBase = VxPathUnits(cPath.baseName());
        const std::u16string sExtension = VxPathUnits(cPath.extension());
        VxPathCheck(sBase.size() + sExtension.size() <= cPath.fileName().length());
        cPath.directory();
        cPath.isAbsolute();
    }
    return 0;
}
