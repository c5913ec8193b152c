#pragma once
/// \file KPqxExporter.h
/// Writes a document to a file: each export creates a writer of the chosen format, creates the
/// file, writes, and ends the writer again, blocking or on a worker thread with a progress
/// object. The export version, write mode and resampling rate are only carried to the writer.

#include "fileio/KPqxIOBase.h"
#include "system/KPqxProgress.h"

namespace pqxsdk_2012_0 {

class KPqxDocument;
class KPqxFile;
class KPqxFileHeaderInfo;
class KPqxIOSettings;
struct KPqxExporterPrivate;

class KPqxExporter : public KPqxObjectOf<KPqxExporter, KPqxIO>
{
public:
    KPqxExporter(KPqxSdkManager *pManager, const char *pName);

    /// Chooses the format (negative: from the name's extension, else the default writer) and
    /// keeps the name; no file is touched. Null settings create an "IOSRoot" object it owns.
    virtual bool Initialize(const char *pFileName, int pFileFormat = -1, KPqxIOSettings *pSettings = nullptr);

    /// Kept for every later writer; a writer that exists gets them now and answers.
    bool SetFileExportVersion(const KString &pVersion, int pMode = 0);
    /// The resampling rate handed to writers when its magnitude exceeds 1e-10.
    void SetResamplingRate(double pRate) { mResamplingRate = pRate; }
    const char *const *GetCurrentWritableVersions() const;
    bool IsNativeFormat() const;
    int GetFileFormat() const;
    /// Creates a writer when none is held and lets it read its options; false without one.
    bool GetExportOptions();
    /// Non-blocking: true when the worker started; poll `IsExporting` for the result.
    bool Export(KPqxDocument *pDocument, bool pNonBlocking = false);
    bool IsExporting(bool &outResult);
    float GetProgress(KString &outStatus) const;
    void SetProgressCallback(KPqxProgress::Callback pCallback);
    /// Stored only with a mode and a positive width and height.
    void SetDefaultRenderResolution(const KString &pCameraName, const KString &pResolutionMode, double pW, double pH);
    KPqxFileHeaderInfo *GetFileHeaderInfo() const { return mHeaderInfo; }
    KPqxIOSettings *GetIOSettings() const { return mIOSettings; }
    void SetIOSettings(KPqxIOSettings *pSettings) { mIOSettings = pSettings; }

    /// Nested writes of documents into a container being written, through a temporary writer.
    bool GetExportOptionsForFile(KPqxFile *pFile);
    bool ExportToFile(KPqxDocument *pDocument, KPqxFile *pFile);

    /// Ends the writer, clears the worker flags, the message and the render resolution.
    void Reset();

protected:
    ~KPqxExporter() override;
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    friend struct KPqxExporterWorker;

    bool CreateFile();
    void DestroyWriter();
    void HandOnWriteParameters();
    bool ExportNow(KPqxDocument *pDocument);
    bool ExportNowUnguarded(KPqxDocument *pDocument);

    KPqxExporterPrivate *mPrivate = nullptr;
    KString mExportVersion;
    double mResamplingRate = 0.0;
    int mWriteMode = 0;
    KPqxFileHeaderInfo *mHeaderInfo = nullptr;
    KPqxIOSettings *mIOSettings = nullptr;
    bool mSettingsGiven = true;
};

} // namespace pqxsdk_2012_0
