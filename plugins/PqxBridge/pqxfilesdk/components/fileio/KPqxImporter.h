#pragma once
/// \file KPqxImporter.h
/// Opens a file (or a stream) with the reader the registry gives for its format, learns its
/// version, axes, unit, time mode and statistics, refuses native files newer than this SDK
/// reads, and reads it into a document, blocking or on a worker thread with a progress object.
/// The reader stays open after a read, so options, takes and a second read use it again.

#include "core/memory/KPqxArray.h"
#include "fileio/KPqxIOBase.h"
#include "system/KPqxProgress.h"

namespace pqxsdk_2012_0 {

class KPqxAxisSystem;
class KPqxDocument;
class KPqxDocumentInfo;
class KPqxFile;
class KPqxFileHeaderInfo;
class KPqxIOSettings;
class KPqxReader;
class KPqxStatistics;
class KPqxStream;
class KPqxSystemUnit;
class KPqxTakeInfo;
struct KPqxImporterPrivate;

class KPqxImporter : public KPqxObjectOf<KPqxImporter, KPqxIO>
{
public:
    KPqxImporter(KPqxSdkManager *pManager, const char *pName);

    /// Takes the stream (owned from now on; the second argument is not used) and opens it with
    /// reader format 0; null settings create an "IOSRoot" object the importer owns.
    virtual bool InitializeFromStream(KPqxStream *pStream, void *pUnused = nullptr,
                                      KPqxIOSettings *pSettings = nullptr);
    /// Opens the file; a negative format is chosen from the name's extension, else the
    /// default reader.
    virtual bool Initialize(const char *pFileName, int pFileFormat = -1, KPqxIOSettings *pSettings = nullptr);
    virtual KPqxStream *GetStream() const { return mStream; }
    /// Replaces the held stream pointer without ending the previous one (the native reader
    /// choice probes through it).
    void SetStream(KPqxStream *pStream) { mStream = pStream; }

    /// A major version of 1 to 4 is reported as 5, 0, 0.
    void GetFileVersion(int &outMajor, int &outMinor, int &outRevision) const;
    int GetFileFormat() const;
    bool IsNativeFormat() const;
    /// The name's extension (after a last dot behind every separator) is the default reader's.
    bool HasNativeExtension() const;
    bool GetAxisInfo(KPqxAxisSystem *outAxisSystem, KPqxSystemUnit *outSystemUnit) const;
    /// False when the file gave no time mode.
    bool GetFrameRate(int &outTimeMode) const;
    bool GetStatistics(KPqxStatistics *outStatistics) const;
    void SetReadGlobalSettingsOnOpen(bool pOn);
    void SetReadStatisticsOnOpen(bool pOn);
    /// Bit 0: read the global settings while opening; bit 1: read the statistics.
    unsigned int GetOpenFlags() const;
    void SetMediaFolder(const char *pFolder);
    KString GetMediaFolder() const;
    KPqxIOSettings *GetIOSettings() const { return mIOSettings; }
    void SetIOSettings(KPqxIOSettings *pSettings) { mIOSettings = pSettings; }
    KPqxFileHeaderInfo *GetFileHeaderInfo() const { return mHeaderInfo; }
    bool GetDefaultRenderResolution(KString &outCameraName, KString &outResolutionMode, double &outW,
                                    double &outH) const;

    /// Asks the reader for the file's read options (takes, scene information); reopens the
    /// stored name when no reader is held.
    bool GetImportOptions(bool pQuiet = false);
    /// Non-blocking: true when the worker started; poll `IsImporting` for the result.
    bool Import(KPqxDocument *pDocument, bool pNonBlocking = false);
    /// True while a worker runs. Once it ended, the first call joins it, sets the result and
    /// answers false; without a worker false, the result left alone.
    bool IsImporting(bool &outResult);
    float GetProgress(KString &outStatus) const;
    void SetProgressCallback(KPqxProgress::Callback pCallback);

    /// The take accessors answer nothing for a non-native format; otherwise their first call
    /// after an open reads the options.
    int GetTakeCount();
    KPqxTakeInfo *GetTakeInfo(int pIndex);
    KString GetActiveTakeName();
    KPqxDocumentInfo *GetSceneInfo();

    /// Nested reads of documents inside an open container, through a temporary reader.
    bool GetImportOptionsFromFile(KPqxFile *pFile);
    bool ImportFromFile(KPqxDocument *pDocument, KPqxFile *pFile);

    /// Back to "created": no reader, stream, takes, version, name or message.
    void Reset();

protected:
    ~KPqxImporter() override;
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    friend struct KPqxImporterWorker;

    void UseSettings(KPqxIOSettings *pSettings);
    /// Reader ends, file data back to their defaults, stream deleted; a worker is left alone.
    void Close();
    bool OpenReader(KPqxStream *pStream);
    /// Creates the reader and opens the file (by stream when one is held); the checks after.
    bool OpenWithNewReader();
    bool Reopen();
    void LoadTakeInformation();
    void ClearTakes();
    bool EnsureTakesLoaded();
    bool ImportNow(KPqxDocument *pDocument);
    bool ImportNowUnguarded(KPqxDocument *pDocument);

    KPqxImporterPrivate *mPrivate = nullptr;
    KPqxStream *mStream = nullptr;
    bool mTakesLoaded = false;
    KPqxArray<KPqxTakeInfo *> mTakes;
    KPqxDocumentInfo *mSceneInfo = nullptr;
    KString mCurrentTakeName;
    int mMajor = 0;
    int mMinor = 0;
    int mRevision = 0;
    KPqxFileHeaderInfo *mHeaderInfo = nullptr;
    KPqxIOSettings *mIOSettings = nullptr;
    bool mSettingsGiven = true;
};

} // namespace pqxsdk_2012_0
