#pragma once
/// \file KPqxLocalization.h
/// The localization of a library: the string tables "<name>-<locale>.xlf" of a folder, one of
/// which is current. After the load the current table is the first of the name in file name
/// order; `SetLocale` chooses another. Its state is guarded by its own lock.

#include "core/memory/KPqxCriticalSection.h"
#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

class KPqxStringTable;

class KPqxLocalization
{
public:
    KPqxLocalization() = default;
    KPqxLocalization(const KPqxLocalization &) = delete;
    KPqxLocalization &operator=(const KPqxLocalization &) = delete;
    virtual ~KPqxLocalization();

    /// An empty text is ignored.
    void SetFolder(const char *pFolder);
    KString GetFolder() const;
    void SetName(const char *pName);
    KString GetName() const;
    /// Reads the first string table of the name from the folder ("./" when none is set); only
    /// the first call reads. False when no table could be read.
    bool Load();
    /// The current table, or null.
    const KPqxStringTable *GetCurrentTable() const;
    /// Keeps the current table when its locale is the name without regard to case, else reads
    /// the name's table and makes it current; false, with the current table kept, when there is
    /// none or it cannot be read.
    bool SetLocale(const char *pLocale);

private:
    /// The file of the locale (any case), or the first of the name for null; empty when none.
    KString FindTableFile(const char *pLocale, KString &pFoundLocale) const;
    KString FolderOrCurrent() const;

    mutable KPqxCriticalSection mLock;
    KString mFolder;
    KString mName;
    KPqxStringTable *mCurrent = nullptr;
    bool mLoaded = false;
};

} // namespace pqxsdk_2012_0
