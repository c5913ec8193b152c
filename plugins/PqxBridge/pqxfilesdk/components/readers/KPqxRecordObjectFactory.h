#pragma once
/// \file KPqxRecordObjectFactory.h
/// What the newer native readers share to make the object of a record: the create-or-reuse
/// member of each class both read (`CreateOrReuse<Name>`, the class name without "KPqx"),
/// the one of a class id, the class templates, and the class of an object type.

#include "core/objects/KPqxClassId.h"
#include "core/string/KString.h"
#include "readers/KPqxCreateOrReuseClasses.h"
#include "readers/KPqxReaderNative7Data.h"

namespace pqxsdk_2012_0 {

class KPqxFile;
class KPqxProperty;
KPQX_CREATE_OR_REUSE_COMMON(KPQX_FORWARD_CLASS)

class KPqxRecordObjectFactory
{
public:
    using ClassTemplateMap = KPqxClassTemplateMap;

#define KPQX_DECLARE(Name) KPQX_DECLARE_CREATE_OR_REUSE(Name)
    KPQX_CREATE_OR_REUSE_COMMON(KPQX_DECLARE)
#undef KPQX_DECLARE
    /// The reference's clone or the reference itself, else a new object of the class id (null
    /// for an empty id or a class that makes none), with the class template applied.
    static KPqxObject *CreateOrReuseObject(KPqxSdkManager *pManager, const KString &pName, KPqxObject *pReference,
                                           const KPqxClassId &pClass, const ClassTemplateMap &pTemplates);
    /// Copies the template of the object's run-time class onto it; false without one.
    static bool ApplyClassTemplate(const ClassTemplateMap &pTemplates, KPqxObject *pObject);
    /// Destroys every template of the map and empties it.
    static void DestroyClassTemplates(ClassTemplateMap &pTemplates);
    /// Whether any of the 16 flag bits is set on the property itself.
    static bool HasLocalFlags(const KPqxProperty &pProperty);

protected:
    /// The class of the object type and sub-type, registered when no class stands for them;
    /// the empty id, with the file's error 10 set once per read, when the registry's limits
    /// refuse a new class.
    KPqxClassId FindOrRegisterClass(const char *pType, const char *pSubType, KPqxSdkManager &pManager, KPqxFile *pFile);

    /// Whether this read reported a class the registry refused.
    bool mClassRefusalReported = false;
};

} // namespace pqxsdk_2012_0
