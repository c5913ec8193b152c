#pragma once
// One entry of the named-function table: the key code that presses the function and the
// function's English name, with the flags the input handling and the hotkey editor read.
// Held by value in the table; the table is sorted with a byte-wise sort, so the entry must
// stay relocatable (QString is).
// Thread-safety: GUI thread only.

#include <QtCore/QString>

#include <cstdint>

namespace GUI {

struct Handler
{
    /// Key code: key (low byte, or a special key with bit 24), mouse buttons 0x100 left,
    /// 0x200 middle, 0x400 right, 0x800 wheel or pen value, modifiers 0x10000 Alt,
    /// 0x20000 Shift, 0x40000 Ctrl, 0x80000 Meta; 0 is no key.
    int32_t key = 0;
    /// The function's name, compared exactly.
    QString name;
    /// Once pressed it stays pressed until a key is released; a mouse release does not end it.
    bool sticky = false;
    /// Not listed in the hotkey editor.
    bool hidden = false;
    /// A handler found with this cleared is ignored by the dispatcher.
    bool enabled = true;

    bool operator<(const Handler &cOther) const { return name < cOther.name; }
};

} // namespace GUI
