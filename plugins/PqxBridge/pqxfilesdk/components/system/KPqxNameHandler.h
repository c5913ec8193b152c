#pragma once
/// \file KPqxNameHandler.h
/// The name record of an SDK object: four texts, the first unused by the object base, then the
/// initial name (as read from a file), the current name and the name space.

#include "core/memory/KPqxArray.h"
#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

class KPqxNameHandler
{
public:
    /// Initial and current name from the text ("" for null); the other two empty.
    explicit KPqxNameHandler(const char *pName = nullptr);

    const char *GetCurrentName() const { return mCurrentName.BufferConst(); }
    void SetCurrentName(const char *pName) { mCurrentName = pName; }
    const char *GetInitialName() const { return mInitialName.BufferConst(); }
    /// Sets the initial and the current name to the same text.
    void SetInitialName(const char *pName);
    const KString &GetNameSpace() const { return mNameSpace; }
    void SetNameSpace(const KString &pNameSpace) { mNameSpace = pNameSpace; }
    /// Takes the initial and current names of the other record.
    void CopyNames(const KPqxNameHandler &pOther);
    /// The name space cut at each separator, last part first, each part a new `KString` made
    /// with `KPqxNew` that the caller ends with `KPqxDelete`; none for an empty name space.
    KPqxArray<KString *> GetNameSpaceArray(char pSeparator) const;

private:
    KString mUnused;
    KString mInitialName;
    KString mCurrentName;
    KString mNameSpace;
};

} // namespace pqxsdk_2012_0
