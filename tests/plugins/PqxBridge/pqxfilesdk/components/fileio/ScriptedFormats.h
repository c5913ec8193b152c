/*
 * Register hands the registry two factories and two info functions, and each factory builds a
 * reader or writer around the script that a static pointer names at that moment. The object keeps
 * the script by reference, so data runs both ways: the test fills in the answers beforehand, and
 * the object writes back its log, counts and received values, which can still be read once the
 * object is gone. Set the pointers before anything is created, and let each script outlive the
 * objects made from it. Nothing here clears a log or count, so a script used twice holds both
 * runs.
 */
#pragma once
// A reader and a writer whose behaviour each test sets: version, open, read and write results
// with their codes and texts, statistics, takes, scene information, render resolution and a
// delay. They are registered into a test's manager through `AddReaders`/`AddWriters`; what they
// are asked is logged in call order.
#include "core/documents/KPqxDocumentInfo.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxIO.h"
#include "fileio/KPqxIOPluginRegistry.h"
#include "readers/KPqxReader.h"
#include "readers/KPqxFileStatistics.h"
#include "readers/KPqxTakeInfo.h"
#include "system/KPqxProgress.h"
#include "writers/KPqxWriter.h"

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0::test {

struct ReaderScript
{
    int mMajor = 7, mMinor = 1, mRevision = 0;
    bool mOpens = true;
    // The code and text are recorded only when mOpens is false; a successful open leaves the error
    // alone.
    int mOpenCode = KPqxReader::eFileNotOpened;
    std::string mOpenText = "scripted open refused";
    bool mReads = true;
    int mReadCode = KPqxReader::eFileCorrupted;
    std::string mReadText = "scripted read refused";
    /// When set, a read succeeds only with this password enabled in the import options.
    std::string mPassword;
    bool mReadOptions = true;
    std::vector<std::pair<std::string, int>> mStatistics;
    std::vector<std::string> mTakes;
    /// A scene information object with this original file name is offered when not empty.
    std::string mSceneFileName;
    bool mResolution = false;
    // Slept before each of the four progress steps of a read, so 50 makes a read last at least 200
    // ms; without a progress object there is no delay.
    int mDelayMs = 0;
    std::string mMessage;

    // What the reader was asked.
    std::vector<std::string> mLog;
    int mReadOptionsCalls = 0;
    // Counts the calls of Read, refused ones included; mReads without the underscore is the
    // scripted answer.
    int mReads_ = 0;
    // Stays -1 until the overload with flags is called; opening by name alone or from a stream
    // does not touch it.
    int mOpenFlags = -1;
};

struct WriterScript
{
    bool mCreates = true;
    bool mWrites = true;
    /// A refused write answers true with its code recorded, as the version-7 body does.
    bool mRefusalAnswersTrue = false;
    bool mCloses = true;
    int mWriteCode = KPqxWriter::eOutOfDiskSpace;
    std::string mWriteText = "scripted write refused";
    // Works as in the reader: one sleep before each of four steps, and none without a progress
    // object.
    int mDelayMs = 0;
    std::string mMessage;

    std::vector<std::string> mLog;
    // Taken in FileCreate before the scripted refusal, so it is filled in even when creation
    // fails.
    std::string mVersionAtCreate;
    // The rate and mode are copied at the start of each Write, so they show the last write asked
    // for.
    double mRate = 0.0;
    int mMode = -1;
    // Counts the writers built on this script; destroying one does not lower it.
    int mWriters = 0;
};

class ScriptedReader : public KPqxReader
{
public:
    ScriptedReader(KPqxSdkManager &pManager, KPqxImporter &pImporter, int pId, ReaderScript &pScript)
        : KPqxReader(pManager, pId), mScript(pScript)
    {
        // Read looks for the password in these settings, so they have to come from the importer
        // that the test configures.
        mIOSettings = pImporter.GetIOSettings();
    }
    ~ScriptedReader() override
    {
        // The take records are made by GetTakeInfo and belong to the reader, so they end here one
        // by one; the array holds plain pointers.
        for (int i = 0; i < mTakes.GetCount(); ++i)
            KPqxDelete(mTakes[i]);
        if (mSceneInfo)
            mSceneInfo->Destroy();
    }

    bool GetVersion(int &outMajor, int &outMinor, int &outRevision) override
    {
        outMajor = mScript.mMajor;
        outMinor = mScript.mMinor;
        outRevision = mScript.mRevision;
        return true;
    }
    bool FileOpen(const char *pFileName, unsigned int pFlags) override
    {
        mScript.mOpenFlags = int(pFlags);
        return FileOpen(pFileName);
    }
    // The literal selects the overload taking a name, which ignores its text, so a stream open
    // follows the same script as a file open.
    bool FileOpen(KPqxStream *) override { return FileOpen("stream"); }
    // The other two overloads end here, which gives one "open" in the log per open, whichever way
    // it came.
    bool FileOpen(const char *) override
    {
        mScript.mLog.push_back("open");
        if (!mScript.mOpens) {
            mError.SetLastErrorWithText(mScript.mOpenCode, mScript.mOpenText.c_str());
            return false;
        }
        mOpen = true;
        return true;
    }
    bool FileClose() override
    {
        mOpen = false;
        return true;
    }
    bool IsFileOpen() override { return mOpen; }
    bool GetReadOptions(bool) override
    {
        ++mScript.mReadOptionsCalls;
        mScript.mLog.push_back("options");
        return mScript.mReadOptions;
    }
    // The checks run in a fixed order: progress, message, null document, password, scripted
    // refusal. With both a wrong password and mReads false, the recorded error is therefore
    // eWrongPassword and not mReadCode.
    bool Read(KPqxDocument *pDocument) override
    {
        ++mScript.mReads_;
        mScript.mLog.push_back("read");
        if (mProgress)
            for (int i = 0; i < 4; ++i) {
                if (mScript.mDelayMs)
                    std::this_thread::sleep_for(std::chrono::milliseconds(mScript.mDelayMs));
                // Four steps of 1.0 make 4.0 in all. This reader's SetProgress sets no total,
                // unlike the writer's, so the scale is up to whoever hands the object in.
                mProgress->Update(1.0f, "reading");
            }
        // Set ahead of every refusal below, so a failed read carries the message as well.
        mMessageText = mScript.mMessage.c_str();
        if (!pDocument) {
            mError.SetLastErrorID(eInvalidDocumentHandle);
            return false;
        }
        // An empty scripted password turns the check off. Otherwise both the enable flag and the
        // exact text are needed; with no settings the flag counts as false and the read is
        // refused.
        if (!mScript.mPassword.empty()) {
            const bool lEnabled = mIOSettings && mIOSettings->GetBoolProp("Import|AdvOptGrp|FileFormat|Pqx|Password_Enable", false);
            const KString lGiven = mIOSettings ? mIOSettings->GetStringProp("Import|AdvOptGrp|FileFormat|Pqx|Password", KString())
                                               : KString();
            if (!lEnabled || std::string(lGiven.BufferConst()) != mScript.mPassword) {
                mError.SetLastErrorID(eWrongPassword);
                return false;
            }
        }
        if (!mScript.mReads) {
            mError.SetLastErrorWithText(mScript.mReadCode, mScript.mReadText.c_str());
            return false;
        }
        return true;
    }
    bool GetAxisInfo(KPqxAxisSystem *, KPqxSystemUnit *) override { return true; }
    bool GetStatistics(KPqxStatistics *outStatistics) override
    {
        // The caller's record may be a plain one, which only takes a copy.
        KPqxFileStatistics lItems;
        // The items are gathered in the derived record and then assigned through the base type, so
        // outStatistics must not be null.
        for (const auto &[lName, lCount] : mScript.mStatistics)
            lItems.AddItem(lName.c_str(), lCount);
        *outStatistics = lItems;
        return true;
    }
    bool GetFrameRate(int &outTimeMode) override
    {
        outTimeMode = 6;
        return true;
    }
    // The object is created at the first request and handed out again later. The reader keeps
    // ownership and destroys it, so a caller must not hold it longer than the reader.
    KPqxDocumentInfo *GetSceneInfo() override
    {
        if (mScript.mSceneFileName.empty())
            return nullptr;
        if (!mSceneInfo)
            mSceneInfo = KPqxDocumentInfo::Create(mManager, "scene info");
        // Written at each call, so a name changed in the script between two calls shows up in the
        // same object.
        mSceneInfo->Original_FileName.Set(KString(mScript.mSceneFileName.c_str()));
        return mSceneInfo;
    }
    KPqxArray<KPqxTakeInfo *> *GetTakeInfo() override
    {
        // Each call rebuilds the list from the script, so record pointers taken from an earlier
        // call are dead after this loop.
        for (int i = 0; i < mTakes.GetCount(); ++i)
            KPqxDelete(mTakes[i]);
        mTakes.Clear();
        for (const std::string &lName : mScript.mTakes) {
            KPqxTakeInfo *lTake = KPqxNew<KPqxTakeInfo>();
            lTake->name = lName.c_str();
            mTakes.Add(lTake);
        }
        return &mTakes;
    }
    bool GetDefaultRenderResolution(KString &outCameraName, KString &outResolutionMode, double &outW,
                                    double &outH) override
    {
        // A refusal leaves the four out values as the caller had them.
        if (!mScript.mResolution)
            return false;
        outCameraName = "Producer Perspective";
        outResolutionMode = "Fixed Resolution";
        outW = 640;
        outH = 480;
        return true;
    }
    void SetProgress(KPqxProgress *pProgress) override { mProgress = pProgress; }

private:
    ReaderScript &mScript;
    bool mOpen = false;
    KPqxProgress *mProgress = nullptr;
    KPqxArray<KPqxTakeInfo *> mTakes;
    KPqxDocumentInfo *mSceneInfo = nullptr;
};

class ScriptedWriter : public KPqxWriter
{
public:
    ScriptedWriter(KPqxSdkManager &pManager, KPqxExporter &, int pId, WriterScript &pScript)
        : KPqxWriter(pManager, pId), mScript(pScript)
    {
        ++mScript.mWriters;
    }
    bool FileCreate(const char *) override
    {
        mScript.mLog.push_back("create");
        mScript.mVersionAtCreate = GetFileExportVersion().BufferConst();
        if (!mScript.mCreates) {
            mError.SetLastErrorID(eFileNotCreated);
            return false;
        }
        return true;
    }
    bool FileClose() override
    {
        // A scripted failure records its error and can be repeated, since closing changes no state
        // here.
        if (mScript.mCloses)
            return true;
        mError.SetLastErrorWithText(eUnidentifiedError, "scripted close failed");
        return false;
    }
    // Independent of FileCreate and FileClose, so it answers true even after a refused creation.
    bool IsFileOpen() override { return true; }
    void GetWriteOptions() override { mScript.mLog.push_back("options"); }
    bool Write(KPqxDocument *pDocument) override
    {
        mScript.mLog.push_back("write");
        mScript.mRate = GetResamplingRate();
        mScript.mMode = GetWriteMode();
        if (mProgress)
            for (int i = 0; i < 4; ++i) {
                if (mScript.mDelayMs)
                    std::this_thread::sleep_for(std::chrono::milliseconds(mScript.mDelayMs));
                mProgress->Update(1.0f, "writing");
            }
        mWarnings = mScript.mMessage.c_str();
        if (!pDocument) {
            mError.SetLastErrorID(eInvalidDocumentHandle);
            return false;
        }
        if (!mScript.mWrites) {
            // The error is recorded before the answer is given. When mRefusalAnswersTrue is set,
            // the caller gets true and learns of the refusal only from the error.
            mError.SetLastErrorWithText(mScript.mWriteCode, mScript.mWriteText.c_str());
            return mScript.mRefusalAnswersTrue;
        }
        return true;
    }
    bool PreprocessScene(KPqxScene &) override { return true; }
    bool PostprocessScene(KPqxScene &) override { return true; }
    void SetProgress(KPqxProgress *pProgress) override
    {
        mProgress = pProgress;
        // The total matches the four steps of 1.0 in Write, so one write fills the bar exactly. A
        // null pointer detaches the progress.
        if (mProgress)
            mProgress->SetTotal(4.0f);
    }

private:
    WriterScript &mScript;
    KPqxProgress *mProgress = nullptr;
};

/// One scripted native reader ("spqx") and one non-native ("sfoo"), and one scripted writer
/// ("sout"); the scripts are the process's current ones, set by the fixture.
struct ScriptedFormats
{
    // Both factories dereference these pointers without a check, so a fixture sets them before it
    // creates a reader or writer.
    static inline ReaderScript *sReader = nullptr;
    static inline WriterScript *sWriter = nullptr;

    static const void *ReaderInfo(int pRequest, int pIndex)
    {
        // The two lists run in parallel and end with a null entry: index 0 is the native format
        // and index 1 the other. They are static because the caller receives pointers to them.
        static const char *const sExtensions[] = {"spqx", "sfoo", nullptr};
        static const char *const sDescriptions[] = {"Scripted native (*.spqx)", "Scripted (*.sfoo)", nullptr};
        static const bool sNative = true;
        if (pRequest == eInfoExtensions)
            return sExtensions;
        if (pRequest == eInfoDescriptions)
            return sDescriptions;
        // Index 1 falls through to null, which is what makes "sfoo" the format that is not native.
        if (pRequest == eInfoNativeFormat && pIndex == 0)
            return &sNative;
        return nullptr;
    }
    // The index is ignored, so both readers follow the same script and differ only in their id.
    static KPqxReader *CreateReader(KPqxSdkManager &pManager, KPqxImporter &pImporter, int, int pId)
    {
        return KPqxNew<ScriptedReader>(pManager, pImporter, pId, *sReader);
    }
    static const void *WriterInfo(int pRequest, int)
    {
        static const char *const sExtensions[] = {"sout", nullptr};
        static const char *const sDescriptions[] = {"Scripted out (*.sout)", nullptr};
        if (pRequest == eInfoExtensions)
            return sExtensions;
        if (pRequest == eInfoDescriptions)
            return sDescriptions;
        return nullptr;
    }
    static KPqxWriter *CreateWriter(KPqxSdkManager &pManager, KPqxExporter &pExporter, int, int pId)
    {
        return KPqxNew<ScriptedWriter>(pManager, pExporter, pId, *sWriter);
    }

    /// Registers the three formats; the out ids are the native reader's, the other reader's and
    /// the writer's.
    static void Register(KPqxIOPluginRegistry &pRegistry, int &outNative, int &outOther, int &outWriter)
    {
        int lCount = 0;
        pRegistry.AddReaders(&CreateReader, &ReaderInfo, outNative, lCount);
        // AddReaders gives the id of the first reader, and the second is taken to follow it
        // directly, in the order of the extension list.
        outOther = outNative + 1;
        pRegistry.AddWriters(&CreateWriter, &WriterInfo, outWriter, lCount);
    }
};

} // namespace pqxsdk_2012_0::test
