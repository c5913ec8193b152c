#pragma once
// The settings of a new movie recording.

#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>

class QCheckBox;
class QLabel;
class QSpinBox;

namespace GUI {

/// A modal dialog asking for the frame size, the grab and playback rates, whether grabbing
/// pauses while the user is idle and whether only the 3D view is grabbed. It previews the
/// picture that will be recorded: the 3D view or the whole window.
/// Thread-safety: GUI thread only.
class MovieRecordingDialog : public QDialog
{
    Q_OBJECT

public:
    MovieRecordingDialog(QWidget *pParent, int iWindowWidth, int iWindowHeight, const QPixmap &cViewPicture,
                         const QPixmap &cWindowPicture);
    ~MovieRecordingDialog() override;

    int Width() const;
    int Height() const;
    int RecordRate() const;
    int PlaybackRate() const;
    bool PauseWhenIdle() const;
    bool ViewOnly() const;

    void SetSize(int iWidth, int iHeight);
    void SetRates(int iRecordRate, int iPlaybackRate);
    void SetPauseWhenIdle(bool bPause);
    void SetViewOnly(bool bViewOnly);

private:
    void ShowPreview();
    void UseWindowSize();

    QPixmap m_cViewPicture;
    QPixmap m_cWindowPicture;
    int m_iWindowWidth;
    int m_iWindowHeight;
    QSpinBox *m_pWidth;
    QSpinBox *m_pHeight;
    QSpinBox *m_pRecordRate;
    QSpinBox *m_pPlaybackRate;
    QCheckBox *m_pPauseWhenIdle;
    QCheckBox *m_pViewOnly;
    QLabel *m_pPreview;
};

} // namespace GUI
