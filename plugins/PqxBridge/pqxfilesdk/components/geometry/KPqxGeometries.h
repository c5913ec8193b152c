#pragma once
/// \file KPqxGeometries.h
/// Layer containers, geometries and meshes (the mesh in KPqxMesh.h); the patch, NURBS, subdivision, procedural, curve,
/// surface and trim geometries are in scene/.

#include "core/objects/KPqxDeformerBases.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/math/KPqxAffineMatrix.h"
#include "core/memory/KPqxArray.h"
#include "fileio/KPqxError.h"
#include "geometry/KPqxNodeAttribute.h"

namespace pqxsdk_2012_0 {

class KFCurve;
class KPqxAnimCurve;
class KPqxAnimLayer;
class KPqxBlendShapeChannel;
class KPqxDocument;
class KPqxGeometry;
class KPqxGeometryWeightedMap;
class KPqxLayer;
class KPqxLayerElement;

/// Owns its layers, which live as long as it does.
class KPqxLayerContainer : public KPqxObjectOf<KPqxLayerContainer, KPqxNodeAttribute>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// Appends an empty layer; its index, or -1.
    int CreateLayer();
    int GetLayerCount() const { return mLayers.GetCount(); }
    /// Null out of range.
    KPqxLayer *GetLayer(int pIndex) const;
    /// The layers holding an element of the type (1 normals, 4 materials, 14 to 30 textures);
    /// the uv flag asks for texture coordinates, which these layers do not hold, so with it
    /// set no layer counts.
    int GetLayerCountOfType(int pType, bool pUVs = false) const;
    /// The n-th such layer, or null.
    KPqxLayer *GetLayerOfType(int pIndex, int pType, bool pUVs = false) const;
    /// Destroys every layer.
    void RemoveAllLayers();
    /// A material element of the layer that references directly comes to reference index-to-direct
    /// through the indices 0 .. n - 1 of its n materials; false for no layer, no material
    /// element or one that does not reference directly.
    bool MakeMaterialsIndexToDirect(int pLayer);
    /// The other's layers in place of the own ones, element by element; false when memory ran out.
    bool CopyLayersFrom(const KPqxLayerContainer &pOther);

    /// The elements made for the container, in order: an element joins as the last one (once)
    /// and leaves when it is destroyed; the container destroys those still listed when it ends.
    void AttachElement(KPqxLayerElement *pElement);
    void DetachElement(KPqxLayerElement *pElement);
    int GetElementCount() const { return mElements.GetCount(); }
    KPqxLayerElement *GetElement(int pIndex) const
    {
        return pIndex >= 0 && pIndex < mElements.GetCount() ? mElements[pIndex] : nullptr;
    }

protected:
    ~KPqxLayerContainer() override;

private:
    KPqxArray<KPqxLayer *> mLayers;
    KPqxArray<KPqxLayerElement *> mElements;
};

/// Control points: four doubles each; the normals of layer 0 belong to them one by one.
class KPqxGeometryBase : public KPqxObjectOf<KPqxGeometryBase, KPqxLayerContainer>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// The attribute's properties, then "BBoxMin" and "BBoxMax" (both 0, 0, 0).
    bool ConstructProperties(bool pForceSet) override;
    KPqxTypedProperty<pqxDouble3, ePqxDouble3> BBoxMin;
    KPqxTypedProperty<pqxDouble3, ePqxDouble3> BBoxMax;

    /// Drops the control points and makes room for the count, all (0, 0, 0, 0); none for a
    /// count below 1 or without memory.
    virtual void InitControlPoints(int pCount);
    /// Nothing for an index outside the control points.
    virtual void SetControlPointAt(const KPqxVector4 &pPoint, int pIndex);
    /// Also the point's normal in layer 0, which is made when missing.
    virtual void SetControlPointAt(const KPqxVector4 &pPoint, const KPqxVector4 &pNormal, int pIndex,
                                   bool pI2DSearch = false);
    virtual int GetControlPointsCount() const { return mControlPoints.GetCount(); }
    /// Null without control points.
    virtual KPqxVector4 *GetControlPoints() const { return mControlPoints.GetArray(); }

    /// The control-point count (4 bytes), the points (four doubles each) and a layer count of
    /// 0, little-endian; false as soon as the stream takes fewer bytes than asked.
    bool ContentWriteTo(KPqxStream &pStream) const override;
    /// Reads what `ContentWriteTo` writes, the points in blocks of at most 64 KiB as they
    /// arrive; false for a negative count, a stream that ends early or a layer count other
    /// than 0 (the points read so far stay).
    bool ContentReadFrom(const KPqxStream &pStream) override;

protected:
    /// The other's control points in place of the own ones.
    void CopyControlPointsFrom(const KPqxGeometryBase &pOther) { mControlPoints = pOther.mControlPoints; }

private:
    KPqxArray<KPqxVector4> mControlPoints;
};

/// A target of a blend shape channel: the control points (and normals) a geometry is pulled
/// towards, and the indices of the base geometry's control points it moves.
class KPqxShape : public KPqxObjectOf<KPqxShape, KPqxGeometryBase>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
    int GetAttributeType() const override { return eShape; }
    /// "Shape".
    KStringList GetTypeFlags() const override;
    /// Leaves its channel and drops its indices, takes the geometry-base copy, joins the
    /// other's channel with the other's full weight and copies the indices.
    KPqxObject &Copy(const KPqxObject &pOther) override;

    /// The index-th channel the shape is a target of, or null.
    KPqxBlendShapeChannel *GetBlendShapeChannel(int pIndex = 0) const;
    /// Makes the shape a target of the channel only (with the full weight 100.0), leaving the
    /// one it had; null only leaves. True at once when it is already the first one.
    bool SetBlendShapeChannel(KPqxBlendShapeChannel *pChannel);
    /// The geometry of the blend shape of the shape's channel; null when a link is missing.
    KPqxGeometry *GetBaseGeometry() const;

    int GetControlPointIndicesCount() const { return mControlPointIndices.GetCount(); }
    /// Null when there is none.
    int *GetControlPointIndices() const { return mControlPointIndices.GetArray(); }
    /// Exactly the count of indices: new ones 0, a smaller count cuts.
    void SetControlPointIndicesCount(int pCount);
    /// A negative index is ignored; duplicates are kept.
    void AddControlPointIndex(int pIndex);

private:
    KPqxArray<int> mControlPointIndices;
};

/// A geometry that deformers change: its deformers (skins, blend shapes, vertex caches) are its
/// sources of the deformer class, in connection order. The targets of its blend shapes form
/// one numbered list of shapes: blend shapes in deformer order, their channels in order, the
/// channels' targets in order.
class KPqxGeometry : public KPqxObjectOf<KPqxGeometry, KPqxGeometryBase>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// The codes of the geometry's error holder.
    enum EError
    {
        eParameterOutOfRange,
        eParameterIsNull,
        eShapeAlreadyAdded,
        eShapeNameIsInvalid,
        eShapeNameIsAlreadyUsed,
        eNoShapeCurveFound,
        eUnknownError
    };
    KPqxError &GetError() const { return mError; }
    void SetLastErrorID(EError pCode) const { mError.SetLastErrorID(pCode); }
    int GetLastErrorID() const { return mError.GetLastErrorID(); }
    const char *GetLastErrorString() const { return mError.GetLastErrorString(); }

    /// From another geometry of the class, in order: the geometry-base copy; clones of the
    /// other's deformers in place of the own ones (which are destroyed), each blend shape
    /// with new channels and new copies of the targets with their full weights; the pivot.
    KPqxObject &Copy(const KPqxObject &pOther) override;
    /// Nothing when the document is the current one or when both are set.
    void SetDocument(KPqxDocument *pDocument) override;

    // ----- deformers -----
    /// Connects the deformer as a source; the deformer count before the call, -1 for null or
    /// when refused.
    int AddDeformer(KPqxDeformer *pDeformer);
    /// The deformers of the type; all of them for type 0.
    int GetDeformerCount(KPqxDeformer::EDeformerType pType = KPqxDeformer::eUnknown) const;
    /// The index-th deformer of the type (of all for type 0); null and error 0 when absent.
    KPqxDeformer *GetDeformer(int pIndex, KPqxDeformer::EDeformerType pType = KPqxDeformer::eUnknown) const;
    /// Disconnects the index-th deformer (of all) and hands it back alive; null and error 0
    /// out of range.
    KPqxDeformer *RemoveDeformer(int pIndex);

    // ----- geometry weighted maps -----
    /// The first map among the sources, or null.
    KPqxGeometryWeightedMap *GetSourceGeometryWeightedMap() const;
    int GetDestinationGeometryWeightedMapCount() const;
    /// Null out of range.
    KPqxGeometryWeightedMap *GetDestinationGeometryWeightedMap(int pIndex) const;

    // ----- pivot -----
    /// The pivot: a transform for the control points that `ApplyPivot` applies to them; the
    /// identity until one is set.
    KPqxAffineMatrix &GetPivot(KPqxAffineMatrix &outPivot) const;
    /// False without memory for it.
    bool SetPivot(const KPqxAffineMatrix &pPivot);
    /// With a pivot of its own this geometry takes the other's (identity when it has none);
    /// without one it gets one only when the other's differs from the identity.
    void CopyPivot(const KPqxGeometry &pOther);
    /// Moves every control point by the pivot (row vectors, p·M) and so the first points of
    /// each target shape with as many points; turns the normals of layer 0 by the pivot's
    /// rotation, not renormalised. The pivot stays. Nothing without a pivot.
    void ApplyPivot();

    // ----- shapes -----
    int GetShapeCount() const;
    /// Makes a "Number" property named after the shape (animatable, 0.0) unless one exists.
    void CreateShapeProperty(const char *pShapeName);
    /// Frees the strings of the three name lists the legacy writer keeps, and the lists.
    void ClearLegacyShapeNames();

    /// Puts the shape in a channel of its own (full weight 100.0) of the first blend shape,
    /// made when there is none; the shape's index, or -1 with the error set: 1 null shape,
    /// 3 a name empty once trimmed, 4 a name a channel's first target has, 2 a shape that
    /// already is a channel's first target, 6 when the blend shape or channel cannot be had.
    virtual int AddShape(KPqxShape *pShape, const char *pShapeName);
    /// Null and error 0 out of range.
    virtual KPqxShape *GetShape(int pIndex);
    virtual const KPqxShape *GetShape(int pIndex) const;
    /// The shape's object name; null and error 0 out of range.
    virtual const char *GetShapeName(int pIndex) const;
    /// The animation curves of the percent of a shape's channel; not kept yet: error 5, null.
    virtual KPqxAnimCurve *GetShapeChannel(int pIndex, KPqxAnimLayer *pLayer, bool pCreate = false);
    virtual KFCurve *GetShapeKFCurve(int pIndex, bool pCreate = false, const char *pStackName = nullptr);
    virtual KPqxAnimCurve *GetShapeChannel(const char *pShapeName, KPqxAnimLayer *pLayer, bool pCreate = false);

protected:
    ~KPqxGeometry() override;
    /// Frees the pivot and the layers and lets go of the deformers another geometry also
    /// holds, then the object's destruction.
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    /// The shape of the index with its channel, or null (no error set).
    KPqxShape *FindShape(int pIndex, KPqxBlendShapeChannel **outChannel = nullptr) const;
    /// The index-th deformer of the type (of all for type 0), or null; sets no error.
    KPqxDeformer *FindDeformer(int pIndex, KPqxDeformer::EDeformerType pType) const;
    /// Destroys the own deformers, with the channels and targets of the blend shapes, but
    /// only lets go of what another owner also holds.
    void DestroyOwnDeformers();

    KPqxArray<KString *> mSavedShapeNames;
    KPqxArray<KString *> mLegacyShapeNames;
    KPqxArray<KString *> mLegacyCurveNames;
    KPqxAffineMatrix *mPivot = nullptr;
    static const char *const *ErrorTexts();
    mutable KPqxError mError{ErrorTexts(), eUnknownError + 1};
};

} // namespace pqxsdk_2012_0

// The mesh is the geometry most callers reach through this header.
#include "geometry/KPqxMesh.h"
