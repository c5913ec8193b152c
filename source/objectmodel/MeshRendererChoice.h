#pragma once
// The choice of the classes that draw every mesh and pick through a camera, made once by the
// main window after the plug-ins are loaded, and kept for the process.

namespace kalvex {
class ClassDesc;
}

namespace kalvex::detail {

/// Walks the registry from its head and logs "Possible mesh renderer: %1\n" for every class
/// that derives from `MeshRenderer` (the base itself excluded); the last one logged, which is
/// the earliest registered, becomes the renderer class and is returned. Throws "Renderer
/// plugin not found, exiting" when there is none (the renderer class is then null).
const ClassDesc *ChooseMeshRendererClass();
/// The same walk for `ScreenSpacePicker`, logging "Possible screen space picker: %1\n"; none
/// is no error and leaves the picker class null.
const ClassDesc *ChooseScreenSpacePickerClass();

/// The chosen classes; null before the choice or when there is none.
const ClassDesc *MeshRendererClass();
const ClassDesc *ScreenSpacePickerClass();
/// Sets the renderer class directly (start-up replacements and tests).
void SetMeshRendererClass(const ClassDesc *pClass);
/// Sets the picker class directly (the viewer harness and tests, which register their picker
/// after start-up).
void SetScreenSpacePickerClass(const ClassDesc *pClass);

} // namespace kalvex::detail
