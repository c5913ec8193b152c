#pragma once
// How a finished movie recording is kept: thrown away, or saved as a movie or as frames.

#include <QtCore/QString>
#include <QtWidgets/QDialog>

class QComboBox;
class QPushButton;

namespace GUI {

/// "Screen Recording Complete": a modal dialog whose "Delete Recording" rejects and whose
/// "Save As..." asks for a movie file (presets 0 to 3) or a folder for the frames (preset 4,
/// "File Sequence") and accepts once one was chosen. It only collects the choice; the
/// caller reads `preset` and `savePath` after an accepted run and may run it again. The
/// preset chosen last and the folder of the last frame sequence are kept for the rest of
/// the program run (never in the settings).
/// Thread-safety: GUI thread only.
class MovieSavingDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int s_iPresetCount = 5;
    static constexpr int s_iFileSequence = 4;

    /// The file preset chosen last; 0 when the program starts.
    static int s_iPreset;
    /// The start folder of the choosers; empty when the program starts (then the data folder).
    static QString s_sLastFolder;

    explicit MovieSavingDialog(QWidget *pParent);
    ~MovieSavingDialog() override;

    int preset() const { return s_iPreset; }
    /// The chosen movie file (presets 0 to 3) or frame folder (preset 4); empty until chosen.
    QString savePath() const { return m_sSavePath; }
    /// The save-as filter of a movie preset: its translated description and its pattern.
    static QString MovieFilter(int iPreset);

public slots:
    void presetChanged(int iIndex);
    void chooseSaveLocation();

private:
    QString m_sSavePath;
    QComboBox *m_pPresets = nullptr;
    QPushButton *m_pDelete = nullptr;
    QPushButton *m_pSave = nullptr;
};

} // namespace GUI
