#pragma once
/// \file KPqxTrcFormat.h
/// The TRC motion-capture reader and writer: the optical marker reader and writer with a TRC
/// file and TRC option defaults.

#include "motion/KPqxReaderMotionBase.h"
#include "motion/KPqxWriterMotionBase.h"

namespace pqxsdk_2012_0 {

class KPqxReaderTrc : public KPqxReaderMotionBase
{
public:
    KPqxReaderTrc(KPqxSdkManager &pManager, int pId);
    KPqxMotionFile *CreateMotionFile(const char *pFileName) override;
    /// Markers as optical segments, occluded samples held at their last position. A time-code
    /// file beside the TRC file is neither asked for nor loaded, so the start stays the header's.
    bool SetReadOptionDefaults() override;
};

class KPqxWriterTrc : public KPqxWriterMotionBase
{
public:
    KPqxWriterTrc(KPqxSdkManager &pManager, int pId);
    KPqxMotionFile *CreateMotionFile(const char *pFileName) override;
    /// Gaps are not written as valid data; positions are the local ones.
    bool SetWriteOptionDefaults() override;
};

} // namespace pqxsdk_2012_0
