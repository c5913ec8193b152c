#pragma once
/// \file KPqxC3dFormat.h
/// The C3D motion-capture reader and writer on the motion bases. The reader adds the file's
/// "TIMECODES" to the import start; the writer refuses a frame range beyond the file's 16-bit
/// frame numbers and warns of points it had to write as invalid.

#include "motion/KPqxReaderMotionBase.h"
#include "motion/KPqxWriterMotionBase.h"

namespace pqxsdk_2012_0 {

class KPqxC3dFile;

class KPqxReaderC3d : public KPqxReaderMotionBase
{
public:
    KPqxReaderC3d(KPqxSdkManager &pManager, int pId);

    KPqxMotionFile *CreateMotionFile(const char *pFileName) override;
    /// Optical segments, holding the last valid position and actor prefixes on; the file's
    /// timecode added to the start.
    bool SetReadOptionDefaults() override;

private:
    KPqxC3dFile *mFile = nullptr;
};

class KPqxWriterC3d : public KPqxWriterMotionBase
{
public:
    KPqxWriterC3d(KPqxSdkManager &pManager, int pId);

    KPqxMotionFile *CreateMotionFile(const char *pFileName) override;
    bool SetWriteOptionDefaults() override;
    /// False with writer error 6 when the first or last frame number would pass 65535.
    bool PreprocessScene(KPqxScene &pScene) override;
    bool PostprocessScene(KPqxScene &pScene) override;

private:
    int mOutOfRange = 0;
};

} // namespace pqxsdk_2012_0
