#pragma once
/// \file KPqxWriter.h
/// The base of every file writer. The registry's create callbacks build writers; the exporter
/// that asked for one drives it (export version, file creation, progress, `Write`) and deletes
/// it through the virtual destructor. A writer keeps the manager and the exporter's I/O
/// settings (neither owned), its format id, the export version to write, the resampling rate
/// and renaming mode the exporter hands over (only writers interpret them), an error holder on
/// the writer texts below and the warnings collected during a write.

#include "core/string/KString.h"
#include "fileio/KPqxError.h"

#include <functional>

namespace pqxsdk_2012_0 {

class KPqxDocument;
class KPqxFile;
class KPqxIOSettings;
class KPqxNode;
class KPqxObject;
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
        eInvalidDocumentHandle,
        eUnsupportedDocumentType,
        /// Raised with a text of the caller's that replaces the table text.
        eUnidentifiedError,
        eOutOfMemoryForEmbedding,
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
    /// Sets the format's own defaults into the I/O settings.
    virtual void GetWriteOptions() = 0;
    /// Writes the document into the created file; false with the error recorded.
    virtual bool Write(KPqxDocument *pDocument) = 0;
    virtual bool PreprocessScene(KPqxScene &pScene) = 0;
    virtual bool PostprocessScene(KPqxScene &pScene) = 0;
    /// Writes the object's property block into the file being written; the base writes nothing
    /// and answers true.
    virtual bool WriteObjectProperties(KPqxObject *pObject);
    /// Walks down from the scene's root through nodes with exactly one child and answers the
    /// first of them that is selected; null when the chain branches or ends first.
    virtual KPqxNode *FindSelectedTopNode(KPqxScene *pScene);
    /// False when the name of the node or of a descendant holds a blank, tab or line feed; each
    /// such name is added to the report after a line feed and four blanks, in depth-first child
    /// order. Every descendant is visited, also after a failure.
    virtual bool CheckNodeNames(KPqxNode *pNode, KString &ioReport);
    virtual KPqxIOSettings *GetIOSettings();
    virtual void SetIOSettings(KPqxIOSettings *pSettings);
    /// The base ignores the progress object.
    virtual void SetProgress(KPqxProgress *pProgress);

    /// Stores the export version to write ("PQX201200", ...); true.
    bool SetFileExportVersion(const KString &pVersion);
    const KString &GetFileExportVersion() const { return mExportVersion; }
    void SetResamplingRate(double pRate) { mResamplingRate = pRate; }
    double GetResamplingRate() const { return mResamplingRate; }
    void SetWriteMode(int pMode) { mRenamingMode = pMode; }
    int GetWriteMode() const { return mRenamingMode; }

    KPqxError &GetError() { return mError; }
    int GetLastErrorID() const { return mError.GetLastErrorID(); }
    const char *GetLastErrorString() const { return mError.GetLastErrorString(); }
    void GetWarnings(KString &outWarnings) const { outWarnings = mWarnings; }
    int GetWriterId() const { return mWriterId; }
    KPqxSdkManager &GetSdkManager() const { return *mManager; }

    /// Whether the SDK itself registered this writer's format; false for a format of a
    /// reader/writer plug-in and for an id outside the registry.
    bool IsBuiltInFormat() const;

    /// Calls every SDK plug-in's write-begin (write-end) hook with the scene, in list order.
    void PluginsWriteBegin(KPqxScene *pScene);
    void PluginsWriteEnd(KPqxScene *pScene);
    /// One export of the document around the writer's body: the pre-export event, for a scene
    /// its preparation and the plug-ins' write-begin hooks, the body, then for a scene the
    /// write-end hooks and the restoring of the scene, and the post-export event. The events go
    /// through the document's manager (the writer's when it has none). The body's answer.
    bool ExportAround(KPqxDocument &pDocument, const std::function<bool()> &pBody);

    /// For every SDK plug-in in list order: a "PluginParameters" field with the parameters
    /// object's identity (when asked), the plug-in's name and version, and a block holding the
    /// properties the plug-in stored on an object "<name> Parameters", destroyed afterwards.
    void WritePluginsParameters(KPqxFile &pFile, bool pWriteObjectId);

protected:
    /// The scene a `Write` of the document writes; null with error eInvalidDocumentHandle for
    /// no document, eUnsupportedDocumentType for a document that is not a scene.
    KPqxScene *SceneToWrite(KPqxDocument *pDocument);
    /// Closes and deletes the container, then, when it was written under the temporary name of
    /// the final name, moves it into place if no write of it failed and no writer error is set,
    /// or removes it, keeping the file that was there. The final name is cleared. False with
    /// error 1 (the container was not open) or 6 with the container's text when the close
    /// fails, or 6 when the move fails.
    bool CloseSafeSaved(KPqxFile *&ioFile, KString &ioFinalName);

    KPqxSdkManager *mManager;
    KString mExportVersion;
    double mResamplingRate = 0.0;
    int mRenamingMode = 0;
    KPqxError mError;
    /// Each warning ends in a line feed; the exporter copies them out after the write.
    KString mWarnings;
    int mWriterId;
    KPqxIOSettings *mIOSettings = nullptr;
};

} // namespace pqxsdk_2012_0
