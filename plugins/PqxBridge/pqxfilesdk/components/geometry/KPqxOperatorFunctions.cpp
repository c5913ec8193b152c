// The eighteen built-in functions of binding operators, forward and reverse.
#include "geometry/KPqxOperatorFunctions.h"

#include "core/documents/KPqxScene.h"
#include "core/math/KPqxAffineMatrix.h"
#include "core/memory/KPqxMemory.h"
#include "core/values/KPqxDistance.h"
#include "core/values/KPqxTypedValue.h"
#include "geometry/KPqxAxisSystem.h"
#include "geometry/KPqxBindingValues.h"
#include "geometry/KPqxBindings.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxSceneObjects.h"
#include "system/KPqxSymbol.h"

#include <cmath>

namespace pqxsdk_2012_0 {

namespace {
namespace operator_functions {

// SymbolIDOp uses this one realm in both directions, so the same text leads to the same symbol
// either way.
constexpr const char *cUVMapRealm = "UVMapName";
constexpr const char *cUVChannelPrefix = "UVChannel_";

/// A new value of the type holding the given one, handed out; false when memory runs out.
template <typename T>
bool HandOut(EPqxType pType, const T &pValue, EPqxType *pResultType, void **pResult)
{
    // The cast below is unchecked, so T must be the C++ type that pType stands for, such as float
    // with ePqxFloat. The outputs are set only once the allocation has succeeded; on false the
    // caller's type and pointer are as they were. On true the caller owns the value.
    void *lValue = NewTypedValue(pType);
    if (!lValue)
        return false;
    *static_cast<T *>(lValue) = pValue;
    *pResultType = pType;
    *pResult = lValue;
    return true;
}

/// Takes back a value handed out, when the call fails after all.
void TakeBack(EPqxType *pType, void **pValue)
{
    // The type must still be the one HandOut stored, since the deletion goes by it. The pointer is
    // then cleared so that the caller cannot free the value a second time.
    DeleteTypedValue(*pType, *pValue);
    *pValue = nullptr;
}

/// Without write-back true; with it, whether the argument is bound to a property of the target,
/// which then takes the value.
bool WriteArgument(const KPqxBindingOperator *pOperator, const KPqxObject *pTarget, const char *pName,
                   const void *pValue, EPqxType pType, bool pSetObj)
{
    if (!pSetObj)
        return true;
    // Reached only with write-back, so a call without it does not need the argument to be bound to
    // a property. True means that such a property was found; it says nothing about the outcome of
    // Set.
    KPqxProperty lProperty;
    if (!pOperator->GetEntryProperty(pTarget, pName, lProperty))
        return false;
    lProperty.Set(pValue, pType);
    return true;
}

/// Hands the value out and, with write-back, writes it into the argument; false, with nothing
/// handed out, when memory runs out or the argument is no property to write.
template <typename T>
bool HandOutAndWrite(const KPqxBindingOperator *pOperator, const KPqxObject *pTarget, const char *pName,
                     EPqxType pType, const T &pValue, bool pSetObj, EPqxType *pOutType, void **pOut)
{
    // Handing out comes before writing, so running out of memory leaves the target's property
    // unchanged.
    if (!HandOut(pType, pValue, pOutType, pOut))
        return false;
    if (WriteArgument(pOperator, pTarget, pName, &pValue, pType, pSetObj))
        return true;
    TakeBack(pOutType, pOut);
    return false;
}

/// The reverse of a function without one.
class NoReverse : public KPqxOperatorFunction
{
public:
    // The outputs are left untouched, so a caller must not read them after this answer.
    bool ReverseEvaluate(const KPqxBindingOperator *, const KPqxObject *, const void *, void **, EPqxType *, bool,
                         int) const override
    {
        return false;
    }
};

/// A function of one or two float arguments with a float result.
class FloatFunction : public KPqxOperatorFunction
{
public:
    bool Evaluate(const KPqxBindingOperator *pOperator, const KPqxObject *pObject, EPqxType *pResultType,
                  void **pResult) const override
    {
        // Both a failed and an unconverted argument end the call here, unlike in the vector
        // functions, which take an unconverted one as zero. Y is asked for only when TakesY says
        // so, so an operator with a one-argument function needs no Y entry.
        float lX = 0.0f;
        float lY = 0.0f;
        if (KPqxEvaluateArgument(*pOperator, pObject, "X", lX) != EPqxArgument::eConverted)
            return false;
        if (TakesY() && KPqxEvaluateArgument(*pOperator, pObject, "Y", lY) != EPqxArgument::eConverted)
            return false;
        return HandOut(ePqxFloat, Compute(lX, lY), pResultType, pResult);
    }
    bool ReverseEvaluate(const KPqxBindingOperator *pOperator, const KPqxObject *pTarget, const void *pIn,
                         void **pOut, EPqxType *pOutType, bool pSetObj, int) const override
    {
        // Functions without a reverse are turned away here, before pIn is read.
        if (!pOperator || !pTarget || !pIn || !pOut || !pOutType || !HasReverse())
            return false;
        // pIn must point to a float, the type that Evaluate hands out. Only X is solved for; for
        // DegreeToRadian an input of 3.14159 gives about 180, which goes to X.
        const float lX = Reverse(*static_cast<const float *>(pIn));
        return HandOutAndWrite(pOperator, pTarget, "X", ePqxFloat, lX, pSetObj, pOutType, pOut);
    }

protected:
    // The defaults describe a function of X and Y without a reverse. A class that answers true in
    // HasReverse has to override Reverse as well, because the default hands the input back
    // unchanged.
    virtual bool TakesY() const { return true; }
    virtual float Compute(float pX, float pY) const = 0;
    virtual bool HasReverse() const { return false; }
    virtual float Reverse(float pIn) const { return pIn; }
};

// ----- selection -----

class AssignOp : public NoReverse
{
public:
    bool Evaluate(const KPqxBindingOperator *pOperator, const KPqxObject *pObject, EPqxType *pResultType,
                  void **pResult) const override
    {
        // The entry's value goes out under the type EvaluateEntry reports, with no conversion, so
        // this function works for more than floats.
        return pOperator->EvaluateEntry(pObject, "X", pResultType, pResult);
    }
};

class ConditionalOperator : public KPqxOperatorFunction
{
public:
    bool Evaluate(const KPqxBindingOperator *pOperator, const KPqxObject *pObject, EPqxType *pResultType,
                  void **pResult) const override
    {
        bool lPredicate = false;
        // Only a failed evaluation stops the call; a predicate that was evaluated but not
        // converted still goes on to choose a branch.
        if (KPqxEvaluateArgument(*pOperator, pObject, "predicate", lPredicate) == EPqxArgument::eFailed)
            return false;
        // Just the chosen branch is evaluated, so an entry that cannot be evaluated on the other
        // side does no harm.
        return pOperator->EvaluateEntry(pObject, lPredicate ? "ifTrue" : "ifFalse", pResultType, pResult);
    }
    bool ReverseEvaluate(const KPqxBindingOperator *pOperator, const KPqxObject *pTarget, const void *pIn,
                         void **pOut, EPqxType *pOutType, bool pSetObj, int) const override
    {
        if (!pOperator || !pTarget || !pIn || !pOut || !pOutType)
            return false;
        // pIn is read as an int and becomes the predicate itself; it is not compared with the
        // values of ifTrue and ifFalse.
        const int lValue = *static_cast<const int *>(pIn);
        if (!HandOut(ePqxInt, lValue, pOutType, pOut))
            return false;
        // The answer of the write is left aside on purpose of the contract here: the int stays
        // handed out and the call succeeds even when the predicate is not bound to a property.
        WriteArgument(pOperator, pTarget, "predicate", &lValue, ePqxInt, pSetObj);
        return true;
    }
};

// Builds the entry name of a case, so index 2 gives "case_2"; both directions of the switch use it
// and thus agree on the names.
KString CaseName(int pIndex)
{
    KString lName("case_");
    lName += pIndex;
    return lName;
}

class SwitchOperator : public KPqxOperatorFunction
{
public:
    bool Evaluate(const KPqxBindingOperator *pOperator, const KPqxObject *pObject, EPqxType *pResultType,
                  void **pResult) const override
    {
        int lSwitch = 0;
        if (KPqxEvaluateArgument(*pOperator, pObject, "switch", lSwitch) == EPqxArgument::eFailed)
            return false;
        // A switch value of 2 tries "case_2" first. When that entry cannot be evaluated, for
        // instance because there is no such case, "default" supplies the result.
        return pOperator->EvaluateEntry(pObject, CaseName(lSwitch).BufferConst(), pResultType, pResult) ||
               pOperator->EvaluateEntry(pObject, "default", pResultType, pResult);
    }
    bool ReverseEvaluate(const KPqxBindingOperator *pOperator, const KPqxObject *pTarget, const void *pIn,
                         void **pOut, EPqxType *pOutType, bool pSetObj, int) const override
    {
        if (!pOperator || !pTarget || !pIn || !pOut || !pOutType)
            return false;
        // The property bound to case_0 sets the type in which pIn is read, so the reverse fails
        // when case_0 is not bound to a property.
        KPqxProperty lFirstCase;
        if (!pOperator->GetEntryProperty(pTarget, "case_0", lFirstCase))
            return false;
        const EPqxType lType = lFirstCase.GetPropertyDataType().GetType();
        // Zero stands both for case_0 and for no match: case_0 is not compared, and an input equal
        // to none of the later cases also gives 0.
        int lMatch = 0;
        // Other types skip the search and give 0.
        if (lType == ePqxFloat || lType == ePqxDouble3) {
            // The count takes in the other entries too, so it is only an upper bound for the case
            // numbers. With switch, case_0, case_1, case_2 and default it is 5, and the loop tries
            // 1 to 4; names that do not evaluate are skipped. The first match ends the search.
            const int lCount = int(pOperator->GetEntryCount());
            for (int i = 1; i < lCount && lMatch == 0; ++i) {
                EPqxType lCaseType = ePqxUndefined;
                void *lCase = nullptr;
                if (!pOperator->EvaluateEntry(pTarget, CaseName(i).BufferConst(), &lCaseType, &lCase))
                    continue;
                // The types are compared first, because KPqxValuesEqual reads both pointers as
                // lType.
                if (lCaseType == lType && KPqxValuesEqual(lCase, pIn, lType))
                    lMatch = i;
                // Each evaluated case belongs to this loop and is freed whether it matched or not.
                DeleteTypedValue(lCaseType, lCase);
            }
        }
        if (!HandOut(ePqxInt, lMatch, pOutType, pOut))
            return false;
        // As with the conditional, a switch that is not bound to a property does not make the call
        // fail.
        WriteArgument(pOperator, pTarget, "switch", &lMatch, ePqxInt, pSetObj);
        return true;
    }
};

// ----- matrices and arithmetic -----

KPqxVector4 WidenedArgument(const KPqxBindingOperator *pOperator, const KPqxObject *pObject, const char *pName,
                            bool &pEvaluated)
{
    // pEvaluated is only ever lowered, so one flag can run through several calls and still report
    // a failure of the first.
    pqxDouble3 lValue;
    const EPqxArgument lArgument = KPqxEvaluateArgument(*pOperator, pObject, pName, lValue);
    pEvaluated = pEvaluated && lArgument != EPqxArgument::eFailed;
    // An argument that was evaluated but not converted becomes (0, 0, 0) and does not count as a
    // failure.
    if (lArgument != EPqxArgument::eConverted)
        lValue = pqxDouble3();
    return KPqxVector4(lValue[0], lValue[1], lValue[2], 1.0);
}

class TRSToMatrix : public NoReverse
{
public:
    bool Evaluate(const KPqxBindingOperator *pOperator, const KPqxObject *pObject, EPqxType *pResultType,
                  void **pResult) const override
    {
        // The three arguments share the flag, so a failure in one of them is enough to refuse the
        // matrix.
        bool lEvaluated = true;
        const KPqxVector4 lT = WidenedArgument(pOperator, pObject, "T", lEvaluated);
        const KPqxVector4 lR = WidenedArgument(pOperator, pObject, "R", lEvaluated);
        const KPqxVector4 lS = WidenedArgument(pOperator, pObject, "S", lEvaluated);
        if (!lEvaluated)
            return false;
        const KPqxAffineMatrix lMatrix = KPqxAffineMatrix::KPqxAffineMatrixTRS(lT, lR, lS);
        // The elements are copied one by one into the value type behind ePqxDouble44, rows staying
        // rows.
        pqxDouble44 lValue;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                lValue[r][c] = lMatrix[r][c];
        return HandOut(ePqxDouble44, lValue, pResultType, pResult);
    }
};

class AddOp : public FloatFunction
{
    // Private in this and the sibling classes, yet reachable: FloatFunction calls it through the
    // virtual table.
    float Compute(float pX, float pY) const override { return pX + pY; }
};

class SubstractOp : public FloatFunction
{
    float Compute(float pX, float pY) const override { return pX - pY; }
};

class MultiplyOp : public FloatFunction
{
    float Compute(float pX, float pY) const override { return pX * pY; }
};

// Its own inverse: X of 4 gives 0.25, and the reverse of 0.25 gives 4. Zero is not refused and
// gives infinity in IEEE arithmetic.
class OneOverXOp : public FloatFunction
{
    bool TakesY() const override { return false; }
    float Compute(float pX, float) const override { return 1.0f / pX; }
    bool HasReverse() const override { return true; }
    float Reverse(float pIn) const override { return 1.0f / pIn; }
};

class PowerOp : public FloatFunction
{
    // The power is formed through the logarithm, so X has to be positive. X of 2 and Y of 3 give
    // exp(0.693 * 3), about 8.
    float Compute(float pX, float pY) const override { return std::exp(std::log(pX) * pY); }
};

class DegreeToRadian : public FloatFunction
{
    bool TakesY() const override { return false; }
    // Single-precision factors: 90 gives about 1.5708, and the reverse factor leads back to about
    // 90, up to rounding.
    float Compute(float pX, float) const override { return pX * 0.017453292f; }
    bool HasReverse() const override { return true; }
    float Reverse(float pIn) const override { return pIn * 57.29578f; }
};

/// The distance's value in metres.
float DistanceInMetres(const KPqxDistance &pDistance)
{
    // The scale factor counts centimetres per unit, hence the division by 100. A value of 5 with a
    // factor of 2.54 gives 5 * 0.0254 = 0.127. The product is formed in double and narrowed only
    // at the end.
    return float(double(pDistance.GetValue()) * (pDistance.GetUnit().GetScaleFactor() / 100.0));
}

class MultiplyDistOp : public KPqxOperatorFunction
{
public:
    bool Evaluate(const KPqxBindingOperator *pOperator, const KPqxObject *pObject, EPqxType *pResultType,
                  void **pResult) const override
    {
        KPqxDistance lX;
        float lY = 0.0f;
        if (KPqxEvaluateArgument(*pOperator, pObject, "X", lX) != EPqxArgument::eConverted ||
            KPqxEvaluateArgument(*pOperator, pObject, "Y", lY) != EPqxArgument::eConverted)
            return false;
        // The unit of X is gone from the result, which is a plain float: 250 with a factor of 1,
        // times Y of 2, gives 2.5 * 2 = 5.
        return HandOut(ePqxFloat, DistanceInMetres(lX) * lY, pResultType, pResult);
    }
    bool ReverseEvaluate(const KPqxBindingOperator *pOperator, const KPqxObject *pTarget, const void *pIn,
                         void **pOut, EPqxType *pOutType, bool pSetObj, int pIndex) const override
    {
        // pIndex says what pIn points to: a KPqxDistance for 0, a float length in metres for 1.
        // Any other index is refused before pIn is read.
        if (!pOperator || !pTarget || !pIn || !pOut || !pOutType || (pIndex != 0 && pIndex != 1))
            return false;
        // X's current unit decides the unit of a length given in metres.
        KPqxDistance lX;
        // Read for both indices, so X must be evaluable even when a whole distance is given.
        if (!pOperator->EvaluateEntry(pTarget, "X", &lX))
            return false;
        KPqxDistance lDistance;
        if (pIndex == 0) {
            lDistance = *static_cast<const KPqxDistance *>(pIn);
            if (!HandOut(ePqxDistance, lDistance, pOutType, pOut))
                return false;
        } else {
            // Undoes DistanceInMetres for X's unit: 0.127 with a factor of 2.54 gives 12.7 / 2.54
            // = 5. The caller receives the bare number, while X is written as a distance with its
            // unit.
            const float lLength = float(double(*static_cast<const float *>(pIn)) * 100.0 / lX.GetUnit().GetScaleFactor());
            lDistance = KPqxDistance(lLength, lX.GetUnit());
            if (!HandOut(ePqxFloat, lLength, pOutType, pOut))
                return false;
        }
        // Y is set to 1 so that the next forward evaluation, X in metres times Y, returns the
        // length that was given.
        const float lOne = 1.0f;
        // Both writes are tried before either answer is looked at. Without write-back both are
        // true and nothing is written.
        const bool lWroteX = WriteArgument(pOperator, pTarget, "X", &lDistance, ePqxDistance, pSetObj);
        const bool lWroteY = WriteArgument(pOperator, pTarget, "Y", &lOne, ePqxFloat, pSetObj);
        if (lWroteX && lWroteY)
            return true;
        TakeBack(pOutType, pOut);
        return false;
    }
};

// ----- vectors -----

class VectorDegreeToVectorRadian : public KPqxOperatorFunction
{
public:
    bool Evaluate(const KPqxBindingOperator *pOperator, const KPqxObject *pObject, EPqxType *pResultType,
                  void **pResult) const override
    {
        pqxDouble3 lX;
        const EPqxArgument lArgument = KPqxEvaluateArgument(*pOperator, pObject, "X", lX);
        if (lArgument == EPqxArgument::eFailed)
            return false;
        // X that was evaluated but not converted counts as the zero vector, so the result is zero
        // and the call succeeds.
        if (lArgument == EPqxArgument::eUnconverted)
            lX = pqxDouble3();
        return HandOut(ePqxDouble3, Scaled(lX, 0.017453292519943295), pResultType, pResult);
    }
    bool ReverseEvaluate(const KPqxBindingOperator *pOperator, const KPqxObject *pTarget, const void *pIn,
                         void **pOut, EPqxType *pOutType, bool pSetObj, int) const override
    {
        if (!pOperator || !pTarget || !pIn || !pOut || !pOutType)
            return false;
        // pIn must point to a pqxDouble3 in radians; (pi, 0, pi/2) becomes (180, 0, 90).
        const pqxDouble3 lX = Scaled(*static_cast<const pqxDouble3 *>(pIn), 57.29577951308232);
        return HandOutAndWrite(pOperator, pTarget, "X", ePqxDouble3, lX, pSetObj, pOutType, pOut);
    }

private:
    // Takes its vector by value, so the caller's input, which may be the const pIn, stays as it
    // is.
    static pqxDouble3 Scaled(pqxDouble3 pValue, double pFactor)
    {
        for (int i = 0; i < 3; ++i)
            pValue[i] *= pFactor;
        return pValue;
    }
};

class SphericalToCartesian : public KPqxOperatorFunction
{
public:
    bool Evaluate(const KPqxBindingOperator *pOperator, const KPqxObject *pObject, EPqxType *pResultType,
                  void **pResult) const override
    {
        float lRho = 0.0f;
        float lTheta = 0.0f;
        float lPhi = 0.0f;
        bool lYUp = false;
        // All four arguments have to convert; a missing YUp is not taken as false.
        if (KPqxEvaluateArgument(*pOperator, pObject, "rho", lRho) != EPqxArgument::eConverted ||
            KPqxEvaluateArgument(*pOperator, pObject, "theta", lTheta) != EPqxArgument::eConverted ||
            KPqxEvaluateArgument(*pOperator, pObject, "phi", lPhi) != EPqxArgument::eConverted ||
            KPqxEvaluateArgument(*pOperator, pObject, "YUp", lYUp) != EPqxArgument::eConverted)
            return false;
        // The part of rho across the up axis: phi is measured from that axis and theta turns
        // around it, both in radians. With phi 0 this is 0 and the whole of rho lies along the up
        // axis.
        const float lAcross = lRho * std::sin(lPhi);
        pqxDouble3 lValue;
        lValue[0] = lAcross * std::cos(lTheta);
        // The Y-up result is the Z-up one with (x, y, z) turned into (x, z, -y). For rho 2, theta
        // 0 and phi 0 that gives (0, 2, 0) instead of (0, 0, 2).
        if (lYUp) {
            lValue[1] = lRho * std::cos(lPhi);
            lValue[2] = -lAcross * std::sin(lTheta);
        } else {
            lValue[1] = lAcross * std::sin(lTheta);
            lValue[2] = lRho * std::cos(lPhi);
        }
        return HandOut(ePqxDouble3, lValue, pResultType, pResult);
    }
    /// Not the inverse of the forward form: theta and phi are measured from other axes.
    bool ReverseEvaluate(const KPqxBindingOperator *pOperator, const KPqxObject *pTarget, const void *pIn,
                         void **pOut, EPqxType *pOutType, bool, int) const override
    {
        if (!pOperator || !pTarget || !pIn || !pOut || !pOutType)
            return false;
        // The result packs rho, theta and phi into one vector in that order. Nothing is written to
        // the arguments, whatever the write-back flag says.
        const pqxDouble3 &lIn = *static_cast<const pqxDouble3 *>(pIn);
        const float lX = float(lIn[0]);
        const float lY = float(lIn[1]);
        const float lZ = float(lIn[2]);
        const float lPlanar = std::sqrt(lX * lX + lY * lY);
        pqxDouble3 lValue;
        lValue[0] = std::sqrt(lX * lX + lY * lY + lZ * lZ);
        // Theta runs from the Y axis towards X, and phi below is the elevation above the XY plane.
        // The input (1, 0, 0) gives (1, pi/2, 0), and the zero vector gives zeros, since atan2
        // accepts two zeros.
        lValue[1] = std::atan2(lIn[0], lIn[1]);
        lValue[2] = std::atan2(lIn[2], double(lPlanar));
        return HandOut(ePqxDouble3, lValue, pOutType, pOut);
    }
};

// ----- the scene, symbols and nodes -----

class IsSceneYUp : public NoReverse
{
public:
    bool Evaluate(const KPqxBindingOperator *, const KPqxObject *pObject, EPqxType *pResultType,
                  void **pResult) const override
    {
        // pObject must not be null. An object without a scene, or a scene without settings, gives
        // no result instead of a guessed axis.
        const KPqxScene *lScene = pObject->GetScene();
        const KPqxGlobalSettings *lSettings = lScene ? lScene->GetGlobalSettings() : nullptr;
        if (!lSettings)
            return false;
        int lSign = 0;
        // The test is for any up axis other than Z, so an X-up scene also answers true. The sign
        // is required by the call and not used.
        const bool lYUp = lSettings->GetAxisSystem().GetUpVector(lSign) != KPqxAxisSystem::eZAxis;
        return HandOut(ePqxBool, lYUp, pResultType, pResult);
    }
};

class SymbolIDOp : public KPqxOperatorFunction
{
public:
    bool Evaluate(const KPqxBindingOperator *pOperator, const KPqxObject *pObject, EPqxType *pResultType,
                  void **pResult) const override
    {
        KString lText;
        const EPqxArgument lArgument = KPqxEvaluateArgument(*pOperator, pObject, "StringEntry", lText);
        if (lArgument == EPqxArgument::eFailed)
            return false;
        // Text that was evaluated but not converted is looked up as an empty string, so the call
        // still hands out an id.
        if (lArgument == EPqxArgument::eUnconverted)
            lText = KString();
        return HandOut(ePqxInt, KPqxSymbol(lText.BufferConst(), cUVMapRealm).GetId(), pResultType, pResult);
    }
    bool ReverseEvaluate(const KPqxBindingOperator *pOperator, const KPqxObject *pTarget, const void *pIn,
                         void **pOut, EPqxType *pOutType, bool pSetObj, int) const override
    {
        if (!pOperator || !pTarget || !pIn || !pOut || !pOutType)
            return false;
        // The channel number is turned into a name before the lookup: 3 becomes "UVChannel_3".
        KString lChannel(cUVChannelPrefix);
        lChannel += *static_cast<const int *>(pIn);
        const int lId = KPqxSymbol(lChannel.BufferConst(), cUVMapRealm).GetId();
        if (!HandOut(ePqxInt, lId, pOutType, pOut))
            return false;
        KString lWritten(cUVChannelPrefix);
        lWritten += lId;
        if (WriteArgument(pOperator, pTarget, "StringEntry", &lWritten, ePqxString, pSetObj))
            return true;
        TakeBack(pOutType, pOut);
        return false;
    }
};

class SpotDistributionChooser : public NoReverse
{
public:
    bool Evaluate(const KPqxBindingOperator *pOperator, const KPqxObject *pObject, EPqxType *pResultType,
                  void **pResult) const override
    {
        int lX = 0;
        if (KPqxEvaluateArgument(*pOperator, pObject, "X", lX) != EPqxArgument::eConverted)
            return false;
        // Only 1 is changed, to 4; 0, 2 and 3, for example, pass through as they are.
        return HandOut(ePqxInt, lX == 1 ? 4 : lX, pResultType, pResult);
    }
};

/// The translation of the global transform of the node connected to the bound property.
bool ConnectedNodePosition(const KPqxBindingOperator *pOperator, const KPqxObject *pObject, const char *pName,
                           EPqxType *pResultType, void **pResult)
{
    KPqxProperty lProperty;
    if (!pOperator->GetEntryProperty(pObject, pName, lProperty))
        return false;
    // The property serves as a connection point and its own value is not read. The first node
    // connected to it as a source is used; without one the call fails.
    KPqxNode *lNode = KPqxCast<KPqxNode>(lProperty.GetSrcObjectOfClass(KPqxNode::ClassId, 0));
    if (!lNode)
        return false;
    // The transform is always taken at time 0, so the result does not follow an animated node
    // through time.
    const KPqxVector4 lT = lNode->EvaluateGlobalTransform(KTime(0), KPqxNode::eSourcePivot, true, false).GetT();
    pqxDouble4 lValue;
    for (int i = 0; i < 3; ++i)
        lValue[i] = lT[i];
    // The fourth component is fixed at 0 and not copied from the translation.
    lValue[3] = 0.0;
    return HandOut(ePqxDouble4, lValue, pResultType, pResult);
}

class NodePosition : public NoReverse
{
public:
    bool Evaluate(const KPqxBindingOperator *pOperator, const KPqxObject *pObject, EPqxType *pResultType,
                  void **pResult) const override
    {
        return ConnectedNodePosition(pOperator, pObject, "NodePosition", pResultType, pResult);
    }
};

class NodeDirection : public NoReverse
{
public:
    bool Evaluate(const KPqxBindingOperator *pOperator, const KPqxObject *pObject, EPqxType *pResultType,
                  void **pResult) const override
    {
        return ConnectedNodePosition(pOperator, pObject, "NodeDirection", pResultType, pResult);
    }
};

// ----- creators -----

template <typename F>
class FunctionCreator : public KPqxOperatorFunctionCreator
{
public:
    // Only the pointer is kept, so the name must outlive the creator; the string literals passed
    // in the list below do.
    explicit FunctionCreator(const char *pName)
        : mName(pName)
    {
    }
    const char *GetFunctionName() const override { return mName; }
    KPqxOperatorFunction *CreateFunction() const override { return KPqxNew<F>(); }

private:
    const char *mName;
};

template <typename F>
const KPqxOperatorFunctionCreator *CreatorOf(const char *pName)
{
    // There is one creator for each F, and it takes its name on the first call; a later call with
    // the same F and another name would get the first one back. Being static, it stays valid for
    // the registry, which stores pointers to creators.
    static const FunctionCreator<F> s_creator(pName);
    return &s_creator;
}

} // namespace operator_functions
} // namespace

using namespace operator_functions;

const KPqxOperatorFunctionCreator *const *KPqxBuiltInOperatorFunctions()
{
    // The names are the keys by which FindCreator finds a function. New entries go before the
    // closing null, because the registry's loops stop there.
    static const KPqxOperatorFunctionCreator *const s_aCreators[] = {
        CreatorOf<AssignOp>("AssignOp"),
        CreatorOf<ConditionalOperator>("ConditionalOperator"),
        CreatorOf<SwitchOperator>("SwitchOperator"),
        CreatorOf<TRSToMatrix>("TRSToMatrix"),
        CreatorOf<AddOp>("AddOp"),
        CreatorOf<SubstractOp>("SubstractOp"),
        CreatorOf<MultiplyOp>("MultiplyOp"),
        CreatorOf<MultiplyDistOp>("MultiplyDistOp"),
        CreatorOf<OneOverXOp>("OneOverXOp"),
        CreatorOf<PowerOp>("PowerOp"),
        CreatorOf<DegreeToRadian>("DegreeToRadian"),
        CreatorOf<VectorDegreeToVectorRadian>("VectorDegreeToVectorRadian"),
        CreatorOf<SphericalToCartesian>("SphericalToCartesian"),
        CreatorOf<IsSceneYUp>("IsSceneYUp"),
        CreatorOf<SymbolIDOp>("SymbolIDOp"),
        CreatorOf<SpotDistributionChooser>("SpotDistributionChooser"),
        CreatorOf<NodePosition>("NodePosition"),
        CreatorOf<NodeDirection>("NodeDirection"),
        nullptr};
    return s_aCreators;
}

} // namespace pqxsdk_2012_0
