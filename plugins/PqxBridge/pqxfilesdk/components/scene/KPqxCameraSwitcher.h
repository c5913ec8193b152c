#pragma once
/// \file KPqxCameraSwitcher.h
/// The node attribute of a camera-switcher node: an animatable index of the active camera and
/// the list of camera names the files keep beside it. The switcher owns the names.

#include "core/memory/KPqxArray.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/string/KString.h"
#include "geometry/KPqxNodeAttribute.h"

namespace pqxsdk_2012_0 {

class KPqxCameraSwitcher : public KPqxObjectOf<KPqxCameraSwitcher, KPqxNodeAttribute>
{
public:
    KPqxCameraSwitcher(KPqxSdkManager *pManager, const char *pName);

    int GetAttributeType() const override { return eCameraSwitcher; }
    /// The node attribute's step, then "Camera Index".
    bool ConstructProperties(bool pForceSet) override;
    /// From another switcher: its names (copies of their own) replace this one's, after the
    /// object copy.
    KPqxObject &Copy(const KPqxObject &pOther) override;

    int GetCameraIndex() const;
    /// With the inherited-value check.
    void SetCameraIndex(int pIndex);

    /// Appends a copy of the text; a null text adds nothing.
    void AddCameraName(const char *pName);
    int GetCameraNameCount() const;
    /// Null outside [0, count).
    const char *GetCameraName(int pIndex) const;
    /// Deletes every name, last first; the count becomes 0.
    void ClearCameraNames();

    KPqxTypedProperty<int, ePqxInt> CameraIndex;

protected:
    ~KPqxCameraSwitcher() override;
    template <typename T>
    friend void KPqxDelete(T *);
    /// The names go first.
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    KPqxArray<KString *> mCameraNames;
};

} // namespace pqxsdk_2012_0
