#pragma once
// The choice of the class that draws every mesh of the process, made once by the main window
// after the plug-ins are loaded.

namespace kalvex {
class ClassDesc;
}

namespace kalvex::detail {

/// Walks the registry from its head and logs "Possible mesh renderer: %1\n" for every class
/// that derives from `MeshRenderer` (the base itself excluded); the last one logged, which is
/// the earliest registered, is returned. Throws "Renderer plugin not found, exiting" when
/// there is none.
const ClassDesc *ChooseMeshRendererClass();

} // namespace kalvex::detail
