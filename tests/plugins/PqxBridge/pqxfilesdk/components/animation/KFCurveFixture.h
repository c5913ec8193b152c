#pragma once
// Curves for a test: a manager (which initialises the curve library) with counting memory, the
// library's live attribute count and block bytes at the start, key records and a callback log.
#include "animation/KFCurve.h"
#include "animation/KFCurveLibrary.h"

#include "../../ManagedObjects.h"

#include <cstdint>
#include <vector>

namespace pqxsdk_2012_0::test {

/// One tick unit of the tests' times: a whole number of ticks per step.
inline KTime CurveTime(int64_t pStep)
{
    return KTime(pStep * 1000003);
}

/// A linear key record, unlike the default attribute.
inline KFCurveKeyRecord LinearKey(KTime pTime, float pValue)
{
    KFCurveKeyRecord lKey;
    lKey.Set(pTime, pValue, KFCurveKeyAttribute::eInterpolationLinear, 0, 0.0f, 0.0f, 0, 0.3333f, 0.3333f, 0.0f, 0.0f);
    return lKey;
}

/// What one callback saw: the user pointer and a copy of the event.
struct CurveDelivery
{
    void *mUserData;
    KFCurveEvent mEvent;
};

inline std::vector<CurveDelivery> &CurveDeliveries()
{
    static std::vector<CurveDelivery> s_aDeliveries;
    return s_aDeliveries;
}

inline void RecordCurveDelivery(KFCurve *, KFCurveEvent *pEvent, void *pUserData)
{
    CurveDeliveries().push_back({pUserData, *pEvent});
}

class KFCurveKeys : public ManagedObjects
{
protected:
    KFCurveKeys()
        : mLiveAttributes(KFCurveGetLiveAttributeCount())
    {
        CurveDeliveries().clear();
    }
    ~KFCurveKeys() override
    {
        for (KFCurve *lCurve : mCurves)
            KFCurve::Destroy(lCurve);
        // Every record of the curves is back in the pool; the pool's bytes are its free blocks.
        EXPECT_EQ(KFCurveGetLiveAttributeCount(), mLiveAttributes);
        EXPECT_EQ(KFCurveGetBlockPoolBytes(), int64_t(KFCurveGetBlockPoolFreeCount()) * 1024);
    }
    /// A curve the fixture destroys.
    KFCurve *MakeCurve()
    {
        mCurves.push_back(KFCurve::Create());
        return mCurves.back();
    }
    /// The curve with keys at the steps, values = step / 2.
    KFCurve *MakeCurve(std::initializer_list<int64_t> pSteps)
    {
        KFCurve *lCurve = MakeCurve();
        for (int64_t lStep : pSteps)
            lCurve->AddKey(CurveTime(lStep), LinearKey(CurveTime(lStep), float(lStep) / 2.0f));
        return lCurve;
    }

    int64_t mLiveAttributes;
    std::vector<KFCurve *> mCurves;
};

} // namespace pqxsdk_2012_0::test
