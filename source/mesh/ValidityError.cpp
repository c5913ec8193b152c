/*
 * Raises the failure as a heap-allocated Error thrown by pointer, so a handler must catch Error *.
 */
#include "mesh/ValidityError.h"

#include "Error.h"

namespace kalvex::detail {

void ThrowInvalid(const char *pFunction, const char *pFile, const char *pMessage, uint32_t iLine)
{
    throw new Error(QString::fromLatin1(pMessage), Error::ecGeneral, pFunction, pFile, iLine);
}

} // namespace kalvex::detail
