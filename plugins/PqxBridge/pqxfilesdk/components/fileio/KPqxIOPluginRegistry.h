#pragma once
/// \file KPqxIOPluginRegistry.h
/// The file formats a manager can read and write. Readers and writers are two lists; the
/// position of an entry in its list is its format id, stable for the registry's life since
/// entries are never removed. Formats come in batches: an info callback lists a batch's
/// extensions and descriptions, one create callback builds the reader or writer of any format of
/// the batch (told apart by the sub-index, the id minus the batch's first id), and an optional
/// filler adds the format's options to an I/O settings tree.
///
/// The strings and lists an entry points to belong to whoever answered the info callback
/// (static data of the SDK, or of a module that stays loaded); the registry never copies or
/// frees them. The registry takes no lock: it is filled before the manager hands it out and then
/// only read.

#include "core/memory/KPqxArray.h"
#include "system/KPqxModule.h"

namespace pqxsdk_2012_0 {

class KPqxExporter;
class KPqxImporter;
class KPqxIOSettings;
class KPqxReader;
class KPqxSdkManager;
class KPqxWriter;

/// Answers the info requests below: `eInfoExtensions` and `eInfoDescriptions` for the whole
/// batch (index 0), the others for one position of it.
using KPqxReaderInfoFunc = const void *(*)(int pRequest, int pIndex);
using KPqxWriterInfoFunc = const void *(*)(int pRequest, int pIndex);
/// A new reader (writer) the caller owns, or null.
using KPqxReaderCreateFunc = KPqxReader *(*)(KPqxSdkManager &pManager, KPqxImporter &pImporter, int pSubIndex,
                                             int pReaderId);
using KPqxWriterCreateFunc = KPqxWriter *(*)(KPqxSdkManager &pManager, KPqxExporter &pExporter, int pSubIndex,
                                             int pWriterId);
/// Adds a format's options to the settings; the entry is the `KPqxReaderEntry` or
/// `KPqxWriterEntry` that carries the filler.
using KPqxOptionsFillerFunc = void (*)(KPqxIOSettings &pSettings, const void *pEntry);

/// What an info callback is asked.
enum EPqxFormatInfoRequest : int
{
    eInfoExtensions = 0,       ///< null-terminated `const char *const *`: the batch's extensions
    eInfoDescriptions = 1,     ///< `const char *const *` parallel to the extensions
    eInfoVersions = 2,         ///< writers: null-terminated version ids of one position, or null
    eInfoVersionTexts = 3,     ///< writers: descriptions of those versions (not asked here)
    eInfoVersionLabels = 4,    ///< writers: short labels of those versions (not asked here)
    eInfoNativeFormat = 59367  ///< `const bool *`, true for the interchange container itself; null: not
};

/// One reader id.
struct KPqxReaderEntry
{
    const char *mExtension = nullptr;   ///< without the dot, e.g. "pqx"
    const char *mDescription = nullptr; ///< for file dialogs, e.g. "PQX (*.pqx)"
    KPqxReaderCreateFunc mCreate = nullptr;
    KPqxOptionsFillerFunc mOptionsFiller = nullptr; ///< may be null
    int mBatchBase = -1;                            ///< id of the batch's first entry
    bool mNative = false;
    bool mBuiltIn = false;
};

/// One writer id.
struct KPqxWriterEntry
{
    const char *mExtension = nullptr;
    const char *mDescription = nullptr;
    const char *const *mVersions = nullptr; ///< null-terminated file-version ids, or null
    KPqxWriterCreateFunc mCreate = nullptr;
    KPqxOptionsFillerFunc mOptionsFiller = nullptr;
    int mBatchBase = -1;
    bool mNative = false;
    bool mBuiltIn = false;
};

class KPqxIOPluginRegistry
{
public:
    /// Empty lists and no defaults; then the built-in formats.
    KPqxIOPluginRegistry();
    KPqxIOPluginRegistry(const KPqxIOPluginRegistry &) = delete;
    KPqxIOPluginRegistry &operator=(const KPqxIOPluginRegistry &) = delete;
    virtual ~KPqxIOPluginRegistry();

    /// Adds one entry per extension the info callback lists; the out values are the first new
    /// id and the number added (-1 and 0 when nothing was added). A missing description list,
    /// or a null item in it, gives that entry and the later ones their extension as text.
    void AddReaders(KPqxReaderCreateFunc pCreate, KPqxReaderInfoFunc pInfo, int &pOutFirstId, int &pOutCount,
                    KPqxOptionsFillerFunc pOptionsFiller = nullptr);
    void AddWriters(KPqxWriterCreateFunc pCreate, KPqxWriterInfoFunc pInfo, int &pOutFirstId, int &pOutCount,
                    KPqxOptionsFillerFunc pOptionsFiller = nullptr);
    /// Loads the module and adds the batch of its "CreateReader" and "GetInfoReader" entries
    /// ("CreateWriter" and "GetInfoWriter"), without options; a module that lacks either is
    /// closed again and adds nothing. A module that added formats stays loaded for good.
    void AddReadersFromModule(const char *pPath, int &pOutFirstId, int &pOutCount);
    void AddWritersFromModule(const char *pPath, int &pOutFirstId, int &pOutCount);

    int ReaderCount() const { return mReaders.GetCount(); }
    int WriterCount() const { return mWriters.GetCount(); }
    /// Null, false or -1 for an id out of range.
    const char *ReaderDescription(int pId) const;
    const char *WriterDescription(int pId) const;
    const char *ReaderExtension(int pId) const;
    const char *WriterExtension(int pId) const;
    const char *const *WriterVersions(int pId) const;
    bool IsNativeReader(int pId) const;
    bool IsNativeWriter(int pId) const;
    bool IsBuiltInReader(int pId) const;
    bool IsBuiltInWriter(int pId) const;
    /// The first id of the first built-in batch; -1 until the built-in formats registered one.
    int DefaultReader() const { return mDefaultReader; }
    int DefaultWriter() const { return mDefaultWriter; }

    /// The first id whose extension (description) equals the text ignoring ASCII case; -1 for
    /// none.
    int ReaderIdForExtension(const char *pExtension) const;
    int WriterIdForExtension(const char *pExtension) const;
    int ReaderIdForDescription(const char *pDescription) const;
    int WriterIdForDescription(const char *pDescription) const;
    /// The id of the text after the path's last dot, which is searched in the whole path (a
    /// dot in a folder name leaves a separator in that text, which no extension matches). False
    /// when none is found; without a dot the out id is left as it was.
    bool ReaderIdForFileName(const char *pPath, int &pOutId) const;
    bool WriterIdForFileName(const char *pPath, int &pOutId) const;

    /// The entry's create callback called with the sub-index and the id; null for an id out of
    /// range, an entry without callback, or what the callback answers.
    KPqxReader *NewReader(KPqxSdkManager &pManager, KPqxImporter &pImporter, int pId) const;
    KPqxWriter *NewWriter(KPqxSdkManager &pManager, KPqxExporter &pExporter, int pId) const;

    /// Runs every entry's options filler in id order with (settings, entry).
    void FillReaderOptions(KPqxIOSettings &pSettings) const;
    void FillWriterOptions(KPqxIOSettings &pSettings) const;

private:
    /// The formats the SDK brings; its entries are built-in, and its first batches give the
    /// defaults.
    void RegisterBuiltInFormats();

    KPqxArray<KPqxReaderEntry *> mReaders;
    KPqxArray<KPqxWriterEntry *> mWriters;
    int mDefaultReader = -1;
    int mDefaultWriter = -1;
    /// True only while the built-in formats register; copied into each entry.
    bool mRegisteringBuiltIns = false;
};

} // namespace pqxsdk_2012_0
