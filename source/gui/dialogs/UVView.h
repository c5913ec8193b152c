#pragma once
// The view of the texture space beside the 3D view.

#include "render/CameraView.h"

namespace GUI {

/// A camera view named "UV View" with mouse tracking on; it clears to the window colour.
/// Thread-safety: GUI thread only, in the widget's OpenGL context.
class UVView : public CameraView
{
public:
    explicit UVView(QWidget *pParent = nullptr, const QString &sName = QStringLiteral("UV View"));
    ~UVView() override;

    /// The most recently constructed view that still exists, or null.
    static UVView *Current() { return s_pCurrent; }

protected:
    void paintGL() override;

private:
    static UVView *s_pCurrent;
};

} // namespace GUI
