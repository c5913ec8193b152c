#include "geometry/KPqxTextures.h"

#include "core/values/KPqxDataType.h"

namespace pqxsdk_2012_0 {

// ----- layered texture -----

KPqxTexture *KPqxLayeredTexture::LayerTextureOf(const KPqxConnectEvent &pEvent) const
{
    // A texture connected from either side counts; a property of either side does not, nor
    // does this texture connected to itself or to another object.
    if (pEvent.GetDirection() != 0 && pEvent.GetDirection() != 1)
        return nullptr;
    if (pEvent.GetDst() != RootProperty || !pEvent.GetSrc().IsRoot())
        return nullptr;
    KPqxTexture *lTexture = KPqxCast<KPqxTexture>(pEvent.GetSrc().GetPqxObject());
    return lTexture != this ? lTexture : nullptr;
}

bool KPqxLayeredTexture::ConnectNotify(const KPqxConnectEvent &pEvent)
{
    const bool lResult = KPqxTexture::ConnectNotify(pEvent);
    KPqxTexture *lTexture = LayerTextureOf(pEvent);
    if (!lTexture)
        return lResult;
    if (pEvent.GetType() == KPqxConnectEvent::eConnected) {
        // At most one record a connection; a record made for the new layer takes its first
        // values, one sized ahead of the connection keeps what was read into it.
        const int lCount = RootProperty.GetSrcObjectCount<KPqxTexture>();
        if (mLayerRecords.GetCount() < lCount) {
            mLayerRecords.Add(LayerRecord{0, 0.0});
            if (IsValidLayerIndex(lCount - 1))
                mLayerRecords[lCount - 1] = LayerRecord{5, 1.0};
        }
    } else if (pEvent.GetType() == KPqxConnectEvent::ePreDisconnect) {
        for (int i = RootProperty.GetSrcObjectCount<KPqxTexture>() - 1; i >= 0; --i) {
            if (RootProperty.GetSrcObject<KPqxTexture>(i) != lTexture)
                continue;
            if (IsValidLayerIndex(i))
                mLayerRecords.RemoveAt(i);
            break;
        }
    }
    return lResult;
}

void KPqxLayeredTexture::SetLayerRecordCount(int pCount)
{
    // The array leaves the slots it adds zero.
    mLayerRecords.SetCount(pCount > 0 ? pCount : 0);
}

bool KPqxLayeredTexture::SetTextureBlendMode(int pIndex, int pMode)
{
    if (!IsValidLayerIndex(pIndex) || pMode < 0)
        return false;
    mLayerRecords[pIndex].mBlendMode = pMode;
    return true;
}

bool KPqxLayeredTexture::GetTextureBlendMode(int pIndex, int &pMode) const
{
    if (!IsValidLayerIndex(pIndex))
        return false;
    pMode = mLayerRecords[pIndex].mBlendMode;
    return true;
}

bool KPqxLayeredTexture::SetTextureAlpha(int pIndex, double pAlpha)
{
    // Written so that a NaN fails the test.
    if (!IsValidLayerIndex(pIndex) || !(pAlpha >= 0.0 && pAlpha <= 1.0))
        return false;
    mLayerRecords[pIndex].mAlpha = pAlpha;
    return true;
}

bool KPqxLayeredTexture::GetTextureAlpha(int pIndex, double &pAlpha) const
{
    if (!IsValidLayerIndex(pIndex))
        return false;
    pAlpha = mLayerRecords[pIndex].mAlpha;
    return true;
}

bool KPqxLayeredTexture::IsEqual(const KPqxLayeredTexture &pOther) const
{
    const int lCount = RootProperty.GetSrcObjectCount<KPqxTexture>();
    if (lCount != pOther.RootProperty.GetSrcObjectCount<KPqxTexture>())
        return false;
    for (int i = 0; i < lCount; ++i) {
        if (RootProperty.GetSrcObject<KPqxTexture>(i) != pOther.RootProperty.GetSrcObject<KPqxTexture>(i))
            return false;
        if (!IsValidLayerIndex(i) || !pOther.IsValidLayerIndex(i) ||
            mLayerRecords[i].mBlendMode != pOther.mLayerRecords[i].mBlendMode)
            return false;
    }
    return KPqxTexture::IsEqual(pOther);
}

// ----- procedural texture -----

bool KPqxProceduralTexture::ConstructProperties(bool pForceSet)
{
    KPqxTexture::ConstructProperties(pForceSet);
    bool lFound = false;
    BlobProp = KPqxProperty::CreateOnObject(this, DTBlob, "BlobProp", "", true, &lFound);
    if (pForceSet || !lFound)
        BlobProp.Set(KPqxBlob(), false);
    return true;
}

bool KPqxProceduralTexture::Construct(const KPqxObject *pFrom)
{
    return Construct(KPqxCast<KPqxProceduralTexture>(pFrom));
}

bool KPqxProceduralTexture::Construct(const KPqxProceduralTexture *pFrom)
{
    return KPqxTexture::Construct(pFrom);
}

void KPqxProceduralTexture::Reset()
{
    KPqxTexture::Reset();
    if (!BlobProp.IsValid())
        return;
    // Dropping the share leaves the buffer to its other holders.
    KPqxBlob lBlob = BlobProp.Get();
    lBlob.Reset();
    BlobProp.Set(lBlob);
}

KPqxObject &KPqxProceduralTexture::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    return KPqxTexture::Copy(pOther);
}

bool KPqxProceduralTexture::IsEqual(const KPqxProceduralTexture &pOther) const
{
    return KPqxTexture::IsEqual(pOther) && GetBlob() == pOther.GetBlob();
}

void KPqxProceduralTexture::SetBlob(const KPqxBlob &pBlob)
{
    if (BlobProp.IsValid())
        BlobProp.Set(pBlob);
}

KPqxBlob KPqxProceduralTexture::GetBlob() const
{
    return BlobProp.IsValid() ? BlobProp.Get() : KPqxBlob();
}

} // namespace pqxsdk_2012_0
