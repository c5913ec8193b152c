#include "geometry/KPqxBindingValues.h"

#include "core/values/KPqxBlob.h"
#include "core/values/KPqxConvertValue.h"
#include "core/values/KPqxTypedValue.h"
#include "geometry/KPqxBindings.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace pqxsdk_2012_0 {

namespace {

template <typename T>
T ReadBindingValue(const void *pValue)
{
    T lValue;
    std::memcpy(&lValue, pValue, sizeof(T));
    return lValue;
}

/// The small integer codes read as a 64-bit integer; false for any other code.
bool BindingIntegerValue(EPqxType pType, const void *pValue, int64_t &pResult)
{
    switch (pType) {
    case ePqxChar:
        pResult = ReadBindingValue<int8_t>(pValue);
        return true;
    case ePqxUChar:
        pResult = ReadBindingValue<uint8_t>(pValue);
        return true;
    case ePqxBool:
        pResult = ReadBindingValue<uint8_t>(pValue) != 0;
        return true;
    case ePqxShort:
        pResult = ReadBindingValue<int16_t>(pValue);
        return true;
    case ePqxUShort:
        pResult = ReadBindingValue<uint16_t>(pValue);
        return true;
    case ePqxUInt:
        pResult = ReadBindingValue<uint32_t>(pValue);
        return true;
    case ePqxInt:
    case ePqxEnum:
        pResult = ReadBindingValue<int32_t>(pValue);
        return true;
    default:
        return false;
    }
}

/// The numbers a float or a vector takes: the small integers, half floats, floats and doubles.
bool BindingNumberValue(EPqxType pType, const void *pValue, double &pResult)
{
    int64_t lInteger = 0;
    if (BindingIntegerValue(pType, pValue, lInteger)) {
        pResult = double(lInteger);
        return true;
    }
    switch (pType) {
    case ePqxHalfFloat:
        pResult = KPqxHalfToFloat(ReadBindingValue<pqxHalfFloat>(pValue));
        return true;
    case ePqxFloat:
        pResult = ReadBindingValue<float>(pValue);
        return true;
    case ePqxDouble:
        pResult = ReadBindingValue<double>(pValue);
        return true;
    default:
        return false;
    }
}

/// Truncated toward zero, limited to the range of int; 0 for a NaN.
int BindingTruncatedToInt(double pValue)
{
    if (std::isnan(pValue))
        return 0;
    if (pValue <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (pValue >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(pValue);
}

/// The leading decimal number after blanks and a sign, limited to the range of int.
int BindingLeadingInteger(const char *pText)
{
    while (*pText && std::isspace(static_cast<unsigned char>(*pText)))
        ++pText;
    bool lNegative = false;
    if (*pText == '+' || *pText == '-')
        lNegative = *pText++ == '-';
    int64_t lValue = 0;
    for (; *pText >= '0' && *pText <= '9'; ++pText)
        if (lValue <= int64_t(std::numeric_limits<int>::max()) + 1)
            lValue = lValue * 10 + (*pText - '0');
    lValue = lNegative ? -lValue : lValue;
    if (lValue < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (lValue > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return int(lValue);
}

} // namespace

bool KPqxBindingConvert(EPqxType pType, const void *pValue, bool &pResult)
{
    if (!pValue)
        return false;
    int64_t lInteger = 0;
    if (BindingIntegerValue(pType, pValue, lInteger)) {
        pResult = lInteger != 0;
        return true;
    }
    switch (pType) {
    case ePqxLongLong:
    case ePqxULongLong:
        pResult = ReadBindingValue<uint64_t>(pValue) != 0;
        return true;
    case ePqxFloat:
        pResult = ReadBindingValue<float>(pValue) != 0.0f;
        return true;
    case ePqxDouble:
        pResult = ReadBindingValue<double>(pValue) != 0.0;
        return true;
    case ePqxString:
        pResult = *static_cast<const KString *>(pValue) == "true";
        return true;
    default:
        return false;
    }
}

bool KPqxBindingConvert(EPqxType pType, const void *pValue, int &pResult)
{
    if (!pValue)
        return false;
    int64_t lInteger = 0;
    if (BindingIntegerValue(pType, pValue, lInteger)) {
        pResult = int(uint32_t(uint64_t(lInteger)));
        return true;
    }
    switch (pType) {
    case ePqxLongLong:
    case ePqxULongLong:
        pResult = int(uint32_t(ReadBindingValue<uint64_t>(pValue)));
        return true;
    case ePqxFloat:
        pResult = BindingTruncatedToInt(ReadBindingValue<float>(pValue));
        return true;
    case ePqxDouble:
        pResult = BindingTruncatedToInt(ReadBindingValue<double>(pValue));
        return true;
    case ePqxString:
        pResult = BindingLeadingInteger(static_cast<const KString *>(pValue)->BufferConst());
        return true;
    default:
        return false;
    }
}

bool KPqxBindingConvert(EPqxType pType, const void *pValue, float &pResult)
{
    if (!pValue)
        return false;
    if (pType == ePqxDistance) {
        pResult = static_cast<const KPqxDistance *>(pValue)->GetValueInInches();
        return true;
    }
    double lNumber = 0.0;
    if (!BindingNumberValue(pType, pValue, lNumber))
        return false;
    pResult = float(lNumber);
    return true;
}

bool KPqxBindingConvert(EPqxType pType, const void *pValue, pqxDouble3 &pResult)
{
    if (!pValue)
        return false;
    if (pType == ePqxDouble3 || pType == ePqxDouble4) {
        const auto *lComponents = static_cast<const double *>(pValue);
        for (int i = 0; i < 3; ++i)
            pResult[i] = lComponents[i];
        return true;
    }
    double lNumber = 0.0;
    if (pType == ePqxLongLong)
        lNumber = double(ReadBindingValue<int64_t>(pValue));
    else if (pType == ePqxULongLong)
        lNumber = double(ReadBindingValue<uint64_t>(pValue));
    else if (!BindingNumberValue(pType, pValue, lNumber))
        return false;
    pResult[0] = pResult[1] = pResult[2] = lNumber;
    return true;
}

bool KPqxBindingConvert(EPqxType pType, const void *pValue, KString &pResult)
{
    if (!pValue || pType == ePqxUndefined || pType == ePqxReference || unsigned(pType) >= ePqxTypeCount)
        return false;
    if (pType == ePqxBool)
        pResult = ReadBindingValue<uint8_t>(pValue) ? "true" : "false";
    else if (pType == ePqxString)
        pResult = *static_cast<const KString *>(pValue);
    else if (pType == ePqxBlob)
        pResult = "<blob>";
    else
        pResult = KPqxValueToText(pType, pValue);
    return true;
}

bool KPqxBindingConvert(EPqxType pType, const void *pValue, KPqxDistance &pResult)
{
    if (!pValue || pType != ePqxDistance)
        return false;
    pResult = *static_cast<const KPqxDistance *>(pValue);
    return true;
}

template <typename T>
EPqxArgument KPqxEvaluateArgument(const KPqxBindingOperator &pOperator, const KPqxObject *pObject, const char *pName,
                                  T &pResult)
{
    EPqxType lType = ePqxUndefined;
    void *lValue = nullptr;
    if (!pOperator.EvaluateEntry(pObject, pName, &lType, &lValue))
        return EPqxArgument::eFailed;
    const bool lConverted = KPqxBindingConvert(lType, lValue, pResult);
    DeleteTypedValue(lType, lValue);
    return lConverted ? EPqxArgument::eConverted : EPqxArgument::eUnconverted;
}

template EPqxArgument KPqxEvaluateArgument<bool>(const KPqxBindingOperator &, const KPqxObject *, const char *, bool &);
template EPqxArgument KPqxEvaluateArgument<int>(const KPqxBindingOperator &, const KPqxObject *, const char *, int &);
template EPqxArgument KPqxEvaluateArgument<float>(const KPqxBindingOperator &, const KPqxObject *, const char *, float &);
template EPqxArgument KPqxEvaluateArgument<pqxDouble3>(const KPqxBindingOperator &, const KPqxObject *, const char *,
                                                       pqxDouble3 &);
template EPqxArgument KPqxEvaluateArgument<KString>(const KPqxBindingOperator &, const KPqxObject *, const char *,
                                                    KString &);
template EPqxArgument KPqxEvaluateArgument<KPqxDistance>(const KPqxBindingOperator &, const KPqxObject *, const char *,
                                                         KPqxDistance &);

} // namespace pqxsdk_2012_0
