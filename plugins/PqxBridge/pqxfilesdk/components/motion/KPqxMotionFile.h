#pragma once
/// \file KPqxMotionFile.h
/// One open file of an optical motion-capture format, as the motion reader and writer bases see
/// it: a header, marker names and frames of marker samples. A sample is (x, y, z, w) with w 1.0
/// for an occluded marker and 0.0 for a visible one. The format's file object is made opened by
/// the reader's or writer's `CreateMotionFile` and owned by it; destroying it closes the file.

#include "core/math/KPqxVector.h"
#include "core/string/KString.h"
#include "system/KTime.h"

#include <vector>

namespace pqxsdk_2012_0 {

class KPqxMotionFile
{
public:
    virtual ~KPqxMotionFile() = default;
    /// The C mode: "r" or "w" for the text formats, "rb" or "wb" for binary ones.
    virtual bool Open(const char *pPath, const char *pMode) = 0;
    /// True when a file was open and closed cleanly.
    virtual bool Close() = 0;
    /// The unit scale turns the file's position units into the scene's.
    virtual bool ReadHeader(int &outMarkerCount, KTime &outStart, int &outFrameCount, double &outFrameRate,
                            double &outUnitScale) = 0;
    /// Fills the names in place (as many as the header's markers).
    virtual bool ReadNames(std::vector<KString> &ioNames, bool pActorPrefix) = 0;
    /// Fills the empty frame; the time and number are the format's own running counters.
    virtual bool ReadFrame(std::vector<KPqxVector4> &ioFrame, int pMarkerCount, KTime &ioTime, int &ioNumber,
                           KTime pPeriod, bool pExactZeroAsOccluded) = 0;
    /// True when the file may end here.
    virtual bool ReadEnd() = 0;
    virtual void WriteHeader(int pMarkerCount, KTime pStart, int pFrameCount, double pFrameRate, double pScale) = 0;
    virtual void WriteNames(const std::vector<KString> &pNames) = 0;
    /// Frames are numbered from 1; the samples may be null for none.
    virtual void WriteFrame(const KPqxVector4 *pSamples, int pCount, KTime pTime, int pNumber) = 0;
    virtual void WriteEnd() = 0;
    /// Whether every write so far reached the file.
    virtual bool WriteOk() = 0;
};

} // namespace pqxsdk_2012_0
