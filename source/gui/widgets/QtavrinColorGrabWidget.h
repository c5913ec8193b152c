#pragma once
// The screen colour grab: a full-screen window over a screenshot of the desktop that follows
// the cursor with a swatch of the colour under it. A mouse release ends the grab with that
// colour, Escape ends it without one. `Grab` runs it modally; without a user (tests, batch
// runs) it ends at once without a colour unless a presenter is installed to drive it.
// Thread-safety: GUI thread only.

#include "Color.h"

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <functional>

class QEventLoop;

class QtavrinColorGrabWidget : public QWidget
{
public:
    /// Drives a grab widget to its end in place of the user (tests).
    using Presenter = std::function<void(QtavrinColorGrabWidget &)>;

    /// Lets the user pick a colour from the screen. True with the picked colour written to
    /// `ioColour`; false (the colour untouched) on Escape or without a user.
    static bool Grab(kalvex::Color &ioColour);
    /// Installs the presenter (empty: the user) and returns the one installed before.
    static Presenter SetPresenter(Presenter fPresenter);

    /// A grab over the picture of the screen.
    explicit QtavrinColorGrabWidget(const QImage &cScreen);
    ~QtavrinColorGrabWidget() override;

    /// The grab ended (by a release or Escape).
    bool IsFinished() const { return m_bFinished; }
    /// The grab ended with a colour.
    bool HasColour() const { return m_bPicked; }
    const kalvex::Color &PickedColour() const { return m_cPicked; }

protected:
    void paintEvent(QPaintEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void keyPressEvent(QKeyEvent *pEvent) override;

private:
    void Finish(bool bPicked);

    QImage m_cScreen;
    QPoint m_cCursor;
    kalvex::Color m_cPicked;
    bool m_bPicked = false;
    bool m_bFinished = false;
    QEventLoop *m_pLoop = nullptr; ///< the modal loop while one runs
};
