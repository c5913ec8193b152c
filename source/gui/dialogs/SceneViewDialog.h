#pragma once
// A window with a second 3D view.

#include "gui/dialogs/Dialog.h"

namespace kalvex {
class SceneView;
}

namespace GUI {

/// A dialog whose layout holds, at its own fixed size, a second 3D view "3D view" through
/// the scene's active camera. Mouse, key and wheel events addressed to the dialog itself are
/// swallowed (the view inside receives its own); everything else, closing and resizing
/// included, is the dialog's as usual.
/// Thread-safety: GUI thread only.
class SceneViewDialog : public Dialog
{
    Q_OBJECT

public:
    SceneViewDialog(QWidget *pParent, const QString &sName);
    ~SceneViewDialog() override;

    kalvex::SceneView *View() const { return m_pView; }

    bool event(QEvent *pEvent) override;

private:
    kalvex::SceneView *m_pView = nullptr;
};

} // namespace GUI
