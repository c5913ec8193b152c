#pragma once
/// \file KPqxC3dFile.h
/// A C3D file as the motion reader and writer bases see it: the header block, the POINT
/// parameters (labels, units, screen axes) and one data record of points per frame. Positions
/// leave and enter in centimetres with the file's axes mapped to the scene's.

#include "motion/KPqxC3dFileBase.h"
#include "motion/KPqxMotionFile.h"

namespace pqxsdk_2012_0 {

class KPqxC3dFile : public KPqxC3dFileBase, public KPqxMotionFile
{
public:
    /// The word limit of integer data: a coordinate beyond it is written as an invalid point,
    /// counted in the counter given (may be null).
    explicit KPqxC3dFile(int *pOutOfRangeCount = nullptr) : mOutOfRangeCount(pOutOfRangeCount) {}

    bool Open(const char *pPath, const char *pMode) override { return OpenFile(pPath, pMode); }
    bool Close() override { return CloseFile(); }
    bool ReadHeader(int &outMarkerCount, KTime &outStart, int &outFrameCount, double &outFrameRate,
                    double &outUnitScale) override;
    bool ReadNames(std::vector<KString> &ioNames, bool pActorPrefix) override;
    bool ReadFrame(std::vector<KPqxVector4> &ioFrame, int pMarkerCount, KTime &ioTime, int &ioNumber,
                   KTime pPeriod, bool pExactZeroAsOccluded) override;
    bool ReadEnd() override { return true; }
    void WriteHeader(int pMarkerCount, KTime pStart, int pFrameCount, double pFrameRate, double pScale) override;
    void WriteNames(const std::vector<KString> &pNames) override;
    void WriteFrame(const KPqxVector4 *pSamples, int pCount, KTime pTime, int pNumber) override;
    void WriteEnd() override;
    bool WriteOk() override { return WriteOkSoFar(); }

    /// From the parameter section's start: the first four words of "TIMECODES" (hours, minutes,
    /// seconds, frames). The read position is restored; false when there is none.
    bool ReadTimecode(int outParts[4]);
    /// The frame number of a start time at a rate, rounded half up.
    static int64_t FirstFrameNumber(KTime pStart, double pRate);

private:
    void ApplyUnits(const KPqxC3dValue &pValue);
    void ApplyScreenAxis(const KPqxC3dValue &pValue, int pEntry);
    void AddLabels(const KPqxC3dValue &pValue, std::vector<KString> &ioNames, size_t &ioNext);
    void RestorePosition(off_t pPosition);

    int *mOutOfRangeCount = nullptr;
    KPqxC3dPatch mDataStartParameter;
};

} // namespace pqxsdk_2012_0
