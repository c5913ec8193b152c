/*
 * Builds COLLADA elements in a libxml2 tree: inputs, accessors, arrays, effect values and
 * parameters. The builders rest on DaeAddElement and DaeSetAttribute, which do nothing for a null
 * element, so a missing parent passes through a chain of calls as null and leaves no trace in the
 * tree. Doubles are turned into text by DaeNumberText, which writes 0 for a value that is not
 * finite and counts it. That count is kept per thread until DaeTakeNotFiniteCount reads and clears
 * it.
 */
#include "collada/DaeBuild.h"

#include "collada/DaeAttributes.h"
#include "core/math/KPqxMatrix.h"
#include "system/KPqxColor.h"

#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

// One counter a thread: the count has to be taken on the thread that wrote the numbers.
thread_local int t_NotFiniteCount = 0;

// A cast without conversion. libxml2 expects UTF-8, so the text has to be UTF-8 already.
const xmlChar *DaeXml(const char *pText)
{
    return reinterpret_cast<const xmlChar *>(pText);
}

xmlNode *AddParamWithType(xmlNode *pParent, const char *pName, const char *pType)
{
    xmlNode *lParam = DaeAddElement(pParent, "param");
    // An empty or null name leaves the attribute out, while the type is written in every case,
    // empty when null.
    if (pName && *pName)
        DaeSetAttribute(lParam, "name", pName);
    DaeSetAttribute(lParam, "type", pType);
    return lParam;
}

xmlNode *AddCommonAccessor(xmlNode *pParent, const char *pSource, int pCount, const char *const *pNames,
                           int pStride, bool pFlowOut)
{
    // A null parent gives a null "technique_common" and so a null accessor; the two calls need no
    // check in between.
    xmlNode *lAccessor = DaeAddElement(DaeAddElement(pParent, "technique_common"), "accessor");
    if (!lAccessor)
        return nullptr;
    DaeSetAttribute(lAccessor, "source", pSource);
    DaeSetAttribute(lAccessor, "count", KString(pCount).BufferConst());
    DaeSetAttribute(lAccessor, "stride", KString(pStride).BufferConst());
    // One param for each step of the stride, so the name list must hold at least that many
    // entries.
    for (int i = 0; i < pStride; ++i) {
        xmlNode *lParam = AddParamWithType(lAccessor, pNames[i], "float");
        if (pFlowOut)
            DaeSetFlow(lParam, eDaeFlowOut);
    }
    return lAccessor;
}

const char *const cNamesXYZ[] = {"X", "Y", "Z"};
const char *const cNamesST[] = {"S", "T"};

const char *BoolText(bool pValue)
{
    return pValue ? "TRUE" : "FALSE";
}

// The element's name serves as its "sid" too, which lets an animation target it by that name.
xmlNode *AddSidElement(xmlNode *pParent, const char *pName, const char *pText = nullptr)
{
    xmlNode *lElement = DaeAddElement(pParent, pName, pText);
    DaeSetAttribute(lElement, "sid", pName);
    return lElement;
}

// An effect channel: the schema gives the sid to the value inside it, not to the channel.
xmlNode *AddColorElement(xmlNode *pParent, const char *pName, const KString &pText)
{
    xmlNode *lElement = DaeAddElement(pParent, pName);
    DaeSetAttribute(DaeAddElement(lElement, "color", pText.BufferConst()), "sid", pName);
    return lElement;
}

KString Double3Text(const pqxDouble3 &pValue)
{
    return DaeNumberText(pValue[0]) + " " + DaeNumberText(pValue[1]) + " " + DaeNumberText(pValue[2]);
}

} // namespace

KString DaeNumberText(double pValue)
{
    // NaN and the infinities go out as 0, so no "nan" or "inf" text gets into the document; the
    // count keeps the loss from passing unnoticed.
    if (!std::isfinite(pValue)) {
        DaeCountNotFinite();
        pValue = 0.0;
    }
    return KString(pValue);
}

// Reading resets the count, so a second call right after gives 0. A call before a run drops what
// an earlier run on the thread left behind.
int DaeTakeNotFiniteCount()
{
    const int lCount = t_NotFiniteCount;
    t_NotFiniteCount = 0;
    return lCount;
}

void DaeCountNotFinite()
{
    ++t_NotFiniteCount;
}

// Without a text the element is made empty. The null namespace makes libxml2 give the child its
// parent's namespace.
xmlNode *DaeAddElement(xmlNode *pParent, const char *pName, const char *pText)
{
    if (!pParent || !pName)
        return nullptr;
    // The text child is made as text, never parsed as markup or entity references.
    return xmlNewTextChild(pParent, nullptr, DaeXml(pName), pText ? DaeXml(pText) : nullptr);
}

void DaeSetAttribute(xmlNode *pElement, const char *pName, const char *pValue)
{
    // xmlNewProp adds without looking for an attribute of the same name, so a name must be set
    // just once on an element. A null value is written as an empty one.
    if (pElement && pName)
        xmlNewProp(pElement, DaeXml(pName), DaeXml(pValue ? pValue : ""));
}

void DaeAddInput(xmlNode *pParent, const char *pSemantic, const char *pSourceId, int pOffset, int pSet)
{
    xmlNode *lInput = DaeAddElement(pParent, "input");
    DaeSetAttribute(lInput, "semantic", pSemantic);
    // -1 stands for "leave out"; 0 is a real offset and is written.
    if (pOffset != -1)
        DaeSetAttribute(lInput, "offset", KString(pOffset).BufferConst());
    if (pSet != -1)
        DaeSetAttribute(lInput, "set", KString(pSet).BufferConst());
    // Takes the bare id and adds the "#" itself, unlike the accessor functions, which write their
    // source as it is given.
    if (pSourceId)
        DaeSetAttribute(lInput, "source", DaeMakeUrl(pSourceId).BufferConst());
}

// Like DaeAddInput, but with a single "idx" in place of "offset" and "set"; -1 leaves it out.
void DaeAddInputIdx(xmlNode *pParent, const char *pSemantic, const char *pSourceId, int pIdx)
{
    xmlNode *lInput = DaeAddElement(pParent, "input");
    DaeSetAttribute(lInput, "semantic", pSemantic);
    if (pIdx != -1)
        DaeSetAttribute(lInput, "idx", KString(pIdx).BufferConst());
    if (pSourceId)
        DaeSetAttribute(lInput, "source", DaeMakeUrl(pSourceId).BufferConst());
}

xmlNode *DaeAddAccessor(xmlNode *pParent, const char *pSource, int pCount, int pStride, const char *pParamName,
                        const char *pParamType)
{
    xmlNode *lAccessor = DaeAddElement(pParent, "accessor");
    if (!lAccessor)
        return nullptr;
    DaeSetAttribute(lAccessor, "source", pSource);
    DaeSetAttribute(lAccessor, "count", KString(pCount).BufferConst());
    // COLLADA reads a missing stride as 1, so that value can be left out.
    if (pStride != 1)
        DaeSetAttribute(lAccessor, "stride", KString(pStride).BufferConst());
    // A single param whatever the stride: with stride 16 it describes all 16 values together, by
    // its type.
    AddParamWithType(lAccessor, pParamName, pParamType);
    return lAccessor;
}

xmlNode *DaeAddAccessorOut(xmlNode *pParent, const char *pSource, int pCount, int pStride, const char *pParamName,
                           const char *pParamType)
{
    xmlNode *lAccessor = DaeAddAccessor(pParent, pSource, pCount, pStride, pParamName, pParamType);
    // Relies on DaeAddAccessor adding its param last; an element added after it there would
    // receive the flow instead.
    if (lAccessor)
        DaeSetFlow(xmlLastElementChild(lAccessor), eDaeFlowOut);
    return lAccessor;
}

void DaeAddCommonAccessorXYZ(xmlNode *pParent, const char *pSource, int pCount)
{
    AddCommonAccessor(pParent, pSource, pCount, cNamesXYZ, 3, false);
}

void DaeAddCommonAccessorST(xmlNode *pParent, const char *pSource, int pCount)
{
    AddCommonAccessor(pParent, pSource, pCount, cNamesST, 2, false);
}

void DaeAddTechniqueAccessorXYZ(xmlNode *pParent, const char *pProfile, const char *pSource, int pCount)
{
    // The accessor sits in a "technique_common" inside the profile's technique, and each of its
    // params is marked "OUT", which the plain common accessors leave unmarked.
    AddCommonAccessor(DaeAddTechnique(pParent, pProfile), pSource, pCount, cNamesXYZ, 3, true);
}

void DaeAddTechniqueAccessorST(xmlNode *pParent, const char *pProfile, const char *pSource, int pCount)
{
    AddCommonAccessor(DaeAddTechnique(pParent, pProfile), pSource, pCount, cNamesST, 2, true);
}

// The match is on the exact spelling: "name" gives "Name_array", but "Name" gives an empty result,
// which DaeAddArray takes as an unknown type.
KString DaeArrayElementName(const char *pParamType)
{
    const KString lType(pParamType);
    if (lType == "float")
        return KString("float_array");
    if (lType == "name")
        return KString("Name_array");
    if (lType == "int")
        return KString("int_array");
    if (lType == "bool")
        return KString("bool_array");
    if (lType == "IDREF")
        return KString("IDREF_array");
    return KString();
}

xmlNode *DaeAddArray(xmlNode *pParent, const char *pParamType, const char *pText, const char *pId, int pCount)
{
    const KString lName = DaeArrayElementName(pParamType);
    // A type without an array element of its own, such as "float4x4", becomes an "array" element
    // that carries the type as an attribute.
    xmlNode *lArray = DaeAddElement(pParent, lName.IsEmpty() ? "array" : lName.BufferConst(), pText);
    if (!lArray)
        return nullptr;
    if (lName.IsEmpty())
        DaeSetAttribute(lArray, "type", pParamType);
    DaeSetAttribute(lArray, "id", pId);
    DaeSetAttribute(lArray, "count", KString(pCount).BufferConst());
    return lArray;
}

KString DaeTypeName()
{
    return KString("name");
}

KString DaeMatrixToText(const KPqxMatrix &pMatrix)
{
    KString lText;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // The second index is the slow one: [0][0], [1][0], [2][0], [3][0], then [0][1] and so
            // on. DaeMatrixColumnsToText writes the same order; the two texts differ in the line
            // break that ends this one.
            lText += DaeNumberText(pMatrix[c][r]);
            lText += r == 3 && c == 3 ? '\n' : ' ';
        }
    return lText;
}

KString DaeVector4ToText(const pqxDouble4 &pVector)
{
    return DaeNumberText(pVector[0]) + " " + DaeNumberText(pVector[1]) + " " + DaeNumberText(pVector[2]) + " " +
           DaeNumberText(pVector[3]);
}

KString DaeMatrixColumnsToText(const KPqxMatrix &pMatrix)
{
    KString lText;
    for (int c = 0; c < 4; ++c) {
        pqxDouble4 lColumn;
        for (int r = 0; r < 4; ++r)
            lColumn[r] = pMatrix[r][c];
        if (c > 0)
            lText += ' ';
        lText += DaeVector4ToText(lColumn);
    }
    return lText;
}

xmlNode *DaeAddColor3(xmlNode *pParent, const char *pName, const KPqxColor &pColor)
{
    // The fourth number is fixed at 1, as the colour gives only its red, green and blue here.
    const KString lText = DaeNumberText(pColor.mRed) + " " + DaeNumberText(pColor.mGreen) + " " +
                          DaeNumberText(pColor.mBlue) + " " + DaeNumberText(1.0);
    return AddColorElement(pParent, pName, lText);
}

xmlNode *DaeAddColor4(xmlNode *pParent, const char *pName, const pqxDouble4 &pColor)
{
    return AddColorElement(pParent, pName, DaeVector4ToText(pColor));
}

// The "sid" goes to the inner "float", as with the colours; DaeAddFloat3 puts it on the outer
// element.
xmlNode *DaeAddFloat(xmlNode *pParent, const char *pName, double pValue)
{
    xmlNode *lElement = DaeAddElement(pParent, pName);
    DaeSetAttribute(DaeAddElement(lElement, "float", DaeNumberText(pValue).BufferConst()), "sid", pName);
    return lElement;
}

xmlNode *DaeAddFloat3(xmlNode *pParent, const char *pName, const pqxDouble3 &pValue)
{
    xmlNode *lElement = AddSidElement(pParent, pName);
    DaeAddElement(lElement, "float3", Double3Text(pValue).BufferConst());
    return lElement;
}

xmlNode *DaeAddBool(xmlNode *pParent, const char *pName, bool pValue)
{
    // The value is the element's own text, and the "type" child follows it.
    xmlNode *lElement = AddSidElement(pParent, pName, BoolText(pValue));
    DaeAddElement(lElement, "type", "bool");
    return lElement;
}

xmlNode *DaeAddValue(xmlNode *pParent, const char *pName, const char *pChildName, const char *pText)
{
    // With a child name the text is written twice, in the element itself and in the child.
    xmlNode *lElement = AddSidElement(pParent, pName, pText);
    if (pChildName)
        DaeAddElement(lElement, pChildName, pText);
    return lElement;
}

xmlNode *DaeAddTechnique(xmlNode *pParent, const char *pProfile)
{
    xmlNode *lTechnique = DaeAddElement(pParent, "technique");
    DaeSetAttribute(lTechnique, "profile", pProfile);
    return lTechnique;
}

xmlNode *DaeAddParam(xmlNode *pParent, const char *pName, const char *pType, const char *pText, int pFlow)
{
    xmlNode *lParam = DaeAddElement(pParent, "param", pText);
    DaeSetAttribute(lParam, "name", pName);
    // A null type leaves the attribute out, whereas a null name is still written, as an empty one.
    if (pType)
        DaeSetAttribute(lParam, "type", pType);
    DaeSetFlow(lParam, pFlow);
    return lParam;
}

xmlNode *DaeAddFloatParam(xmlNode *pParent, const char *pName, double pValue, int pFlow)
{
    return DaeAddParam(pParent, pName, "float", DaeNumberText(pValue).BufferConst(), pFlow);
}

xmlNode *DaeAddFloat3Param(xmlNode *pParent, const char *pName, const pqxDouble3 &pValue, int pFlow)
{
    return DaeAddParam(pParent, pName, "float3", Double3Text(pValue).BufferConst(), pFlow);
}

xmlNode *DaeAddBoolParam(xmlNode *pParent, const char *pName, bool pValue, int pFlow)
{
    return DaeAddParam(pParent, pName, "bool", BoolText(pValue), pFlow);
}

void DaeSetFlow(xmlNode *pParam, int pFlow)
{
    const char *const lFlows[] = {"IN", "OUT", "INOUT"};
    // The flow is used as an index, so the enum has to count from 0 in the order of the list. A
    // value outside the range writes no flow, which is how a caller gets a param without one.
    if (pFlow >= eDaeFlowIn && pFlow <= eDaeFlowInOut)
        DaeSetAttribute(pParam, "flow", lFlows[pFlow]);
}

} // namespace pqxsdk_2012_0
