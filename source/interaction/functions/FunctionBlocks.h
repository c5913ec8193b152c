#pragma once
// The code blocks of the named functions, found by name. Each group of functions lives in
// its own file and adds its blocks through one adder; `Builtin` calls the adders in the
// order of the registration table. A block receives the event handler and the event kind,
// acts on the kinds it handles and returns the viewport tool it made, or null.
// Thread-safety: GUI thread only.

#include "interaction/FunctionEvent.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QString>

#include <functional>

namespace GUI {

class EventHandler;
class Function;

using FunctionBlock = std::function<Function *(EventHandler &, FunctionEvent)>;

/// The kinds on which a block starts its action: a key or button press, or a one-shot menu run.
inline bool IsStart(FunctionEvent eKind)
{
    return eKind == FunctionEvent::Press || eKind == FunctionEvent::Menu;
}

/// The kinds on which a block ends its action: the key or button let go, or a one-shot menu run
/// (which starts and ends at once).
inline bool IsStop(FunctionEvent eKind)
{
    return eKind == FunctionEvent::Release || eKind == FunctionEvent::Menu;
}

/// The blocks' user texts, translated in the event handler's context.
inline QString tr(const char *pText)
{
    return QCoreApplication::translate("EventHandler", pText);
}

class FunctionBlocks
{
public:
    /// The blocks of the built-in functions, made on first use.
    static FunctionBlocks &Builtin();

    /// Adds the block of the name; a second block of one name is refused (false).
    bool Add(const QString &sName, FunctionBlock fBlock);
    /// The block of the name, or null.
    const FunctionBlock *Find(const QString &sName) const;

private:
    QHash<QString, FunctionBlock> m_aBlocks;
};

// The adders, one per group of functions.
void AddToolSwitchingBlocks(FunctionBlocks &cBlocks);
void AddDrawingBlocks(FunctionBlocks &cBlocks);
void AddViewToggleBlocks(FunctionBlocks &cBlocks);
void AddDisplayToggleBlocks(FunctionBlocks &cBlocks);
void AddBrushAdjustmentBlocks(FunctionBlocks &cBlocks);
void AddCameraNavigationBlocks(FunctionBlocks &cBlocks);
void AddSelectionGrowingBlocks(FunctionBlocks &cBlocks);
void AddFaceSelectionBlocks(FunctionBlocks &cBlocks);
void AddFreezeBlocks(FunctionBlocks &cBlocks);
void AddLevelBlocks(FunctionBlocks &cBlocks);
void AddHideLockDeleteBlocks(FunctionBlocks &cBlocks);
void AddUndoBlocks(FunctionBlocks &cBlocks);
void AddBrushOptionBlocks(FunctionBlocks &cBlocks);
void AddCurveStencilBlocks(FunctionBlocks &cBlocks);
void AddFileBlocks(FunctionBlocks &cBlocks);
void AddFileWindowBlocks(FunctionBlocks &cBlocks);
void AddManipulatorBlocks(FunctionBlocks &cBlocks);
void AddPSDExchangeBlocks(FunctionBlocks &cBlocks);
void AddTextureTileBlocks(FunctionBlocks &cBlocks);

} // namespace GUI
