#pragma once
/// \file KPqxMcdAoaFormat.h
/// The reader and writer of the MCD and AOA motion-capture formats, one class each with a
/// variant flag: true MCD, false AOA. The variants differ in their description and tag only.

#include "motion/KPqxReaderMotionBase.h"
#include "motion/KPqxWriterMotionBase.h"

namespace pqxsdk_2012_0 {

class KPqxReaderMcd : public KPqxReaderMotionBase
{
public:
    KPqxReaderMcd(KPqxSdkManager &pManager, int pId, bool pMcd);
    bool IsMcd() const { return mMcd; }
    KPqxMotionFile *CreateMotionFile(const char *pFileName) override;
    /// Markers as optical segments, all-zero positions occluded and held at the last position.
    bool SetReadOptionDefaults() override;

private:
    bool mMcd;
};

class KPqxWriterMcd : public KPqxWriterMotionBase
{
public:
    KPqxWriterMcd(KPqxSdkManager &pManager, int pId, bool pMcd);
    bool IsMcd() const { return mMcd; }
    KPqxMotionFile *CreateMotionFile(const char *pFileName) override;
    /// Changes nothing; whether positions are the global ones (false when unset).
    bool SetWriteOptionDefaults() override;

private:
    bool mMcd;
};

} // namespace pqxsdk_2012_0
