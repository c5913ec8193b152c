#pragma once
/// \file KPqxOperatorFunctions.h
/// The built-in functions binding operators run, and the process-wide registry that finds them
/// by name. A function holds no data; each operator owns one instance of its function.

#include "core/values/KPqxTypes.h"

namespace pqxsdk_2012_0 {

class KPqxBindingOperator;
class KPqxObject;

class KPqxOperatorFunction
{
public:
    virtual ~KPqxOperatorFunction() = default;
    /// The function's value for the object, made with `NewTypedValue` and handed to the caller.
    virtual bool Evaluate(const KPqxBindingOperator *pOperator, const KPqxObject *pObject, EPqxType *pResultType,
                          void **pResult) const = 0;
    /// The argument value that gives the input; with write-back, also written into the target's
    /// bound properties. False for a function without a reverse.
    virtual bool ReverseEvaluate(const KPqxBindingOperator *pOperator, const KPqxObject *pTarget, const void *pIn,
                                 void **pOut, EPqxType *pOutType, bool pSetObj, int pIndex) const = 0;
};

class KPqxOperatorFunctionCreator
{
public:
    virtual ~KPqxOperatorFunctionCreator() = default;
    virtual const char *GetFunctionName() const = 0;
    /// A new instance in SDK memory (ended with `KPqxDelete`), or null when memory runs out.
    virtual KPqxOperatorFunction *CreateFunction() const = 0;
};

/// Function names to creators, ordered and matched byte by byte; a name already present keeps
/// its creator.
class KPqxOperatorFunctionRegistry
{
public:
    /// Inserts the eighteen built-in functions, in their fixed order.
    static void RegisterFunctions();
    /// Removes each of them by its name.
    static void UnregisterFunctions();
    /// Null when no function has the name.
    static const KPqxOperatorFunctionCreator *FindCreator(const char *pName);
    static void Register(const KPqxOperatorFunctionCreator *pCreator);
    static void Unregister(const KPqxOperatorFunctionCreator *pCreator);
};

/// The creators of the built-in functions in registry order; the array ends with null.
const KPqxOperatorFunctionCreator *const *KPqxBuiltInOperatorFunctions();

} // namespace pqxsdk_2012_0
