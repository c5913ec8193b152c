/*
 * Writes a blob property as its size followed by a block, which stays empty for an empty blob and
 * otherwise holds the bytes in one "BinaryData" field.
 */
#include "writers/KPqxWriteBlobValue.h"

#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxBlob.h"
#include "core/values/KPqxDataType.h"
#include "fileio/KPqxFile.h"

#include <algorithm>
#include <cstdint>

namespace pqxsdk_2012_0 {

void KPqxWriteBlobValue(KPqxFile &pFile, const KPqxProperty &pProperty)
{
    KPqxBlob lBlob;
    pProperty.Get(&lBlob, ePqxBlob);
    pFile.FieldWriteInt(lBlob.Size());
    pFile.FieldWriteBlockBegin();
    if (lBlob.Size() > 0) {
        pFile.FieldWriteBegin("BinaryData");
        const auto *lBytes = static_cast<const unsigned char *>(lBlob.Access());
        // Binary files take the blob whole; text files get pieces, so 2000 bytes before version 7
        // become 762, 762 and 476.
        const int64_t lChunk = pFile.IsBinary() ? lBlob.Size() : (pFile.GetVersion7() ? 2688 : 762);
        for (int64_t lDone = 0; lDone < lBlob.Size(); lDone += lChunk)
            pFile.FieldWriteRaw(lBytes + lDone, std::min<int64_t>(lChunk, lBlob.Size() - lDone));
        pFile.FieldWriteEnd();
    }
    pFile.FieldWriteBlockEnd();
}

} // namespace pqxsdk_2012_0
