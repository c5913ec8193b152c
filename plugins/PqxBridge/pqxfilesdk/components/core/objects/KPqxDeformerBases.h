#pragma once
/// \file KPqxDeformerBases.h
/// The bases of deformers and of the parts of deformers. Each keeps an error holder on a table
/// of one message (code 0, "Error"), which only the concrete kinds set, and the multi-layer
/// flag that readers take from the file; each tells its kind through a type query that
/// answers 0 here and the concrete kinds override.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "fileio/KPqxError.h"

namespace pqxsdk_2012_0 {

class KPqxDeformer : public KPqxObjectOf<KPqxDeformer, KPqxObject>
{
public:
    enum EDeformerType
    {
        eUnknown = 0,
        eSkin = 1,
        eBlendShape = 2,
        eVertexCache = 3
    };

    KPqxDeformer(KPqxSdkManager *pManager, const char *pName);

    virtual EDeformerType GetDeformerType() const { return eUnknown; }

    void SetMultiLayer(bool pMultiLayer) { mMultiLayer = pMultiLayer; }
    bool GetMultiLayer() const { return mMultiLayer; }
    KPqxError &GetError() { return mError; }
    int GetLastErrorID() const { return mError.GetLastErrorID(); }
    const char *GetLastErrorString() const { return mError.GetLastErrorString(); }

protected:
    ~KPqxDeformer() override = default;

private:
    KPqxError mError;
    bool mMultiLayer = false;
};

class KPqxSubDeformer : public KPqxObjectOf<KPqxSubDeformer, KPqxObject>
{
public:
    enum ESubDeformerType
    {
        eUnknown = 0,
        eCluster = 1,
        eBlendShapeChannel = 2
    };

    KPqxSubDeformer(KPqxSdkManager *pManager, const char *pName);

    virtual ESubDeformerType GetSubDeformerType() const { return eUnknown; }

    void SetMultiLayer(bool pMultiLayer) { mMultiLayer = pMultiLayer; }
    bool GetMultiLayer() const { return mMultiLayer; }
    KPqxError &GetError() { return mError; }
    int GetLastErrorID() const { return mError.GetLastErrorID(); }
    const char *GetLastErrorString() const { return mError.GetLastErrorString(); }

protected:
    ~KPqxSubDeformer() override = default;

private:
    KPqxError mError;
    bool mMultiLayer = false;
};

} // namespace pqxsdk_2012_0
