#include "readers/KPqxObjectClassLookup.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/objects/KPqxObject.h"
#include "fileio/KPqxFile.h"

#include <cstring>

namespace pqxsdk_2012_0::KPqxObjectClassLookup {
namespace {

/// Object types whose classes plug-ins register under other names.
struct ProceduralDefinition
{
    const char *mType;
    const char *mClass;
};
constexpr ProceduralDefinition cProceduralDefinitions[] = {
    {"KPqxProceduralGeometry", "ORVTProceduralGeometryDefinition"},
    {"KPqxEnvironment", "ORVTEnvironmentDefinition"},
    {"KPqxSwatchScene", "ORVTSwatchSceneDefinition"},
};

/// The file error "Invalid data".
constexpr int cInvalidData = 10;

} // namespace

KPqxClassId FindOrRegister(const char *pType, const char *pSubType, KPqxSdkManager &pManager)
{
    const char *lType = pType ? pType : "";
    const char *lSubType = pSubType ? pSubType : "";
    for (const ProceduralDefinition &lDefinition : cProceduralDefinitions)
        if (std::strcmp(lType, lDefinition.mType) == 0) {
            const KPqxClassId lClass = pManager.FindClass(lDefinition.mClass);
            if (lClass.IsValid())
                return lClass;
        }
    for (const KPqxClassId &lClass :
         {pManager.FindClassByPqxFileType(lType, lSubType), pManager.FindClass(lSubType), pManager.FindClass(lType)})
        if (lClass.IsValid())
            return lClass;
    if (std::strlen(lType) > cMaxNameLength || std::strlen(lSubType) > cMaxNameLength ||
        !pManager.CountReadRegisteredClass(cMaxClasses))
        return KPqxClassId();
    KString lName(lType);
    lName += "_";
    lName += lSubType;
    return pManager.RegisterClass(lName, KPqxObject::ClassId, KPqxObject::Allocate, lType, lSubType);
}

KPqxClassId FindOrRegister(const char *pType, const char *pSubType, KPqxSdkManager &pManager, KPqxFile *pFile,
                           bool &pRefusalReported)
{
    const KPqxClassId lClass = FindOrRegister(pType, pSubType, pManager);
    if (!lClass.IsValid() && pFile && !pRefusalReported) {
        pFile->GetError().SetLastErrorID(cInvalidData);
        pRefusalReported = true;
    }
    return lClass;
}

} // namespace pqxsdk_2012_0::KPqxObjectClassLookup
