// Arbitrary bytes through the interchange SDK's text conversions (as UTF-8 and as UTF-16) and
// through its string's searches, tokens, trimming, padding and derived strings, and through
// its text list. Every result must end inside its buffer, and a UTF-16 result must come back
// to UTF-8 unchanged.
#include "core/memory/KPqxMemory.h"
#include "core/string/KPqxTextConversion.h"
#include "core/string/KString.h"
#include "core/string/KStringList.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

void Check(bool bCondition)
{
    if (!bCondition)
        std::abort();
}

void Narrow(const char *pText)
{
    char16_t *pWide = nullptr;
    KPqxUtf8ToWide(pText, &pWide);
    Check(pWide != nullptr);
    char *pBack = nullptr;
    KPqxWideToUtf8(pWide, &pBack);
    Check(pBack != nullptr);
    // Valid text comes back as it was; any text comes back as the valid form of itself.
    char16_t *pAgain = nullptr;
    KPqxUtf8ToWide(pBack, &pAgain);
    Check(std::u16string(pAgain) == std::u16string(pWide));
    KPqxMemFree(pAgain);
    KPqxMemFree(pBack);
    KPqxMemFree(pWide);
    for (auto pConvert : {&KPqxAnsiToUtf8, &KPqxUtf8ToAnsi}) {
        char *pOut = nullptr;
        pConvert(pText, &pOut);
        Check(pOut != nullptr);
        Check(std::strlen(pOut) + 1 <= KPqxMemMSize(pOut));
        KPqxMemFree(pOut);
    }
    KPqxAnsiToWide(pText, &pWide);
    KPqxMemFree(pWide);
}

void Wide(const std::vector<char16_t> &aUnits)
{
    for (auto pConvert : {&KPqxWideToUtf8, &KPqxWideToAnsi}) {
        char *pOut = nullptr;
        pConvert(aUnits.data(), &pOut);
        Check(pOut != nullptr);
        KPqxMemFree(pOut);
    }
}

void Strings(const uint8_t *pData, size_t iSize)
{
    const size_t iSplit = iSize ? pData[0] % (iSize + 1) : 0;
    const KString sText(reinterpret_cast<const char *>(pData), iSize);
    const std::string sPart(reinterpret_cast<const char *>(pData), iSplit);
    const char *pPart = sPart.c_str();
    const size_t iLength = sText.GetLen();
    for (size_t iStart : {size_t{0}, iSplit, iLength, iLength + 1}) {
        Check(sText.Mid(iStart, iSplit).GetLen() <= iSplit);
        sText.Mid(iStart);
        const size_t iFound = sText.Find(pPart, iStart);
        Check(iFound == size_t(-1) || iFound <= iLength);
        sText.FindOneOf(pPart, iStart);
    }
    Check(sText.Left(iSplit).GetLen() <= iSplit);
    Check(sText.Right(iSplit).GetLen() <= iSplit);
    for (int iMode : {0, 1, 2})
        Check(sText.Trim(iMode).GetLen() <= iLength);
    for (int iType : {0, 1, 2, 3})
        Check(sText.Pad(static_cast<KString::PaddingType>(iType), iSplit, '*').GetLen() <= iSplit);
    const int iTokens = sText.GetTokenCount(pPart);
    Check(iTokens >= 0 && size_t(iTokens) <= iLength);
    for (int iToken : {-1, 0, iTokens / 2, iTokens})
        sText.GetToken(iToken, pPart);
    KString sCopy = sText;
    sCopy.FindAndReplaceAll(pPart, "ab");
    sCopy = sText;
    sCopy.FindAndReplaceAll(pPart, "");
    Check(sCopy.GetLen() <= iLength);
    sText.ToUpper();
    sText.CompareNoCase(pPart);
}

// A list made from the text gives the text back, less one trailing "~".
void List(const char *pText)
{
    KStringList cList;
    cList.SetText(pText);
    KString sBack;
    cList.GetText(sBack);
    std::string sExpected(pText);
    if (!sExpected.empty() && sExpected.back() == '~')
        sExpected.pop_back();
    Check(std::string(sBack.BufferConst(), sBack.GetLen()) == sExpected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    const std::string sText(reinterpret_cast<const char *>(pData), iSize);
    Narrow(sText.c_str());
    List(sText.c_str());
    std::vector<char16_t> aUnits(iSize / 2 + 1, 0);
    std::memcpy(aUnits.data(), pData, iSize / 2 * 2);
    for (char16_t &u : aUnits)
        if (!u)
            u = 0xD800; // keep the whole input: a zero unit would end it early
    aUnits.back() = 0;
    Wide(aUnits);
    Strings(pData, iSize);
    return 0;
}
