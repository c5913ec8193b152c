#pragma once
/// \file KPqxFileHeaderInfo.h
/// The header information of a native file, shared by the importer, the exporter and the
/// native readers and writers: the version asked for or found, the scene's default render
/// resolution, the creation time stamp and the creator.

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

class KPqxFile;

struct KPqxDefaultRenderResolution
{
    bool mIsOK = false;
    KString mCameraName;
    KString mResolutionMode;
    double mResolutionW = 0.0;
    double mResolutionH = 0.0;
};

/// A creation time stamp in local time; the month and day count from 1.
struct KPqxFileTimeStamp
{
    int mYear = 0;
    int mMonth = 0;
    int mDay = 0;
    int mHour = 0;
    int mMinute = 0;
    int mSecond = 0;
    int mMillisecond = 0;
};

class KPqxFileHeaderInfo
{
public:
    KPqxFileHeaderInfo() = default;
    virtual ~KPqxFileHeaderInfo() = default;
    /// Flags false, texts empty, numbers 0.
    virtual void Reset();
    /// Run after the header extension was read: true here.
    virtual bool IsValid(KPqxFile *pFile);

    KPqxDefaultRenderResolution mDefaultRenderResolution;
    int mFileVersion = 0;
    bool mCreationTimeStampPresent = false;
    KPqxFileTimeStamp mCreationTimeStamp;
    KString mCreator;
    bool mIOPlugin = false;
    bool mPLE = false;
};

} // namespace pqxsdk_2012_0
