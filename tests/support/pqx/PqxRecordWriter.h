#pragma once
// Records of the native container written by hand through its writing interface: a field with
// texts, then values a body appends, then a nested block another body writes.
#include "fileio/KPqxFile.h"

#include <functional>
#include <initializer_list>

namespace pqxsdk_2012_0::test {

using FileBody = std::function<void(KPqxFile &)>;

inline void WriteRecordField(KPqxFile &pFile, const char *pName, std::initializer_list<const char *> pTexts,
                       const FileBody &pValues = {}, const FileBody &pBlock = {})
{
    pFile.FieldWriteBegin(pName);
    for (const char *lText : pTexts)
        pFile.FieldWriteString(lText);
    if (pValues)
        pValues(pFile);
    if (pBlock) {
        pFile.FieldWriteBlockBegin();
        pBlock(pFile);
        pFile.FieldWriteBlockEnd();
    }
    pFile.FieldWriteEnd();
}

/// A field with no values and a block.
inline void WriteRecordBlock(KPqxFile &pFile, const char *pName, const FileBody &pBlock)
{
    WriteRecordField(pFile, pName, {}, {}, pBlock);
}

} // namespace pqxsdk_2012_0::test
