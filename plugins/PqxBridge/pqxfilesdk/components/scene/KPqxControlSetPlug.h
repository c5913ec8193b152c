#pragma once
/// \file KPqxControlSetPlug.h
/// A control set stored as a scene object: one reference property per mappable character node
/// (every id but 70 to 89, named like the node, user tag id + 1000) and one per effector (named
/// like the effector, user tag id + 1000), whose source objects are the rig's nodes, plus the
/// control-set type and "UseAxis". Connected as a character's source, it is copied into the
/// character's control set. Its property set is fixed when it is made.

#include "core/memory/KPqxArray.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/properties/KPqxProperty.h"
#include "fileio/KPqxError.h"

namespace pqxsdk_2012_0 {

class KPqxControlSetPlug : public KPqxObjectOf<KPqxControlSetPlug, KPqxObject>
{
public:
    KPqxControlSetPlug(KPqxSdkManager *pManager, const char *pName);

    /// The common construction, then the plug's properties (each reusing one of its name);
    /// "UseAxis" becomes true also when it existed.
    bool Construct(const KPqxObject *pFrom) override;
    /// "ControlSetPlug".
    KStringList GetTypeFlags() const override;

    /// The node properties in node-id order, and the effector properties in effector order.
    int GetLinkPropertyCount() const { return mLinkProperties.GetCount(); }
    /// An invalid property out of range.
    KPqxProperty GetLinkProperty(int pIndex) const;
    int GetEffectorPropertyCount() const { return mEffectorProperties.GetCount(); }
    KPqxProperty GetEffectorProperty(int pIndex) const;

    /// Nothing sets it; kept for callers that ask as they ask every object.
    KPqxError &GetError() { return mError; }
    int GetLastErrorID() const { return mError.GetLastErrorID(); }
    const char *GetLastErrorString() const { return mError.GetLastErrorString(); }

    /// "Node", "FK IK", "IK Only".
    KPqxTypedProperty<int, ePqxEnum> ControlSetType;
    KPqxTypedProperty<bool, ePqxBool> UseAxis;
    KPqxProperty Character;

protected:
    ~KPqxControlSetPlug() override = default;

private:
    KPqxArray<KPqxProperty> mLinkProperties;
    KPqxArray<KPqxProperty> mEffectorProperties;
    KPqxError mError;
};

} // namespace pqxsdk_2012_0
