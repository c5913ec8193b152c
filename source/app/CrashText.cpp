/*
 * Builds text in a fixed buffer without allocating, so a signal handler can use it. Each append
 * ends in AppendCharacter, which silently drops what no longer fits: overlong text is cut at its
 * end.
 */
#include "app/CrashText.h"

namespace kalvex::detail {

void CrashText::AppendCharacter(char c)
{
    if (m_iSize < s_iCapacity)
        m_aText[m_iSize++] = c;
}

void CrashText::Append(const char *pText)
{
    while (pText && *pText)
        AppendCharacter(*pText++);
}

// Digits are produced lowest first, padded with zeros, then emitted backwards: 7 with a minimum of
// 2 gives "07". Twenty places hold the largest 64-bit value, and the do loop makes 0 print one
// digit.
void CrashText::AppendDigits(uint64_t iValue, int iMinimumDigits)
{
    char aDigits[20];
    int iCount = 0;
    do
    {
        aDigits[iCount++] = char('0' + iValue % 10);
        iValue /= 10;
    } while (iValue);
    while (iCount < iMinimumDigits && iCount < 20)
        aDigits[iCount++] = '0';
    while (iCount)
        AppendCharacter(aDigits[--iCount]);
}

void CrashText::AppendDecimal(int64_t iValue)
{
    // The magnitude of the most negative value does not fit its own type: it is taken as
    // unsigned.
    uint64_t iMagnitude = uint64_t(iValue);
    if (iValue < 0)
    {
        AppendCharacter('-');
        iMagnitude = ~iMagnitude + 1;
    }
    AppendDigits(iMagnitude, 1);
}

// Leading zeros are kept, so the result has sixteen digits after "0x".
void CrashText::AppendHex(uint64_t iValue)
{
    static const char s_aHexDigits[] = "0123456789abcdef";
    Append("0x");
    for (int iShift = 60; iShift >= 0; iShift -= 4)
        AppendCharacter(s_aHexDigits[(iValue >> iShift) & 0xF]);
}

void CrashText::AppendUtcTime(int64_t iSeconds)
{
    // Civil date from days since 1970-01-01 in the proleptic Gregorian calendar, counted in
    // 400-year eras that start on 1 March so that the leap day ends each year.
    int64_t iDays = iSeconds / 86'400;
    int64_t iSecondOfDay = iSeconds % 86'400;
    // Division truncates toward zero; this makes it round down, so -1 becomes day -1, 23:59:59.
    if (iSecondOfDay < 0)
    {
        iSecondOfDay += 86'400;
        --iDays;
    }
    // Moves day 0 from 1970-01-01 to 1 March of year 0. Day 11016 becomes 730484: era 4, day of
    // era 146096, year of era 399, day of year 365, which gives 2000-02-29.
    iDays += 719'468;
    const int64_t iEra = (iDays >= 0 ? iDays : iDays - 146'096) / 146'097;
    const int64_t iDayOfEra = iDays - iEra * 146'097;                                                // [0, 146096]
    const int64_t iYearOfEra = (iDayOfEra - iDayOfEra / 1460 + iDayOfEra / 36'524 - iDayOfEra / 146'096) / 365; // [0, 399]
    const int64_t iDayOfYear = iDayOfEra - (365 * iYearOfEra + iYearOfEra / 4 - iYearOfEra / 100);    // [0, 365]
    // Five months from March span 153 days, which spreads the 30- and 31-day months without a
    // table.
    const int64_t iMonthFromMarch = (5 * iDayOfYear + 2) / 153;                                       // [0, 11]
    const int64_t iDay = iDayOfYear - (153 * iMonthFromMarch + 2) / 5 + 1;                            // [1, 31]
    const int64_t iMonth = iMonthFromMarch < 10 ? iMonthFromMarch + 3 : iMonthFromMarch - 9;         // [1, 12]
    // January and February close a March-based year, so they belong to the next calendar year.
    const int64_t iYear = iYearOfEra + iEra * 400 + (iMonth <= 2 ? 1 : 0);
    AppendDecimal(iYear);
    AppendCharacter('-');
    AppendDigits(uint64_t(iMonth), 2);
    AppendCharacter('-');
    AppendDigits(uint64_t(iDay), 2);
    AppendCharacter(' ');
    AppendDigits(uint64_t(iSecondOfDay / 3600), 2);
    AppendCharacter(':');
    AppendDigits(uint64_t(iSecondOfDay / 60 % 60), 2);
    AppendCharacter(':');
    AppendDigits(uint64_t(iSecondOfDay % 60), 2);
    Append(" UTC");
}

} // namespace kalvex::detail
