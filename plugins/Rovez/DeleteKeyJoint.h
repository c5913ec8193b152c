#pragma once
// The Delete key of the posing tools that delete the selected joint.

namespace kalvex {
class ClassDesc;
class KeyboardEventNotifier;

/// Deletes the active skeleton's selected joint when the key is Delete and the joint display's
/// active brush is of the tool class: the selection is cleared, the pose baked and the joint
/// (with its mirror partner while the display mirrors) deleted, each through the undoable
/// posing operation. False, changing nothing, for another key, another brush or no selection.
bool DeleteSelectedJointOnKey(const KeyboardEventNotifier *pKeys, const ClassDesc *pToolClass);

} // namespace kalvex
