#pragma once
// The three-second countdown before a movie recording begins.

#include <QtWidgets/QLabel>

class QTimer;

namespace GUI {

/// A small picture over the window at the anchor widget showing "Icons/countdown3.png";
/// once started it steps each second to 2 and 1 and then emits `countdownComplete()`.
/// Thread-safety: GUI thread only.
class RecordingCountdownGraphic : public QLabel
{
    Q_OBJECT

public:
    RecordingCountdownGraphic(QWidget *pParent, QWidget *pAnchor);
    ~RecordingCountdownGraphic() override;

    void Start();
    /// The picture shown: "Icons/countdown3.png", "Icons/countdown2.png" or "Icons/countdown1.png".
    QString PictureName() const;
    QTimer *Timer() const { return m_pTimer; }

public slots:
    /// One second passed: the next picture, or the end of the countdown.
    void Advance();

signals:
    void countdownComplete();

private:
    void ShowNumber();

    QTimer *m_pTimer;
    int m_iRemaining = 3;
};

} // namespace GUI
