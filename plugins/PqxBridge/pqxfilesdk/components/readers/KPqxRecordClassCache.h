#pragma once
/// \file KPqxRecordClassCache.h
/// The classes the object types and sub-types of one Objects section stand for, so that each
/// pair of texts is looked up once per section rather than once per record. Classes are kept
/// only while a section is read. Registering a class can change what other texts find (a class
/// of a sub-type's or type's name may now exist), so every class kept is dropped whenever the
/// registry has grown since they were found.

#include "core/objects/KPqxClassId.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pqxsdk_2012_0 {

class KPqxRecordClassCache
{
public:
    /// Keeps classes from now on, starting empty; `Stop` forgets them and keeps no more.
    void Start();
    void Stop();
    bool IsActive() const { return mActive; }

    /// The class of the pair: the one kept, else `pLookUp(pType, pSubType)`, kept unless it is
    /// the empty id (a refusal is asked again, as without the cache).
    template <typename LookUp>
    KPqxClassId Find(const char *pType, const char *pSubType, LookUp pLookUp)
    {
        if (!mActive)
            return pLookUp(pType, pSubType);
        DropIfRegistryChanged();
        MakeKey(pType, pSubType);
        if (const auto lFound = mClasses.find(std::string_view(mKey)); lFound != mClasses.end())
            return lFound->second;
        const KPqxClassId lClass = pLookUp(pType, pSubType);
        DropIfRegistryChanged();
        if (lClass.IsValid())
            mClasses.emplace(mKey, lClass);
        return lClass;
    }

private:
    struct KeyHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view pKey) const { return std::hash<std::string_view>()(pKey); }
    };

    /// The type and the sub-type joined with a zero byte (neither holds one).
    void MakeKey(const char *pType, const char *pSubType);
    void DropIfRegistryChanged();

    bool mActive = false;
    /// How many class records the registry held when the classes kept were found.
    int mRegistered = 0;
    std::string mKey;
    std::unordered_map<std::string, KPqxClassId, KeyHash, std::equal_to<>> mClasses;
};

} // namespace pqxsdk_2012_0
