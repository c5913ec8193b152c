#pragma once
/// \file KPqxNodeMirrorCache.h
/// The class page's value records of the properties that mirror a node's pivot set 0 and
/// limits, looked up once for a run of nodes of one class. A caller that brings each node's
/// properties up to date in turn (a file write) keeps one for the run, while no class page
/// takes or loses an entry; a node that holds one of these values itself is read from its own
/// page still.

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxPropertyPage;
struct KPqxPropertyValue;

struct KPqxNodeMirrorCache
{
    /// Twelve pivot properties, then nine per limited channel.
    static constexpr int cCount = 12 + 3 * 9;
    /// Room for the largest value mirrored (three doubles).
    static constexpr int cValueSize = 24;
    /// The page the records were looked up in; null while nothing is kept.
    const KPqxPropertyPage *mTemplate = nullptr;
    int mIds[cCount] = {};
    const KPqxPropertyValue *mRecords[cCount] = {};
    /// The smallest and largest of the ids.
    int mMinId = -1;
    int mMaxId = -1;
    /// What each property mirrors on a node whose pivot set 0 and limits were never set, and
    /// how a record is tested for holding it.
    using HoldsTest = bool (*)(const KPqxPropertyValue *pRecord, const void *pValue);
    HoldsTest mDefaultTests[cCount] = {};
    alignas(8) unsigned char mDefaults[cCount][cValueSize] = {};
    /// Whether each record above holds the default its property mirrors.
    bool mTemplateHoldsDefaults[cCount] = {};
    /// The same as bits: bit i is set when record i does not hold its default.
    uint64_t mTemplateMisses = 0;
    /// The index of each id of the range (at the id less the smallest), -1 for an id no
    /// property of these has; only while mIndexed, that is while the range fits and no two
    /// properties share an id.
    static constexpr int cIdSpan = 128;
    bool mIndexed = false;
    int8_t mIndexOfId[cIdSpan] = {};
};

} // namespace pqxsdk_2012_0
