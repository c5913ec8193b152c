#pragma once
/// \file KPqxLimits.h
/// Transform limits: `KPqxLimits` bounds one local channel (translation, rotation or scaling)
/// per axis by a minimum and a maximum; `KPqxNodeLimits` groups the three of one node. The
/// node properties "TranslationActive", "TranslationMin" ... "ScalingMaxZ" mirror them, and the
/// evaluator clamps the local channels with them.
///
/// A limit keeps its values in one block of SDK memory that no other limit shares. A limit
/// whose block could not be had answers nothing enabled, returns zero bounds and passes every
/// value through unchanged.

#include "core/math/KPqxVector.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxNode;

class KPqxLimits
{
public:
    /// Flag bits of the block; the other bits stay 0.
    enum : uint32_t
    {
        eActive = 0x01,
        eMinX = 0x02,
        eMinY = 0x04,
        eMinZ = 0x08,
        eMaxX = 0x10,
        eMaxY = 0x20,
        eMaxZ = 0x40,
        eAnyMinMax = 0x7e
    };
    /// The block; the third vector is carried and copied, nothing reads it.
    struct Data
    {
        uint32_t mFlags = 0;
        KPqxVector4 mMin{0.0, 0.0, 0.0, 1.0};
        KPqxVector4 mMax{0.0, 0.0, 0.0, 1.0};
        KPqxVector4 mThird{0.0, 0.0, 0.0, 1.0};
    };

    KPqxLimits();
    /// A block of its own with the same flags and x, y, z (w 1).
    KPqxLimits(const KPqxLimits &pOther);
    /// Copies flags and x, y, z into this block; nothing for itself or a missing block.
    KPqxLimits &operator=(const KPqxLimits &pOther);
    virtual ~KPqxLimits();

    void SetMinActive(bool pX, bool pY, bool pZ);
    void GetMinActive(bool &pX, bool &pY, bool &pZ) const;
    void SetMaxActive(bool pX, bool pY, bool pZ);
    void GetMaxActive(bool &pX, bool &pY, bool &pZ) const;
    /// True when any axis has its minimum or maximum enabled.
    bool GetAnyMinMaxActive() const { return GetData()->mFlags & eAnyMinMax; }
    /// x, y, z of the bound; w of the result 0.
    void SetMin(const KPqxVector4 &pMin);
    KPqxVector4 GetMin() const;
    void SetMax(const KPqxVector4 &pMax);
    KPqxVector4 GetMax() const;
    /// x, y, z of the input into the output (its w stays), each clamped on the axes enabled:
    /// the minimum first, then the maximum, so a minimum above the maximum yields the maximum;
    /// a NaN passes. The active bit is not consulted: the caller decides whether a limit applies.
    void Apply(KPqxVector4 &pOut, const KPqxVector4 &pIn) const;

    /// The block, null when it could not be had.
    /// The limit's values; the shared defaults while nothing was ever set.
    const Data *GetData() const { return mData ? mData : &sDefaults; }
    /// True while no write ever changed the block: it reads the shared defaults.
    bool IsUnset() const { return !mData; }

private:
    friend class KPqxNodeLimits;
    void SetActive(bool pActive);
    bool GetActive() const { return GetData()->mFlags & eActive; }
    void SetFlags(uint32_t pMask, bool pOn);
    /// The three bits of a group (minimum or maximum) from its X bit on.
    void SetAxes(uint32_t pFirst, bool pX, bool pY, bool pZ);
    void GetAxes(uint32_t pFirst, bool &pX, bool &pY, bool &pZ) const;

    /// The block, made at the first write that changes something; null while the limit holds
    /// the defaults, or when it could not be made.
    Data *Writable();

    static const Data sDefaults;
    Data *mData = nullptr;
};

/// The three limits of one node and the node they belong to.
class KPqxNodeLimits
{
public:
    /// Every flag of the three off.
    explicit KPqxNodeLimits(KPqxNode *pLimitedNode);
    KPqxNodeLimits(const KPqxNodeLimits &) = delete;
    /// Assigns the three limits; the node stays this one's.
    KPqxNodeLimits &operator=(const KPqxNodeLimits &pOther);

    KPqxLimits &GetTranslationLimits() { return mTranslationLimits; }
    const KPqxLimits &GetTranslationLimits() const { return mTranslationLimits; }
    KPqxLimits &GetRotationLimits() { return mRotationLimits; }
    const KPqxLimits &GetRotationLimits() const { return mRotationLimits; }
    KPqxLimits &GetScalingLimits() { return mScalingLimits; }
    const KPqxLimits &GetScalingLimits() const { return mScalingLimits; }

    // The active bit of each limit; the per-axis bits stay as they are.
    void SetTranslationLimitActive(bool pActive) { mTranslationLimits.SetActive(pActive); }
    bool GetTranslationLimitActive() const { return mTranslationLimits.GetActive(); }
    void SetRotationLimitActive(bool pActive) { mRotationLimits.SetActive(pActive); }
    bool GetRotationLimitActive() const { return mRotationLimits.GetActive(); }
    void SetScalingLimitActive(bool pActive) { mScalingLimits.SetActive(pActive); }
    bool GetScalingLimitActive() const { return mScalingLimits.GetActive(); }

    KPqxNode *GetLimitedNode() const { return mLimitedNode; }

private:
    KPqxLimits mTranslationLimits;
    KPqxLimits mRotationLimits;
    KPqxLimits mScalingLimits;
    KPqxNode *mLimitedNode;
};

} // namespace pqxsdk_2012_0
