# Sourced by the on-screen checks (bash): releases keys and mouse buttons that an earlier
# program left held on the shared X server (a script stopped between a press and its release):
# held, they would turn clicks into drags, typed text into shortcuts and Ctrl+Q into another
# chord. The Q of a Ctrl+Q sent to a window that closed before its release stays held too and
# repeats into whatever has the focus next. Releasing what is not held does nothing.
release_held_input() {
    xdotool keyup Shift_L Shift_R Control_L Control_R Alt_L Alt_R Meta_L Meta_R Super_L Super_R \
        ISO_Level3_Shift q 2>/dev/null || true
    xdotool mouseup 1 2>/dev/null || true
    xdotool mouseup 2 2>/dev/null || true
    xdotool mouseup 3 2>/dev/null || true
}
