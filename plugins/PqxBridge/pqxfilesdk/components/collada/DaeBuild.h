#pragma once
/// \file DaeBuild.h
/// Building COLLADA elements: inputs, accessors with their params, array elements, effect
/// parameters and the texts of numbers, vectors and matrices. Each builder appends to the given
/// parent (a new element shares the parent's namespace) and answers what it made. Texts are
/// stored as text, so "&" and "<" in them are escaped when the document is saved. Numbers are
/// written "%f" (six decimals, no exponent), integers "%d"; a value that is not a finite number
/// is written 0.000000 and counted (`DaeTakeNotFiniteCount`).

#include "core/string/KString.h"
#include "core/values/KPqxTypes.h"

#include <libxml/tree.h>

namespace pqxsdk_2012_0 {

class KPqxColor;
class KPqxMatrix;

/// The flow codes of a param; any other code writes no "flow".
enum EDaeFlow
{
    eDaeFlowIn = 0,
    eDaeFlowOut = 1,
    eDaeFlowInOut = 2
};

/// The "%f" text of the value; 0.000000, counted on this thread, for NaN and infinities.
KString DaeNumberText(double pValue);
/// How many values `DaeNumberText` and the array writers replaced on this thread since the
/// last call; the count starts again at 0.
int DaeTakeNotFiniteCount();
/// Counts one replaced value (the array writers format their numbers themselves).
void DaeCountNotFinite();

/// A child element; with a text, the text as its (escaped) content. Null when it cannot be made.
xmlNode *DaeAddElement(xmlNode *pParent, const char *pName, const char *pText = nullptr);
/// Sets an attribute (the value escaped when saved); nothing for a null element.
void DaeSetAttribute(xmlNode *pElement, const char *pName, const char *pValue);

/// "input": "semantic"; "offset" unless -1; "set" unless -1; "source" "#" + id when given.
void DaeAddInput(xmlNode *pParent, const char *pSemantic, const char *pSourceId, int pOffset, int pSet);
/// "input": "semantic"; "idx" unless -1; "source" "#" + id when given.
void DaeAddInputIdx(xmlNode *pParent, const char *pSemantic, const char *pSourceId, int pIdx);
/// "accessor": "source" as given, "count", "stride" unless 1; one "param" with "name" unless
/// null or empty, then "type".
xmlNode *DaeAddAccessor(xmlNode *pParent, const char *pSource, int pCount, int pStride, const char *pParamName,
                        const char *pParamType);
/// The same, the param with "flow" "OUT".
xmlNode *DaeAddAccessorOut(xmlNode *pParent, const char *pSource, int pCount, int pStride, const char *pParamName,
                           const char *pParamType);
/// "technique_common" / "accessor" with stride 3 and float params "X", "Y", "Z".
void DaeAddCommonAccessorXYZ(xmlNode *pParent, const char *pSource, int pCount);
/// "technique_common" / "accessor" with stride 2 and float params "S", "T".
void DaeAddCommonAccessorST(xmlNode *pParent, const char *pSource, int pCount);
/// "technique" of the profile holding the accessor of `DaeAddCommonAccessorXYZ`, every param
/// with "flow" "OUT".
void DaeAddTechniqueAccessorXYZ(xmlNode *pParent, const char *pProfile, const char *pSource, int pCount);
void DaeAddTechniqueAccessorST(xmlNode *pParent, const char *pProfile, const char *pSource, int pCount);
/// "float_array", "Name_array", "int_array", "bool_array", "IDREF_array" for the param types
/// "float", "name", "int", "bool", "IDREF"; empty for any other type.
KString DaeArrayElementName(const char *pParamType);
/// The array element of the type holding the text (an "array" with "type" when the type has
/// no element of its own), then "id" and "count".
xmlNode *DaeAddArray(xmlNode *pParent, const char *pParamType, const char *pText, const char *pId, int pCount);
/// The param type of names, "name".
KString DaeTypeName();

/// The sixteen numbers in COLLADA order (the transpose of the SDK's rows), each followed by a
/// blank but the last, which is followed by a line break.
KString DaeMatrixToText(const KPqxMatrix &pMatrix);
/// The four components separated by single blanks.
KString DaeVector4ToText(const pqxDouble4 &pVector);
/// The SDK columns 0 to 3, each as `DaeVector4ToText`, separated by single blanks.
KString DaeMatrixColumnsToText(const KPqxMatrix &pMatrix);

/// The element of the name holding "color" "r g b 1.000000" with "sid" = name.
xmlNode *DaeAddColor3(xmlNode *pParent, const char *pName, const KPqxColor &pColor);
/// The element of the name holding "color" with the four components and "sid" = name.
xmlNode *DaeAddColor4(xmlNode *pParent, const char *pName, const pqxDouble4 &pColor);
/// The element of the name holding "float" with "sid" = name.
xmlNode *DaeAddFloat(xmlNode *pParent, const char *pName, double pValue);
/// The element of the name ("sid" = name) holding "float3" with the three components.
xmlNode *DaeAddFloat3(xmlNode *pParent, const char *pName, const pqxDouble3 &pValue);
/// The element of the name with "TRUE" or "FALSE", "sid" = name and a child "type" "bool".
xmlNode *DaeAddBool(xmlNode *pParent, const char *pName, bool pValue);
/// The element of the name with the text and "sid" = name; with a child name, a child of that
/// name with the same text.
xmlNode *DaeAddValue(xmlNode *pParent, const char *pName, const char *pChildName, const char *pText);
/// "technique" with "profile".
xmlNode *DaeAddTechnique(xmlNode *pParent, const char *pProfile);
/// "param" with the text; "name"; "type" when given; "flow".
xmlNode *DaeAddParam(xmlNode *pParent, const char *pName, const char *pType, const char *pText, int pFlow);
xmlNode *DaeAddFloatParam(xmlNode *pParent, const char *pName, double pValue, int pFlow);
xmlNode *DaeAddFloat3Param(xmlNode *pParent, const char *pName, const pqxDouble3 &pValue, int pFlow);
xmlNode *DaeAddBoolParam(xmlNode *pParent, const char *pName, bool pValue, int pFlow);
/// The "flow" attribute alone: "IN", "OUT", "INOUT"; nothing for another code.
void DaeSetFlow(xmlNode *pParam, int pFlow);

} // namespace pqxsdk_2012_0
