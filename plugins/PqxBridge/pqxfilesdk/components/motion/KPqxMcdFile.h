#pragma once
/// \file KPqxMcdFile.h
/// The MCD and AOA marker file: a header line "frames = n markers = m Hz = r", found after any
/// free text, then one line "x y z" per marker and frame. The file holds neither names nor
/// occlusion: markers are named "Marker1", "Marker2", … and all-zero positions may be taken as
/// occluded.

#include "motion/KPqxMotionFile.h"
#include "motion/KPqxMotionTextFile.h"

namespace pqxsdk_2012_0 {

class KPqxMcdFile : public KPqxMotionTextFile, public KPqxMotionFile
{
public:
    KPqxMcdFile();

    bool Open(const char *pPath, const char *pMode) override { return KPqxMotionTextFile::Open(pPath, pMode); }
    bool Close() override { return KPqxMotionTextFile::Close(); }
    bool ReadHeader(int &outMarkerCount, KTime &outStart, int &outFrameCount, double &outFrameRate,
                    double &outUnitScale) override;
    bool ReadNames(std::vector<KString> &ioNames, bool pActorPrefix) override;
    bool ReadFrame(std::vector<KPqxVector4> &ioFrame, int pMarkerCount, KTime &ioTime, int &ioNumber,
                   KTime pPeriod, bool pExactZeroAsOccluded) override;
    bool ReadEnd() override { return true; }
    void WriteHeader(int pMarkerCount, KTime pStart, int pFrameCount, double pFrameRate, double pScale) override;
    void WriteNames(const std::vector<KString> &) override {}
    void WriteFrame(const KPqxVector4 *pSamples, int pCount, KTime pTime, int pNumber) override;
    void WriteEnd() override {}
    bool WriteOk() override { return Flush(); }

    int GetMarkerCount() const { return mMarkerCount; }

private:
    bool ReadKeyword(const char *pKeyword);

    int mMarkerCount = 0;
};

} // namespace pqxsdk_2012_0
