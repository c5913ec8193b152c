#include "readers/KPqxObjectCreation.h"

namespace pqxsdk_2012_0::KPqxObjectCreation {

KPqxObject *Reuse(KPqxObject *pReference, const KPqxClassId &pClass, const KString &pName,
                  const KPqxClassTemplateMap &pTemplates, KPqxClassTemplates::Plans *pPlans)
{
    if (!pReference || (pClass.IsValid() && !pReference->Is(pClass)))
        return nullptr;
    KPqxObject *lResult = pReference;
    if (pReference->IsContentLoaded() || pReference->LoadContent() != 0) {
        lResult = pReference->Clone(1, nullptr);
        if (lResult && pClass.IsValid() && !lResult->Is(pClass)) {
            lResult->Destroy();
            lResult = nullptr;
        }
        if (!lResult)
            return nullptr;
        lResult->SetInitialName(pName);
        lResult->SetName(pName);
    }
    KPqxClassTemplates::Apply(pTemplates, lResult, pPlans);
    return lResult;
}

KPqxObject *CreateOrReuseObject(KPqxSdkManager *pManager, const KString &pName, KPqxObject *pReference,
                                const KPqxClassId &pClass, const KPqxClassTemplateMap &pTemplates,
                                KPqxClassTemplates::Plans *pPlans)
{
    if (KPqxObject *lReused = Reuse(pReference, KPqxClassId(), pName, pTemplates, pPlans))
        return lReused;
    if (!pManager || !pClass.IsValid())
        return nullptr;
    // Through the manager, so that the object carries the class as its run-time class (a class
    // registered for an unknown type makes plain objects).
    KPqxObject *lNew = pManager->CreateObject(pClass, pName);
    if (lNew && !lNew->Is(KPqxObject::ClassId)) {
        lNew->Destroy();
        lNew = nullptr;
    }
    KPqxClassTemplates::Apply(pTemplates, lNew, pPlans);
    return lNew;
}

KPqxObject *CreateNamed(KPqxSdkManager *pManager, const KString &pName, const char *pClassName,
                        const KPqxClassId &pClass, KPqxObject *(*pCreate)(KPqxSdkManager *, const char *))
{
    if (!pManager)
        return nullptr;
    const KPqxClassId lNamed = pClassName && *pClassName ? pManager->FindClass(pClassName) : KPqxClassId();
    if (!lNamed.IsValid())
        return pCreate(pManager, pName);
    KPqxObject *lNew = pManager->CreateObject(lNamed, pName);
    if (lNew && !lNew->Is(pClass)) {
        lNew->Destroy();
        lNew = nullptr;
    }
    return lNew;
}

} // namespace pqxsdk_2012_0::KPqxObjectCreation
