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
class KPqxNode;
class KPqxSurfaceMaterial;
class KPqxTexture;
template <typename T>
class KPqxLayerElementArrayTemplate;

// The element kinds the geometry base creates and finds by type.
class KPqxLayerElementBinormal;
class KPqxLayerElementCrease;
class KPqxLayerElementHole;
class KPqxLayerElementMaterial;
class KPqxLayerElementNormal;
class KPqxLayerElementPolygonGroup;
class KPqxLayerElementSmoothing;
class KPqxLayerElementTangent;
class KPqxLayerElementUV;
class KPqxLayerElementUserData;
class KPqxLayerElementVertexColor;
class KPqxLayerElementVisibility;

/// Owns its numbered layers (never a null one) and keeps the list of every layer element that
/// names it as owner. Every look-up by type takes the UV flag of `KPqxLayer::GetLayerElementOfType`.
class KPqxLayerContainer : public KPqxObjectOf<KPqxLayerContainer, KPqxNodeAttribute>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// Appends an empty layer owned by the container; its number, or -1 (and nothing appended)
    /// without memory.
    int CreateLayer();
    int GetLayerCount() const { return mLayers.GetCount(); }
    /// Null out of range.
    KPqxLayer *GetLayer(int pIndex) const;
    /// The layers holding an element of the type; with the UV flag only UV elements count,
    /// so types 1 to 13 give 0.
    int GetLayerCountOfType(int pType, bool pIsUV = false) const;
    /// The n-th layer (from 0, in layer order) holding an element of the type, or null.
    KPqxLayer *GetLayerOfType(int pIndex, int pType, bool pIsUV = false) const;
    /// That layer's number, or -1.
    int GetLayerIndexOfType(int pIndex, int pType, bool pIsUV = false) const;
    /// The inverse: how many of layers 0 to layerIndex hold an element of the type, minus 1;
    /// -1 when the layer is out of range or holds none.
    int GetTypedLayerIndex(int pLayerIndex, int pType, bool pIsUV = false) const;
    /// Empties and destroys every layer, from the last.
    void RemoveAllLayers();
    /// The other's layers, copied, in place of the own ones.
    void CopyLayers(const KPqxLayerContainer &pOther);

    /// The elements naming the container as owner, in attach order: an element joins as the
    /// last one (once) and leaves when it is destroyed; `Destruct` destroys those still listed.
    /// The element's index, -1 for null.
    int AttachElement(KPqxLayerElement *pElement);
    void DetachElement(KPqxLayerElement *pElement);
    int GetElementCount() const { return mElements.GetCount(); }
    KPqxLayerElement *GetElement(int pIndex) const
    {
        return pIndex >= 0 && pIndex < mElements.GetCount() ? mElements[pIndex] : nullptr;
    }

    /// With the layer flag: the material joins the material element of the layer (made when
    /// missing, layers made up to it) and, inside a scene, the scene; its index there, or -1
    /// when it is already held. Without: the node's (or node 0's) `AddMaterial`.
    int AddMaterial(KPqxSurfaceMaterial *pMaterial, int pLayerIndex = 0, KPqxNode *pNode = nullptr,
                    bool pUseLayer = false);
    /// The texture joins the layer's texture element of the type (made when missing, layers
    /// made up to it) and, inside a scene, the scene; its index, also when already held.
    int AddTexture(KPqxTexture *pTexture, int pLayerIndex = 0, int pType = 14);
    /// The same, under the name the readers of older files use.
    int AddLayerTexture(KPqxTexture *pTexture, int pLayerIndex = 0, int pType = 14)
    {
        return AddTexture(pTexture, pLayerIndex, pType);
    }
    /// In index mode the node 0's source texture of the index, else the element's item.
    KPqxTexture *GetLayerTexture(int pTextureIndex, int pLayerIndex = 0, int pType = 14) const;
    /// The first held texture of the object name, or -1.
    int GetLayerTextureIndex(const char *pName, int pLayerIndex = 0, int pType = 14) const;
    /// The direct count; in index mode the distinct indices, at most node 0's texture count.
    int GetLayerTextureCount(int pLayerIndex = 0, int pType = 14) const;
    /// The node's (or node 0's) materials; 0, -1 and null without a node. The integer is not
    /// used.
    int GetMaterialCount(int pIgnored = 0, const KPqxNode *pNode = nullptr) const;
    int GetMaterialIndex(const char *pName, int pIgnored = 0, const KPqxNode *pNode = nullptr) const;
    KPqxSurfaceMaterial *GetMaterial(int pIndex, int pIgnored = 0, const KPqxNode *pNode = nullptr) const;
    /// A direct material element of the layer becomes index-to-direct with indices 0 to n - 1;
    /// false for a missing layer or element or another mode.
    bool MakeMaterialsIndexToDirect(int pLayerIndex = 0);

    /// From another container of the class: the object's copy, then the layers.
    KPqxObject &Copy(const KPqxObject &pOther) override;
    /// The document reaches the textures the layers hold; a container in one document is not
    /// moved to another through this.
    void SetDocument(KPqxDocument *pDocument) override;
    /// Connected to a node: the material elements follow that node's materials.
    bool ConnectNotify(const KPqxConnectEvent &pEvent) override;

protected:
    ~KPqxLayerContainer() override;
    /// The layers, then the elements still listed, then the object's destruction.
    void Destruct(bool pRecursive, bool pDependents) override;

    /// Layer index, making layers up to it; null for a negative index or without memory.
    KPqxLayer *LayerMadeUpTo(int pLayerIndex);

private:
    /// The node asked for, else node 0.
    const KPqxNode *NodeOrFirst(const KPqxNode *pNode) const;
    void DestroyLayersAndElements();

    KPqxArray<KPqxLayer *> mLayers;
    KPqxArray<KPqxLayerElement *> mElements;
};

/// Control points (four doubles each; w is kept as given), the normals of layer 0, the
/// tangents and binormals of any layer, a bounding box and a content stream.
class KPqxGeometryBase : public KPqxObjectOf<KPqxGeometryBase, KPqxLayerContainer>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// The attribute's properties, then "BBoxMin" and "BBoxMax" ((0, 0, 0), entries of their own).
    bool ConstructProperties(bool pForceSet) override;
    KPqxTypedProperty<pqxDouble3, ePqxDouble3> BBoxMin;
    KPqxTypedProperty<pqxDouble3, ePqxDouble3> BBoxMax;

    /// Drops the points and appends the count of zero points (none for a count below 1).
    virtual void InitControlPoints(int pCount);
    /// Grows the points to the index with zero points when needed; nothing for a negative index.
    virtual void SetControlPointAt(const KPqxVector4 &pPoint, int pIndex);
    /// Only when layer 0 holds normals: the point, then its normal (`SetControlPointNormalAt`).
    virtual void SetControlPointAt(const KPqxVector4 &pPoint, const KPqxVector4 &pNormal, int pIndex,
                                   bool pReuseNormal = false);
    /// The zero vector outside the points.
    virtual KPqxVector4 GetControlPointAt(int pIndex) const;
    /// The normal of the point in layer 0's normal element (nothing without one): written at
    /// the index when direct; when indexed, found (with reuse) or appended, and its position
    /// written at the index of the index array.
    virtual void SetControlPointNormalAt(const KPqxVector4 &pNormal, int pIndex, bool pReuseNormal = false);
    virtual int GetControlPointsCount() const { return mControlPoints.GetCount(); }
    /// Null without an item block.
    virtual KPqxVector4 *GetControlPoints() const { return mControlPoints.GetArray(); }
    /// Appends zero points up to the count, or lowers the count keeping the block.
    virtual void SetControlPointCount(int pCount);
    /// As `SetControlPointCount` from no points, except that the points are left unset: for a
    /// reader that writes every one of them. The points' block, null when memory runs out or
    /// when there were points already (nothing is then changed).
    KPqxVector4 *SetControlPointCountForOverwrite(int pCount)
    {
        return mControlPoints.GetCount() == 0 && pCount > 0 ? mControlPoints.SetCountForOverwrite(pCount) : nullptr;
    }
    /// The object's size, 32 bytes a point and the layers' `MemoryUsage`.
    virtual int MemoryUsage() const;

    /// "BBoxMin" and "BBoxMax" from the points ((0, 0, 0) both without points).
    void ComputeBBox();

    /// Layer 0's normals (made when missing) with count items, or as many as points: by control
    /// point, or by polygon vertex for a count other than the points', direct, all zero.
    void InitNormals(int pCount = 0);
    /// The same for the tangents and binormals of the layer (layers made up to it); a new
    /// element takes the name.
    void InitTangents(int pCount = 0, int pLayerIndex = 0, const char *pName = "");
    void InitBinormals(int pCount = 0, int pLayerIndex = 0, const char *pName = "");
    /// The other's element assigned to the own one of the same layer (made when missing).
    void CopyNormals(const KPqxGeometryBase *pOther);
    void CopyTangents(const KPqxGeometryBase *pOther, int pLayerIndex = 0);
    void CopyBinormals(const KPqxGeometryBase *pOther, int pLayerIndex = 0);
    /// The direct array of layer 0's normals; false (and null) without them.
    bool GetNormals(KPqxLayerElementArrayTemplate<KPqxVector4> **pNormals) const;
    /// Their index array, only when their reference mode is not direct.
    bool GetNormalsIndices(KPqxLayerElementArrayTemplate<int> **pIndices) const;
    bool GetTangents(KPqxLayerElementArrayTemplate<KPqxVector4> **pTangents, int pLayerIndex = 0) const;
    bool GetTangentsIndices(KPqxLayerElementArrayTemplate<int> **pIndices, int pLayerIndex = 0) const;
    bool GetBinormals(KPqxLayerElementArrayTemplate<KPqxVector4> **pBinormals, int pLayerIndex = 0) const;
    bool GetBinormalsIndices(KPqxLayerElementArrayTemplate<int> **pIndices, int pLayerIndex = 0) const;

    /// The point count (int32), the points (four doubles each), the layer count and each
    /// layer's content, in the machine's byte order; false as soon as the stream takes fewer
    /// bytes than asked.
    bool ContentWriteTo(KPqxStream &pStream) const override;
    /// Reads what `ContentWriteTo` writes, points and layers in bounded blocks as they arrive;
    /// false for a negative count, a stream that ends early or a layer that fails.
    bool ContentReadFrom(const KPqxStream &pStream) override;
    /// No points and no layers.
    void ContentClear() override;
    /// From another geometry base of the class: the container's copy, then the points.
    KPqxObject &Copy(const KPqxObject &pOther) override;

    // ----- elements by type over all layers -----
    // For each type: create fills the slot of the type in every layer where it is empty and
    // answers the element of the last one, appending a layer when none was empty; remove
    // empties the first slot holding the element (which stays alive), false when none does;
    // get answers the n-th element counting the layers that hold one; count counts those
    // layers. Types 14 to 30 mean their UV elements.
#define KPQX_GEOMETRY_ELEMENT_ACCESS(Name, Kind)                                                   \
    Kind *Create##Name##Element();                                                                  \
    bool Remove##Name##Element(Kind *pElement);                                                     \
    Kind *Get##Name##Element(int pIndex = 0);                                                       \
    const Kind *Get##Name##Element(int pIndex = 0) const;                                           \
    int Get##Name##ElementCount() const;
    KPQX_GEOMETRY_ELEMENT_ACCESS(Normal, KPqxLayerElementNormal)
    KPQX_GEOMETRY_ELEMENT_ACCESS(Binormal, KPqxLayerElementBinormal)
    KPQX_GEOMETRY_ELEMENT_ACCESS(Tangent, KPqxLayerElementTangent)
    KPQX_GEOMETRY_ELEMENT_ACCESS(Material, KPqxLayerElementMaterial)
    KPQX_GEOMETRY_ELEMENT_ACCESS(PolygonGroup, KPqxLayerElementPolygonGroup)
    KPQX_GEOMETRY_ELEMENT_ACCESS(VertexColor, KPqxLayerElementVertexColor)
    KPQX_GEOMETRY_ELEMENT_ACCESS(Smoothing, KPqxLayerElementSmoothing)
    KPQX_GEOMETRY_ELEMENT_ACCESS(VertexCrease, KPqxLayerElementCrease)
    KPQX_GEOMETRY_ELEMENT_ACCESS(EdgeCrease, KPqxLayerElementCrease)
    KPQX_GEOMETRY_ELEMENT_ACCESS(Hole, KPqxLayerElementHole)
    /// `CreateUserDataElement` answers null and adds nothing: a user-data element needs its
    /// column description, which only its own `Create` takes.
    KPQX_GEOMETRY_ELEMENT_ACCESS(UserData, KPqxLayerElementUserData)
    KPQX_GEOMETRY_ELEMENT_ACCESS(Visibility, KPqxLayerElementVisibility)
#undef KPQX_GEOMETRY_ELEMENT_ACCESS
    /// The same for any type 1 to 30; null, false or 0 for another type. Removing a main UV
    /// element (type 14) also empties the legacy UV slot 6 that refers to it.
    KPqxLayerElement *CreateElementOfType(int pType);
    bool RemoveElementOfType(int pType, KPqxLayerElement *pElement);
    int GetElementOfTypeCount(int pType) const;
    KPqxLayerElement *GetElementOfType(int pType, int pIndex = 0);
    const KPqxLayerElement *GetElementOfType(int pType, int pIndex = 0) const;

    // ----- UV sets: the UV elements of every texture type, by layer, then by type -----
    int GetUVSetCount() const;
    /// Null when there are fewer.
    KPqxLayerElementUV *GetUVSet(int pIndex);
    const KPqxLayerElementUV *GetUVSet(int pIndex) const;
    /// The first UV element of the name (null as the empty name), or null.
    KPqxLayerElementUV *FindUVSet(const char *pName);
    const KPqxLayerElementUV *FindUVSet(const char *pName) const;
    KPqxLayerElementUV *FindUVSet(const KString &pName);
    const KPqxLayerElementUV *FindUVSet(const KString &pName) const;
    /// Null when a UV set of the name exists. Otherwise a main UV element (type 14) in every
    /// layer without one, or in a new layer when all have one; the last made takes the name.
    KPqxLayerElementUV *CreateUVSet(const char *pName);
    /// Empties the first UV slot holding the element (which stays alive); false when none does.
    bool RemoveUVSet(KPqxLayerElementUV *pElement);
    /// Empties the list, then the name of every UV set in order, each without a user pointer.
    void GetUVSetNames(KStringList &pNames) const;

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
    /// The own deformers destroyed (one another geometry also holds is only let go) and clones
    /// of the other's connected in their order: skins with copies of their clusters, blend
    /// shapes with copies of their channels and targets.
    void CopyDeformers(const KPqxGeometry &pOther);
    /// The own blend shapes destroyed in the same way and rebuilt as copies of the other's: the
    /// names, the channels with their percentages, new target shapes and their full weights.
    /// Other deformers stay; the copies follow them.
    void CopyBlendShapes(const KPqxGeometry &pOther);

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
    /// The "DeformPercent" curve of the channel holding the shape, in the layer (made with
    /// create): error 0 and null out of range, error 5 and null without a layer; null without
    /// an error when the curve is missing.
    virtual KPqxAnimCurve *GetShapeChannel(int pIndex, KPqxAnimLayer *pLayer, bool pCreate = false);
    /// The curve-library curve behind that curve in the first layer of the scene's stack of the
    /// name (else its first stack): error 0 and null out of range, null without a scene.
    virtual KFCurve *GetShapeKFCurve(int pIndex, bool pCreate = false, const char *pStackName = nullptr);
    /// The same for the first shape of the name; error 5 and null for a null name or layer or
    /// when no shape has it.
    virtual KPqxAnimCurve *GetShapeChannel(const char *pShapeName, KPqxAnimLayer *pLayer, bool pCreate = false);

    // ----- shapes by blend shape and channel -----
    // The blend-shape index counts blend shapes only, the channel index the channels of that
    // blend shape; the first four set error 0 when either is out of range.
    /// Error 1 for a null shape; else the channel's `AddTargetShape`.
    bool AddShape(int pBlendShapeIndex, int pChannelIndex, KPqxShape *pShape, double pFullWeight = 100.0);
    /// -1 on error.
    int GetShapeCount(int pBlendShapeIndex, int pChannelIndex) const;
    KPqxShape *GetShape(int pBlendShapeIndex, int pChannelIndex, int pShapeIndex);
    const KPqxShape *GetShape(int pBlendShapeIndex, int pChannelIndex, int pShapeIndex) const;
    /// The channel's "DeformPercent" curve in the layer; error 5 and null without a layer.
    KPqxAnimCurve *GetShapeChannel(int pBlendShapeIndex, int pChannelIndex, KPqxAnimLayer *pLayer,
                                   bool pCreate = false);
    /// The channel's "DeformPercent"; nothing (0.0) when the channel does not exist.
    void SetDeformPercent(int pBlendShapeIndex, int pChannelIndex, double pPercent);
    double GetDeformPercent(int pBlendShapeIndex, int pChannelIndex) const;
    /// The "DeformPercent" of the channel holding the shape of the index; nothing (0.0) when
    /// the index names no shape.
    void SetShapeDeformPercent(int pIndex, double pPercent);
    double GetShapeDeformPercent(int pIndex) const;
    /// By shape name: the setter changes the first shape of the name, the getter reads the
    /// last; nothing (0.0) for a null name or no match.
    void SetShapeDeformPercent(const char *pShapeName, double pPercent);
    double GetShapeDeformPercent(const char *pShapeName) const;
    /// A channel's "DeformPercent"; a null channel is ignored and reads 0.0.
    static void SetChannelDeformPercent(KPqxBlendShapeChannel *pChannel, double pPercent);
    static double GetChannelDeformPercent(const KPqxBlendShapeChannel *pChannel);

    // ----- legacy shape names -----
    /// "Shape %02d (Shape)" with index + 1; empty for a negative index.
    KString GetLegacyCurveName(int pIndex) const;
    /// The name without white space at its end, then " (Shape)" unless it ends with it.
    static KString AddLegacyCurveSuffix(const char *pName);
    /// Moves the curves of a shape's legacy property ("<shape> (Shape)" or "Shape %02d (Shape)")
    /// in the layer to the property named after the shape, then destroys the legacy curve
    /// node; a legacy curve node whose channels do not match stays. Nothing for a mesh, on no
    /// node or without a layer.
    void ConvertLegacyShapeAnimation(KPqxAnimLayer *pLayer);
    /// Saves each shape's name and its legacy names, renames the shape to its legacy name and
    /// its curve node in the stack's first layer to the shape's name. Nothing on no node or for
    /// an empty stack name.
    void PrepareLegacyShapeNames(const char *pStackName);
    /// Gives each shape its saved name back and its curve node the legacy curve name.
    void RestoreLegacyShapeNames(const char *pStackName);

protected:
    ~KPqxGeometry() override;
    /// Frees the pivot and the layers and lets go of the deformers another geometry also
    /// holds, then the object's destruction.
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    /// The shape of the index with its channel, or null (no error set).
    KPqxShape *FindShape(int pIndex, KPqxBlendShapeChannel **outChannel = nullptr) const;
    /// The channel of the blend shape and channel indices, or null; error 0 when one is out
    /// of range and the flag asks for it.
    KPqxBlendShapeChannel *FindChannel(int pBlendShapeIndex, int pChannelIndex, bool pSetError) const;
    /// The shape's property, else its channel's "DeformPercent"; invalid when neither is.
    KPqxProperty LegacyShapeProperty(const KPqxShape *pShape, const KString &pName) const;
    /// The first layer of the stack of the name in the scene of the first node, or null.
    KPqxAnimLayer *LegacyStackLayer(const char *pStackName) const;
    /// The index-th deformer of the type (of all for type 0), or null; sets no error.
    KPqxDeformer *FindDeformer(int pIndex, KPqxDeformer::EDeformerType pType) const;
    /// Destroys the own deformers of the type (all for type 0), with the channels and targets
    /// of the blend shapes, but only lets go of what another owner also holds.
    void DestroyOwnDeformers(KPqxDeformer::EDeformerType pType);
    /// Connects a clone of each of the other's deformers of the type (all for type 0).
    void ConnectDeformerCopies(const KPqxGeometry &pOther, KPqxDeformer::EDeformerType pType);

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
