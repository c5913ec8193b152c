#include "scene/KPqxControlSetCopy.h"

namespace pqxsdk_2012_0 {

void KPqxCopyControlSet(KPqxControlSet &pDestination, const KPqxControlSet &pSource, bool pWithLocks,
                        const KPqxNodeMapping &pMapping)
{
    pDestination.SetType(pSource.GetType());
    if (pWithLocks) {
        pDestination.SetLockTransform(pSource.GetLockTransform());
        pDestination.SetLockPick(pSource.GetLockPick());
    }
    for (int i = 0; i < KPqxControlSet::cLinkCount; ++i) {
        KPqxControlSetLink lLink;
        if (!pSource.GetControlSetLink(i, &lLink))
            continue;
        if (lLink.mNode)
            lLink.mNode = pMapping(lLink.mNode);
        pDestination.SetControlSetLink(i, lLink);
    }
    for (int e = 0; e < KPqxControlSet::cEffectorCount; ++e) {
        KPqxControlSetEffector lEffector;
        if (pSource.GetEffector(e, &lEffector))
            if ((lEffector.mNode = pMapping(lEffector.mNode)))
                pDestination.SetEffector(e, lEffector);
        KPqxNode *lAuxiliary = nullptr;
        if (pSource.GetEffectorAux(e, &lAuxiliary, 1))
            if ((lAuxiliary = pMapping(lAuxiliary)))
                pDestination.SetEffectorAux(e, lAuxiliary, 1);
    }
}

} // namespace pqxsdk_2012_0
