#include "3ds/Tk3dsSettings.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkData.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

namespace {

/// Reads a COLOR_F or LIN_COLOR_F chunk into a colour; nothing for a chunk without data.
void Tk3dsReadColorChunk(Tk3dsChunk *pChunk, Tk3dsColor &outColor)
{
    const auto *lRecord = static_cast<const Tk3dsColorF *>(Tk3dsReadChunkData(pChunk));
    if (lRecord)
        outColor = {lRecord->mRed, lRecord->mGreen, lRecord->mBlue};
}

/// The first chunk with the tag below the parent, then the next two siblings with the tag.
void Tk3dsReadGradientColors(Tk3dsChunk *pGradient, int32_t pTag, Tk3dsBackground &pBackground)
{
    Tk3dsChunk *lChunk = nullptr;
    Tk3dsFindChunk(pGradient, pTag, &lChunk);
    Tk3dsColor *const lColors[] = {&pBackground.mGradientTop, &pBackground.mGradientMiddle,
                                   &pBackground.mGradientBottom};
    for (Tk3dsColor *lColor : lColors) {
        if (!lChunk || Tk3dsErrorPending())
            return;
        Tk3dsReadColorChunk(lChunk, *lColor);
        lChunk = Tk3dsFindNextChunk(lChunk->mNext, pTag, nullptr);
    }
}

Tk3dsChunk *Tk3dsFindBelow(Tk3dsChunk *pParent, int32_t pTag)
{
    Tk3dsChunk *lChunk = nullptr;
    Tk3dsFindChunk(pParent, pTag, &lChunk);
    return lChunk;
}

} // namespace

void Tk3dsInitBackground(Tk3dsBackground **ioBackground)
{
    if (!ioBackground) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (!*ioBackground) {
        *ioBackground = static_cast<Tk3dsBackground *>(KPqxMemCalloc(1, sizeof(Tk3dsBackground)));
        if (!*ioBackground) {
            Tk3dsPushError(ERR_NO_MEM);
            return;
        }
    }
    Tk3dsBackground &lBackground = **ioBackground;
    KPqxMemFree(lBackground.mBitmapName);
    lBackground = Tk3dsBackground{};
    lBackground.mGradientMidpoint = 0.5f;
}

void Tk3dsReleaseBackground(Tk3dsBackground **ioBackground)
{
    if (!ioBackground || !*ioBackground)
        return;
    KPqxMemFree((*ioBackground)->mBitmapName);
    KPqxMemFree(*ioBackground);
    *ioBackground = nullptr;
}

void Tk3dsGetBackground(Tk3dsDatabase *pDatabase, Tk3dsBackground **ioBackground)
{
    if (!pDatabase || !ioBackground) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    Tk3dsChunk *lMdata = Tk3dsFindBelow(pDatabase->mTop, MDATA);
    if (!lMdata)
        return;
    Tk3dsInitBackground(ioBackground);
    if (Tk3dsErrorPending())
        return;
    Tk3dsBackground &lBackground = **ioBackground;

    if (Tk3dsChunk *lBitmap = Tk3dsFindBelow(lMdata, BIT_MAP)) {
        const auto *lName = static_cast<const Tk3dsNameRecord *>(Tk3dsReadChunkData(lBitmap));
        if (Tk3dsErrorPending())
            return;
        lBackground.mBitmapName = KPqxStrDup(lName && lName->mName ? lName->mName : "");
        if (!lBackground.mBitmapName)
            Tk3dsPushError(ERR_NO_MEM);
    }
    if (Tk3dsChunk *lSolid = Tk3dsFindBelow(lMdata, SOLID_BGND); lSolid && !Tk3dsErrorPending()) {
        // The linear colour, read last, wins over the plain one.
        if (Tk3dsChunk *lColor = Tk3dsFindBelow(lSolid, COLOR_F))
            Tk3dsReadColorChunk(lColor, lBackground.mSolidColor);
        if (Tk3dsChunk *lColor = Tk3dsFindBelow(lSolid, LIN_COLOR_F); lColor && !Tk3dsErrorPending())
            Tk3dsReadColorChunk(lColor, lBackground.mSolidColor);
    }
    if (Tk3dsChunk *lGradient = Tk3dsFindBelow(lMdata, V_GRADIENT); lGradient && !Tk3dsErrorPending()) {
        if (const auto *lMidpoint = static_cast<const Tk3dsFloatRecord *>(Tk3dsReadChunkData(lGradient)))
            lBackground.mGradientMidpoint = lMidpoint->mValue;
        Tk3dsReadGradientColors(lGradient, COLOR_F, lBackground);
        Tk3dsReadGradientColors(lGradient, LIN_COLOR_F, lBackground);
    }
    if (Tk3dsFindBelow(lMdata, USE_BIT_MAP))
        lBackground.mKind = kTk3dsBitmapBackground;
    else if (Tk3dsFindBelow(lMdata, USE_SOLID_BGND))
        lBackground.mKind = kTk3dsSolidBackground;
    else if (Tk3dsFindBelow(lMdata, USE_V_GRADIENT))
        lBackground.mKind = kTk3dsGradientBackground;
    else
        lBackground.mKind = kTk3dsNoBackground;
}

void Tk3dsPutBackground(Tk3dsDatabase *pDatabase, const Tk3dsBackground *pBackground)
{
    Tk3dsChunk *lMdata = Tk3dsMeshDataForPut(pDatabase, pBackground);
    if (!lMdata)
        return;

    Tk3dsChunk *lBitmap = nullptr;
    Tk3dsReplaceChildChunk(lMdata, BIT_MAP, &lBitmap);
    auto *lName = lBitmap ? static_cast<Tk3dsNameRecord *>(Tk3dsAllocChunkData(lBitmap)) : nullptr;
    if (!lName)
        return;
    lName->mName = KPqxStrDup(pBackground->mBitmapName ? pBackground->mBitmapName : "");
    if (!lName->mName) {
        Tk3dsPushError(ERR_NO_MEM);
        return;
    }

    Tk3dsChunk *lSolid = nullptr;
    Tk3dsReplaceChildChunk(lMdata, SOLID_BGND, &lSolid);
    if (Tk3dsErrorPending())
        return;
    Tk3dsAppendColorChunk(lSolid, COLOR_F, pBackground->mSolidColor);
    Tk3dsAppendColorChunk(lSolid, LIN_COLOR_F, pBackground->mSolidColor);

    Tk3dsChunk *lGradient = nullptr;
    Tk3dsReplaceChildChunk(lMdata, V_GRADIENT, &lGradient);
    auto *lMidpoint = lGradient && !Tk3dsErrorPending()
                          ? static_cast<Tk3dsFloatRecord *>(Tk3dsAllocChunkData(lGradient))
                          : nullptr;
    if (!lMidpoint)
        return;
    lMidpoint->mValue = pBackground->mGradientMidpoint;
    for (const Tk3dsColor *lColor :
         {&pBackground->mGradientTop, &pBackground->mGradientMiddle, &pBackground->mGradientBottom}) {
        Tk3dsAppendColorChunk(lGradient, COLOR_F, *lColor);
        Tk3dsAppendColorChunk(lGradient, LIN_COLOR_F, *lColor);
    }
    if (Tk3dsErrorPending())
        return;

    // A scene holds at most one USE chunk: the first found is cleared and reused.
    Tk3dsChunk *lUse = Tk3dsFindBelow(lMdata, USE_BIT_MAP);
    if (!lUse)
        lUse = Tk3dsFindBelow(lMdata, USE_SOLID_BGND);
    if (!lUse)
        lUse = Tk3dsFindBelow(lMdata, USE_V_GRADIENT);
    Tk3dsClearChunk(lUse);
    int32_t lTag = 0;
    switch (pBackground->mKind) {
    case kTk3dsSolidBackground: lTag = USE_SOLID_BGND; break;
    case kTk3dsGradientBackground: lTag = USE_V_GRADIENT; break;
    case kTk3dsBitmapBackground: lTag = USE_BIT_MAP; break;
    default: return;
    }
    if (lUse) {
        lUse->mTag = lTag;
        return;
    }
    if (Tk3dsInitChunkAs(&lUse, lTag))
        Tk3dsInsertChildChunk(lMdata, lUse);
}

void Tk3dsCopyBackground(Tk3dsDatabase *pDestination, Tk3dsDatabase *pSource)
{
    if (!Tk3dsCheckDatabase(pDestination) || !Tk3dsCheckDatabase(pSource))
        return;
    Tk3dsChunk *lSource = Tk3dsFindBelow(pSource->mTop, MDATA);
    if (!lSource)
        return;
    Tk3dsChunk *lDestination = Tk3dsGetOrAddMeshData(pDestination);
    static constexpr int32_t kTags[] = {BIT_MAP, USE_BIT_MAP, SOLID_BGND, USE_SOLID_BGND, V_GRADIENT, USE_V_GRADIENT};
    if (!Tk3dsErrorPending())
        Tk3dsCopyTaggedChildren(lDestination, lSource, kTags, 6);
}

} // namespace pqxsdk_2012_0
