/*
 * Writes each source in two steps that must agree: the value array under an id derived from the
 * source's own, then an accessor whose url is made from that same derived id. The helpers at the
 * top hold that derivation and the two shared shapes, matrices and raw key buffers, while the
 * public functions choose the array kind, the stride and the param names. No state is kept between
 * calls; everything lands in the tree under the given parent.
 */
#include "collada/DaeSourceBuild.h"

#include "collada/DaeArrayText.h"
#include "collada/DaeAttributes.h"
#include "collada/DaeBuild.h"
#include "collada/DaeIds.h"

#include <string>

namespace pqxsdk_2012_0 {

namespace {

// The id goes on the source as given; the array inside takes a longer one, so the two never share
// an id in the document.
xmlNode *NewSource(xmlNode *pParent, const char *pId)
{
    xmlNode *lSource = DaeAddElement(pParent, "source");
    DaeSetAttribute(lSource, "id", pId);
    return lSource;
}

KString ArrayId(const char *pId)
{
    return KString(pId) + cDaeArraySuffix;
}

// Built from ArrayId rather than from the suffix again, so a change to the array's id reaches
// every accessor that refers to it.
KString ArrayUrl(const char *pId)
{
    return DaeMakeUrl(ArrayId(pId));
}

// "technique_common" / "accessor" with the stride always written and one param a component,
// named by the names when given, of the type.
void AddStridedAccessor(xmlNode *pSource, const char *pId, int pCount, int pStride, const char *const *pNames,
                        const char *pType)
{
    xmlNode *lAccessor = DaeAddElement(DaeAddElement(pSource, "technique_common"), "accessor");
    if (!lAccessor)
        return;
    DaeSetAttribute(lAccessor, "source", ArrayUrl(pId).BufferConst());
    DaeSetAttribute(lAccessor, "count", KString(pCount).BufferConst());
    DaeSetAttribute(lAccessor, "stride", KString(pStride).BufferConst());
    // The names, when given, must number at least the stride, since entry i is read for each param
    // without a further check; the colour source passes four names for stride 4.
    for (int i = 0; i < pStride; ++i) {
        xmlNode *lParam = DaeAddElement(lAccessor, "param");
        if (pNames)
            DaeSetAttribute(lParam, "name", pNames[i]);
        DaeSetAttribute(lParam, "type", pType);
    }
}

// The matrices' numbers, element (r, c) of matrix i at 16i + 4c + r when transposed, else at
// 16i + 4r + c, as a float array sixteen a line.
template <typename Matrix>
xmlNode *AddMatrixSource(xmlNode *pParent, const char *pId, const KPqxArray<Matrix> &pMatrices, bool pTranspose)
{
    xmlNode *lSource = NewSource(pParent, pId);
    if (!lSource)
        return nullptr;
    KPqxArray<double> lNumbers;
    // An empty list skips the sizing and still writes an array, with no numbers in it. Otherwise
    // the numbers are filled in only once the room for all of them exists.
    if (pMatrices.GetCount() == 0 || lNumbers.SetCount(pMatrices.GetCount() * 16)) {
        for (int i = 0; i < pMatrices.GetCount(); ++i) {
            const Matrix &lMatrix = pMatrices[i];
            // For matrix 1, element (3, 0) lands at 16 + 4 * 0 + 3 = 19 when transposed and at 16
            // + 4 * 3 + 0 = 28 when not.
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    lNumbers[16 * i + (pTranspose ? 4 * c + r : 4 * r + c)] = lMatrix[r][c];
        }
        DaeAddDoubleArray(lSource, ArrayId(pId).BufferConst(), lNumbers);
    }
    // The accessor counts matrices, not numbers: two matrices make 32 numbers, count 2 and stride
    // 16.
    DaeAddAccessor(DaeAddElement(lSource, "technique_common"), ArrayUrl(pId).BufferConst(), pMatrices.GetCount(), 16,
                   nullptr, "float4x4");
    return lSource;
}

// Shared by the number and name buffers, which differ only in how pText turns one value into text.
// The type serves both as the kind of the array and as the type of every param. The buffer must
// hold key count times stride values, as its length cannot be checked here.
template <typename Value, typename Text>
xmlNode *AddValuesSource(xmlNode *pParent, const char *pId, const Value *pValues, int pKeyCount, int pStride,
                         const char *pType, Text pText)
{
    // Tested before the source is made, so that a refused call leaves no empty element under the
    // parent.
    if (!pParent || !pValues)
        return nullptr;
    xmlNode *lSource = NewSource(pParent, pId);
    if (!lSource)
        return nullptr;
    // Five keys of stride 3 give 15 values: the array is counted as 15, the accessor as 5.
    const int lCount = pKeyCount * pStride;
    std::string lText;
    for (int i = 0; i < lCount; ++i) {
        // The separator goes before each value but the first, so the text neither starts nor ends
        // with a space.
        if (i > 0)
            lText += ' ';
        lText += pText(pValues[i]);
    }
    DaeAddArray(lSource, pType, lText.c_str(), ArrayId(pId).BufferConst(), lCount);
    AddStridedAccessor(lSource, pId, pKeyCount, pStride, nullptr, pType);
    return lSource;
}

} // namespace

xmlNode *DaeAddVector3Source(xmlNode *pParent, const char *pId, const KPqxArray<KPqxVector4> &pValues)
{
    xmlNode *lSource = NewSource(pParent, pId);
    DaeAddVector3Array(lSource, ArrayId(pId).BufferConst(), pValues);
    // The count is that of the vectors: eight of them make 24 numbers in the array and an accessor
    // count of 8.
    DaeAddCommonAccessorXYZ(lSource, ArrayUrl(pId).BufferConst(), pValues.GetCount());
    return lSource;
}

xmlNode *DaeAddVector2Source(xmlNode *pParent, const char *pId, const KPqxArray<KPqxVector2> &pValues)
{
    xmlNode *lSource = NewSource(pParent, pId);
    DaeAddVector2Array(lSource, ArrayId(pId).BufferConst(), pValues);
    DaeAddCommonAccessorST(lSource, ArrayUrl(pId).BufferConst(), pValues.GetCount());
    return lSource;
}

xmlNode *DaeAddColorSource(xmlNode *pParent, const char *pId, const KPqxArray<KPqxVector4> &pColors)
{
    xmlNode *lSource = NewSource(pParent, pId);
    // A source that could not be made needs no test here, as the fill returns at once for null and
    // the null is then answered.
    DaeFillColorSource(lSource, pId, pColors);
    return lSource;
}

void DaeFillColorSource(xmlNode *pSource, const char *pId, const KPqxArray<KPqxVector4> &pColors)
{
    if (!pSource)
        return;
    // In the order of the components in each vector, and as many as the stride of 4 passed below.
    const char *const lNames[] = {"R", "G", "B", "A"};
    // The array's id comes from pId and not from the element, so a caller bringing its own source
    // must pass that source's id.
    DaeAddVector4Array(pSource, ArrayId(pId).BufferConst(), pColors);
    AddStridedAccessor(pSource, pId, pColors.GetCount(), 4, lNames, "double");
}

xmlNode *DaeAddFloatSource(xmlNode *pParent, const char *pId, const KStringList &pParamNames,
                           const KPqxArray<double> &pValues)
{
    xmlNode *lSource = NewSource(pParent, pId);
    if (!lSource)
        return nullptr;
    DaeAddDoubleArray(lSource, ArrayId(pId).BufferConst(), pValues);
    xmlNode *lCommon = DaeAddElement(lSource, "technique_common");
    const KString lUrl = ArrayUrl(pId);
    const int lNames = pParamNames.GetCount();
    // Without names the single accessor takes every value with stride 1, and the loop below does
    // not run.
    if (lNames == 0)
        DaeAddAccessor(lCommon, lUrl.BufferConst(), pValues.GetCount(), 1, nullptr, "float");
    // All the accessors refer to the same array. Twelve values under three names give three
    // accessors, each of count 4 and stride 3; the division drops a remainder, so thirteen values
    // also give count 4.
    for (int i = 0; i < lNames; ++i)
        DaeAddAccessor(lCommon, lUrl.BufferConst(), pValues.GetCount() / lNames, lNames, pParamNames.GetStringAt(i),
                       "float");
    return lSource;
}

xmlNode *DaeAddNameSource(xmlNode *pParent, const char *pId, const KStringList &pNames, const char *pParamType)
{
    xmlNode *lSource = NewSource(pParent, pId);
    if (!lSource)
        return nullptr;
    DaeAddNameArray(lSource, ArrayId(pId).BufferConst(), pNames);
    DaeAddAccessor(DaeAddElement(lSource, "technique_common"), ArrayUrl(pId).BufferConst(), pNames.GetCount(), 1,
                   nullptr, pParamType);
    return lSource;
}

xmlNode *DaeAddAffineMatrixSource(xmlNode *pParent, const char *pId, const KPqxArray<KPqxAffineMatrix> &pMatrices)
{
    // Transposing turns the stored fourth row into the fourth column.
    return AddMatrixSource(pParent, pId, pMatrices, true);
}

xmlNode *DaeAddMatrixSource(xmlNode *pParent, const char *pId, const KPqxArray<KPqxMatrix> &pMatrices)
{
    return AddMatrixSource(pParent, pId, pMatrices, false);
}

xmlNode *DaeAddFloatValuesSource(xmlNode *pParent, const char *pId, const double *pValues, int pKeyCount,
                                 int pStride)
{
    // The lambda answers a std::string of its own, because the text returned by DaeNumberText is a
    // temporary that ends with the call.
    return AddValuesSource(pParent, pId, pValues, pKeyCount, pStride, "float",
                           [](double pValue) { return std::string(DaeNumberText(pValue).BufferConst()); });
}

xmlNode *DaeAddNameValuesSource(xmlNode *pParent, const char *pId, const KString *pNames, int pKeyCount,
                                int pStride)
{
    return AddValuesSource(pParent, pId, pNames, pKeyCount, pStride, "name",
                           [](const KString &pName) { return std::string(pName.BufferConst()); });
}

} // namespace pqxsdk_2012_0
