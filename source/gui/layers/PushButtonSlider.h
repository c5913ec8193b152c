#pragma once
// A narrow push button that pops up a slider under the cursor while it is held.

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>

/// Pressed, the button opens a frameless slider from 0 to 100 whose handle lies under the
/// cursor, and passes its moves on, so dragging anywhere moves the handle; releasing reports
/// the final value and closes the slider. While dragging, the first change and every fifth
/// change after it are reported at once; a change held back is reported when 100 ms pass
/// without another one.
/// Thread-safety: GUI thread only.
class PushButtonSlider : public QPushButton
{
    Q_OBJECT

public:
    /// The pop-up: a slider outlined in the palette's dark colour.
    /// (No meta-object of its own: Qt's meta-objects cannot be nested.)
    class Slider : public QSlider
    {
    public:
        explicit Slider(Qt::Orientation eOrientation, QWidget *pParent = nullptr);

        /// The centre of the handle, in the slider's own coordinates, as its style places it.
        QPoint HandleCentre() const;

    protected:
        void paintEvent(QPaintEvent *pEvent) override;
    };

    /// `eOrientation` is the pop-up's.
    PushButtonSlider(QWidget *pParent, Qt::Orientation eOrientation);
    ~PushButtonSlider() override;

    /// The value the next pop-up opens at; an open pop-up keeps its own.
    void setValue(int iValue);
    int storedValue() const { return value; }

    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;

signals:
    void valueChanged(int iValue);

protected:
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;

private slots:
    /// Reports the open pop-up's value once a held-back change has waited long enough.
    void Timeout();
    void OnValueChanged(int iValue);

private:
    /// Hands a copy of the mouse event to the pop-up's own handler, at the same place on screen.
    void Forward(const QMouseEvent &cEvent);
    /// Closes the pop-up and frees it once its events are done.
    void ClosePopup();

    QPointer<Slider> popup; ///< the open pop-up; null while none is open
    Qt::Orientation orientation;
    int value = 0;
    int changeCount = 0; ///< slider changes since the last press
    QTimer throttleTimer;
};
