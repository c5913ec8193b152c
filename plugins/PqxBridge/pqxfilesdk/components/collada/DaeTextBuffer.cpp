/*
 * Builds one NUL-terminated text in a block that doubles as needed, then gives the block away as a
 * text node's content. Each append reserves its room plus the terminator, writes at mLength and
 * ends the text again. A null mText marks both a lost block and one handed over, and stops later
 * appends.
 */
#include "collada/DaeTextBuffer.h"

#include "collada/DaeBuild.h"
#include "collada/DaeFixedNumber.h"
#include "core/memory/KPqxMemory.h"

#include <libxml/xmlmemory.h>

#include <charconv>
#include <cmath>
#include <cstring>

namespace pqxsdk_2012_0 {

// A starting size of 0 would never grow by doubling. mSize is declared before mText, so it is set
// when the allocation reads it.
DaeTextBuffer::DaeTextBuffer(std::size_t pFirstSize)
    : mSize(pFirstSize < 2 ? 2 : pFirstSize)
    , mText(static_cast<char *>(xmlMalloc(mSize)))
{
    KPqxAdviseLargeBlock(mText, mSize);
    if (mText)
        mText[0] = '\0';
}

DaeTextBuffer::~DaeTextBuffer()
{
    if (mText)
        xmlFree(mText);
}

void DaeTextBuffer::Append(const char *pText, std::size_t pLength)
{
    if (!Reserve(pLength))
        return;
    std::memcpy(mText + mLength, pText, pLength);
    mLength += pLength;
    mText[mLength] = '\0';
}

void DaeTextBuffer::AppendNumber(double pValue)
{
    if (!std::isfinite(pValue)) {
        DaeCountNotFinite();
        pValue = 0.0;
    }
    if (!Reserve(cDaeFixedNumberRoom))
        return;
    mLength += DaeWriteFixedNumber(pValue, mText + mLength);
    mText[mLength] = '\0';
}

void DaeTextBuffer::AppendInteger(int pValue)
{
    // The length of "-2147483648", the longest 32-bit value.
    constexpr std::size_t cLongestInteger = 11;
    if (!Reserve(cLongestInteger))
        return;
    mLength = std::size_t(std::to_chars(mText + mLength, mText + mLength + cLongestInteger, pValue).ptr - mText);
    mText[mLength] = '\0';
}

bool DaeTextBuffer::Grow(std::size_t pNeed)
{
    std::size_t lSize = mSize;
    while (lSize < pNeed)
        lSize *= 2;
    char *lGrown = static_cast<char *>(xmlRealloc(mText, lSize));
    if (!lGrown) {
        // A failed realloc leaves the old block allocated, so it is released here.
        xmlFree(mText);
        mText = nullptr;
        return false;
    }
    mText = lGrown;
    mSize = lSize;
    KPqxAdviseLargeBlock(mText, mSize);
    return true;
}

bool DaeTextBuffer::MoveIntoElement(xmlNode *pElement)
{
    if (!pElement || !mText)
        return false;
    xmlNode *lText = xmlNewDocText(pElement->doc, nullptr);
    if (!lText)
        return false;
    lText->content = reinterpret_cast<xmlChar *>(mText);
    // The node owns the block from here on: the destructor must not free it, and xmlFreeNode
    // releases both if the node cannot be added.
    mText = nullptr;
    if (!xmlAddChild(pElement, lText)) {
        xmlFreeNode(lText);
        return false;
    }
    return true;
}

} // namespace pqxsdk_2012_0
