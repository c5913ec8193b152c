/*
 * Turns arrays of vectors, numbers and names into the text of COLLADA array elements. Each
 * function fills a buffer sized beforehand and, if the buffer is still valid at the end, moves the
 * text into a newly added element. The vector functions share one template and differ in the
 * number of components they take. A null parent ends the work before any text is built.
 */
#include "collada/DaeArrayText.h"

#include "collada/DaeBuild.h"
#include "collada/DaeTextBuffer.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

// The first size: every value at the length of 0.000000 plus four, and two more.
size_t FirstSize(int pValueCount)
{
    // Ten values give 10 * (8 + 4) + 2 = 122. A negative count is taken as 0, as the cast would
    // otherwise make it huge.
    return size_t(pValueCount < 0 ? 0 : pValueCount) * (std::strlen("0.000000") + 4) + 2;
}

void AddFloatArrayText(xmlNode *pParent, const char *pId, DaeTextBuffer &pText, int pCount)
{
    // Tested before DaeAddArray runs, so a failed buffer leaves no empty array element in the
    // tree.
    if (pText.IsValid())
        pText.MoveIntoElement(DaeAddArray(pParent, "float", nullptr, pId, pCount));
}

// One element a line: the first components of each item separated by blanks.
template <typename Item>
void AddVectorArray(xmlNode *pParent, const char *pId, const KPqxArray<Item> &pValues, int pComponents)
{
    if (!pParent)
        return;
    const int lCount = pValues.GetCount();
    DaeTextBuffer lText(FirstSize(lCount * pComponents));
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
    // The count is of numbers, not of items: five vectors of three components give 15.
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
    DaeTextBuffer lText(FirstSize(lCount));
    lText.AppendChar('\n');
    for (int i = 0; i < lCount && lText.IsValid(); ++i) {
        // Index 0 also takes the line break, so the text starts with two of them; the next one
        // comes before the seventeenth value.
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
    // Each name counts with its separator, plus 2. "ab" and "cde" give 2 + 3 + 4 = 9 for a text of
    // 8 characters.
    size_t lTotal = 2;
    for (int i = 0; i < lCount; ++i)
        lTotal += std::strlen(pNames.GetStringAt(i)) + 1;
    DaeTextBuffer lText(lTotal);
    lText.AppendChar('\n');
    size_t lRunning = 0;
    for (int i = 0; i < lCount && lText.IsValid(); ++i) {
        const char *lName = pNames.GetStringAt(i);
        const size_t lLength = std::strlen(lName);
        // Blanks are not counted, nor is the name that opens a new line. With names of 40
        // characters the second makes 80 and breaks the line, and the third, at 40, follows it on
        // that line.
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
        lText.MoveIntoElement(DaeAddArray(pParent, DaeTypeName().BufferConst(), nullptr, pId, lCount));
}

} // namespace pqxsdk_2012_0
