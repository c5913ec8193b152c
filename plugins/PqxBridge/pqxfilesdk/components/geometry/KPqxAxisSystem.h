#pragma once
/// \file KPqxAxisSystem.h
/// Which axis of a scene points up, and in which direction. A new system has Y up.

namespace pqxsdk_2012_0 {

class KPqxAxisSystem
{
public:
    /// The up axis with its direction as the sign: ±1 X, ±2 Y, ±3 Z.
    enum EUpVector
    {
        eXAxis = 1,
        eYAxis = 2,
        eZAxis = 3
    };

    KPqxAxisSystem() = default;
    /// A value outside ±1 to ±3 gives Y up.
    explicit KPqxAxisSystem(int pUpVector);

    /// 1, 2 or 3 for X, Y or Z up (an index other than X or Z reports Y), the direction in the sign.
    EUpVector GetUpVector(int &pSign) const;
    /// 0 X, 1 Y, 2 Z.
    int GetUpAxisIndex() const { return mUpAxis; }

    bool operator==(const KPqxAxisSystem &pOther) const
    {
        return mUpAxis == pOther.mUpAxis && mUpSign == pOther.mUpSign;
    }
    bool operator!=(const KPqxAxisSystem &pOther) const { return !(*this == pOther); }

private:
    int mUpAxis = 1;
    int mUpSign = 1;
};

} // namespace pqxsdk_2012_0
