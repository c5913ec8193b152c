#pragma once
/// \file KPqxIOPluginRegistry.h
/// The readers and writers a manager knows, each with the function that adds its option group
/// to an I/O settings object.

#include "core/memory/KPqxArray.h"
#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

class KPqxIOSettings;

class KPqxIOPluginRegistry
{
public:
    using OptionsFunction = void (*)(KPqxIOSettings &pSettings);

    /// Empty lists, then the built-in formats.
    KPqxIOPluginRegistry();
    KPqxIOPluginRegistry(const KPqxIOPluginRegistry &) = delete;
    KPqxIOPluginRegistry &operator=(const KPqxIOPluginRegistry &) = delete;
    ~KPqxIOPluginRegistry();

    /// The index of the new entry; -1 without memory.
    int RegisterReader(const char *pDescription, const char *pExtension, OptionsFunction pOptions);
    int RegisterWriter(const char *pDescription, const char *pExtension, OptionsFunction pOptions);
    int GetReaderCount() const { return mReaders.GetCount(); }
    int GetWriterCount() const { return mWriters.GetCount(); }

    /// Adds the option group of every reader (writer), in registration order.
    void AddReaderOptions(KPqxIOSettings &pSettings) const;
    void AddWriterOptions(KPqxIOSettings &pSettings) const;

private:
    struct Entry
    {
        KString mDescription;
        KString mExtension;
        OptionsFunction mOptions;
    };
    static int Register(KPqxArray<Entry *> &pList, const char *pDescription, const char *pExtension,
                        OptionsFunction pOptions);
    static void AddOptions(const KPqxArray<Entry *> &pList, KPqxIOSettings &pSettings);

    KPqxArray<Entry *> mReaders;
    KPqxArray<Entry *> mWriters;
};

} // namespace pqxsdk_2012_0
