// Filling the texels around the faces of every paint layer with the edge bleed.
#include "Tintcarry.h"

#include "LayerWalk.h"

#include "Seamfill/Seamfill.h"

#include "Error.h"
#include "Kernel.h"
#include "Texture.h"

#include <QtCore/QCoreApplication>

#include <memory>

namespace kalvex {

using namespace tintcarry;

namespace {

// Fills the pool through Seamfill, then marks its tiles as changed; null tiles are skipped.
void BleedPool(const Mesh *pMesh, TexturePool &cPool)
{
    Seamfill::FillBleedingAreas(pMesh, &cPool);
    for (unsigned i = 0; i < cPool.TileCount(); ++i)
        if (Texture *pTile = cPool.Tile(i))
        {
            // The fill does not say here which texels it touched, so two opposite corners are
            // reported: (0, 0) and (1024, 1024) for a tile of that size.
            pTile->AddToDirtyTile(0, 0);
            pTile->AddToDirtyTile(int(pTile->Width()), int(pTile->Height()));
        }
}

} // namespace

void BleedAllPaintLayers(Mesh *pMesh, Material *pMaterial)
{
    if (!pMaterial)
        return;
    // The class in the registry tells whether the bleed is installed.
    std::unique_ptr<Node> pBleed;
    // A thrown Error and a null result both end the function quietly, before any progress is
    // started. The instance merely proves the class can be created; the filling goes through a
    // static function.
    try
    {
        pBleed.reset(Kernel()->CreateClassInstance(Seamfill::StaticClass()));
    }
    catch (Error *pError)
    {
        pError->Discard();
    }
    if (!pBleed)
        return;
    Kernel()->ProgressStart(QCoreApplication::translate("MultiLayersTransfer", "Bleeding Layers..."),
                            LayerCount(pMaterial));
    for (LayerContainer *pStack : LayerStacks(pMaterial))
    {
        if (pStack->LayerCount() < 2)
            continue;
        // Index 0 is left out, so a stack with a single layer has nothing to fill.
        for (unsigned i = 1; i < pStack->LayerCount(); ++i)
        {
            Layer *pLayer = pStack->Layer(i);
            auto *pPool = dynamic_cast<TexturePool *>(pLayer);
            if (!pPool)
                continue;
            BleedPool(pMesh, *pPool);
            for (Layer *pChild : ChildLayers(pLayer))
                if (auto *pMask = dynamic_cast<TexturePool *>(pChild))
                    BleedPool(pMesh, *pMask);
            // A layer and its masks together make one step.
            Kernel()->ProgressAdd();
        }
    }
    Kernel()->ProgressEnd();
}

} // namespace kalvex
