#pragma once
/// \file KPqxNull.h
/// The node attribute of an empty transform (a locator), drawn at a size with a look.

#include "core/objects/KPqxObjectOf.h"
#include "geometry/KPqxNodeAttribute.h"

namespace pqxsdk_2012_0 {

class KPqxNull : public KPqxObjectOf<KPqxNull, KPqxNodeAttribute>
{
public:
    KPqxNull(KPqxSdkManager *pManager, const char *pName);

    int GetAttributeType() const override { return eNull; }
    KStringList GetTypeFlags() const override;
    /// The node attribute's step, then "Size" and "Look".
    bool ConstructProperties(bool pForceSet) override;
    /// The object's construction; a new null (no source) then takes its defaults.
    bool Construct(const KPqxObject *pFrom) override;
    /// "Size" and "Look" back to their defaults, then the object copy from a null.
    KPqxObject &Copy(const KPqxObject &pOther) override;

    /// "Size" 100 and "Look" 1 with the inherited-value check.
    void Reset();
    static double GetDefaultSize() { return 100.0; }

    KPqxTypedProperty<double, ePqxDouble> Size;
    KPqxTypedProperty<int, ePqxEnum> Look;

protected:
    ~KPqxNull() override;
    template <typename T>
    friend void KPqxDelete(T *);
};

} // namespace pqxsdk_2012_0
