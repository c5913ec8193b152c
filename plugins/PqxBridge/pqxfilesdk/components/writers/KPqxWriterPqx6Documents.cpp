// The version-6 writer's nested documents: for the time of the body, the objects of the
// documents inside the written one become its own, named after their documents' path, as the
// layout holds one document per file; afterwards each goes home under its own names.
#include "writers/KPqxWriterPqx6.h"

#include "core/documents/KPqxDocument.h"
#include "core/memory/KPqxArray.h"

namespace pqxsdk_2012_0 {

void KPqxWriterPqx6::FlattenDocuments(KPqxDocument *pDocument, std::vector<MovedObject> &ioMoved, bool pFirst)
{
    if (pFirst)
        ioMoved.clear();
    if (!pDocument)
        return;
    const int lInnerCount = pDocument->RootProperty.GetSrcObjectCountOfClass(KPqxDocument::ClassId);
    std::vector<KPqxDocument *> lInner;
    for (int i = 0; i < lInnerCount; ++i)
        lInner.push_back(static_cast<KPqxDocument *>(pDocument->RootProperty.GetSrcObjectOfClass(KPqxDocument::ClassId, i)));
    for (KPqxDocument *lDocument : lInner) {
        std::vector<MovedObject> lMoved;
        FlattenDocuments(lDocument, lMoved, false);
        ioMoved.insert(ioMoved.end(), lMoved.begin(), lMoved.end());
    }
    if (!pFirst) {
        // The path below the top document: its own name and the one after it are left out.
        KPqxArray<KPqxDocument *> lChain;
        pDocument->GetPathToRootDocument(lChain);
        KString lPrefix;
        for (int i = 1; i < lChain.GetCount(); ++i) {
            if (i > 1)
                lPrefix += "::";
            lPrefix += KPqxObject::StripPrefix(lChain[i]->GetName());
        }
        for (int i = pDocument->GetSrcObjectCount() - 1; i >= 0; --i) {
            KPqxObject *lObject = pDocument->GetSrcObject(i);
            if (!lObject)
                continue;
            const KString lName = KPqxObject::StripPrefix(lObject->GetName());
            pDocument->RemoveMember(lObject);
            ioMoved.push_back({lObject, pDocument, lObject->GetNameString(), lObject->GetInitialName(),
                               lPrefix + "::" + lName});
        }
        return;
    }
    for (const MovedObject &lMoved : ioMoved) {
        lMoved.mObject->SetInitialName(lMoved.mFileName.BufferConst());
        pDocument->AddMember(lMoved.mObject);
    }
}

void KPqxWriterPqx6::RestoreDocuments(KPqxDocument *pDocument, std::vector<MovedObject> &ioMoved)
{
    // Each document's objects were taken from its last one down: put back first one first,
    // they stand in their former order again.
    for (auto lIt = ioMoved.rbegin(); lIt != ioMoved.rend(); ++lIt) {
        lIt->mObject->SetInitialName(lIt->mFormerInitialName.BufferConst());
        lIt->mObject->SetName(lIt->mFormerName.BufferConst());
        if (pDocument)
            pDocument->RemoveMember(lIt->mObject);
        lIt->mHome->AddMember(lIt->mObject);
    }
    ioMoved.clear();
}

} // namespace pqxsdk_2012_0
