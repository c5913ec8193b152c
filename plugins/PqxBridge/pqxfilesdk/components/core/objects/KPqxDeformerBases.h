#pragma once
/// \file KPqxDeformerBases.h
/// The bases of deformers and of the parts of deformers. Each keeps an error holder on a table
/// of one message (code 0, "Error"), which only the concrete kinds set, and the
/// multi-layer flag that readers take from the file; each tells its kind through a type query
/// that answers 0 here and the concrete kinds override.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "fileio/KPqxError.h"

namespace pqxsdk_2012_0 {

/// What deformers and their parts keep alike; not a registered class.
class KPqxDeformerState : public KPqxObject
{
public:
    KPqxDeformerState(KPqxSdkManager *pManager, const char *pName);

    void SetMultiLayer(bool pMultiLayer) { mMultiLayer = pMultiLayer; }
    bool GetMultiLayer() const { return mMultiLayer; }
    KPqxError &GetError() { return mError; }
    int GetLastErrorID() const { return mError.GetLastErrorID(); }
    const char *GetLastErrorString() const { return mError.GetLastErrorString(); }

protected:
    ~KPqxDeformerState() override = default;

private:
    KPqxError mError;
    bool mMultiLayer = false;
};

class KPqxDeformer : public KPqxObjectOf<KPqxDeformer, KPqxDeformerState>
{
public:
    enum EDeformerType
    {
        eUnknown = 0,
        eSkin = 1,
        eBlendShape = 2,
        eVertexCache = 3
    };

    using KPqxObjectOf::KPqxObjectOf;

    virtual EDeformerType GetDeformerType() const { return eUnknown; }

protected:
    ~KPqxDeformer() override = default;
};

class KPqxSubDeformer : public KPqxObjectOf<KPqxSubDeformer, KPqxDeformerState>
{
public:
    enum ESubDeformerType
    {
        eUnknown = 0,
        eCluster = 1,
        eBlendShapeChannel = 2
    };

    using KPqxObjectOf::KPqxObjectOf;

    virtual ESubDeformerType GetSubDeformerType() const { return eUnknown; }

protected:
    ~KPqxSubDeformer() override = default;
};

} // namespace pqxsdk_2012_0
