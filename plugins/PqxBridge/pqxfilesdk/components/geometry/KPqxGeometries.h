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
    /// The layers holding an element of the type (1 normals, 4 materials, 14 to 30 textures,
    /// or with the uv flag the UV elements of types 14 to 30).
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

class KPqxShape : public KPqxObjectOf<KPqxShape, KPqxGeometryBase>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
    int GetAttributeType() const override { return eShape; }
};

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

    /// From another geometry of the class: its control points, layers, pivot and deformer
    /// links, then the object's copy (name and properties).
    KPqxObject &Copy(const KPqxObject &pOther) override;

    /// The deformers are the geometry's sources of the deformer class, in connection order;
    /// the index of the added one, or -1 when refused.
    int AddDeformer(KPqxDeformer *pDeformer);
    /// How many deformers of the type the geometry has.
    int GetDeformerCount(KPqxDeformer::EDeformerType pType) const;
    /// The index-th deformer of the type, null when absent.
    KPqxDeformer *GetDeformer(int pIndex, KPqxDeformer::EDeformerType pType) const;

    /// The pivot: a transform for the control points that `ApplyPivot` applies to them; the
    /// identity until one is set.
    KPqxAffineMatrix &GetPivot(KPqxAffineMatrix &outPivot) const;
    /// False without memory for it.
    bool SetPivot(const KPqxAffineMatrix &pPivot);
    /// Moves every control point by the pivot and turns the normals of layer 0 by its
    /// rotation; the pivot stays. Nothing without a pivot.
    void ApplyPivot();

protected:
    ~KPqxGeometry() override;
    /// Frees the pivot and the layers and lets go of the deformers another geometry also
    /// holds, then the object's destruction.
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    KPqxAffineMatrix *mPivot = nullptr;
    static const char *const *ErrorTexts();
    mutable KPqxError mError{ErrorTexts(), eUnknownError + 1};
};

} // namespace pqxsdk_2012_0

// The mesh is the geometry most callers reach through this header.
#include "geometry/KPqxMesh.h"
