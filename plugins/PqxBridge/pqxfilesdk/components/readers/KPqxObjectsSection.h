#pragma once
/// \file KPqxObjectsSection.h
/// The walk over the "Objects" section of the current block that the native readers share:
/// type by type in the order given, every record of that name in file order.

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "fileio/KPqxFile.h"

#include <vector>

namespace pqxsdk_2012_0::KPqxObjectsSection {

/// For each type of the list (its name given by `pNameOf`) and while `pGoOn` answers true, hands
/// every record of that name, made current, to `pRecord` (which reads its header and block).
/// Nothing without a section or without its block.
template <typename Types, typename NameOf, typename Record, typename GoOn>
void Walk(KPqxFile &pFile, const Types &pTypes, NameOf pNameOf, Record pRecord, GoOn pGoOn)
{
    if (!pFile.FieldReadBegin("Objects"))
        return;
    if (pFile.FieldReadBlockBegin()) {
        // Each type's records are selected by the index of their name, looked up once per type;
        // a field met again (a type listed twice, or under another case) goes on where it ended.
        std::vector<int> lNext;
        for (const auto &lType : pTypes) {
            const int lField = pFile.FieldGetIndex(pNameOf(lType));
            if (lField < 0)
                continue;
            if (size_t(lField) >= lNext.size())
                lNext.resize(size_t(lField) + 1, 0);
            while (pGoOn() && pFile.FieldReadBeginAt(lField, lNext[size_t(lField)])) {
                pRecord(lType);
                pFile.FieldReadEnd();
                ++lNext[size_t(lField)];
            }
        }
        pFile.FieldReadBlockEnd();
    }
    pFile.FieldReadEnd();
}

/// The information object read from a "SceneInfo" record becomes the document's; without a
/// document it is destroyed.
inline void GiveDocumentInfo(KPqxDocument *pDocument, KPqxDocumentInfo *pInfo)
{
    if (pDocument)
        pDocument->SetDocumentInfo(pInfo);
    else if (pInfo)
        pInfo->Destroy();
}

} // namespace pqxsdk_2012_0::KPqxObjectsSection
