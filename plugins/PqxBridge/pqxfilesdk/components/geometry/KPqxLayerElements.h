#pragma once
/// \file KPqxLayerElements.h
/// The kinds of layer element, each made by its `Create`(owner, name) with its data type:
/// normals, binormals and tangents (four doubles), materials (surface materials, mirrored
/// from the first node using the owner), polygon groups and smoothing (ints), UVs (two
/// doubles), vertex colours, creases (doubles), holes and visibility (bools), user data (one
/// array per column) and textures (with a blend mode and an alpha).

#include "geometry/KPqxLayerElement.h"

namespace pqxsdk_2012_0 {

class KPqxSurfaceMaterial;
class KPqxTexture;

class KPqxLayerElementNormal : public KPqxLayerElementTemplate<KPqxVector4>
{
public:
    KPqxLayerElementNormal();
    ~KPqxLayerElementNormal() override;
    static KPqxLayerElementNormal *Create(KPqxLayerContainer *pOwner, const char *pName);
};

class KPqxLayerElementBinormal : public KPqxLayerElementTemplate<KPqxVector4>
{
public:
    KPqxLayerElementBinormal();
    ~KPqxLayerElementBinormal() override;
    static KPqxLayerElementBinormal *Create(KPqxLayerContainer *pOwner, const char *pName);
};

class KPqxLayerElementTangent : public KPqxLayerElementTemplate<KPqxVector4>
{
public:
    KPqxLayerElementTangent();
    ~KPqxLayerElementTangent() override;
    static KPqxLayerElementTangent *Create(KPqxLayerContainer *pOwner, const char *pName);
};

/// Its direct array has a linked storage: the items mirror the materials of the owner's first
/// node.
class KPqxLayerElementMaterial : public KPqxLayerElementTemplate<KPqxSurfaceMaterial *>
{
public:
    KPqxLayerElementMaterial();
    ~KPqxLayerElementMaterial() override;
    static KPqxLayerElementMaterial *Create(KPqxLayerContainer *pOwner, const char *pName);
    void AllocateArrays() override;
    /// `SetOwner`, then the linked storage follows the owner's node 0.
    void AttachOwner(KPqxLayerContainer *pOwner) override;
    void ReattachOwner() override { AttachOwner(mOwner); }
};

class KPqxLayerElementPolygonGroup : public KPqxLayerElementTemplate<int>
{
public:
    KPqxLayerElementPolygonGroup();
    ~KPqxLayerElementPolygonGroup() override;
    static KPqxLayerElementPolygonGroup *Create(KPqxLayerContainer *pOwner, const char *pName);
};

class KPqxLayerElementUV : public KPqxLayerElementTemplate<KPqxVector2>
{
public:
    KPqxLayerElementUV();
    ~KPqxLayerElementUV() override;
    static KPqxLayerElementUV *Create(KPqxLayerContainer *pOwner, const char *pName);
};

class KPqxLayerElementVertexColor : public KPqxLayerElementTemplate<KPqxColor>
{
public:
    KPqxLayerElementVertexColor();
    ~KPqxLayerElementVertexColor() override;
    static KPqxLayerElementVertexColor *Create(KPqxLayerContainer *pOwner, const char *pName);
};

class KPqxLayerElementSmoothing : public KPqxLayerElementTemplate<int>
{
public:
    KPqxLayerElementSmoothing();
    ~KPqxLayerElementSmoothing() override;
    static KPqxLayerElementSmoothing *Create(KPqxLayerContainer *pOwner, const char *pName);
};

/// Vertex and edge creases alike.
class KPqxLayerElementCrease : public KPqxLayerElementTemplate<double>
{
public:
    KPqxLayerElementCrease();
    ~KPqxLayerElementCrease() override;
    static KPqxLayerElementCrease *Create(KPqxLayerContainer *pOwner, const char *pName);
};

class KPqxLayerElementHole : public KPqxLayerElementTemplate<bool>
{
public:
    KPqxLayerElementHole();
    ~KPqxLayerElementHole() override;
    static KPqxLayerElementHole *Create(KPqxLayerContainer *pOwner, const char *pName);
};

/// Columns of named, typed values: direct item i points to the array of column i (a bool,
/// int, float or double array for the types Bool, Integer, Float and Number; null for any
/// other type). The element owns its columns; it cannot be copy-assigned (the columns would
/// be shared), `Clone` makes a copy.
class KPqxLayerElementUserData : public KPqxLayerElementTemplate<void *>
{
public:
    KPqxLayerElementUserData();
    ~KPqxLayerElementUserData() override;
    KPqxLayerElementUserData &operator=(const KPqxLayerElementUserData &) = delete;
    static KPqxLayerElementUserData *Create(KPqxLayerContainer *pOwner, const char *pName, int pId,
                                            const KPqxArray<KPqxDataType> &pDataTypes,
                                            const KPqxArray<const char *> &pNames);
    /// A new element of the source's id, columns and values, modes and indices, attached to
    /// the owner, with an empty name.
    static KPqxLayerElementUserData *Clone(KPqxLayerContainer *pOwner, const KPqxLayerElementUserData &pSource);

    /// Destroys the columns, empties the names and types, then the arrays.
    bool Clear() override;
    /// direct x 8 + index x 4 + 4 + columns x 16 + names x 8.
    int MemoryUsage() const override;
    /// The arrays, then one array per column.
    void AllocateArrays() override;

    int GetId() const { return mId; }
    int GetDirectArrayCount() const { return mDataTypes.GetCount(); }
    /// A copy of column i's data type; the undefined data type outside the columns.
    KPqxDataType GetColumnType(int pColumn) const;
    /// The characters of column i's name; null outside the columns.
    const char *GetColumnName(int pColumn) const;
    /// Empty outside the columns.
    KString GetDataName(int pColumn) const;
    /// Null outside the columns and for a column of another type.
    KPqxLayerElementArray *GetDirectArrayVoid(int pColumn) const;
    /// The value array of every Bool, Integer, Float and Number column to the count (below 0:
    /// 0), new items zero; the number of columns.
    int ResizeColumns(int pCount);
    /// The former names of `GetColumnType` and `ResizeColumns`, kept while callers move over.
    KPqxDataType GetDataType(int pColumn) const { return GetColumnType(pColumn); }
    using KPqxLayerElement::GetDataType;
    void ResizeAllDirectArrays(int pCount) { ResizeColumns(pCount); }

private:
    void DestroyColumns();

    int mId = 0;
    KPqxArray<KPqxDataType> mDataTypes;
    KPqxArray<KString *> mDataNames;
};

class KPqxLayerElementVisibility : public KPqxLayerElementTemplate<bool>
{
public:
    KPqxLayerElementVisibility();
    ~KPqxLayerElementVisibility() override;
    static KPqxLayerElementVisibility *Create(KPqxLayerContainer *pOwner, const char *pName);
};

/// Reference mode `eINDEX_TO_DIRECT` from the start; blend mode 0 and alpha 1.0, which the
/// content stream does not hold.
class KPqxLayerElementTexture : public KPqxLayerElementTemplate<KPqxTexture *>
{
public:
    KPqxLayerElementTexture();
    ~KPqxLayerElementTexture() override;
    static KPqxLayerElementTexture *Create(KPqxLayerContainer *pOwner, const char *pName);
    /// The items, plus the blend mode and alpha.
    int MemoryUsage() const override { return KPqxLayerElementTemplate::MemoryUsage() + 12; }

    int GetBlendMode() const { return mBlendMode; }
    void SetBlendMode(int pMode) { mBlendMode = pMode; }
    double GetAlpha() const { return mAlpha; }
    void SetAlpha(double pAlpha) { mAlpha = pAlpha; }

private:
    int mBlendMode = 0;
    double mAlpha = 1.0;
};

} // namespace pqxsdk_2012_0
