#pragma once
// The screen colour grab: an invisible one-pixel window at the screen's origin that grabs the
// mouse with the dropper cursor and runs its own event loop. Every move picks the colour under
// the dropper's tip (the mesh's paint or the image plane over the 3D view, else a screenshot
// of the desktop taken when the grab began) and pushes it to the colour picker, while its flag
// is set, and to the "Color" of the current brush. A button release ends the grab with that
// colour; Escape cancels it and puts back the colours the grab began with.
// Without a user (tests, batch runs) a grab ends at once without a colour unless a presenter
// is installed to drive the widget in the user's place.
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/ColourPick.h"
#include "gui/brushes/colour/QorvtColor.h"

#include <QtCore/QPointer>
#include <QtGui/QCursor>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QEventLoop;

namespace kalvex {
class BrushOperation;
}

class QtavrinColorGrabWidget : public QWidget
{
public:
    /// Drives a started grab to its end in place of the user (tests).
    using Presenter = std::function<void(QtavrinColorGrabWidget &)>;

    /// Runs a grab over the application's main window. True with the picked colour when a
    /// button release ended it; false (the colour untouched) on Escape, without a main window,
    /// or without a user.
    static bool grabColor(QorvtColor &outColour);
    /// Installs the presenter (empty: the user) and returns the one installed before.
    static Presenter SetPresenter(Presenter fPresenter);

    /// A grab window on top of the parent (the main window).
    explicit QtavrinColorGrabWidget(QWidget *pParent);
    ~QtavrinColorGrabWidget() override;

    /// Takes the screenshot, shows the window and waits until the grab ends: 1 after a
    /// release, 0 after Escape.
    int exec();
    /// The last picked colour (black at first).
    const QorvtColor &color() const { return m_cColor; }
    /// The dropper cursor the mouse is grabbed with.
    const QCursor &dropperCursor() const { return m_cCursor; }

protected:
    bool event(QEvent *pEvent) override;
    void paintEvent(QPaintEvent *pEvent) override;
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void keyPressEvent(QKeyEvent *pEvent) override;

private:
    /// Releases the mouse, hides the window and leaves the loop with the code.
    void finish(int iCode);
    /// Remembers the brush's and the picker's colours, which Escape puts back.
    void rememberColours();
    void restoreColours();

    QorvtColor m_cColor;
    QCursor m_cCursor;
    QPointer<QEventLoop> m_pLoop;
    std::unique_ptr<QImage> m_pScreenshot; ///< null until the grab starts
    QPoint m_cScreenshotOrigin;
    kalvex::colour::PickTextureCopies m_cCopies;
    int m_iResult = 0;
    bool m_bFinished = false;
    bool m_bPushed = false;                            ///< a move has pushed a colour
    kalvex::BrushOperation *m_pOperation = nullptr;    ///< the brush when the grab began
    QString m_sOperationColour;                        ///< its "Color" then
    bool m_bPickerColour = false;                      ///< the picker's colour was remembered
    QorvtColor m_cPickerColour;
};
