/*
 * Adds to the plain collection a rule of exclusive membership, checked on the side of the joining
 * object, and defines the properties of references and display layers. The exclusive check runs
 * only in AddMember, before the base class makes the connection.
 */
#include "core/documents/KPqxCollections.h"

#include "core/values/KPqxDataType.h"

namespace pqxsdk_2012_0 {

// Adding an object again to the collection it is already in is refused too, since that collection
// counts among its destinations. To move an object, remove it from the old collection first.
bool KPqxCollectionExclusive::AddMember(KPqxObject *pMember)
{
    // The class of this very collection, so that each class derived from it is exclusive on
    // its own.
    if (!pMember || pMember->RootProperty.GetDstObjectCountOfClass(GetClassId()) > 0)
        return false;
    return KPqxCollection::AddMember(pMember);
}

bool KPqxReference::ConstructProperties(bool pForceSet)
{
    // With pForceSet false, the defaults are meant for properties that do not exist yet.
    ReferenceFilePath.DefineWithDefault(this, DTKString, "ReferenceFilePath", pForceSet, KString());
    ReferenceNameSpace.DefineWithDefault(this, DTKString, "ReferenceNameSpace", pForceSet, KString());
    ReferenceNodeName.DefineWithDefault(this, DTKString, "ReferenceNodeName", pForceSet, KString());
    ReferenceDepth.DefineWithDefault(this, DTInteger, "ReferenceDepth", pForceSet, 0);
    IsLoaded.DefineWithDefault(this, DTBool, "IsLoaded", pForceSet, false);
    IsLocked.DefineWithDefault(this, DTBool, "IsLocked", pForceSet, false);
    IsOriginalProxy.DefineWithDefault(this, DTBool, "IsOriginalProxy", pForceSet, false);
    IsActiveProxy.DefineWithDefault(this, DTBool, "IsActiveProxy", pForceSet, false);
    ProxyManagerName.DefineWithDefault(this, DTKString, "ProxyManagerName", pForceSet, KString());
    ProxyTag.DefineWithDefault(this, DTKString, "ProxyTag", pForceSet, KString());
    return true;
}

bool KPqxDisplayLayer::ConstructProperties(bool pForceSet)
{
    Color.DefineWithDefault(this, DTColor, "Color", pForceSet, pqxDouble3{{0.8, 0.8, 0.8}});
    Show.DefineWithDefault(this, DTBool, "Show", pForceSet, true);
    Freeze.DefineWithDefault(this, DTBool, "Freeze", pForceSet, false);
    LODBox.DefineWithDefault(this, DTBool, "LODBox", pForceSet, false);
    // Runs last, so the layer's own four properties are defined before those of the base step.
    return KPqxObject::ConstructProperties(pForceSet);
}

} // namespace pqxsdk_2012_0
