/*
 * Replaces disk access with a MotionScript that the test owns. The reader and the writer each make
 * a ScriptedMotionFile in CreateMotionFile, and all of them hold the script by reference. What a
 * test sets beforehand is therefore what the file's calls return, and what was written can still
 * be inspected after the file is gone. The script must outlive every reader, writer and file made
 * from it.
 */
#pragma once
// A motion file that serves a header, names and frames from a script and records every write,
// so that the motion reader and writer bases are tested without a format; and a reader and a
// writer of the bases that make their files from one script.
#include "motion/KPqxMotionFile.h"
#include "motion/KPqxReaderMotionBase.h"
#include "motion/KPqxWriterMotionBase.h"

#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

struct MotionScript
{
    using Frame = std::vector<KPqxVector4>;

    // Reading.
    bool mOpens = true;
    bool mHeaderOk = true;
    // The counts are served as set and not derived from mNames or mFrames, so a header can
    // announce 5 frames while mFrames holds 2.
    int mMarkerCount = 0;
    KTime mStart;
    int mFrameCount = 0;
    double mFrameRate = 0.0;
    double mUnitScale = 1.0;
    bool mNamesOk = true;
    std::vector<std::string> mNames;
    /// Served in order; a read past them fails.
    std::vector<Frame> mFrames;
    bool mEndOk = true;

    // Writing.
    struct Header
    {
        int mMarkerCount;
        KTime mStart;
        int mFrameCount;
        double mFrameRate;
        double mScale;
    };
    struct WrittenFrame
    {
        Frame mSamples;
        KTime mTime;
        int mNumber;
    };
    // Records are only appended, so a script used for two writes holds both, in order.
    std::vector<Header> mHeaders;
    std::vector<std::vector<std::string>> mWrittenNames;
    std::vector<WrittenFrame> mWrittenFrames;
    int mEnds = 0;
    bool mWriteOk = true;
    bool mCloseOk = true;
};

class ScriptedMotionFile : public KPqxMotionFile
{
public:
    explicit ScriptedMotionFile(MotionScript &pScript)
        : mScript(pScript)
    {
    }
    bool Open(const char *, const char *) override { return mScript.mOpens; }
    bool Close() override { return mScript.mCloseOk; }
    bool ReadHeader(int &outMarkerCount, KTime &outStart, int &outFrameCount, double &outFrameRate,
                    double &outUnitScale) override
    {
        // Reading the header again on the same file rewinds to the first frame. The outputs below
        // are filled even when mHeaderOk is false.
        mNextFrame = 0;
        outMarkerCount = mScript.mMarkerCount;
        outStart = mScript.mStart;
        outFrameCount = mScript.mFrameCount;
        outFrameRate = mScript.mFrameRate;
        outUnitScale = mScript.mUnitScale;
        return mScript.mHeaderOk;
    }
    bool ReadNames(std::vector<KString> &ioNames, bool) override
    {
        // The caller's size stands: with 3 names asked for and 2 scripted, the third keeps its
        // value.
        for (size_t i = 0; i < ioNames.size() && i < mScript.mNames.size(); ++i)
            ioNames[i] = mScript.mNames[i].c_str();
        return mScript.mNamesOk;
    }
    bool ReadFrame(std::vector<KPqxVector4> &ioFrame, int, KTime &, int &, KTime, bool) override
    {
        // With 2 scripted frames the third call fails and leaves ioFrame as it was.
        if (mNextFrame >= mScript.mFrames.size())
            return false;
        // The frame takes the scripted size, whatever the marker count; the time and number
        // arguments stay untouched.
        ioFrame = mScript.mFrames[mNextFrame++];
        return true;
    }
    bool ReadEnd() override { return mScript.mEndOk; }
    void WriteHeader(int pMarkerCount, KTime pStart, int pFrameCount, double pFrameRate, double pScale) override
    {
        // The values follow the member order of Header; swapping the two doubles at the end would
        // still compile.
        mScript.mHeaders.push_back({pMarkerCount, pStart, pFrameCount, pFrameRate, pScale});
    }
    void WriteNames(const std::vector<KString> &pNames) override
    {
        std::vector<std::string> lNames;
        for (const KString &lName : pNames)
            lNames.emplace_back(lName.BufferConst());
        mScript.mWrittenNames.push_back(lNames);
    }
    void WriteFrame(const KPqxVector4 *pSamples, int pCount, KTime pTime, int pNumber) override
    {
        // The samples are copied, so the record does not depend on the caller's buffer; a null
        // pointer gives an empty frame whatever pCount is.
        mScript.mWrittenFrames.push_back(
            {pSamples ? MotionScript::Frame(pSamples, pSamples + pCount) : MotionScript::Frame(), pTime, pNumber});
    }
    void WriteEnd() override { ++mScript.mEnds; }
    bool WriteOk() override { return mScript.mWriteOk; }

private:
    MotionScript &mScript;
    size_t mNextFrame = 0;
};

class ScriptedMotionReader : public KPqxReaderMotionBase
{
public:
    ScriptedMotionReader(KPqxSdkManager &pManager, MotionScript &pScript)
        : KPqxReaderMotionBase(pManager, 0, "Scripted Motion Importer", "TRC")
        , mScript(pScript)
    {
    }
    KPqxMotionFile *CreateMotionFile(const char *pFileName) override
    {
        auto *lFile = new ScriptedMotionFile(mScript);
        // When mOpens is false the file is deleted here and the caller gets null; otherwise the
        // caller gets the only pointer to it.
        if (lFile->Open(pFileName, "r"))
            return lFile;
        delete lFile;
        return nullptr;
    }
    bool SetReadOptionDefaults() override { return true; }

private:
    MotionScript &mScript;
};

class ScriptedMotionWriter : public KPqxWriterMotionBase
{
public:
    ScriptedMotionWriter(KPqxSdkManager &pManager, MotionScript &pScript)
        : KPqxWriterMotionBase(pManager, 0, "Scripted Motion Exporter")
        , mScript(pScript)
    {
    }
    KPqxMotionFile *CreateMotionFile(const char *pFileName) override
    {
        auto *lFile = new ScriptedMotionFile(mScript);
        if (lFile->Open(pFileName, "w"))
            return lFile;
        delete lFile;
        return nullptr;
    }
    bool SetWriteOptionDefaults() override { return true; }
    bool PreprocessScene(KPqxScene &) override { return mPreprocess; }

    // Returned by PreprocessScene, which leaves the scene alone; set it to false to play a failed
    // preprocessing.
    bool mPreprocess = true;

private:
    MotionScript &mScript;
};

} // namespace pqxsdk_2012_0::test
