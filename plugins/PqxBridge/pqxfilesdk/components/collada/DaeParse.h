#pragma once
/// \file DaeParse.h
/// The number, integer and token syntax of COLLADA element texts, and the readers that parse an
/// element's whole text with it. The syntax is fixed: ASCII blanks and digits, a "." decimal
/// point, whatever the process locale. Every parser takes the text at a position and, when
/// asked, gives back where it stopped, so that a list is read by starting each parse at the end
/// of the previous one; a failure is only the false result and that end position.

#include "core/math/KPqxMatrix.h"
#include "core/math/KPqxVector.h"
#include "core/string/KString.h"

#include <libxml/tree.h>

namespace pqxsdk_2012_0 {

/// The blanks between values: the ASCII ones, not the C library's, since a process running
/// under the user's locale may class bytes above 127 as blanks.
inline bool DaeIsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// One number: blanks, an optional sign, digits with an optional "." among them, an optional
/// exponent ("e" or "E", an optional sign, digits; none mean 0). No digit: 0, false, the end
/// after the sign or the lone point. A decimal exponent from -1021 to 1024 scales the digits;
/// the result is false when that overflows (an infinity of the number's sign). An exponent
/// above the window gives the signed infinity and one below it the signed zero, both false.
/// A null text reads as empty.
bool DaeParseNumber(double &outValue, const char *pText, const char **outEnd = nullptr);
/// One integer: blanks, an optional sign, decimal digits. No digit: 0 and false. A value
/// beyond 32 bits saturates at the limit of its sign and answers false. The end is where the
/// digits stopped.
bool DaeParseInt(int &outValue, const char *pText, const char **outEnd = nullptr);
/// The next run of non-blank bytes; false, and the string untouched, when only blanks are left.
/// The end is the byte after the token (its delimiter, or the terminating zero).
bool DaeParseToken(KString &outToken, const char *pText, const char **outEnd = nullptr);

/// Two, three or four numbers into consecutive doubles. At the first failing number the parse
/// stops with false, its end where that number stopped; the components read before it keep
/// their values.
bool DaeParseDouble2(double *outValues, const char *pText, const char **outEnd = nullptr);
bool DaeParseDouble3(double *outValues, const char *pText, const char **outEnd = nullptr);
bool DaeParseDouble4(double *outValues, const char *pText, const char **outEnd = nullptr);
bool DaeParseVector3(pqxDouble3 &outVector, const char *pText, const char **outEnd = nullptr);
/// Three numbers into x, y and z; w becomes 1 only when all three were read.
bool DaeParsePoint(KPqxVector4 &outPoint, const char *pText, const char **outEnd = nullptr);
/// Sixteen numbers in document order, number 4r + c stored at row c, column r: a COLLADA matrix
/// (column vectors) becomes the SDK's row-vector matrix, its translation in row 3.
bool DaeParseMatrix(KPqxMatrix &outMatrix, const char *pText, const char **outEnd = nullptr);

/// The element's whole text content parsed from its start with the parser of the same name;
/// nothing happens for a null element. Success is not reported.
void DaeReadDouble(const xmlNode *pElement, double &outValue);
void DaeReadInt(const xmlNode *pElement, int &outValue);
/// The first token of the text.
void DaeReadToken(const xmlNode *pElement, KString &outToken);
void DaeReadDouble3(const xmlNode *pElement, double *outValues);
void DaeReadDouble4(const xmlNode *pElement, double *outValues);
void DaeReadPoint(const xmlNode *pElement, KPqxVector4 &outPoint);
void DaeReadMatrix(const xmlNode *pElement, KPqxMatrix &outMatrix);

} // namespace pqxsdk_2012_0
