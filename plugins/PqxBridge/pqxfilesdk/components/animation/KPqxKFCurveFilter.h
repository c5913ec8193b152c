#pragma once
/// \file KPqxKFCurveFilter.h
/// The base of the SDK's curve filter objects. Each concrete filter object owns one filter of
/// the curve library and applies it to the SDK's animation objects: an animation curve, an
/// array of them, a curve node, the curves that animate one object in a stack, and all curves
/// of a stack. The base owns no filter: every filter operation answers false, 0, −1 or null,
/// and its interval getters answer its own zero time.
///
/// The filter interface follows the object's slots, in this order: `GetName`, `GetStartTime`,
/// `SetStartTime`, `GetStopTime`, `SetStopTime`, an unused slot, `GetStartKey`, an unused slot,
/// `GetStopKey`, three unused slots, `NeedApply` on a curve, an array, a curve node, an object
/// in a stack and a stack, three unused slots, `Apply` on the same five, `Reset`, `GetError`,
/// `GetLastErrorID` and `GetLastErrorString` (−1 and null in every class: the concrete
/// objects give the filter's code and text through their own non-const pair).

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "system/KTime.h"

namespace pqxsdk_2012_0 {

class KFCurveFilter;
class KPqxAnimCurve;
class KPqxAnimCurveNode;
class KPqxAnimStack;
class KPqxError;

class KPqxKFCurveFilter : public KPqxObjectOf<KPqxKFCurveFilter, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// The filter's display name; null here. (It hides the object's name on this class.)
    virtual const char *GetName() const { return nullptr; }
    virtual const KTime &GetStartTime() const { return mZeroTime; }
    virtual void SetStartTime(const KTime &) {}
    virtual const KTime &GetStopTime() const { return mZeroTime; }
    virtual void SetStopTime(const KTime &) {}
    virtual int Reserved37() const { return 0; }
    /// The index of the first key of the curve the interval reaches; 0 here.
    virtual int GetStartKey(KPqxAnimCurve *) const { return 0; }
    virtual int Reserved39() const { return 0; }
    /// The index of the last key of the curve the interval reaches; 0 here.
    virtual int GetStopKey(KPqxAnimCurve *) const { return 0; }
    virtual bool Reserved41() const { return false; }
    virtual bool Reserved42() const { return false; }
    virtual bool Reserved43() const { return false; }

    /// Whether the filter would change the curve; false here.
    virtual bool NeedApply(KPqxAnimCurve *) { return false; }
    virtual bool NeedApply(KPqxAnimCurve **, int) { return false; }
    virtual bool NeedApply(KPqxAnimCurveNode *) { return false; }
    /// The curves that animate the object in the stack, asked as one array; false for a null
    /// object or stack, or when no curve is found.
    virtual bool NeedApply(KPqxObject *pObject, KPqxAnimStack *pStack);
    /// Every curve of the stack, asked as one array; false for a null stack or no curve.
    virtual bool NeedApply(KPqxAnimStack *pStack);
    virtual bool Reserved49() const { return false; }
    virtual bool Reserved50() const { return false; }
    virtual bool Reserved51() const { return false; }

    /// Filters the curve; false here.
    virtual bool Apply(KPqxAnimCurve *) { return false; }
    virtual bool Apply(KPqxAnimCurve **, int) { return false; }
    virtual bool Apply(KPqxAnimCurveNode *) { return false; }
    /// As the `NeedApply` forms, filtering the array.
    virtual bool Apply(KPqxObject *pObject, KPqxAnimStack *pStack);
    virtual bool Apply(KPqxAnimStack *pStack);

    /// The filter's settings back to its defaults and its interval open; nothing here.
    virtual void Reset() {}
    /// The filter's error holder; null here.
    virtual KPqxError *GetError() { return nullptr; }
    /// −1 and null in every class.
    virtual int GetLastErrorID() const { return -1; }
    virtual const char *GetLastErrorString() const { return nullptr; }

protected:
    const KTime &GetZeroTime() const { return mZeroTime; }

    // The forms the concrete objects forward through: each answers false for a null filter
    // or argument. A curve is handed on as its curve of keys. An array is handed on as the
    // list of the curves of keys of its non-null curves, in order; false, without running the
    // filter, for a count below 1, a null array, an empty list, or no memory for the list. A
    // curve node is handed on as its curve-library mirror, recursively.
    static bool NeedApplyToCurve(KFCurveFilter *pFilter, KPqxAnimCurve *pCurve);
    static bool ApplyToCurve(KFCurveFilter *pFilter, KPqxAnimCurve *pCurve);
    static bool NeedApplyToCurveArray(KFCurveFilter *pFilter, KPqxAnimCurve **pCurves, int pCount);
    static bool ApplyToCurveArray(KFCurveFilter *pFilter, KPqxAnimCurve **pCurves, int pCount);
    static bool NeedApplyToCurveNode(KFCurveFilter *pFilter, KPqxAnimCurveNode *pNode);
    static bool ApplyToCurveNode(KFCurveFilter *pFilter, KPqxAnimCurveNode *pNode);
    /// The filter's start or stop key on the curve's curve of keys; −1 for a null curve or one
    /// without keys, 0 without a filter.
    static int StartKeyOf(const KFCurveFilter *pFilter, KPqxAnimCurve *pCurve);
    static int StopKeyOf(const KFCurveFilter *pFilter, KPqxAnimCurve *pCurve);

private:
    KTime mZeroTime;
};

} // namespace pqxsdk_2012_0
