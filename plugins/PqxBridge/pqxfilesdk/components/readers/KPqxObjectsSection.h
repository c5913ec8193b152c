#pragma once
/// \file KPqxObjectsSection.h
/// The walk over the "Objects" section of the current block that the native readers share:
/// type by type in the order given, every record of that name in file order.

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "fileio/KPqxFile.h"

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
        for (const auto &lType : pTypes) {
            const char *lName = pNameOf(lType);
            while (pGoOn() && pFile.FieldReadBegin(lName)) {
                pRecord(lType);
                pFile.FieldReadEnd();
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
