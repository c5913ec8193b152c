#include "collada/DaeArrayText.h"

#include "collada/DaeBuild.h"
#include "core/memory/KPqxMemory.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

// The longest "%f" text of a double: a sign, 309 digits, the point and six decimals.
constexpr size_t cLongestNumber = 320;

// A NUL-terminated text in one block of the SDK's allocator, doubled past the need whenever
// the next piece would not fit. After a failed growth the block is gone and every append
// does nothing.
class DaeArrayTextBuffer
{
public:
    explicit DaeArrayTextBuffer(size_t pFirstSize)
        : mSize(pFirstSize < 2 ? 2 : pFirstSize)
        , mText(static_cast<char *>(KPqxMemAlloc(mSize)))
    {
        if (mText)
            mText[0] = '\0';
    }
    ~DaeArrayTextBuffer() { KPqxMemFree(mText); }
    DaeArrayTextBuffer(const DaeArrayTextBuffer &) = delete;
    DaeArrayTextBuffer &operator=(const DaeArrayTextBuffer &) = delete;

    bool IsValid() const { return mText != nullptr; }
    const char *GetText() const { return mText; }

    void AppendChar(char pChar)
    {
        if (!Reserve(1))
            return;
        mText[mLength++] = pChar;
        mText[mLength] = '\0';
    }
    void Append(const char *pText, size_t pLength)
    {
        if (!Reserve(pLength))
            return;
        std::memcpy(mText + mLength, pText, pLength);
        mLength += pLength;
        mText[mLength] = '\0';
    }
    /// The "%f" text of the value, by its real length; 0.000000 (counted) when not finite.
    void AppendNumber(double pValue)
    {
        if (!std::isfinite(pValue)) {
            DaeCountNotFinite();
            pValue = 0.0;
        }
        if (!Reserve(cLongestNumber))
            return;
        const int lLength = std::snprintf(mText + mLength, mSize - mLength, "%f", pValue);
        if (lLength > 0)
            mLength += size_t(lLength);
        mText[mLength] = '\0';
    }

private:
    bool Reserve(size_t pMore)
    {
        if (!mText)
            return false;
        const size_t lNeed = mLength + pMore + 1;
        if (lNeed <= mSize)
            return true;
        size_t lSize = mSize;
        while (lSize < lNeed)
            lSize *= 2;
        char *lGrown = static_cast<char *>(KPqxMemRealloc(mText, lSize));
        if (!lGrown) {
            KPqxMemFree(mText);
            mText = nullptr;
            return false;
        }
        mText = lGrown;
        mSize = lSize;
        return true;
    }

    size_t mSize;
    size_t mLength = 0;
    char *mText;
};

// The first size: every value at the length of 0.000000 plus four, and two more.
size_t FirstSize(int pValueCount)
{
    return size_t(pValueCount < 0 ? 0 : pValueCount) * (std::strlen("0.000000") + 4) + 2;
}

void AddFloatArrayText(xmlNode *pParent, const char *pId, const DaeArrayTextBuffer &pText, int pCount)
{
    if (pText.IsValid())
        DaeAddArray(pParent, "float", pText.GetText(), pId, pCount);
}

// One element a line: the first components of each item separated by blanks.
template <typename Item>
void AddVectorArray(xmlNode *pParent, const char *pId, const KPqxArray<Item> &pValues, int pComponents)
{
    if (!pParent)
        return;
    const int lCount = pValues.GetCount();
    DaeArrayTextBuffer lText(FirstSize(lCount * pComponents));
    lText.AppendChar('\n');
    for (int i = 0; i < lCount && lText.IsValid(); ++i) {
        const Item &lItem = pValues[i];
        for (int c = 0; c < pComponents; ++c) {
            if (c > 0)
                lText.AppendChar(' ');
            lText.AppendNumber(lItem[c]);
        }
        lText.AppendChar('\n');
    }
    AddFloatArrayText(pParent, pId, lText, lCount * pComponents);
}

} // namespace

void DaeAddVector3Array(xmlNode *pParent, const char *pId, const KPqxArray<KPqxVector4> &pValues)
{
    AddVectorArray(pParent, pId, pValues, 3);
}

void DaeAddVector2Array(xmlNode *pParent, const char *pId, const KPqxArray<KPqxVector2> &pValues)
{
    AddVectorArray(pParent, pId, pValues, 2);
}

void DaeAddVector4Array(xmlNode *pParent, const char *pId, const KPqxArray<KPqxVector4> &pValues)
{
    AddVectorArray(pParent, pId, pValues, 4);
}

void DaeAddDoubleArray(xmlNode *pParent, const char *pId, const KPqxArray<double> &pValues)
{
    if (!pParent)
        return;
    const int lCount = pValues.GetCount();
    DaeArrayTextBuffer lText(FirstSize(lCount));
    lText.AppendChar('\n');
    for (int i = 0; i < lCount && lText.IsValid(); ++i) {
        lText.AppendChar(i % 16 == 0 ? '\n' : ' ');
        lText.AppendNumber(pValues[i]);
    }
    AddFloatArrayText(pParent, pId, lText, lCount);
}

void DaeAddNameArray(xmlNode *pParent, const char *pId, const KStringList &pNames)
{
    if (!pParent)
        return;
    const int lCount = pNames.GetCount();
    size_t lTotal = 2;
    for (int i = 0; i < lCount; ++i)
        lTotal += std::strlen(pNames.GetStringAt(i)) + 1;
    DaeArrayTextBuffer lText(lTotal);
    lText.AppendChar('\n');
    size_t lRunning = 0;
    for (int i = 0; i < lCount && lText.IsValid(); ++i) {
        const char *lName = pNames.GetStringAt(i);
        const size_t lLength = std::strlen(lName);
        lRunning += lLength;
        if (lRunning > 70) {
            lText.AppendChar('\n');
            lRunning = 0;
        } else {
            lText.AppendChar(' ');
        }
        lText.Append(lName, lLength);
    }
    if (lText.IsValid())
        DaeAddArray(pParent, DaeTypeName().BufferConst(), lText.GetText(), pId, lCount);
}

} // namespace pqxsdk_2012_0
