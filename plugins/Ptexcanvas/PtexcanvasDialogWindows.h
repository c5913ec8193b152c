#pragma once
// The small dialogs of the per-face set-up: the no-UV question, the UV paint layer question
// with its warning, the transfer to UVs and the help.

#include <QtCore/QString>
#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace kalvex {

class Geometry;

/// Asked when a mesh without texture coordinates is to be painted: "Create UVs", "Prepare
/// Mesh for PTEX Painting" or "Cancel".
class NoTextureCoordinatesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NoTextureCoordinatesDialog(QWidget *pParent);

public slots:
    void OnPrepare();
    void OnCancel();
    void OnCreateUVs();
};

/// Asked before the set-up of a mesh whose material has UV paint layers: delete them,
/// convert them (after a warning) or cancel. Every answer lets the set-up go on.
class ConvertUVlessPaintLayersDialog : public QDialog
{
    Q_OBJECT

public:
    ConvertUVlessPaintLayersDialog(const Geometry &cGeometry, QWidget *pParent);
    const QString &LabelText() const { return m_sLabelText; }

public slots:
    void OnDelete();
    void OnConvert();
    void OnCancel();

private:
    QString m_sLabelText;
};

/// "Convert UV Layers to PTEX Paint": the conversion cannot be undone. Its check box switches
/// it off for the rest of the process.
class WarningDialog : public QDialog
{
    Q_OBJECT

public:
    explicit WarningDialog(QWidget *pParent);

    /// Whether the warning is shown; true when the plug-in loads.
    static bool &ShowWarning();

public slots:
    void OnChecked(int iState);
    void OnProceed();
    void OnCancel();
};

/// "Transfer PTEX Paint to UVs": a file format and a size for the paint layers.
class TransferUVlessPaintToUVsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TransferUVlessPaintToUVsDialog(QWidget *pParent);

    const QString &Format() const { return m_sFormat; }
    int Size() const { return m_iSize; }
    QComboBox *FormatBox() const { return m_pFormats; }
    QComboBox *SizeBox() const { return m_pSizes; }

public slots:
    void OnOk();
    void OnCancel();
    void OnFormatChanged(const QString &sFormat);
    void OnSizeChanged(const QString &sSize);

private:
    QString m_sFormat;
    int m_iSize = 2048;
    QComboBox *m_pFormats = nullptr;
    QComboBox *m_pSizes = nullptr;
};

/// The illustrated help "How to Prepare Your Mesh for PTEX". Building it ticks "Don't show
/// this again" and stores that, so that it shows once unless the artist clears the box.
class LearningDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LearningDialog(QWidget *pParent);
    QCheckBox *DontShowBox() const { return m_pDontShow; }

public slots:
    void OnClose();
    void OnChecked(int iState);

protected:
    void paintEvent(QPaintEvent *pEvent) override;

private:
    QCheckBox *m_pDontShow = nullptr;
};

/// The help, modal, unless "Do not show PTEX Help" is set and it is not forced.
void ShowLearningDialog(bool bForce);

/// Runs a dialog modally; where no user can answer, the dialog is built but not run.
void RunModal(QDialog &cDialog);

} // namespace kalvex
