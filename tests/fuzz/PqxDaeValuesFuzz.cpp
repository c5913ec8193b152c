// Arbitrary text through every COLLADA value parser, each parse starting where the previous
// one stopped until the text ends; the text URL-decoded; and an element built from the text
// asked for its target id and read as a unit; and the text as a number list, its arguments
// and the buffer's capacity taken from the first bytes. Every parse must stop inside the text
// and move forward or fail, the decoded text is never longer than the input, and the list stays
// inside its buffer (an exact heap block, so that the sanitizer sees any write past it).
#include "collada/DaeAttributes.h"
#include "collada/DaeParse.h"
#include "collada/DaeSource.h"
#include "collada/DaeUnits.h"

#include <libxml/tree.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

using namespace pqxsdk_2012_0;

namespace {

void CheckDaeValues(bool bCondition)
{
    if (!bCondition)
        std::abort();
}

// One parser run from the start to the end of the text; a parse that does not move ends the
// run after stepping over one byte, so that every position is tried.
template <typename Parse>
void ParseDaeThrough(const std::string &pText, Parse pParse)
{
    const char *const lEndOfText = pText.c_str() + pText.size();
    const char *p = pText.c_str();
    while (p < lEndOfText) {
        const char *lEnd = nullptr;
        pParse(p, &lEnd);
        CheckDaeValues(lEnd && lEnd >= p && lEnd <= lEndOfText);
        p = lEnd == p ? p + 1 : lEnd;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    // The parsers read zero-terminated text: the input ends at its first zero byte.
    const std::string sText(reinterpret_cast<const char *>(pData), iSize);
    const std::string sCut(sText.c_str());

    ParseDaeThrough(sCut, [](const char *p, const char **e) { double d; DaeParseNumber(d, p, e); });
    ParseDaeThrough(sCut, [](const char *p, const char **e) { int i; DaeParseInt(i, p, e); });
    ParseDaeThrough(sCut, [](const char *p, const char **e) {
        KString t;
        if (DaeParseToken(t, p, e))
            CheckDaeValues(!t.IsEmpty() && t.GetLen() <= size_t(*e - p));
    });
    ParseDaeThrough(sCut, [](const char *p, const char **e) { double d[2]; DaeParseDouble2(d, p, e); });
    ParseDaeThrough(sCut, [](const char *p, const char **e) { double d[3]; DaeParseDouble3(d, p, e); });
    ParseDaeThrough(sCut, [](const char *p, const char **e) { double d[4]; DaeParseDouble4(d, p, e); });
    ParseDaeThrough(sCut, [](const char *p, const char **e) { pqxDouble3 v; DaeParseVector3(v, p, e); });
    ParseDaeThrough(sCut, [](const char *p, const char **e) { KPqxVector4 v; DaeParsePoint(v, p, e); });
    ParseDaeThrough(sCut, [](const char *p, const char **e) { KPqxMatrix m; DaeParseMatrix(m, p, e); });

    // Small arguments, negative ones included, from the first bytes.
    const auto iArgument = [&](size_t iIndex) { return iIndex < iSize ? int(pData[iIndex] % 12) - 2 : 1; };
    const int iCapacity = iSize > 0 ? int(pData[0]) : 0;
    const std::unique_ptr<double[]> pBuffer(new double[size_t(iCapacity)]);
    const int iStored = DaeParseNumberList(sCut.c_str(), pBuffer.get(), iCapacity, iArgument(1), iArgument(2),
                                           iArgument(3), iArgument(4), iArgument(5), iArgument(6), 1.0);
    CheckDaeValues(iStored >= 0 && iStored <= iCapacity);

    const KString sDecoded = DaeUrlDecode(KString(sCut.c_str()));
    CheckDaeValues(sDecoded.GetLen() <= sCut.size());

    // The text as the value of "target" and "meter" of an element of its own document.
    xmlDocPtr pDocument = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr pElement = pDocument ? xmlNewDocNode(pDocument, nullptr, BAD_CAST "unit", nullptr) : nullptr;
    if (pElement) {
        xmlDocSetRootElement(pDocument, pElement);
        xmlSetProp(pElement, BAD_CAST "target", BAD_CAST sCut.c_str());
        xmlSetProp(pElement, BAD_CAST "meter", BAD_CAST sCut.c_str());
        const KString sTarget = DaeGetTargetId(pElement);
        CheckDaeValues(sTarget.GetLen() <= sCut.size());
        KPqxSystemUnit cUnit;
        DaeReadUnit(cUnit, pElement);
        CheckDaeValues(cUnit.GetMultiplier() == 1.0);
    }
    xmlFreeDoc(pDocument);
    return 0;
}
