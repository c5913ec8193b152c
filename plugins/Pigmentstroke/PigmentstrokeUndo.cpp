// The undo step of a paint stroke: closing the tiles' undoable operations at the first
// execution, stepping their versions on undo and redo, and the record that names the tiles.
#include "Pigmentstroke.h"

#include "Kernel.h"
#include "Stream.h"
#include "Texture.h"
#include "TexturePool.h"

#include <cstdint>

namespace kalvex {

bool Pigmentstroke::ExecuteAndInvert()
{
    const bool bDisabled = IsUndoDisabled();
    if (m_iUndoState == usNotRecorded)
    {
        if (!bDisabled)
            for (Tile *pTile : m_aTiles)
                if (pTile->m_pLayerTile)
                    pTile->m_pLayerTile->EndUndoableOperation();
        m_iUndoState = usApplied;
        // A stroke that painted no tile, or whose tiles keep no versions, has nothing to undo:
        // recording it would make the user's next Undo seem to do nothing.
        return !bDisabled && !m_aTiles.empty();
    }
    if (bDisabled)
        return true;
    const bool bUndo = m_iUndoState == usApplied;
    for (Tile *pTile : m_aTiles)
    {
        if (pTile->m_pLayerTile)
        {
            if (bUndo)
                pTile->m_pLayerTile->PrevVersion();
            else
                pTile->m_pLayerTile->NextVersion();
        }
        if (pTile->m_pLayerPool)
        {
            pTile->m_pLayerPool->SetContentChanged();
            pTile->m_pLayerPool->SetDirty(true);
        }
    }
    if (!m_aTiles.empty())
        Kernel()->Redraw();
    m_iUndoState = bUndo ? usUndone : usApplied;
    return true;
}

void Pigmentstroke::Serialize(Stream &cStream)
{
    BrushOperation::Serialize(cStream);
    cStream == m_cPaintColor;
    cStream == m_sShaderFileName;
    cStream == m_iUndoState;
    if (cStream.IsStoring())
    {
        uint32_t iCount = uint32_t(m_aTiles.size());
        cStream == iCount;
        for (Tile *pTile : m_aTiles)
        {
            int32_t iTile = pTile->m_pLayerTile ? pTile->m_pLayerTile->ID() : 0;
            int32_t iPool = pTile->m_pLayerPool ? pTile->m_pLayerPool->ID() : 0;
            cStream == iTile;
            cStream == iPool;
        }
        return;
    }
    DeleteTiles();
    uint32_t iCount = 0;
    cStream == iCount;
    // A count the record cannot hold ends at the end of the stream.
    for (uint32_t i = 0; i < iCount && !cStream.Eof(); ++i)
    {
        int32_t iTile = 0, iPool = 0;
        cStream == iTile;
        cStream == iPool;
        auto *pLayerTile = dynamic_cast<Texture *>(Node::ByID(iTile));
        auto *pLayerPool = dynamic_cast<TexturePool *>(Node::ByID(iPool));
        // The tiles of a layer deleted since are skipped.
        if (!pLayerTile || !pLayerPool)
            continue;
        auto *pTile = new Tile;
        pTile->m_pLayerTile = pLayerTile;
        pTile->m_pLayerPool = pLayerPool;
        m_aTiles.push_back(pTile);
    }
}

} // namespace kalvex
