#pragma once
// The settings services as the program uses them once the 3D view exists: the view's size,
// and a resize of its buffers when the multisampling setting changes.

#include "objectmodel/SettingsServices.h"

namespace kalvex::detail {

/// Answers the view's questions from the current scene view; without one, as the built-in
/// services do (no view, nothing to resize).
class SceneViewSettingsServices : public SettingsServices
{
public:
    QSize ViewPortSize() const override;
    /// Makes the view's context current and runs its resize handling with the size.
    void ResizeViewPort(const QSize &cSize) override;
};

} // namespace kalvex::detail
