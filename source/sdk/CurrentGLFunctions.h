#pragma once
/// \file CurrentGLFunctions.h
/// The OpenGL functions of the current context, resolved through Qt, for every library that
/// draws.

class QOpenGLFunctions_4_5_Compatibility;

namespace kalvex::detail {

/// The OpenGL 4.5 compatibility functions of the current context, ready to call; null when
/// no context is current or the current one offers less.
/// Thread-safety: any thread; the answer belongs to the context current on the calling thread.
QOpenGLFunctions_4_5_Compatibility *CurrentGLFunctions();

} // namespace kalvex::detail
