#pragma once
/// \file KPqxProcessors.h
/// Processors that work over documents, one object at a time.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxProcessor : public KPqxObjectOf<KPqxProcessor, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// Hands every property of the object, depth first, to `ProcessProperty`; false for a null
    /// object or when any property failed.
    virtual bool ProcessObject(KPqxObject *pObject);

protected:
    /// What the processor does with one property; the base accepts none and does nothing.
    virtual bool ProcessProperty(KPqxProperty &pProperty);
};

class KPqxProcessorXRefCopy : public KPqxObjectOf<KPqxProcessorXRefCopy, KPqxProcessor>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

/// Copies the files that objects name in their "XRefUrl" properties into one folder.
class KPqxProcessorXRefCopyUserLibrary : public KPqxObjectOf<KPqxProcessorXRefCopyUserLibrary, KPqxProcessorXRefCopy>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    bool ConstructProperties(bool pForceSet) override;

    using Text = KPqxTypedProperty<KString, ePqxString>;
    using Flag = KPqxTypedProperty<bool, ePqxBool>;
    /// The folder that receives the copies.
    Text OutputDirectory;
    Flag CopyExternalAssets;
    Flag CopyAllAssets;
    Flag CopyAbsoluteUrlAssets;

protected:
    /// For an "XRefUrl" property naming an existing file: a copy under the same file name in
    /// "OutputDirectory", unless a file of that name is there already (nothing is overwritten).
    /// False only when a copy was due and failed.
    bool ProcessProperty(KPqxProperty &pProperty) override;
};

class KPqxProcessorShaderDependency : public KPqxObjectOf<KPqxProcessorShaderDependency, KPqxProcessor>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
