#pragma once
// The three-second countdown before a movie recording begins.

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

class QTimer;

namespace GUI {

/// A small frameless picture that lets the mouse through, centred over its anchor widget
/// (the main window's recording button) with the bottom edges aligned. It shows
/// "Icons/countdown3.png"; once started it shows "Icons/countdown2.png" after one second,
/// "Icons/countdown1.png" after two, and emits `countdownComplete()` after three with its
/// timer stopped. It never hides or deletes itself: its owner deletes it.
/// Thread-safety: GUI thread only.
class RecordingCountdownGraphic : public QWidget
{
    Q_OBJECT

public:
    RecordingCountdownGraphic(QWidget *pParent, QWidget *pAnchor);
    ~RecordingCountdownGraphic() override;

    /// Starts the one-second steps.
    void startCountdown();
    /// The timer of the steps; null until the countdown is started.
    QTimer *Timer() const { return m_pTimer; }
    /// The relative path of the picture last loaded.
    const QString &PictureName() const { return m_sPictureName; }

public slots:
    /// One second passed: the next picture, or the end of the countdown.
    void countdown();

signals:
    void countdownComplete();

protected:
    void paintEvent(QPaintEvent *pEvent) override;

private:
    void LoadPicture(const QString &sName);

    int m_iCount = 3;
    QTimer *m_pTimer = nullptr;
    QImage m_cPicture;
    QString m_sPictureName;
};

} // namespace GUI
