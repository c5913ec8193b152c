#pragma once
// The table of named user functions and the one dispatcher through which every command of
// the 3D view runs: keys, mouse-button combinations, menus, the hot box, marking menus and
// script lines all reach their code by the function's English name. The interaction
// controller owns one instance. Entries are `Handler` records in table order: the built-in
// functions in registration order, later the tool actions, then the whole table sorted by
// name. Look-ups are linear and the first match wins, so a name or key given twice resolves
// to its first entry.
// Thread-safety: GUI thread only. The dispatcher may be re-entered from a function's block.

#include "Store.h"
#include "interaction/FunctionEvent.h"
#include "interaction/Handler.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QKeySequence>

namespace kalvex {
class Action;
}

namespace GUI {

class Function;

class EventHandler
{
public:
    /// Special-key codes (a Qt key code with bit 24) that the key texts name.
    static constexpr int32_t s_iKeyReturn = 0x1000004;
    static constexpr int32_t s_iKeyEnter = 0x1000005;
    static constexpr int32_t s_iKeyDelete = 0x1000007;
    static constexpr int32_t s_iKeyLeft = 0x1000012;
    static constexpr int32_t s_iKeyUp = 0x1000013;
    static constexpr int32_t s_iKeyRight = 0x1000014;
    static constexpr int32_t s_iKeyDown = 0x1000015;
    static constexpr int32_t s_iKeyPageUp = 0x1000016;
    static constexpr int32_t s_iKeyPageDown = 0x1000017;
    /// Mouse and modifier bits of a key code.
    static constexpr int32_t s_iLeftButton = 0x100;
    static constexpr int32_t s_iMiddleButton = 0x200;
    static constexpr int32_t s_iRightButton = 0x400;
    static constexpr int32_t s_iWheel = 0x800;
    static constexpr int32_t s_iMouseBits = 0xF00;
    static constexpr int32_t s_iAlt = 0x10000;
    static constexpr int32_t s_iShift = 0x20000;
    static constexpr int32_t s_iCtrl = 0x40000;
    static constexpr int32_t s_iMeta = 0x80000;

    EventHandler();
    EventHandler(const EventHandler &) = delete;
    EventHandler &operator=(const EventHandler &) = delete;

    /// Runs one event for one name: to the active tool while there is one, else (after the
    /// usage report) to the first enabled action of the name, else to the function's block.
    /// Returns the viewport tool a block created, otherwise null. An `Error` a block or an
    /// action raises passes to the caller.
    Function *Dispatch(FunctionEvent eKind, const QString &sName);

    /// The first handler whose name is exactly the name; null when none.
    Handler *HandlerByName(const QString &sName);
    /// The first handler with the key code; null when none.
    Handler *HandlerByKey(int32_t iKey);

    /// Appends one handler per named action (its default hotkey, sticky and hidden flags),
    /// then sorts the whole table by name. Raises the action's `Error` when it does not give
    /// a default hotkey.
    void AddActions();

    /// The menu shortcut of the named handler's key code: modifiers and the key, without
    /// mouse bits; empty for an unknown name.
    QKeySequence KeySequence(const QString &sName);
    /// The readable text of the named handler's key code ("Ctrl+Alt+B", "S+Left button");
    /// the key between single quotes unless compact; mouse bits left out unless bWithButtons.
    /// A null text for an unknown name, an empty one for key 0.
    QString HotkeyText(const QString &sName, bool bCompact, bool bWithButtons);
    /// The same texts for a key code.
    static QKeySequence KeySequenceOf(int32_t iKey);
    static QString HotkeyTextOf(int32_t iKey, bool bCompact, bool bWithButtons);

    /// The tool factory of the drawing functions: the tool that fits the current brush for a
    /// press or menu event, null otherwise (moves and releases without a tool go to the
    /// held curve editor). A tool that cannot be made for lack of memory gives null.
    static Function *CreateTool(EventHandler &cHandler, FunctionEvent eKind, bool bSmoothing);
    /// Whether faces are selected by rectangle: the preference "faceselectionmode" is 1 and
    /// the current brush is the face selection brush (kind 6).
    static bool SelectsFacesByRectangle();

    /// Presses the handler: it becomes the sticky pressed one when sticky, else the pressed
    /// one; its press is dispatched and a tool the press makes becomes the active tool and
    /// starts at the cursor. Nothing without a handler or controller, or for key code 0.
    void Press(Handler *pHandler);
    /// Presses the first handler with the key code; nothing when none has it.
    void PressByCode(int32_t iCode);
    /// Releases the pressed handler, then (bWithSticky) the sticky one. Each is forgotten even
    /// when its release raises an `Error`, which then passes on.
    void Release(bool bWithSticky);
    /// The key code of an input: the key (special keys with bit 24, others their byte; none
    /// for a modifier key alone), the mouse bits given and the modifiers.
    static int32_t KeyCodeOf(int iQtKey, Qt::KeyboardModifiers eModifiers, int32_t iMouseBits);
    /// The cursor position of the last press.
    float PressX() const { return m_fPressX; }
    float PressY() const { return m_fPressY; }

    /// The handlers in table order; memory block "eventhandlers".
    kalvex::Store<Handler> table;
    /// The tool actions in construction order (not owned); each action adds itself while
    /// the controller exists and removes itself when it goes.
    QList<kalvex::Action *> actions;
    /// The handler pressed now (non-sticky), or null.
    Handler *pressed = nullptr;
    /// The sticky handler pressed now, or null.
    Handler *stickyPressed = nullptr;
    /// The tool made by the last press, driven until its release; owned by the tool code.
    Function *activeTool = nullptr;

private:
    /// Appends the built-in functions in registration order.
    void RegisterBuiltins();

    float m_fPressX = 0.0f;
    float m_fPressY = 0.0f;
};

} // namespace GUI
