#include "fileio/KPqxIOPluginRegistry.h"

#include "core/memory/KPqxMemory.h"
#include "core/string/KString.h"

#include <type_traits>

namespace pqxsdk_2012_0 {

namespace {

template <typename Entry>
const Entry *RegistryEntryAt(const KPqxArray<Entry *> &pList, int pId)
{
    return pId >= 0 && pId < pList.GetCount() ? pList[pId] : nullptr;
}

/// A field of the entry at the id; the zero value for an id out of range.
template <typename Entry, typename Value>
Value RegistryField(const KPqxArray<Entry *> &pList, int pId, Value Entry::*pField)
{
    const Entry *lEntry = RegistryEntryAt(pList, pId);
    return lEntry ? lEntry->*pField : Value{};
}

/// Appends one entry per extension of the batch; the writers' entries also take their
/// position's version list.
template <typename Entry, typename CreateFunc>
void AddRegistryBatch(KPqxArray<Entry *> &pList, CreateFunc pCreate, const void *(*pInfo)(int, int),
                      KPqxOptionsFillerFunc pOptionsFiller, bool pBuiltIn, int &pOutFirstId, int &pOutCount)
{
    pOutFirstId = -1;
    pOutCount = 0;
    const auto *lExtensions = pInfo ? static_cast<const char *const *>(pInfo(eInfoExtensions, 0)) : nullptr;
    if (!lExtensions)
        return;
    const auto *lDescriptions = static_cast<const char *const *>(pInfo(eInfoDescriptions, 0));
    const int lBatchBase = pList.GetCount();
    for (int i = 0; lExtensions[i]; ++i) {
        Entry *lEntry = KPqxNew<Entry>();
        if (!lEntry)
            return;
        lEntry->mExtension = lExtensions[i];
        // A list shorter than the extensions ends at its first null item; nothing past it is read.
        if (lDescriptions && !lDescriptions[i])
            lDescriptions = nullptr;
        lEntry->mDescription = lDescriptions ? lDescriptions[i] : lExtensions[i];
        if constexpr (std::is_same_v<Entry, KPqxWriterEntry>)
            lEntry->mVersions = static_cast<const char *const *>(pInfo(eInfoVersions, i));
        const bool *lNative = static_cast<const bool *>(pInfo(eInfoNativeFormat, i));
        lEntry->mNative = lNative && *lNative;
        lEntry->mCreate = pCreate;
        lEntry->mOptionsFiller = pOptionsFiller;
        lEntry->mBatchBase = lBatchBase;
        lEntry->mBuiltIn = pBuiltIn;
        const int lId = pList.Add(lEntry);
        if (lId < 0) {
            KPqxDelete(lEntry);
            return;
        }
        if (pOutFirstId < 0)
            pOutFirstId = lId;
        ++pOutCount;
    }
}

/// Loads the module and adds the batch of its two entries; the module stays loaded when it
/// added formats, whose callbacks and strings it holds.
template <typename Entry, typename CreateFunc>
void AddRegistryModuleBatch(KPqxArray<Entry *> &pList, const char *pPath, const char *pCreateName,
                            const char *pInfoName, int &pOutFirstId, int &pOutCount)
{
    pOutFirstId = -1;
    pOutCount = 0;
    void *lModule = KPqxLoadModule(pPath);
    if (!lModule)
        return;
    auto lCreate = reinterpret_cast<CreateFunc>(KPqxModuleEntry(lModule, pCreateName));
    auto lInfo = reinterpret_cast<const void *(*)(int, int)>(KPqxModuleEntry(lModule, pInfoName));
    if (lCreate && lInfo)
        AddRegistryBatch(pList, lCreate, lInfo, nullptr, false, pOutFirstId, pOutCount);
    if (pOutCount == 0)
        KPqxFreeModule(lModule);
}

template <typename Entry>
int RegistryIdForText(const KPqxArray<Entry *> &pList, const char *pText, bool pDescription)
{
    if (!pText)
        return -1;
    for (int i = 0; i < pList.GetCount(); ++i) {
        const Entry *lEntry = pList[i];
        if (!lEntry->mExtension || !lEntry->mDescription)
            continue;
        if (KPqxCompareNoCase(pDescription ? lEntry->mDescription : lEntry->mExtension, pText) == 0)
            return i;
    }
    return -1;
}

template <typename Entry>
bool RegistryIdForFileName(const KPqxArray<Entry *> &pList, const char *pPath, int &pOutId)
{
    if (!pPath)
        return false;
    const KString lPath(pPath);
    const size_t lDot = lPath.ReverseFind('.');
    if (lDot == size_t(-1))
        return false;
    pOutId = RegistryIdForText(pList, lPath.Mid(lDot + 1).ToLower().BufferConst(), false);
    return pOutId != -1;
}

template <typename Entry>
void FillRegistryOptions(const KPqxArray<Entry *> &pList, KPqxIOSettings &pSettings)
{
    for (int i = 0; i < pList.GetCount(); ++i)
        if (pList[i]->mOptionsFiller)
            pList[i]->mOptionsFiller(pSettings, pList[i]);
}

} // namespace

KPqxIOPluginRegistry::KPqxIOPluginRegistry()
{
    RegisterBuiltInFormats();
}

KPqxIOPluginRegistry::~KPqxIOPluginRegistry()
{
    for (int i = 0; i < mReaders.GetCount(); ++i)
        KPqxDelete(mReaders[i]);
    for (int i = 0; i < mWriters.GetCount(); ++i)
        KPqxDelete(mWriters[i]);
}

void KPqxIOPluginRegistry::AddReaders(KPqxReaderCreateFunc pCreate, KPqxReaderInfoFunc pInfo, int &pOutFirstId,
                                      int &pOutCount, KPqxOptionsFillerFunc pOptionsFiller)
{
    AddRegistryBatch(mReaders, pCreate, pInfo, pOptionsFiller, mRegisteringBuiltIns, pOutFirstId, pOutCount);
}

void KPqxIOPluginRegistry::AddWriters(KPqxWriterCreateFunc pCreate, KPqxWriterInfoFunc pInfo, int &pOutFirstId,
                                      int &pOutCount, KPqxOptionsFillerFunc pOptionsFiller)
{
    AddRegistryBatch(mWriters, pCreate, pInfo, pOptionsFiller, mRegisteringBuiltIns, pOutFirstId, pOutCount);
}

void KPqxIOPluginRegistry::AddReadersFromModule(const char *pPath, int &pOutFirstId, int &pOutCount)
{
    AddRegistryModuleBatch<KPqxReaderEntry, KPqxReaderCreateFunc>(mReaders, pPath, "CreateReader", "GetInfoReader",
                                                                  pOutFirstId, pOutCount);
}

void KPqxIOPluginRegistry::AddWritersFromModule(const char *pPath, int &pOutFirstId, int &pOutCount)
{
    AddRegistryModuleBatch<KPqxWriterEntry, KPqxWriterCreateFunc>(mWriters, pPath, "CreateWriter", "GetInfoWriter",
                                                                  pOutFirstId, pOutCount);
}

const char *KPqxIOPluginRegistry::ReaderDescription(int pId) const
{
    return RegistryField(mReaders, pId, &KPqxReaderEntry::mDescription);
}

const char *KPqxIOPluginRegistry::WriterDescription(int pId) const
{
    return RegistryField(mWriters, pId, &KPqxWriterEntry::mDescription);
}

const char *KPqxIOPluginRegistry::ReaderExtension(int pId) const
{
    return RegistryField(mReaders, pId, &KPqxReaderEntry::mExtension);
}

const char *KPqxIOPluginRegistry::WriterExtension(int pId) const
{
    return RegistryField(mWriters, pId, &KPqxWriterEntry::mExtension);
}

const char *const *KPqxIOPluginRegistry::WriterVersions(int pId) const
{
    return RegistryField(mWriters, pId, &KPqxWriterEntry::mVersions);
}

bool KPqxIOPluginRegistry::IsNativeReader(int pId) const
{
    return RegistryField(mReaders, pId, &KPqxReaderEntry::mNative);
}

bool KPqxIOPluginRegistry::IsNativeWriter(int pId) const
{
    return RegistryField(mWriters, pId, &KPqxWriterEntry::mNative);
}

bool KPqxIOPluginRegistry::IsBuiltInReader(int pId) const
{
    return RegistryField(mReaders, pId, &KPqxReaderEntry::mBuiltIn);
}

bool KPqxIOPluginRegistry::IsBuiltInWriter(int pId) const
{
    return RegistryField(mWriters, pId, &KPqxWriterEntry::mBuiltIn);
}

int KPqxIOPluginRegistry::ReaderIdForExtension(const char *pExtension) const
{
    return RegistryIdForText(mReaders, pExtension, false);
}

int KPqxIOPluginRegistry::WriterIdForExtension(const char *pExtension) const
{
    return RegistryIdForText(mWriters, pExtension, false);
}

int KPqxIOPluginRegistry::ReaderIdForDescription(const char *pDescription) const
{
    return RegistryIdForText(mReaders, pDescription, true);
}

int KPqxIOPluginRegistry::WriterIdForDescription(const char *pDescription) const
{
    return RegistryIdForText(mWriters, pDescription, true);
}

bool KPqxIOPluginRegistry::ReaderIdForFileName(const char *pPath, int &pOutId) const
{
    return RegistryIdForFileName(mReaders, pPath, pOutId);
}

bool KPqxIOPluginRegistry::WriterIdForFileName(const char *pPath, int &pOutId) const
{
    return RegistryIdForFileName(mWriters, pPath, pOutId);
}

KPqxReader *KPqxIOPluginRegistry::NewReader(KPqxSdkManager &pManager, KPqxImporter &pImporter, int pId) const
{
    const KPqxReaderEntry *lEntry = RegistryEntryAt(mReaders, pId);
    return lEntry && lEntry->mCreate ? lEntry->mCreate(pManager, pImporter, pId - lEntry->mBatchBase, pId) : nullptr;
}

KPqxWriter *KPqxIOPluginRegistry::NewWriter(KPqxSdkManager &pManager, KPqxExporter &pExporter, int pId) const
{
    const KPqxWriterEntry *lEntry = RegistryEntryAt(mWriters, pId);
    return lEntry && lEntry->mCreate ? lEntry->mCreate(pManager, pExporter, pId - lEntry->mBatchBase, pId) : nullptr;
}

void KPqxIOPluginRegistry::FillReaderOptions(KPqxIOSettings &pSettings) const
{
    FillRegistryOptions(mReaders, pSettings);
}

void KPqxIOPluginRegistry::FillWriterOptions(KPqxIOSettings &pSettings) const
{
    FillRegistryOptions(mWriters, pSettings);
}

} // namespace pqxsdk_2012_0
