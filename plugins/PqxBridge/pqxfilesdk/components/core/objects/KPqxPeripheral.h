#pragma once
/// \file KPqxPeripheral.h
/// Where a document puts the content of its objects while it is unloaded, and takes it back.

namespace pqxsdk_2012_0 {

class KPqxObject;

class KPqxPeripheral
{
public:
    virtual ~KPqxPeripheral() = default;
    /// Takes the object's content away; false refuses.
    virtual bool UnloadContentOf(KPqxObject *pObject) = 0;
    /// Gives the object its content back; false refuses.
    virtual bool LoadContentOf(KPqxObject *pObject) = 0;
};

} // namespace pqxsdk_2012_0
