#pragma once
/// \file KPqxReader.h
/// The base of every file reader. The registry's create callbacks build readers; the importer
/// that asked for one owns it and deletes it through the virtual destructor. A reader keeps the
/// manager and the importer's I/O settings (neither owned), its format id, an error holder on the
/// reader texts below, a message text and the default render resolution of the opened file.
/// The base answers "nothing known" to every query.

#include "core/memory/KPqxArray.h"
#include "core/string/KString.h"
#include "fileio/KPqxError.h"
#include "fileio/KPqxFileHeaderInfo.h"

namespace pqxsdk_2012_0 {

class KPqxAxisSystem;
class KPqxDocument;
class KPqxDocumentInfo;
class KPqxIOSettings;
class KPqxProgress;
class KPqxSdkManager;
class KPqxStatistics;
class KPqxStream;
class KPqxSystemUnit;
class KPqxTakeInfo;

class KPqxReader
{
public:
    /// The reader error codes, indices of `cErrorTexts`.
    enum EError
    {
        eFileCorrupted,
        eFileVersionNotSupportedYet,
        eFileVersionNotSupportedAnymore,
        eFileNotOpened,
        eFileNotCreated,
        eWrongPassword,
        eStreamOptionsNotSet,
        eInvalidDocumentHandle,
        eDocumentNotSupported,
        eUnidentifiedError,
        eErrorCount
    };
    static const char *const cErrorTexts[eErrorCount];

    KPqxReader(KPqxSdkManager &pManager, int pId);
    virtual ~KPqxReader();
    KPqxReader(const KPqxReader &) = delete;
    KPqxReader &operator=(const KPqxReader &) = delete;

    /// The opened file's version; the base writes zeros and answers false.
    virtual bool GetVersion(int &outMajor, int &outMinor, int &outRevision);
    /// Bit 0: read the global settings while opening; bit 1: read the definitions (object
    /// statistics). The base ignores the flags and opens by name.
    virtual bool FileOpenWithFlags(const char *pFileName, unsigned int pFlags);
    /// Opens through a stream the caller keeps owning; the base cannot and answers false.
    virtual bool FileOpen(KPqxStream *pStream);
    virtual bool FileOpen(const char *pFileName) = 0;
    virtual bool FileClose() = 0;
    virtual bool IsFileOpen() = 0;
    /// Reads the file's option data (takes, definitions, global settings) when parse is true.
    virtual bool GetReadOptions(bool pParse = true) = 0;
    /// Reads the opened file into the document; false with the error recorded.
    virtual bool Read(KPqxDocument *pDocument) = 0;
    virtual void PluginReadParameters() {}
    /// The base answers false, leaves the outputs and, for the frame rate, writes time mode 0.
    virtual bool GetAxisInfo(KPqxAxisSystem *outAxisSystem, KPqxSystemUnit *outSystemUnit);
    virtual bool GetStatistics(KPqxStatistics *outStatistics);
    virtual bool GetFrameRate(int &outTimeMode);
    /// Null in the base.
    virtual KPqxDocumentInfo *GetSceneInfo();
    virtual KPqxArray<KPqxTakeInfo *> *GetTakeInfos();
    /// The four values when the reader holds a render resolution; else false, outputs left.
    virtual bool GetDefaultRenderResolution(KString &outCameraName, KString &outResolutionMode, double &outW,
                                            double &outH);
    virtual KPqxIOSettings *GetIOSettings();
    virtual void SetIOSettings(KPqxIOSettings *pSettings);
    /// The base ignores the progress object and the media folder.
    virtual void SetProgress(KPqxProgress *pProgress);
    virtual void SetMediaFolder(const char *pFolder);
    /// Not used by the importer; nothing in the base.
    virtual void SetEmbeddingExtractionFolder(const char *) {}

    KPqxError &GetError() { return mError; }
    int GetLastErrorID() const { return mError.GetLastErrorID(); }
    const char *GetLastErrorString() const { return mError.GetLastErrorString(); }
    void GetMessageText(KString &outText) const { outText = mMessageText; }
    int GetReaderId() const { return mReaderId; }
    KPqxSdkManager &GetSdkManager() const { return mManager; }

protected:
    KPqxSdkManager &mManager;
    KPqxIOSettings *mIOSettings = nullptr;
    int mReaderId;
    KPqxError mError;
    KString mMessageText;
    KPqxDefaultRenderResolution mDefaultRenderResolution;
};

} // namespace pqxsdk_2012_0
