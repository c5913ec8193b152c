#pragma once
/// \file KPqxWriter.h
/// The base of every file writer. The registry's create callbacks build writers; the exporter
/// that asked for one owns it and deletes it through the virtual destructor. A writer keeps the
/// manager and the exporter's I/O settings (neither owned), its format id, the file version text
/// to write, the resampling rate and write mode the exporter sets (only writers interpret
/// them), an error holder on the writer texts below and a message text.

#include "core/string/KString.h"
#include "fileio/KPqxError.h"

namespace pqxsdk_2012_0 {

class KPqxDocument;
class KPqxIOSettings;
class KPqxNode;
class KPqxProgress;
class KPqxScene;
class KPqxSdkManager;

class KPqxWriter
{
public:
    /// The writer error codes, indices of `cErrorTexts`.
    enum EError
    {
        eFileCorrupted,
        eFileNotOpened,
        eFileNotCreated,
        eOutOfDiskSpace,
        eOutOfMemoryForEmbedding,
        eInvalidDocumentHandle,
        eUnsupportedDocumentType,
        eUnidentifiedError,
        eErrorCount
    };
    static const char *const cErrorTexts[eErrorCount];

    KPqxWriter(KPqxSdkManager &pManager, int pId);
    virtual ~KPqxWriter();
    KPqxWriter(const KPqxWriter &) = delete;
    KPqxWriter &operator=(const KPqxWriter &) = delete;

    /// Creates the output file; false with the error recorded.
    virtual bool FileCreate(const char *pFileName) = 0;
    virtual bool FileClose() = 0;
    virtual bool IsFileOpen() = 0;
    /// Reads the writer's export options from its I/O settings.
    virtual void GetWriteOptions() = 0;
    /// Writes the document into the created file; false with the error recorded.
    virtual bool Write(KPqxDocument *pDocument) = 0;
    virtual bool PreprocessScene(KPqxScene &pScene) = 0;
    virtual bool PostprocessScene(KPqxScene &pScene) = 0;
    virtual void PluginWriteParameters() {}
    /// Walks down from the scene's root through nodes with exactly one child and answers the
    /// first of them that is selected; null when the chain branches or ends first.
    virtual KPqxNode *FindRootNode(KPqxScene &pScene);
    /// False when the name of the node or of a descendant holds a blank, tab or line feed; each
    /// such name is added to the text after a line feed and four blanks.
    virtual bool CheckSpaceInNodeNameRecursive(KPqxNode *pNode, KString &ioNodeNames);
    virtual KPqxIOSettings *GetIOSettings();
    virtual void SetIOSettings(KPqxIOSettings *pSettings);
    /// The base ignores the progress object.
    virtual void SetProgress(KPqxProgress *pProgress);

    /// Stores the file version id to write ("PQX201200", ...).
    bool SetFileVersion(const char *pVersion);
    const KString &GetFileVersion() const { return mFileVersion; }
    void SetResamplingRate(double pRate) { mResamplingRate = pRate; }
    double GetResamplingRate() const { return mResamplingRate; }
    void SetWriteMode(int pMode) { mWriteMode = pMode; }
    int GetWriteMode() const { return mWriteMode; }

    KPqxError &GetError() { return mError; }
    int GetLastErrorID() const { return mError.GetLastErrorID(); }
    const char *GetLastErrorString() const { return mError.GetLastErrorString(); }
    void GetMessageText(KString &outText) const { outText = mMessageText; }
    int GetWriterId() const { return mWriterId; }
    KPqxSdkManager &GetSdkManager() const { return mManager; }

protected:
    KPqxSdkManager &mManager;
    int mWriterId;
    KString mFileVersion;
    double mResamplingRate = 0.0;
    int mWriteMode = 0;
    KPqxError mError;
    KString mMessageText;
    KPqxIOSettings *mIOSettings = nullptr;
};

} // namespace pqxsdk_2012_0
