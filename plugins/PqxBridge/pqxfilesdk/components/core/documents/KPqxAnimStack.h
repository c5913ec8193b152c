#pragma once
/// \file KPqxAnimStack.h
/// A take: the collection of the animation layers played together, with the take's
/// description, its local and reference time spans and a thumbnail. Its layers can be merged
/// into the first one, the base layer, by sampling.

#include "core/documents/KPqxCollection.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/properties/KPqxProperty.h"
#include "core/string/KString.h"
#include "system/KTime.h"

#include <atomic>

namespace pqxsdk_2012_0 {

class KPqxAnimEvaluator;
class KPqxTakeInfo;
class KPqxThumbnail;

class KPqxAnimStack : public KPqxObjectOf<KPqxAnimStack, KPqxCollection>
{
public:
    /// The third argument is stored and never read; the factory passes null.
    KPqxAnimStack(KPqxSdkManager *pManager, const char *pName, void *pReserved = nullptr)
        : KPqxObjectOf(pManager, pName)
        , mReserved(pReserved)
    {
        sLiveCount.fetch_add(1, std::memory_order_relaxed);
    }
    /// How many stacks of any class exist in the process: while none does, an evaluator knows
    /// without a search that its scene has none.
    static int GetLiveCount() { return sLiveCount.load(std::memory_order_relaxed); }

    /// `Description` (empty), then `LocalStart`, `LocalStop`, `ReferenceStart`, `ReferenceStop`
    /// (0), each set to its default when forced or new.
    bool ConstructProperties(bool pForceSet) override;
    /// The property values and the thumbnail pointer, from a stack of the same class.
    KPqxObject &Copy(const KPqxObject &pOther) override;
    virtual KPqxAnimStack *GetAnimStack() { return this; }

    KTimeSpan GetLocalTimeSpan() const;
    /// Start, then stop, each with notification.
    void SetLocalTimeSpan(const KTimeSpan &pSpan);
    KTimeSpan GetReferenceTimeSpan() const;
    void SetReferenceTimeSpan(const KTimeSpan &pSpan);

    /// Not owned: setting it neither destroys nor connects anything.
    KPqxThumbnail *GetThumbnail() const { return mThumbnail; }
    void SetThumbnail(KPqxThumbnail *pThumbnail) { mThumbnail = pThumbnail; }

    /// The description and the four times from the take (the thumbnail too), all with
    /// notification; without a take the description is emptied, the times become 0 and the
    /// thumbnail stays.
    void ResetFromTakeInfo(const KPqxTakeInfo *pInfo);
    /// What the readers call after reading a take: `ResetFromTakeInfo`.
    void ApplyTakeInfo(const KPqxTakeInfo *pInfo) { ResetFromTakeInfo(pInfo); }

    /// Merges every layer into the base layer by sampling each property that another layer
    /// animates at start, start + period, ... up to the first time at or past stop; the other
    /// layers and the merged properties' old curve nodes are destroyed. The evaluator's
    /// context becomes this stack (its caches reset), and the local span follows the base
    /// layer's keys when start and stop differ from it. False, with nothing changed, for fewer
    /// than two layers, no evaluator, a period of 0 or less, more samples than a curve holds,
    /// or when the sample records cannot be had.
    bool BakeLayers(KPqxAnimEvaluator *pEvaluator, KTime pStart, KTime pStop, KTime pPeriod);

    /// How many sample times `BakeLayers` takes: the least n of at least 1 with
    /// start + n × period ≥ stop + period; 0 for a period of 0 or less.
    static int64_t GetSampleCount(KTime pStart, KTime pStop, KTime pPeriod);

    KPqxTypedProperty<KString, ePqxString> Description;
    KPqxTypedProperty<KTime, ePqxTime> LocalStart;
    KPqxTypedProperty<KTime, ePqxTime> LocalStop;
    KPqxTypedProperty<KTime, ePqxTime> ReferenceStart;
    KPqxTypedProperty<KTime, ePqxTime> ReferenceStop;

protected:
    ~KPqxAnimStack() override { sLiveCount.fetch_sub(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<int> sLiveCount{0};
    KPqxThumbnail *mThumbnail = nullptr;
    /// Given to the constructor; nothing reads it.
    [[maybe_unused]] void *mReserved;
};

} // namespace pqxsdk_2012_0
