#pragma once
// The number readers of the OBJ text reader. Each reads one value at a cursor into a line
// that ends in a zero byte and leaves the cursor after what it took; none allocates, looks at
// the locale or reads past the zero byte. Blanks (spaces and tabs) between values are the
// caller's to skip.
//   integer: ['+'] ['-'] digits        no digit gives 0
//   float:   ['+'|'-'] (digits ['.' digits] | '.' digits) [('e'|'E') ['+'|'-'] digits]
// A float keeps its first 19 significant digits exactly and is then scaled by a power of ten
// in double precision, so any number of digits reads as the nearest float but for a rare
// double rounding. "inf" and "nan" are no numbers and read as 0.
// Thread-safety: pure functions.

#include <cmath>
#include <cstdint>

namespace kalvex::detail {

inline bool IsObjDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool IsObjBlank(char c)
{
    return c == ' ' || c == '\t';
}

inline const char *SkipObjBlanks(const char *p)
{
    while (IsObjBlank(*p))
        ++p;
    return p;
}

/// Whether an integer may start here (a digit, '+' or '-').
inline bool StartsObjInteger(char c)
{
    return IsObjDigit(c) || c == '+' || c == '-';
}

/// An optional '+', then '-' and digits (negative) or digits. Saturates far beyond any index.
inline int64_t ReadObjInteger(const char *&p)
{
    if (*p == '+')
        ++p;
    const bool bNegative = *p == '-';
    if (bNegative)
        ++p;
    constexpr int64_t iLimit = int64_t(1) << 40;
    int64_t iValue = 0;
    for (; IsObjDigit(*p); ++p)
        if (iValue < iLimit)
            iValue = iValue * 10 + (*p - '0');
    return bNegative ? -iValue : iValue;
}

/// 10^e for the exponents a double holds exactly, the rest through pow.
inline double ObjPowerOfTen(int e)
{
    static constexpr double s_aExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return e >= 0 && e <= 22 ? s_aExact[e] : std::pow(10.0, double(e));
}

inline float ReadObjFloat(const char *&p)
{
    bool bNegative = false;
    if (*p == '+' || *p == '-')
        bNegative = *p++ == '-';
    uint64_t iMantissa = 0;
    int iDigits = 0;   // significant digits kept in the mantissa
    int iExponent = 0; // decimal exponent of the mantissa's last digit
    bool bAny = false;
    const auto TakeDigit = [&](char c, bool bFraction) {
        bAny = true;
        if (iDigits < 19)
        {
            if (iMantissa != 0 || c != '0')
                ++iDigits;
            iMantissa = iMantissa * 10 + uint64_t(c - '0');
            if (bFraction)
                --iExponent;
        }
        else if (!bFraction)
            ++iExponent; // an integer digit beyond the kept ones still counts its place
    };
    for (; IsObjDigit(*p); ++p)
        TakeDigit(*p, false);
    if (*p == '.' && (bAny || IsObjDigit(p[1])))
        for (++p; IsObjDigit(*p); ++p)
            TakeDigit(*p, true);
    if (!bAny)
        return 0.0f;
    if (*p == 'e' || *p == 'E')
    {
        const char *q = p + 1;
        bool bNegativeExponent = false;
        if (*q == '+' || *q == '-')
            bNegativeExponent = *q++ == '-';
        if (IsObjDigit(*q))
        {
            int iValue = 0;
            for (; IsObjDigit(*q); ++q)
                if (iValue < 100000)
                    iValue = iValue * 10 + (*q - '0');
            iExponent += bNegativeExponent ? -iValue : iValue;
            p = q;
        }
    }
    double fValue = double(iMantissa);
    if (iMantissa != 0 && iExponent != 0)
        fValue = iExponent < 0 ? fValue / ObjPowerOfTen(-iExponent) : fValue * ObjPowerOfTen(iExponent);
    const float fResult = float(fValue);
    return bNegative ? -fResult : fResult;
}

} // namespace kalvex::detail
