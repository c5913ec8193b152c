#pragma once
/// \file KPqxObjectCreation.h
/// The object an object record of a newer native file stands for: a clone of
/// the object its reference names (loaded when it can be), that very object
/// when its content cannot be loaded, else a new one; the class template is
/// applied to whichever it is.

#include "core/manager/KPqxSdkManager.h"
#include "core/objects/KPqxObject.h"
#include "readers/KPqxClassTemplates.h"

namespace pqxsdk_2012_0::KPqxObjectCreation {

/// The reference's clone (named after the record) when its content is or can be
/// loaded, the reference itself when it cannot be, with the template applied;
/// null without a reference, for a reference not of the class (an empty class
/// takes any), or when the clone fails or is of another class (the dropped
/// clone destroyed).
KPqxObject *Reuse(KPqxObject *pReference, const KPqxClassId &pClass, const KString &pName,
                  const KPqxClassTemplateMap &pTemplates, KPqxClassTemplates::Plans *pPlans = nullptr);

/// The object of the class id: reused as above, else created under the name;
/// null when the class makes no object. The template is applied through the plans when given.
KPqxObject *CreateOrReuseObject(KPqxSdkManager *pManager, const KString &pName, KPqxObject *pReference,
                                const KPqxClassId &pClass, const KPqxClassTemplateMap &pTemplates,
                                KPqxClassTemplates::Plans *pPlans = nullptr);

/// An object of the class named (it must derive from the class T; an object of
/// another one is destroyed and null answered), or made by T's own creation
/// when no class has that name.
KPqxObject *CreateNamed(KPqxSdkManager *pManager, const KString &pName, const char *pClassName,
                        const KPqxClassId &pClass, KPqxObject *(*pCreate)(KPqxSdkManager *, const char *));

/// The object of class T for a record: reused as above, else new (of the class
/// named when one is, else of T), with the template applied.
template <typename T>
T *CreateOrReuse(KPqxSdkManager *pManager, const KString &pName, KPqxObject *pReference,
                 const KPqxClassTemplateMap &pTemplates, const char *pClassName)
{
    if (KPqxObject *lReused = Reuse(pReference, T::ClassId, pName, pTemplates))
        return static_cast<T *>(lReused);
    KPqxObject *lNew = CreateNamed(
        pManager, pName, pClassName, T::ClassId,
        [](KPqxSdkManager *pOwner, const char *pObjectName) -> KPqxObject * { return T::Create(pOwner, pObjectName); });
    KPqxClassTemplates::Apply(pTemplates, lNew);
    return static_cast<T *>(lNew);
}

} // namespace pqxsdk_2012_0::KPqxObjectCreation
