#pragma once
// The kinds of event with which a named user function is driven. The values are stored in
// no file, but callers and scripts number them this way.

namespace GUI {

enum class FunctionEvent : int
{
    Register = 0, ///< once, at start-up: the built-in functions join the table
    Press = 1,    ///< the function's key or button went down (or a hot box item)
    Release = 2,  ///< the pressed function's key or button went up
    Move = 3,     ///< the cursor moved while the function is pressed
    Repeat = 4,   ///< the held key auto-repeats
    Menu = 5,     ///< one-shot run: menu, hot box, marking menu, script line
    Options = 6,  ///< the function's " (Options)" menu entry
    Query = 7     ///< a menu with the function as checkable item is about to show
};

} // namespace GUI
