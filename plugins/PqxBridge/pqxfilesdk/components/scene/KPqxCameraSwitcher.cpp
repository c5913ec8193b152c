/*
 * Keeps an animatable camera index beside an ordered list of camera names. The index is a
 * property, while the names are heap strings that the object owns, so copying and teardown handle
 * them separately from the base class.
 */
#include "scene/KPqxCameraSwitcher.h"

#include "core/values/KPqxDataType.h"

namespace pqxsdk_2012_0 {

KPqxCameraSwitcher::KPqxCameraSwitcher(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
{
}

KPqxCameraSwitcher::~KPqxCameraSwitcher()
{
    // Destruct has emptied the list unless the object never reached it.
    ClearCameraNames();
}

void KPqxCameraSwitcher::Destruct(bool pRecursive, bool pDependents)
{
    ClearCameraNames();
    KPqxNodeAttribute::Destruct(pRecursive, pDependents);
}

bool KPqxCameraSwitcher::ConstructProperties(bool pForceSet)
{
    KPqxNodeAttribute::ConstructProperties(pForceSet);
    bool lFound = false;
    CameraIndex = KPqxProperty::CreateOnObject(this, DTInteger, "Camera Index", "", true, &lFound);
    // An unforced run leaves a property that already exists alone, so its value survives; a new or
    // forced one gets 1.
    if (pForceSet || !lFound) {
        CameraIndex.ModifyFlag(KPqxProperty::eAnimatable, true);
        CameraIndex.Set(1, false);
    }
    return true;
}

KPqxObject &KPqxCameraSwitcher::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    ClearCameraNames();
    KPqxNodeAttribute::Copy(pOther);
    // The downcast relies on the IsCopyableFrom check above.
    const auto &lOther = static_cast<const KPqxCameraSwitcher &>(pOther);
    for (int i = 0; i < lOther.GetCameraNameCount(); ++i)
        AddCameraName(lOther.GetCameraName(i));
    return *this;
}

int KPqxCameraSwitcher::GetCameraIndex() const
{
    return CameraIndex.Get();
}

void KPqxCameraSwitcher::SetCameraIndex(int pIndex)
{
    CameraIndex.Set(pIndex);
}

void KPqxCameraSwitcher::AddCameraName(const char *pName)
{
    // A null name is skipped and the count stays as it was.
    if (pName)
        mCameraNames.AddNewCopy(KString(pName));
}

int KPqxCameraSwitcher::GetCameraNameCount() const
{
    return mCameraNames.GetCount();
}

const char *KPqxCameraSwitcher::GetCameraName(int pIndex) const
{
    // With three names, 0 to 2 are valid, while -1 and 3 give null.
    if (pIndex < 0 || pIndex >= mCameraNames.GetCount())
        return nullptr;
    return mCameraNames.GetAt(pIndex)->BufferConst();
}

void KPqxCameraSwitcher::ClearCameraNames()
{
    mCameraNames.DeleteAndClear();
}

} // namespace pqxsdk_2012_0
