#pragma once
/// \file KPqxAxisSystem.h
/// Which axis of a scene points up, which to the front, and whether the frame is right- or
/// left-handed: six ints (up, front and coordinate axis indices 0 X, 1 Y, 2 Z with a sign
/// each); seven predefined systems; the matrix between two systems and the conversion of a
/// whole scene to this system.

#include "core/math/KPqxAffineMatrix.h"

namespace pqxsdk_2012_0 {

class KPqxAnimCurve;
class KPqxNode;
class KPqxScene;

class KPqxAxisSystem
{
public:
    /// The up axis with its direction as the sign: ±1 X, ±2 Y, ±3 Z.
    enum EUpVector : int
    {
        eXAxis = 1,
        eYAxis = 2,
        eZAxis = 3
    };
    /// The front axis among the two left when the up axis is taken away (in ascending order):
    /// ±1 the first, ±2 the second; the sign gives the front direction.
    enum EFrontVector : int
    {
        eParityEven = 1,
        eParityOdd = 2
    };
    enum ECoorSystem : int
    {
        eRightHanded = 0,
        eLeftHanded = 1
    };
    /// The seven predefined systems; any other value gives eYUpDefault.
    enum EPreDefinedAxisSystem : int
    {
        eZUp = 0,         ///< Z up, front −Y, right-handed
        eYUp = 1,         ///< Y up, front Z, right-handed
        eZUpSecond = 2,   ///< as eZUp
        eYUpDefault = 3,  ///< as eYUp; the global settings' default
        eYUpSecond = 4,   ///< as eYUp
        eYUpLeftHanded = 5, ///< Y up, front Z, left-handed
        eYUpLeftHandedSecond = 6 ///< as eYUpLeftHanded
    };

    /// Predefined system 3 (Y up, front Z, right-handed).
    KPqxAxisSystem();
    /// From an up vector, a front parity and a handedness. Arguments outside ±1 to ±3 for up or
    /// ±1, ±2 for front give predefined system 3.
    KPqxAxisSystem(EUpVector pUpVector, EFrontVector pFrontVector, ECoorSystem pCoorSystem);
    explicit KPqxAxisSystem(EPreDefinedAxisSystem pAxisSystem);
    KPqxAxisSystem(const KPqxAxisSystem &pOther) = default;
    KPqxAxisSystem &operator=(const KPqxAxisSystem &pOther) = default;
    virtual ~KPqxAxisSystem() = default;

    /// The six ints as stored (for example read back from a file), not checked.
    static KPqxAxisSystem FromComponents(int pUpAxis, int pUpSign, int pFrontAxis, int pFrontSign, int pCoorAxis,
                                         int pCoorSign);

    /// All six ints equal.
    bool operator==(const KPqxAxisSystem &pOther) const;
    bool operator!=(const KPqxAxisSystem &pOther) const { return !(*this == pOther); }

    /// 1, 2 or 3 for an up axis index 0, 1, 2 (an index other than 0 or 2 reports 2), the up
    /// sign into pSign.
    EUpVector GetUpVector(int &pSign) const;
    /// 0 right-handed, 1 left-handed.
    ECoorSystem GetCoorSystem() const;

    int GetUpAxisIndex() const { return mUpAxis; }
    int GetUpSign() const { return mUpSign; }
    int GetFrontAxisIndex() const { return mFrontAxis; }
    int GetFrontSign() const { return mFrontSign; }
    int GetCoorAxisIndex() const { return mCoorAxis; }
    int GetCoorSign() const { return mCoorSign; }
    /// The three axis indices are a permutation of 0, 1, 2 and the three signs are ±1: only
    /// such a system can be converted from or to.
    bool IsValid() const;

    /// The rotation (or mirror) that takes a point p of the source system to p·M in this one;
    /// false, with the identity, when either system is not valid.
    bool GetConversionMatrixFrom(const KPqxAxisSystem &pSource, KPqxAffineMatrix &pMatrix) const;

    // Scene conversion; this system is the target. See KPqxAxisSystemConversion.cpp.
    /// Converts the scene from the system its global settings hold and stores this one there:
    /// the top-level nodes, their translation animation and limits, cameras' up vectors,
    /// clusters and the global entries of every pose. Nothing when the systems are equal or
    /// either is not valid.
    void ConvertScene(KPqxScene *pScene) const;
    /// The same by giving the rotation to one node whose name holds "Pqx_Root"; the nodes
    /// below it keep their own transforms.
    void ConvertScene(KPqxScene *pScene, KPqxNode *pRoot) const;
    /// Converts everything below the node from the source system (both passes); the settings
    /// and the poses are not touched.
    void ConvertChildren(KPqxNode *pRoot, const KPqxAxisSystem &pSource) const;
    /// Negates the value of every key of the curve for a negative factor; nothing otherwise.
    static void NegateCurve(KPqxAnimCurve *pCurve, double pFactor);

private:
    /// For each target axis j: the source axis it takes its value from and the sign.
    struct AxisMapping
    {
        int mSourceAxis[3];
        int mSign[3];
    };
    AxisMapping GetMappingFrom(const KPqxAxisSystem &pSource) const;
    void ConvertTopLevel(KPqxNode *pRoot, const KPqxAxisSystem &pSource, const KPqxAffineMatrix &pMatrix) const;
    static void ConvertSubtree(KPqxNode *pRoot, const KPqxAffineMatrix &pMatrix);

    int mUpAxis;
    int mUpSign;
    int mFrontAxis;
    int mFrontSign;
    int mCoorAxis;
    int mCoorSign;
};

} // namespace pqxsdk_2012_0
