#pragma once
/// \file KFCurveNodeTypeText.h
/// Number text of the curve-node data types in the "C" conventions (a decimal point whatever
/// the process locale), and the format texts of the kinds, built from their templates with
/// precision 2 during start-up so that no conversion builds them while another runs.

namespace pqxsdk_2012_0 {

/// The digits after the decimal point in every written value.
inline constexpr int kKFCurveNodeTypePrecision = 2;

/// The C library's `strtod` in the "C" locale: the number at the start of the text (white
/// space before it skipped); *pOutEnd is the text when no number was read.
double KFCurveNodeTypeParseNumber(const char *pText, const char **pOutEnd);

/// The format of one number, "%.2f", and of the brace lists of 3, 4 and 16 numbers.
const char *KFCurveNodeTypeNumberFormat();
/// Null for a count other than 3, 4 or 16.
const char *KFCurveNodeTypeBraceListFormat(int pComponentCount);

/// Formats n doubles with the format into a private buffer in the "C" locale and copies at most
/// length - 1 characters of it and a NUL into the buffer; false, nothing written, for a length
/// below 1.
bool KFCurveNodeTypeFormat(char *pBuffer, int pLength, const char *pFormat, const double *pValues, int pCount);

/// Copies at most length - 1 characters and a NUL; false, nothing written, for a length below 1.
bool KFCurveNodeTypeCopyText(char *pBuffer, int pLength, const char *pText);

} // namespace pqxsdk_2012_0
