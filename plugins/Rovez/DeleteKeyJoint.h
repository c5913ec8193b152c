#pragma once
// The deletion of the selected joint by the posing tools, and their Delete key.

namespace kalvex {
class ClassDesc;
class KeyboardEventNotifier;

/// Deletes the active skeleton's selected joint: the selection is cleared, the pose baked and
/// the joint (with its mirror partner while the joint display mirrors) deleted, each through
/// the undoable posing operation. False, changing nothing, without a selected joint.
bool DeleteSelectedJoint();

/// Deletes the selected joint as `DeleteSelectedJoint` does when the key is Delete and the
/// joint display's active brush is of the tool class; false, changing nothing, otherwise.
bool DeleteSelectedJointOnKey(const KeyboardEventNotifier *pKeys, const ClassDesc *pToolClass);

} // namespace kalvex
