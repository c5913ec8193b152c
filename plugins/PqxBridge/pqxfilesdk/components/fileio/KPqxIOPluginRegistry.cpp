#include "fileio/KPqxIOPluginRegistry.h"

#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

// The built-in formats register themselves here as their readers and writers are built.
KPqxIOPluginRegistry::KPqxIOPluginRegistry() = default;

KPqxIOPluginRegistry::~KPqxIOPluginRegistry()
{
    for (KPqxArray<Entry *> *lList : {&mReaders, &mWriters})
        for (int i = 0; i < lList->GetCount(); ++i)
            KPqxDelete(lList->GetAt(i));
}

int KPqxIOPluginRegistry::Register(KPqxArray<Entry *> &pList, const char *pDescription, const char *pExtension,
                                   OptionsFunction pOptions)
{
    Entry *lEntry = KPqxNew<Entry>(Entry{KString(pDescription), KString(pExtension), pOptions});
    if (!lEntry)
        return -1;
    const int lIndex = pList.Add(lEntry);
    if (lIndex < 0)
        KPqxDelete(lEntry);
    return lIndex;
}

int KPqxIOPluginRegistry::RegisterReader(const char *pDescription, const char *pExtension, OptionsFunction pOptions)
{
    return Register(mReaders, pDescription, pExtension, pOptions);
}

int KPqxIOPluginRegistry::RegisterWriter(const char *pDescription, const char *pExtension, OptionsFunction pOptions)
{
    return Register(mWriters, pDescription, pExtension, pOptions);
}

void KPqxIOPluginRegistry::AddOptions(const KPqxArray<Entry *> &pList, KPqxIOSettings &pSettings)
{
    for (int i = 0; i < pList.GetCount(); ++i)
        if (pList[i]->mOptions)
            pList[i]->mOptions(pSettings);
}

void KPqxIOPluginRegistry::AddReaderOptions(KPqxIOSettings &pSettings) const
{
    AddOptions(mReaders, pSettings);
}

void KPqxIOPluginRegistry::AddWriterOptions(KPqxIOSettings &pSettings) const
{
    AddOptions(mWriters, pSettings);
}

} // namespace pqxsdk_2012_0
