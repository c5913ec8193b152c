/*
 * Defines the clip's thirteen properties from a row table and passes its file names on to the
 * objects that use it. Names travel in two ways: a setter stores the name and then hands it to the
 * first file texture, while a new connection makes the clip push its current names to the texture
 * or light just connected. The relative name, the original name and two flags are plain members
 * outside the property table, so copying them takes assignments of its own.
 */
#include "scene/KPqxVideo.h"

#include "core/values/KPqxDataType.h"
#include "geometry/KPqxFileTexture.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxPropertyRows.h"

#include <array>
#include <cstring>
#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

// Entries stand in the order of EInterlaceMode, since the stored property value is the index: 3 is
// HalfOdd. The row carries no count, so the null marks the end.
const char *const s_aVideoInterlaceModes[] = {"None",     "Fields",  "HalfEven",    "HalfOdd",
                                              "FullEven", "FullOdd", "FullEvenOdd", nullptr};
const char *const s_aVideoAccessModes[] = {"Disk", "Memory", "DiskAsync", nullptr};
const char *const s_aVideoErrorTexts[] = {"Error"};

// Row i describes the handle at index i in VideoHandles, so a row added, removed or moved here
// needs the same change there.
const KPqxPropertyRow s_aVideoRows[] = {
    {"FrameRate", &DTNumber, {0.0}, 0, nullptr},
    {"LastFrame", &DTInteger, {0}, 0, nullptr},
    {"Width", &DTInteger, {0}, 0, nullptr},
    {"Height", &DTInteger, {0}, 0, nullptr},
    {"Path", &DTXRefUrl, {0}, 0, nullptr},
    {"StartFrame", &DTInteger, {0}, 0, nullptr},
    {"StopFrame", &DTInteger, {0}, 0, nullptr},
    {"PlaySpeed", &DTNumber, {0.0}, 0, nullptr},
    {"Offset", &DTTime, {0}, 0, nullptr},
    {"InterlaceMode", &DTEnum, {0}, 0, s_aVideoInterlaceModes},
    {"FreeRunning", &DTBool, {0}, 0, nullptr},
    {"Loop", &DTBool, {0}, 0, nullptr},
    {"AccessMode", &DTEnum, {0}, 0, s_aVideoAccessModes},
};
constexpr int s_nVideoRows = static_cast<int>(std::size(s_aVideoRows));
// A shorter handle list would still compile, with null pointers filling the array, so a changed
// row count is made to stop the build here.
static_assert(s_nVideoRows == 13);

std::array<KPqxProperty *, s_nVideoRows> VideoHandles(KPqxVideo &pVideo)
{
    return {&pVideo.FrameRate,  &pVideo.LastFrame, &pVideo.Width,         &pVideo.Height,      &pVideo.Path,
            &pVideo.StartFrame, &pVideo.StopFrame, &pVideo.PlaySpeed,     &pVideo.Offset,      &pVideo.InterlaceMode,
            &pVideo.FreeRunning, &pVideo.Loop,     &pVideo.AccessMode};
}

} // namespace

KPqxVideo::KPqxVideo(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
{
}

KPqxVideo::~KPqxVideo() = default;

KPqxError &KPqxVideo::GetError()
{
    static KPqxError s_oVideoError(s_aVideoErrorTexts, static_cast<int>(std::size(s_aVideoErrorTexts)));
    return s_oVideoError;
}

KStringList KPqxVideo::GetTypeFlags() const
{
    KStringList lFlags;
    lFlags.Add("Clip");
    return lFlags;
}

bool KPqxVideo::ConstructProperties(bool pForceSet)
{
    KPqxObject::ConstructProperties(pForceSet);
    KPqxDefinePropertyRows(this, VideoHandles(*this).data(), s_aVideoRows, s_nVideoRows, pForceSet);
    return true;
}

bool KPqxVideo::Construct(const KPqxObject *pFrom)
{
    const bool lDone = KPqxObject::Construct(pFrom);
    Reset();
    return lDone;
}

void KPqxVideo::Reset()
{
    mUseMipMap = false;
    mOriginalFormat = true;
    mOriginalFilename = "";
}

bool KPqxVideo::SetFileName(const char *pName)
{
    if (!pName || !*pName)
        return false;
    // This early return is what ends the exchange when a texture hands the same name back.
    if (std::strcmp(Path.Get().BufferConst(), pName) == 0)
        return true;
    // Path must be stored before the texture is called, because the comparison above reads it.
    Path.Set(KString(pName));
    // The texture stores the name and, finding it on this clip already, does not call back.
    if (KPqxFileTexture *lTexture = GetFileTexture(0))
        lTexture->SetFileName(pName);
    return true;
}

bool KPqxVideo::SetRelativeFileName(const char *pName)
{
    if (!pName || !*pName)
        return false;
    if (std::strcmp(mRelativeFileName.BufferConst(), pName) == 0)
        return true;
    mRelativeFileName = pName;
    if (KPqxFileTexture *lTexture = GetFileTexture(0))
        lTexture->SetRelativeFileName(mRelativeFileName.BufferConst());
    return true;
}

KPqxFileTexture *KPqxVideo::GetFileTexture(int pIndex) const
{
    // A negative index is answered here and never reaches the property lookup.
    return pIndex < 0 ? nullptr : RootProperty.GetDstObject<KPqxFileTexture>(pIndex);
}

bool KPqxVideo::ConnectNotify(const KPqxConnectEvent &pEvent)
{
    // Only a source connection of this clip made on another object's root property.
    if (pEvent.GetType() == KPqxConnectEvent::eConnected && pEvent.GetDirection() == 0 &&
        pEvent.GetSrc() == RootProperty && pEvent.GetDst().IsRoot()) {
        KPqxObject *lUser = pEvent.GetDst().GetPqxObject();
        if (KPqxFileTexture *lTexture = KPqxCast<KPqxFileTexture>(lUser)) {
            // Either name call leaves the texture's name alone when the clip's is empty.
            lTexture->SetFileName(Path.Get().BufferConst());
            lTexture->SetRelativeFileName(mRelativeFileName.BufferConst());
            lTexture->SetMediaName(GetName());
        } else if (KPqxLight *lLight = KPqxCast<KPqxLight>(lUser)) {
            // A light gets the absolute name only, and gets it even when empty, as its property is
            // set directly.
            lLight->FileName.Set(Path.Get());
        }
    }
    return KPqxObject::ConnectNotify(pEvent);
}

KPqxObject &KPqxVideo::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    KPqxObject::Copy(pOther);
    const KPqxVideo &lOther = static_cast<const KPqxVideo &>(pOther);
    mUseMipMap = lOther.mUseMipMap;
    mOriginalFormat = lOther.mOriginalFormat;
    mOriginalFilename = lOther.mOriginalFilename;
    // The name is assigned directly, since SetRelativeFileName would reject an empty one and call
    // the first texture.
    mRelativeFileName = lOther.mRelativeFileName;
    return *this;
}

} // namespace pqxsdk_2012_0
