#pragma once
/// \file KPqxBindingValues.h
/// How binding operators convert an argument's value into the kind a function needs. Each
/// conversion answers false for a value type it does not accept and then leaves the result
/// unchanged.

#include "core/string/KString.h"
#include "core/values/KPqxDistance.h"
#include "core/values/KPqxTypes.h"

namespace pqxsdk_2012_0 {

class KPqxBindingOperator;
class KPqxObject;

/// Integers, "Bool" and "Enum" non-zero, floats not zero (a NaN counts as true), a text "true".
bool KPqxBindingConvert(EPqxType pType, const void *pValue, bool &pResult);
/// Integers as they are (the 32 low bits of the wide ones), floats toward zero, a text's leading
/// decimal number (0 without one).
bool KPqxBindingConvert(EPqxType pType, const void *pValue, int &pResult);
/// Numbers but the 64-bit integers; a distance as its value in inches.
bool KPqxBindingConvert(EPqxType pType, const void *pValue, float &pResult);
/// A number in all three components; the first three of "Vector" and "Vector4".
bool KPqxBindingConvert(EPqxType pType, const void *pValue, pqxDouble3 &pResult);
/// "true"/"false", a copied text, "<blob>", the value's text form; no text for a reference.
bool KPqxBindingConvert(EPqxType pType, const void *pValue, KString &pResult);
/// A distance only.
bool KPqxBindingConvert(EPqxType pType, const void *pValue, KPqxDistance &pResult);

/// What evaluating an argument into a kind gave.
enum class EPqxArgument
{
    eFailed,      ///< the argument could not be evaluated
    eUnconverted, ///< it evaluated to a value the kind does not accept
    eConverted
};

/// Evaluates the argument and converts it, ending the intermediate value on every path.
template <typename T>
EPqxArgument KPqxEvaluateArgument(const KPqxBindingOperator &pOperator, const KPqxObject *pObject, const char *pName,
                                  T &pResult);

} // namespace pqxsdk_2012_0
