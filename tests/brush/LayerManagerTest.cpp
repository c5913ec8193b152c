/*
 * Checks that the process-wide layer manager holds layers on behalf of one operation buffer at a
 * time. A layer is registered for a buffer, can be taken back once with its identifier and that
 * same buffer, and is destroyed if the buffer is cleared first.
 */
#include "brush/Operations/LayerManager.h"

#include "PaintLayerFixtures.h"
#include "objectmodel/OperationBuffer.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

TEST(LayerManager, KeepsLayersPerBufferUntilThatBufferIsCleared)
{
    ServiceFixture cServices;
    OperationBuffer &cUndo = cServices.m_cInterface.Undo();
    OperationBuffer &cRedo = cServices.m_cInterface.Redo();
    LayerManager &cManager = LayerManager::Instance();
    EXPECT_EQ(cManager.RuntimeClass()->Name(), "LayerManager");
    EXPECT_EQ(&LayerManager::Instance(), &cManager) << "one for the process";

    bool aDestroyed[2] = {false, false};
    auto *pUndoLayer = new PaintTestLayer();
    auto *pRedoLayer = new PaintTestLayer();
    // Each layer reports its destruction through its flag, so the flags can be read after the
    // layers are gone.
    pUndoLayer->m_pDestroyed = &aDestroyed[0];
    pRedoLayer->m_pDestroyed = &aDestroyed[1];
    EXPECT_EQ(cManager.Register(nullptr, cUndo), 0);
    const int32_t iUndoID = cManager.Register(pUndoLayer, cUndo);
    const int32_t iRedoID = cManager.Register(pRedoLayer, cRedo);
    EXPECT_EQ(iUndoID, pUndoLayer->ID());
    EXPECT_EQ(pUndoLayer->m_iLocation, 2u);
    EXPECT_EQ(cManager.Take(iUndoID, cRedo), nullptr) << "kept for the other buffer";
    EXPECT_EQ(cManager.Take(iUndoID, cUndo), pUndoLayer);
    EXPECT_EQ(cManager.Take(iUndoID, cUndo), nullptr) << "taken once";

    // Registered again because Take handed the layer back; otherwise clearing the buffer would
    // have nothing to destroy.
    cManager.Register(pUndoLayer, cUndo);
    cUndo.Clear();
    EXPECT_TRUE(aDestroyed[0]);
    EXPECT_FALSE(aDestroyed[1]);
    EXPECT_EQ(cManager.Count(cUndo), 0);
    cRedo.Clear();
    EXPECT_TRUE(aDestroyed[1]);
    EXPECT_EQ(cManager.Take(iRedoID, cRedo), nullptr);
}

} // namespace
