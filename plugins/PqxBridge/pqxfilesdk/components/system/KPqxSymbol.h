#pragma once
/// \file KPqxSymbol.h
/// Symbols: a number for each (name, realm) pair, the same for the life of the process. The
/// first use of a pair takes the next free number.

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

class KPqxSymbol
{
public:
    KPqxSymbol(const char *pName, const char *pRealm);

    int GetId() const { return mId; }
    const KString &GetName() const { return mName; }
    const KString &GetRealm() const { return mRealm; }

private:
    KString mName;
    KString mRealm;
    int mId;
};

} // namespace pqxsdk_2012_0
