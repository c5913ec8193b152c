#pragma once
/// \file KPqxReader.h
/// The base of every file reader. The registry's create callbacks build readers; the importer
/// that asked for one owns it and deletes it through the virtual destructor. A reader keeps the
/// manager and the importer's I/O settings (neither owned), its format id, an error holder on
/// `KPqxReaderErrorTexts`, a message text and the default render resolution of the opened
/// file. The base answers "nothing known" to every query; it also hands stored plug-in
/// parameters and the import hooks to the manager's SDK plug-ins and checks node names.

#include "core/memory/KPqxArray.h"
#include "core/string/KString.h"
#include "fileio/KPqxError.h"

namespace pqxsdk_2012_0 {

class KPqxAxisSystem;
class KPqxDocument;
class KPqxDocumentInfo;
class KPqxIOSettings;
class KPqxNode;
class KPqxObject;
class KPqxProgress;
class KPqxScene;
class KPqxSdkManager;
class KPqxStatistics;
class KPqxStream;
class KPqxSystemUnit;
class KPqxTakeInfo;

/// The ten texts of a reader's error holder; the code is the index.
extern const char *const KPqxReaderErrorTexts[10];

/// The default render resolution a file's header gives: recorded once per open.
struct KPqxReaderRenderResolution
{
    bool mRecorded = false;
    KString mCameraName;
    KString mResolutionMode;
    double mWidth = 0.0;
    double mHeight = 0.0;

    void Reset() { *this = KPqxReaderRenderResolution(); }
};

class KPqxReader
{
public:
    /// The reader error codes, indices of `KPqxReaderErrorTexts`.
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

    /// The size of the chunks a stream is copied in to a temporary file.
    static constexpr int cStreamCopyChunk = 32768;

    KPqxReader(KPqxSdkManager &pManager, int pId);
    /// Removes the temporary copy of a stream when one was made.
    virtual ~KPqxReader();
    KPqxReader(const KPqxReader &) = delete;
    KPqxReader &operator=(const KPqxReader &) = delete;

    /// The opened file's version; the base writes zeros and answers false.
    virtual bool GetVersion(int &outMajor, int &outMinor, int &outRevision);
    /// Bit 0: read the global settings while opening; bit 1: read the definitions (object
    /// statistics). The base ignores the flags and opens by name.
    virtual bool FileOpen(const char *pFileName, unsigned int pFlags);
    /// Opens through a stream the caller keeps owning. The base opens the file the stream
    /// names when it exists; otherwise it copies the stream's bytes from its start into a
    /// temporary file and opens that (removed again by `RemoveStreamCopy` and the destructor).
    /// False for a null stream; code 3 when the copy cannot be made whole.
    virtual bool FileOpen(KPqxStream *pStream);
    virtual bool FileOpen(const char *pFileName) = 0;
    virtual bool FileClose() = 0;
    virtual bool IsFileOpen() = 0;
    /// Reads the file's option data (takes, definitions, global settings) when parse is true.
    virtual bool GetReadOptions(bool pParse = true) = 0;
    /// Reads the opened file into the document; false with the error recorded.
    virtual bool Read(KPqxDocument *pDocument) = 0;
    /// Reads the properties of the current record into the object; nothing in the base.
    virtual bool ReadObjectProperties(KPqxObject *pObject);
    /// The base answers false, leaves the outputs and, for the frame rate, writes time mode 0.
    virtual bool GetAxisInfo(KPqxAxisSystem *outAxisSystem, KPqxSystemUnit *outSystemUnit);
    virtual bool GetStatistics(KPqxStatistics *outStatistics);
    virtual bool GetFrameRate(int &outTimeMode);
    /// Null in the base; a reader keeps what it answers.
    virtual KPqxDocumentInfo *GetSceneInfo();
    virtual KPqxArray<KPqxTakeInfo *> *GetTakeInfo();
    /// The four values when a render resolution is recorded; else false, outputs left.
    virtual bool GetDefaultRenderResolution(KString &outCameraName, KString &outResolutionMode, double &outWidth,
                                            double &outHeight);
    virtual KPqxIOSettings *GetIOSettings();
    virtual void SetIOSettings(KPqxIOSettings *pSettings);
    /// The base ignores the progress object and the folder media are extracted into.
    virtual void SetProgress(KPqxProgress *pProgress);
    virtual void SetEmbeddingExtractionFolder(const char *pFolder);
    /// Appends "\n    " and the name of each node below (and including) the node whose name a
    /// node met before it has, each name once; false when there was one.
    virtual bool CheckDuplicateNodeNames(KPqxNode *pNode, KString &pMessage);

    KPqxError &GetError() { return mError; }
    int GetLastErrorID() const { return mError.GetLastErrorID(); }
    const char *GetLastErrorString() const { return mError.GetLastErrorString(); }
    void GetMessageText(KString &outText) const { outText = mMessageText; }
    KString &GetMessageTextRef() { return mMessageText; }
    void ClearMessageText() { mMessageText.Clear(); }
    int GetReaderId() const { return mReaderId; }
    KPqxSdkManager &GetSdkManager() const { return *mManager; }

    /// Records the four values unless a resolution is recorded already.
    void SetDefaultRenderResolution(const char *pCameraName, const char *pResolutionMode, double pWidth,
                                    double pHeight);
    /// Hands the parameters stored for a plug-in to the registered plug-in of that name and
    /// version (in an object "<name> Parameters", read by `ReadObjectProperties`); a missing
    /// plug-in only adds a user notification.
    void ReadPluginParameters(const char *pPluginName, const char *pPluginVersion);
    /// Every plug-in of every module, in registration order, with the scene.
    void CallPreImportPlugins(KPqxScene *pScene);
    void CallPostImportPlugins(KPqxScene *pScene);

    /// The user notification entry of a missing plug-in extension.
    static constexpr int cMissingPluginEntry = 6;
    static constexpr int cMissingPluginLevel = 2;

protected:
    /// Forgets the render resolution of an earlier open.
    void ResetRenderResolution() { mRenderResolution->Reset(); }
    /// Removes the temporary copy of a stream, when there is one.
    void RemoveStreamCopy();
    /// Whether a reader of scenes can read into the document: false with `eInvalidDocumentHandle`
    /// for none, with `eDocumentNotSupported` for a document that is no scene.
    bool AcceptsSceneDocument(KPqxDocument *pDocument);

    KPqxSdkManager *mManager;
    KPqxReaderRenderResolution *mRenderResolution;
    KPqxError mError;
    KString mMessageText;
    int mReaderId;
    KPqxIOSettings *mIOSettings = nullptr;

private:
    /// Copies the stream from its start into a new temporary file; its name, or empty (code 3
    /// recorded, nothing left on disk) when that fails.
    KString CopyStreamToTempFile(KPqxStream &pStream);

    /// The temporary copy of a stream this reader opened, or empty.
    KString mStreamCopy;
};

} // namespace pqxsdk_2012_0
