/*
 * Reads the attributes of libxml2 elements as text, numbers and ids, and converts between ids and
 * "#" references. The attribute readers all end in DaeFindAttribute, which makes the libxml2 call
 * and releases its string, so the others work on KString copies. The decoding of escapes stands
 * apart and needs no element.
 */
#include "collada/DaeAttributes.h"

#include "collada/DaeParse.h"
#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

namespace {

// The text after the first "#" of the attribute; without "#" the whole value when asked,
// else empty.
KString DaeIdAfterHash(const xmlNode *pElement, const char *pAttribute, bool pWholeWithoutHash)
{
    const KString lValue = DaeGetAttribute(pElement, pAttribute);
    const size_t lHash = lValue.Find('#');
    // Find answers size_t(-1) when there is no "#". Otherwise the text before the first one is
    // dropped: "model.dae#Cube" gives "Cube", and "#a#b" gives "a#b".
    if (lHash == size_t(-1))
        return pWholeWithoutHash ? lValue : KString();
    return lValue.Mid(lHash + 1);
}

int DaeHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool DaeFindAttribute(const xmlNode *pElement, const char *pName, KString &outValue)
{
    if (!pElement || !pName)
        return false;
    xmlChar *lValue = xmlGetProp(pElement, reinterpret_cast<const xmlChar *>(pName));
    if (!lValue)
        return false;
    // The copy has to come first, because the next line releases the characters.
    outValue = reinterpret_cast<const char *>(lValue);
    KPqxMemFree(lValue);
    return true;
}

KString DaeGetAttribute(const xmlNode *pElement, const char *pName)
{
    KString lValue;
    DaeFindAttribute(pElement, pName, lValue);
    return lValue;
}

bool DaeAttributeEquals(const xmlNode *pElement, const char *pName, const char *pText)
{
    KString lValue;
    // An absent attribute does not equal the empty text, since the search fails first; a null text
    // is compared as empty.
    return DaeFindAttribute(pElement, pName, lValue) && lValue == (pText ? pText : "");
}

bool DaeGetDoubleAttribute(const xmlNode *pElement, const char *pName, double &outValue)
{
    KString lValue;
    if (!DaeFindAttribute(pElement, pName, lValue))
        return false;
    // True tells that the attribute exists, not that it held a number, so a caller cannot tell
    // unreadable text from a written 0.
    DaeParseNumber(outValue, lValue.BufferConst());
    return true;
}

bool DaeGetIntAttribute(const xmlNode *pElement, const char *pName, int &outValue)
{
    KString lValue;
    if (!DaeFindAttribute(pElement, pName, lValue))
        return false;
    DaeParseInt(outValue, lValue.BufferConst());
    return true;
}

void DaeGetElementName(const xmlNode *pElement, KString &outName)
{
    if (pElement)
        outName = reinterpret_cast<const char *>(pElement->name);
}

KString DaeGetUrlId(const xmlNode *pElement)
{
    return DaeIdAfterHash(pElement, "url", false);
}

KString DaeGetSourceId(const xmlNode *pElement)
{
    return DaeIdAfterHash(pElement, "source", false);
}

KString DaeGetTargetId(const xmlNode *pElement)
{
    return DaeIdAfterHash(pElement, "target", true);
}

KString DaeUrlDecode(const KString &pText)
{
    const char *lText = pText.BufferConst();
    const size_t lLength = pText.GetLen();
    KString lDecoded;
    for (size_t i = 0; i < lLength; ++i) {
        if (lText[i] != '%') {
            lDecoded += lText[i];
            continue;
        }
        // The rest is counted with the "%" itself, so a full escape needs 3 characters. In "a%4"
        // only 2 are left, and the two reads below would run past the text.
        if (lLength - i < 3)
            return KString();
        const int lHigh = DaeHexDigit(lText[i + 1]);
        const int lLow = DaeHexDigit(lText[i + 2]);
        if (lHigh < 0 || lLow < 0 || (lHigh == 0 && lLow == 0))
            return KString();
        // "%41" gives 4 * 16 + 1 = 65, the letter A. The decoded byte is not looked at again, so
        // "%2541" becomes "%41" and not "A".
        lDecoded += char(lHigh * 16 + lLow);
        i += 2;
    }
    return lDecoded;
}

KString DaeMakeUrl(const KString &pId)
{
    return KString("#") + pId;
}

} // namespace pqxsdk_2012_0
