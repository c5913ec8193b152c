#pragma once
// The brush colour dialog: the one colour picker window for the colour of the current brush.
// Each colour it settles on becomes the active brush operation's "Color", refreshes the brush
// pages of the properties windows and is recorded for script playback; a revert gives the
// brush back the colour it had when the dialog was opened. At most one exists at a time.
// Thread-safety: GUI thread only.

#include "AttributePointer.h"
#include "brush/Brush.h"
#include "gui/brushes/colour/QorvtColorPicker.h"

namespace GUI {

class BrushColorDialog : public QorvtColorPicker
{
    Q_OBJECT

public:
    /// The panel the dialog is opened from; the dialog keeps no reference to it.
    explicit BrushColorDialog(QWidget *pPanel);
    ~BrushColorDialog() override;

    /// Opens the one dialog (making it first) on the brush's colour, the brush its target.
    static void Open(QWidget *pPanel, ::Brush *pBrush);
    /// Hides and deletes the dialog, if there is one.
    static void Close();
    /// Another brush became current: it becomes the target and the dialog shows its colour.
    static void OnBrushSelected(::Brush *pBrush);

    void OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType) override;

    static BrushColorDialog *s_pDialog;
    /// The brush the dialog works on; null once that brush is gone.
    static ::Brush *s_pBrush;

private slots:
    void OnNewCol(QorvtColor cCol);
    void OnRevertCol(QorvtColor cCol);

private:
    /// Makes the brush the target, watched so that its destruction clears it.
    void Target(::Brush *pBrush);

    kalvex::AttributePointer<::Brush> m_pWatchedBrush;
};

} // namespace GUI
