#pragma once
/// \file KPqxStringTable.h
/// A string table of one locale: texts by id, read from an XLIFF 1.2 file (each "trans-unit"'s
/// id to the text of its "target", or of its "source" when the target is missing or empty).

#include "core/string/KString.h"
#include "system/KPqxNameTable.h"

#include <cstddef>

namespace pqxsdk_2012_0 {

class KPqxStringTable
{
public:
    explicit KPqxStringTable(const char *pLocale);
    KPqxStringTable(const KPqxStringTable &) = delete;
    KPqxStringTable &operator=(const KPqxStringTable &) = delete;
    ~KPqxStringTable();

    /// A new table of the file, or null when it cannot be read or is not a string table.
    static KPqxStringTable *ReadFile(const char *pPath, const char *pLocale);
    static KPqxStringTable *ReadMemory(const char *pBytes, size_t pSize, const char *pLocale);

    const char *GetLocale() const { return mLocale.BufferConst(); }
    int GetCount() const { return mTexts.GetCount(); }
    /// An empty id is never held.
    bool Holds(const char *pId) const;
    /// The text of the id, or the default text.
    const char *GetText(const char *pId, const char *pDefault = nullptr) const;
    /// The first text of an id stays; false without memory.
    bool Add(const char *pId, const char *pText);

private:
    KString mLocale;
    /// Id to a copy of its text in SDK memory.
    mutable KPqxNameTable mTexts;
};

} // namespace pqxsdk_2012_0
