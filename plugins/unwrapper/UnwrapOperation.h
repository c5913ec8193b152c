#pragma once
// Flattening a geometry into its texture layout and back, as one undoable operation that
// toggles between the two at every execution.

#include "AxisAlignedBoundingBox.h"
#include "Operation.h"
#include "Store.h"
#include "TC.h"

namespace kalvex {

class Camera;
class Geometry;
class Scene;
class UnwrapStatus;

/// Mode 0 flattens m_pGeometry onto the rectangle m_cBox and becomes mode 1; mode 1
/// unflattens the geometry of record m_iRecord of the scene's UnwrapStatus and becomes mode
/// 0. Undo and redo thus both execute the operation again. Every member is part of the
/// stored form, since the operation lives in the undo buffers between executions.
/// Thread-safety: GUI thread only.
class UnwrapOperation : public Operation
{
    KALVEX_DECLARE_CLASS(UnwrapOperation)

public:
    UnwrapOperation();
    ~UnwrapOperation() override;

    /// Mode (4 bytes), the geometry (node reference), the box (6 floats), the saved texture
    /// coordinates (count, then u, v pairs), the command flag (1 byte), the record (4 bytes).
    void Serialize(Stream &cStream) override;
    bool ExecuteAndInvert() override;

    /// "Flatten to UV Space": one joined operation per collected geometry. Does nothing on a
    /// flattened scene or without a geometry to flatten.
    static void UnwrapScene();
    /// "Unflatten from UV Space": one joined operation per record, last to first. Does
    /// nothing on a scene that is not flattened.
    static void UnflattenScene();

    /// The scene's status node, or null.
    static UnwrapStatus *Status(const Scene *pScene);
    /// Registers "Autofocus on Flatten" unless it exists; nothing without preferences.
    static void RegisterPreferences();
    static bool IsAutofocusOn();

    int32_t m_iMode = 0;
    Geometry *m_pGeometry = nullptr;
    AxisAlignedBoundingBox m_cBox;
    int32_t m_iRecord = -1;
    Store<TC> m_aSavedTCs{"unknown"};
    bool m_bFlattenCommand = false;

private:
    void Flatten();
    void Unflatten();
    /// Moves the active camera in front of the rectangle, the first time only.
    void FocusCamera(UnwrapStatus &cStatus) const;
    static void RestoreCamera(UnwrapStatus &cStatus);
    static void ResetCamera(Camera &cCamera);
};

} // namespace kalvex
