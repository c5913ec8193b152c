#pragma once
// The settings of a new movie recording: frame size, rates, idle pause and what is grabbed.

#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>

#include <array>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kalvex {
class Preferences;
}

namespace GUI {

/// A size offered in the preset box.
struct MoviePreset
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    QString m_sName;
};

/// A rate offered in a rate box, with its label "%n frame(s)/second".
struct FrameRateEntry
{
    int m_iRate = 0;
    QString m_sLabel;
};

/// "Record Movie": a modal dialog that starts from the six stored movie preferences and hands
/// the chosen values back through its accessors; it writes no preference itself, the caller
/// stores them after an accepted run. A preview shows the grabbed picture (the whole window
/// or the 3D view only) fitted into the chosen frame. "Start Recording" is only enabled
/// while both sizes lie in 100 to 3000.
/// Thread-safety: GUI thread only.
class MovieRecordingDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int s_iPresetCount = 11;
    static constexpr int s_iActualSizePreset = 0;
    static constexpr int s_iCustomPreset = 10;
    static constexpr int s_iSmallestSide = 100;
    static constexpr int s_iLargestSide = 3000;
    /// The frame is fitted into a square of this side, drawn with its border in a square two
    /// pixels larger.
    static constexpr int s_iPreviewFrame = 200;
    static constexpr int s_iPreviewField = s_iPreviewFrame + 2;

    /// The actual size is the main window's; the pictures are grabs of the 3D view and of the
    /// whole window. The preferences are the kernel's unless others are given.
    MovieRecordingDialog(QWidget *pParent, int iActualWidth, int iActualHeight, QPixmap c3DViewPicture,
                         QPixmap cWindowPicture, const kalvex::Preferences *pPreferences = nullptr);
    ~MovieRecordingDialog() override;

    int movieWidth() const { return m_iMovieWidth; }
    int movieHeight() const { return m_iMovieHeight; }
    int recordRate() const { return m_iRecordRate; }
    int playbackRate() const { return m_iPlaybackRate; }
    bool pauseWhenIdle() const { return m_bPauseWhenIdle; }
    bool uses3dView() const { return m_bUses3dView; }

    const MoviePreset &Preset(int iIndex) const { return m_aPresets[size_t(iIndex)]; }
    /// The frame the preview shows for a movie size: the size fitted into 200 × 200 keeping
    /// its aspect (truncating); empty when either side is not positive.
    static QSize PreviewFrameSize(int iWidth, int iHeight);

public slots:
    void presetChanged(int iIndex);
    void widthChanged(const QString &sText);
    void heightChanged(const QString &sText);
    void recordRateChanged(int iIndex);
    void playbackRateChanged(int iIndex);
    void idleRecordingChanged(int iState);
    void uses3dViewChanged(int iButton);

private:
    void updatePreview();
    void selectMatchingPreset();
    void UpdateStartButton();
    QWidget *NewSizeGroup();
    QWidget *NewTimingGroup();
    QLayout *NewPreviewColumn();
    /// Fills the box with the labels and selects the entry of the rate, or the last entry,
    /// whose rate is then taken, so the rate used is always the one shown.
    static void SelectRate(QComboBox &cBox, const std::vector<FrameRateEntry> &aRates, int &ioRate);

    int m_iMovieWidth = 0;
    int m_iMovieHeight = 0;
    int m_iRecordRate = 0;
    int m_iPlaybackRate = 0;
    bool m_bPauseWhenIdle = false;
    bool m_bUses3dView = false;
    std::array<MoviePreset, s_iPresetCount> m_aPresets;
    std::vector<FrameRateEntry> m_aRecordRates;
    std::vector<FrameRateEntry> m_aPlaybackRates;
    QImage m_cWindowPicture;
    QImage m_c3DViewPicture;

    QComboBox *m_pPresets = nullptr;
    QLineEdit *m_pWidth = nullptr;
    QLineEdit *m_pHeight = nullptr;
    QComboBox *m_pRecordRates = nullptr;
    QComboBox *m_pPlaybackRates = nullptr;
    QCheckBox *m_pPauseWhenIdle = nullptr;
    QLabel *m_pPreview = nullptr;
    QRadioButton *m_pWindowButton = nullptr;
    QRadioButton *m_p3DViewButton = nullptr;
    QButtonGroup *m_pCaptureGroup = nullptr;
    QDialogButtonBox *m_pButtons = nullptr;
};

} // namespace GUI
