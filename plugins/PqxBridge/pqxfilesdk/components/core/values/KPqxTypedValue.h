#pragma once
/// \file KPqxTypedValue.h
/// One value of a value type code in SDK memory: made zero, ended, compared.

#include "core/values/KPqxTypes.h"

#include <cstddef>

namespace pqxsdk_2012_0 {

/// The byte size of one value of the code: 0 for code 0 and for codes that are not value types.
size_t KPqxSizeOfType(EPqxType pType);

/// True for the codes whose zero value is all zero bytes and that need no ending: the numbers,
/// the vectors and the matrix.
bool KPqxIsPlainType(EPqxType pType);

/// A new value of the code holding its zero value (empty text, empty blob, 0 centimetres, an
/// all-zero date-time); null for code 0, codes above 23, or when memory runs out.
void *NewTypedValue(EPqxType pType);
/// Ends a value made by `NewTypedValue` of the same code. False for code 0 and codes above 23;
/// true otherwise, also for a null value.
bool DeleteTypedValue(EPqxType pType, void *pValue);
/// Two values of the code are equal: numbers as numbers (a NaN equals nothing), half floats by
/// their bits, texts, blob bytes, distances and date-times by their own equality. Always false
/// for codes 0, 20 and codes above 23.
bool KPqxValuesEqual(const void *pValue1, const void *pValue2, EPqxType pType);

} // namespace pqxsdk_2012_0
