#pragma once
// The check shared by both stored-face records: a corner word keeps 30 bits of vertex index,
// so a larger index would come back as another vertex. Refusing it costs one compare per corner.

#include "Error.h"
#include "StoredCorner.h"

namespace kalvex::detail {

inline void RequireStorableIndex(unsigned iIndex, unsigned iFace, const char *pFunction, const char *pFile, uint32_t iLine)
{
    if (iIndex > StoredCorner::s_iIndexBits)
        throw new Error(QStringLiteral("Face %1 uses vertex %2, which a stored face cannot hold (at most %3)")
                            .arg(iFace)
                            .arg(iIndex)
                            .arg(StoredCorner::s_iIndexBits),
                        Error::ecGeneral, pFunction, pFile, iLine);
}

} // namespace kalvex::detail
