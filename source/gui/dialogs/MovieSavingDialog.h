#pragma once
// Where and how a finished movie recording is saved.

#include <QtWidgets/QDialog>

class QComboBox;
class QLineEdit;

namespace GUI {

/// A modal dialog offering the formats MPEG-4, Flash, Small Web Format, QuickTime (indices
/// 0 to 3, a movie file) and "File Sequence" (index 4, a folder for the frames), and the
/// path to save to. It keeps its choices, so it can be shown again after an error.
/// Thread-safety: GUI thread only.
class MovieSavingDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int s_iFileSequence = 4;

    explicit MovieSavingDialog(QWidget *pParent);
    ~MovieSavingDialog() override;

    int FormatIndex() const;
    /// The movie file (indices 0 to 3) or the target folder (index 4).
    QString Path() const;
    void SetFormatIndex(int iIndex);
    void SetPath(const QString &sPath);

private:
    void Browse();

    QComboBox *m_pFormat;
    QLineEdit *m_pPath;
};

} // namespace GUI
