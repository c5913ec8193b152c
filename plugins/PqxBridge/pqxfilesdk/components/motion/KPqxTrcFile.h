#pragma once
/// \file KPqxTrcFile.h
/// The TRC marker file: tab-separated text with a three-line header, a line of marker names, a
/// line of coordinate labels and one line per frame holding the frame number, the time and an
/// X/Y/Z triple per marker; an occluded marker has three empty fields. Positions are written in
/// millimetres.

#include "motion/KPqxMotionFile.h"
#include "motion/KPqxMotionTextFile.h"

namespace pqxsdk_2012_0 {

class KPqxTrcFile : public KPqxMotionTextFile, public KPqxMotionFile
{
public:
    KPqxTrcFile();

    bool Open(const char *pPath, const char *pMode) override { return KPqxMotionTextFile::Open(pPath, pMode); }
    bool Close() override { return KPqxMotionTextFile::Close(); }
    /// Types 3 and 4; units "m", "cm" and "mm" give the scale into centimetres.
    bool ReadHeader(int &outMarkerCount, KTime &outStart, int &outFrameCount, double &outFrameRate,
                    double &outUnitScale) override;
    bool ReadNames(std::vector<KString> &ioNames, bool pActorPrefix) override;
    /// A triple with an empty or unreadable field is kept as an occluded sample, so every marker
    /// keeps its place in the frame.
    bool ReadFrame(std::vector<KPqxVector4> &ioFrame, int pMarkerCount, KTime &ioTime, int &ioNumber,
                   KTime pPeriod, bool pExactZeroAsOccluded) override;
    bool ReadEnd() override { return true; }
    void WriteHeader(int pMarkerCount, KTime pStart, int pFrameCount, double pFrameRate, double pScale) override;
    void WriteNames(const std::vector<KString> &pNames) override;
    void WriteFrame(const KPqxVector4 *pSamples, int pCount, KTime pTime, int pNumber) override;
    void WriteEnd() override {}
    bool WriteOk() override { return Flush(); }

private:
    /// The next word, continuing on the following lines when the current one has none left.
    bool ReadWordOverLines(KString &outWord);
    bool ReadKeyword(const char *pKeyword);
};

} // namespace pqxsdk_2012_0
