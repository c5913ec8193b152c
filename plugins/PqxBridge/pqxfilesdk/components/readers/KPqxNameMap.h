#pragma once
/// \file KPqxNameMap.h
/// Objects of a read by their full name in the file ("Model::Cube"), ordered by name.

#include <map>
#include <string>

namespace pqxsdk_2012_0 {

class KPqxObject;

class KPqxNameMap : public std::map<std::string, KPqxObject *>
{
public:
    /// Adds the pair only when the name is absent; whether it did.
    bool Insert(const char *pName, KPqxObject *pObject) { return emplace(pName ? pName : "", pObject).second; }
    /// The object of the name, or null.
    KPqxObject *Find(const char *pName) const
    {
        const auto lFound = find(pName ? pName : "");
        return lFound == end() ? nullptr : lFound->second;
    }
    void Remove(const char *pName) { erase(pName ? pName : ""); }
    /// Removes every name of the object; the object itself is not used.
    void RemoveObject(const KPqxObject *pObject) { std::erase_if(*this, [&](const auto &e) { return e.second == pObject; }); }
};

} // namespace pqxsdk_2012_0
