// The corrector's drawing: the preview and full update of the target's tiles, putting the
// saved pixels back, and the undoable execution.
#include "ColorCorrector.h"

#include "AxisAlignedBoundingBox.h"
#include "CurrentGLFunctions.h"
#include "Image.h"
#include "Kernel.h"
#include "Texture.h"

#include "Shadercoat/CgProgram.h"
#include "Shadercoat/FullScreenPass.h"
#include "render/ViewContextScope.h"

namespace kalvex {

namespace {

constexpr const char *s_pShaderFile = "Shaders/ColorCorrect.bin";
constexpr const char *s_aCurveSamplers[ColorCorrector::s_iCurveCount] = {"aCurveRGB", "aCurveR", "aCurveG",
                                                                         "aCurveB",   "aCurveV", "aCurveS"};

void AddTileArea(TexturePool &cPool, unsigned iIndex)
{
    const AxisAlignedBoundingBox cArea = cPool.TileArea(iIndex);
    cPool.AddToDirtyArea(cArea.high);
    cPool.AddToDirtyArea(cArea.low);
}

} // namespace

bool ColorCorrector::PrepareDrawing()
{
    if (!detail::CurrentGLFunctions())
        return false;
    if (!m_pVertexProgram)
    {
        m_pVertexProgram = std::make_unique<CgProgram>(QString::fromLatin1(s_pShaderFile), 0);
        m_pFragmentProgram = std::make_unique<CgProgram>(QString::fromLatin1(s_pShaderFile), 1);
    }
    for (unsigned k = 0; k < s_iCurveCount; ++k)
        if (!m_aLookupOnCard[k])
        {
            Texture &cLookup = *m_aCurveTextures[k];
            if (cLookup.Width() != s_iLookupSize)
                cLookup.Create(s_iLookupSize, 2, 4, Image::e16float);
            cLookup.SetLocation(1);
            StageLookup(k);
            cLookup.ReplaceWith(m_pStaging);
            m_aLookupOnCard[k] = true;
        }
    return m_pVertexProgram->Program() != 0 && m_pFragmentProgram->Program() != 0;
}

void ColorCorrector::Update()
{
    Update(true);
}

void ColorCorrector::Update(bool bLiveTilesOnly)
{
    // Edits, OK and Cancel arrive from the dialog outside the view's paint: the tiles on the
    // card are drawn and read on the view's context.
    const detail::ViewContextScope cContext;
    m_bBusy = true;
    TexturePool *pTarget = m_pTarget.Value();
    if (!pTarget)
    {
        m_bBusy = false;
        return;
    }
    if (!m_bPreview.Value())
    {
        RestoreTiles();
        Kernel()->Redraw();
        m_bBusy = false;
        return;
    }
    if (!PrepareDrawing())
    {
        m_bBusy = false;
        return;
    }
    EnsureBackups();

    CgProgram &cFragment = *m_pFragmentProgram;
    cFragment.SetScalarParameter(QStringLiteral("m_fHue"), m_fHue.Value());
    cFragment.SetScalarParameter(QStringLiteral("m_fSat"), m_fSaturation.Value());
    cFragment.SetScalarParameter(QStringLiteral("m_fVal"), m_fValue.Value());
    cFragment.SetIntegerParameter(QStringLiteral("m_eCurveMode"), unsigned(m_eChannel.Value()));
    for (unsigned k = 0; k < s_iCurveCount; ++k)
        cFragment.SetTexture(QString::fromLatin1(s_aCurveSamplers[k]), m_aCurveTextures[k]->OpenGLName());

    for (unsigned i = 0; i < m_aBackups.size() && i < pTarget->TileCount(); ++i)
    {
        Texture *pTile = pTarget->Tile(i);
        if (!pTile)
            continue;
        const bool bWasLive = pTile->IsLive();
        const bool bWasOnCard = pTile->Location() == 1;
        if (!bLiveTilesOnly && !bWasOnCard)
        {
            pTile->SetLive(true);
            pTile->SetLocation(1);
        }
        if (pTile->Location() == 1)
        {
            // The program reads the saved pixels from a texture of their own, never the tile
            // it writes.
            m_pSource->CopyFrom(m_aBackups[i]);
            cFragment.SetTexture(QStringLiteral("aSource"), m_pSource->OpenGLName());
            RenderTile(*pTile);
            MarkTileDirty(i, *pTile, true);
        }
        if (!bLiveTilesOnly && !bWasOnCard)
        {
            pTile->SetLocation(2);
            pTile->SetLive(bWasLive);
        }
    }
    pTarget->SetDirty(true);
    Kernel()->Redraw();
    m_bBusy = false;
}

void ColorCorrector::RenderTile(Texture &cTile)
{
    cTile.SetAsRenderTarget();
    DrawFullScreenProgram(*m_pVertexProgram, *m_pFragmentProgram);
    cTile.RestoreRenderTarget();
}

void ColorCorrector::MarkTileDirty(unsigned iIndex, Texture &cTile, bool bTextureToo)
{
    if (bTextureToo)
    {
        cTile.AddToDirtyTile(0, 0);
        cTile.AddToDirtyTile(int(cTile.Width()), int(cTile.Height()));
    }
    AddTileArea(*m_pTarget.Value(), iIndex);
}

void ColorCorrector::RestoreTiles()
{
    const detail::ViewContextScope cContext;
    TexturePool *pTarget = m_pTarget.Value();
    // Without copies of this target nothing was changed yet.
    if (!pTarget || m_iBackedUp != pTarget->ID())
        return;
    for (unsigned i = 0; i < m_aBackups.size() && i < pTarget->TileCount(); ++i)
    {
        Texture *pTile = pTarget->Tile(i);
        if (!pTile || !m_aBackups[i]->isAllocated())
            continue;
        // A tile on the graphics card takes the pixels there; one in main memory keeps them
        // in its image and gets no OpenGL texture.
        const bool bOnCard = pTile->Location() == 1;
        if (bOnCard)
            pTile->CopyFrom(m_aBackups[i]);
        else
            pTile->ReplaceWith(m_aBackups[i]);
        MarkTileDirty(i, *pTile, bOnCard);
    }
    pTarget->SetDirty(true);
}

bool ColorCorrector::ExecuteAndInvert()
{
    // Undo and redo come from a key or a menu, with no context or the window's current: the
    // tiles' versions are read and uploaded on the view's context.
    const detail::ViewContextScope cContext;
    TexturePool *pTarget = m_pTarget.Value();
    if (!pTarget)
        return false;
    const unsigned n = pTarget->TileCount();
    if (m_iState == 0)
    {
        EnsureBackups();
        RestoreTiles();
        for (unsigned i = 0; i < n; ++i)
            if (Texture *pTile = pTarget->Tile(i))
                pTile->BeginUndoableOperation();
        Update(false);
        for (unsigned i = 0; i < n; ++i)
            if (Texture *pTile = pTarget->Tile(i))
                pTile->EndUndoableOperation();
        m_iState = 1;
        return true;
    }
    for (unsigned i = 0; i < n; ++i)
    {
        if (Texture *pTile = pTarget->Tile(i))
        {
            if (m_iState == 1)
                pTile->PrevVersion();
            else
                pTile->NextVersion();
        }
        AddTileArea(*pTarget, i);
    }
    pTarget->SetContentChanged();
    pTarget->SetDirty(true);
    Kernel()->Redraw();
    m_iState = m_iState == 1 ? 2 : 1;
    return true;
}

} // namespace kalvex
