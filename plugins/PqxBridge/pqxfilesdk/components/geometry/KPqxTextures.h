#pragma once
/// \file KPqxTextures.h
/// Layered and procedural textures.
///
/// A layered texture stacks other textures: each texture connected as a source of its root
/// property is one layer, in connection order, and the layered texture keeps a record {blend
/// mode, alpha} per layer. Record i belongs to the source texture at index i; the records follow
/// the connections whichever side makes or undoes them; a reader may size the records ahead of
/// the connections, and a connection then keeps the record it finds. The blend mode numbers
/// carry no names here: callers give them meaning.
///
/// A procedural texture carries an opaque byte block in its "BlobProp" property.

#include "core/memory/KPqxArray.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxBlob.h"
#include "geometry/KPqxTexture.h"

namespace pqxsdk_2012_0 {

class KPqxLayeredTexture : public KPqxObjectOf<KPqxLayeredTexture, KPqxTexture>
{
public:
    /// One layer's settings; a new layer gets blend mode 5 and alpha 1.0.
    struct LayerRecord
    {
        int mBlendMode;
        double mAlpha;
    };

    using KPqxObjectOf::KPqxObjectOf;
    using KPqxTexture::IsEqual;

    /// After a texture other than this one is connected to the root property, its layer gets
    /// a new record; before one is disconnected, its record goes and those above move down.
    bool ConnectNotify(const KPqxConnectEvent &pEvent) override;

    int GetLayerRecordCount() const { return mLayerRecords.GetCount(); }
    /// Sizes the records ahead of the connections (a file names the layers before it connects
    /// their textures): new records are zeroed, records past the count dropped.
    void SetLayerRecordCount(int pCount);
    /// False for an index outside the records or a negative mode.
    bool SetTextureBlendMode(int pIndex, int pMode);
    /// False for an index outside the records; else the mode is written out.
    bool GetTextureBlendMode(int pIndex, int &pMode) const;
    /// False for an index outside the records or an alpha outside 0 to 1 (NaN included).
    bool SetTextureAlpha(int pIndex, double pAlpha);
    /// False for an index outside the records; else the alpha is written out.
    bool GetTextureAlpha(int pIndex, double &pAlpha) const;
    /// The same source textures in the same order with the same blend modes (the alphas are
    /// left out), then the texture's comparison.
    bool IsEqual(const KPqxLayeredTexture &pOther) const;

private:
    bool IsValidLayerIndex(int pIndex) const { return pIndex >= 0 && pIndex < mLayerRecords.GetCount(); }
    /// The texture of a connection to the root property that makes or removes a layer, else null.
    KPqxTexture *LayerTextureOf(const KPqxConnectEvent &pEvent) const;

    KPqxArray<LayerRecord> mLayerRecords;
};

class KPqxProceduralTexture : public KPqxObjectOf<KPqxProceduralTexture, KPqxTexture>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
    using KPqxTexture::Construct;
    using KPqxTexture::IsEqual;

    /// The texture's properties, then "BlobProp" with the empty blob.
    bool ConstructProperties(bool pForceSet) override;
    /// From another procedural texture: the texture's copy, which shares the blob's buffer.
    KPqxObject &Copy(const KPqxObject &pOther) override;
    /// The texture's reset, then the blob emptied.
    void Reset() override;
    /// The allocator's step: the construction from a procedural texture.
    bool Construct(const KPqxObject *pFrom) override;
    /// The texture's construction from the source, or from none, which ends in `Reset`.
    virtual bool Construct(const KPqxProceduralTexture *pFrom);
    /// The texture's comparison, then blobs of the same size and bytes.
    bool IsEqual(const KPqxProceduralTexture &pOther) const;

    /// Nothing without the property.
    void SetBlob(const KPqxBlob &pBlob);
    /// A share of the property's buffer; empty without the property.
    KPqxBlob GetBlob() const;

    KPqxTypedProperty<KPqxBlob, ePqxBlob> BlobProp;
};

} // namespace pqxsdk_2012_0
