#pragma once
/// \file KPqxVideo.h
/// A clip of moving pictures (or one picture) that textures and lights draw their pixels from:
/// where its file lies, how it plays, its picture size, its interlacing and how it is read. The
/// clip keeps the file names of the objects that use it in step with its own: a file texture
/// takes its names and its name as media name when connected, a light its file name.

#include "core/objects/KPqxObjectOf.h"
#include "fileio/KPqxError.h"
#include "system/KTime.h"

namespace pqxsdk_2012_0 {

class KPqxFileTexture;

class KPqxVideo : public KPqxObjectOf<KPqxVideo, KPqxObject>
{
public:
    enum EInterlaceMode
    {
        eNone = 0,
        eFields = 1,
        eHalfEven = 2,
        eHalfOdd = 3,
        eFullEven = 4,
        eFullOdd = 5,
        eFullEvenOdd = 6
    };
    enum EAccessMode
    {
        eDisk = 0,
        eMemory = 1,
        eDiskAsync = 2
    };

    KPqxVideo(KPqxSdkManager *pManager, const char *pName);

    KStringList GetTypeFlags() const override;
    bool ConstructProperties(bool pForceSet) override;
    /// The object's construction, then the values of `Reset` (also for a clone, which copies after).
    bool Construct(const KPqxObject *pFrom) override;
    /// A file texture connected to the clip takes its names and its name as media name; a light
    /// takes its file name.
    bool ConnectNotify(const KPqxConnectEvent &pEvent) override;
    /// The object copy from another clip, then both flags and both texts; no texture is told.
    KPqxObject &Copy(const KPqxObject &pOther) override;

    /// The error holder all clips share; nothing sets it.
    static KPqxError &GetError();
    static int GetLastErrorID() { return GetError().GetLastErrorID(); }
    static const char *GetLastErrorString() { return GetError().GetLastErrorString(); }

    /// The absolute file name ("Path"); a new one passes on to the first file texture. False,
    /// with nothing changed, for a null or empty name.
    bool SetFileName(const char *pName);
    KString GetFileName() const { return Path.Get(); }
    /// The file name relative to the document; a new one passes on to the first file texture.
    /// False, with nothing changed, for a null or empty name.
    bool SetRelativeFileName(const char *pName);
    const char *GetRelativeFileName() const { return mRelativeFileName.BufferConst(); }

    void SetUseMipMap(bool pUseMipMap) { mUseMipMap = pUseMipMap; }
    bool GetUseMipMap() const { return mUseMipMap; }
    void SetOriginalFormat(bool pOriginalFormat) { mOriginalFormat = pOriginalFormat; }
    bool GetOriginalFormat() const { return mOriginalFormat; }
    /// Null stores the empty text.
    void SetOriginalFilename(const char *pName) { mOriginalFilename = pName ? pName : ""; }
    const char *GetOriginalFilename() const { return mOriginalFilename.BufferConst(); }
    /// "UseMipMap" false, "OriginalFormat" true, "OriginalFilename" empty; the relative file name
    /// and the properties stay.
    void Reset();

    double GetFrameRate() const { return FrameRate.Get(); }
    int GetLastFrame() const { return LastFrame.Get(); }
    int GetWidth() const { return Width.Get(); }
    int GetHeight() const { return Height.Get(); }
    int GetStartFrame() const { return StartFrame.Get(); }
    void SetStartFrame(int pFrame) { StartFrame.Set(pFrame); }
    int GetStopFrame() const { return StopFrame.Get(); }
    void SetStopFrame(int pFrame) { StopFrame.Set(pFrame); }
    double GetPlaySpeed() const { return PlaySpeed.Get(); }
    void SetPlaySpeed(double pSpeed) { PlaySpeed.Set(pSpeed); }
    KTime GetOffset() const { return Offset.Get(); }
    void SetOffset(KTime pOffset) { Offset.Set(pOffset); }
    bool GetFreeRunning() const { return FreeRunning.Get(); }
    void SetFreeRunning(bool pFreeRunning) { FreeRunning.Set(pFreeRunning); }
    bool GetLoop() const { return Loop.Get(); }
    void SetLoop(bool pLoop) { Loop.Set(pLoop); }
    EInterlaceMode GetInterlaceMode() const { return static_cast<EInterlaceMode>(InterlaceMode.Get()); }
    void SetInterlaceMode(EInterlaceMode pMode) { InterlaceMode.Set(static_cast<int>(pMode)); }
    EAccessMode GetAccessMode() const { return static_cast<EAccessMode>(AccessMode.Get()); }
    void SetAccessMode(EAccessMode pMode) { AccessMode.Set(static_cast<int>(pMode)); }

    /// The file texture at that index among the clip's destinations; null when there is none.
    KPqxFileTexture *GetFileTexture(int pIndex) const;

    // The property handles in the order of definition.
    KPqxTypedProperty<double, ePqxDouble> FrameRate;
    KPqxTypedProperty<int, ePqxInt> LastFrame;
    KPqxTypedProperty<int, ePqxInt> Width;
    KPqxTypedProperty<int, ePqxInt> Height;
    KPqxTypedProperty<KString, ePqxString> Path;
    KPqxTypedProperty<int, ePqxInt> StartFrame;
    KPqxTypedProperty<int, ePqxInt> StopFrame;
    KPqxTypedProperty<double, ePqxDouble> PlaySpeed;
    KPqxTypedProperty<KTime, ePqxTime> Offset;
    KPqxTypedProperty<int, ePqxEnum> InterlaceMode;
    KPqxTypedProperty<bool, ePqxBool> FreeRunning;
    KPqxTypedProperty<bool, ePqxBool> Loop;
    KPqxTypedProperty<int, ePqxEnum> AccessMode;

protected:
    ~KPqxVideo() override;
    template <typename T>
    friend void KPqxDelete(T *);

private:
    bool mUseMipMap = false;
    bool mOriginalFormat = true;
    KString mOriginalFilename;
    KString mRelativeFileName;
};

} // namespace pqxsdk_2012_0
