/*
 * Keeps the table from function name to code block: the built-in groups fill it once on first
 * request, and lookups by name read it afterwards.
 */
#include "interaction/functions/FunctionBlocks.h"

namespace GUI {

FunctionBlocks &FunctionBlocks::Builtin()
{
    // The table is never deleted, so references to it stay valid until the process ends.
    static FunctionBlocks *s_pBlocks = [] {
        auto *pBlocks = new FunctionBlocks();
        AddToolSwitchingBlocks(*pBlocks);
        AddViewToggleBlocks(*pBlocks);
        AddDisplayToggleBlocks(*pBlocks);
        AddBrushAdjustmentBlocks(*pBlocks);
        AddCameraNavigationBlocks(*pBlocks);
        AddDrawingBlocks(*pBlocks);
        AddManipulatorBlocks(*pBlocks);
        AddSelectionGrowingBlocks(*pBlocks);
        AddFaceSelectionBlocks(*pBlocks);
        AddFreezeBlocks(*pBlocks);
        AddLevelBlocks(*pBlocks);
        AddHideLockDeleteBlocks(*pBlocks);
        AddUndoBlocks(*pBlocks);
        AddFileBlocks(*pBlocks);
        return pBlocks;
    }();
    return *s_pBlocks;
}

bool FunctionBlocks::Add(const QString &sName, FunctionBlock fBlock)
{
    // The first block of a name wins; QHash::insert alone would replace it.
    if (m_aBlocks.contains(sName))
        return false;
    m_aBlocks.insert(sName, std::move(fBlock));
    return true;
}

const FunctionBlock *FunctionBlocks::Find(const QString &sName) const
{
    const auto it = m_aBlocks.constFind(sName);
    // Points into the hash, so the result must not be kept across a later Add.
    return it == m_aBlocks.cend() ? nullptr : &*it;
}

} // namespace GUI
