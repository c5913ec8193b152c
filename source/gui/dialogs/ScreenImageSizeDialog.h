#pragma once
// The size (and optionally the transparency) of an image rendered from the 3D view.

#include <QtCore/QString>
#include <QtWidgets/QDialog>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace kalvex {
class HelpButton;
}

namespace GUI {

/// The modal dialog of the commands that save or export an image of the 3D view: "Width:"
/// and "Height:" in pixels (up to five digits), "Constrain Proportions" with its link picture,
/// optionally "Save with transparency", the buttons that take the screen size once, twice or
/// four times, and a preview of the framing rendered from the current view. An accepted run
/// remembers the size, the lock and the transparency for the rest of the process, so that the
/// next dialog of either command starts from them. OK is disabled while a field is 0 or empty,
/// and after an unlocked edit whose ratio lies outside 0.01 to 100, until an edit or a
/// screen-size button brings the size back into range.
/// Thread-safety: GUI thread only.
class ScreenImageSizeDialog : public QDialog
{
    Q_OBJECT

public:
    ScreenImageSizeDialog(QWidget *pParent, int iScreenWidth, int iScreenHeight, const QString &sTitle, const QString &sOkText,
                          const QString &sHelpID, bool bTransparencyOption);
    ~ScreenImageSizeDialog() override;

    /// The remembered size: the last accepted one, 0 × 0 before the first.
    static int Width();
    static int Height();
    /// The state of "Save with transparency"; true when the dialog has no such box.
    bool SaveWithTransparency() const;
    /// Renders the current view at the ratio in force and shows it framed in the preview.
    void UpdatePreview();

    /// Tests only: the remembered values as at the start of the process.
    static void ForgetRememberedValues();

public slots:
    void OnOkay();
    void OnUseScreenSize();
    void OnUse2xScreenSize();
    void OnUse4xScreenSize();
    void OnWidthChanged(const QString &sText);
    void OnHeightChanged(const QString &sText);
    void OnConstrainChanged(bool bNewState);

private:
    void UseScreenSizeTimes(int iFactor);
    /// The ratio of an unlocked edit: kept, previewed and OK enabled when in range.
    void TakeUnlockedRatio(float fAspect);
    /// OK while the ratio is in range and both fields are above 0.
    void UpdateOkButton();

    int m_iScreenWidth;
    int m_iScreenHeight;
    float m_fAspect = 1.0f;
    bool m_bRatioInRange = true;
    QLineEdit *m_pWidth = nullptr;
    QLineEdit *m_pHeight = nullptr;
    QCheckBox *m_pConstrain = nullptr;
    QCheckBox *m_pTransparency = nullptr; ///< null when the option is not offered
    QLabel *m_pLink = nullptr;
    QLabel *m_pPreview = nullptr;
    QDialogButtonBox *m_pButtons = nullptr;
    kalvex::HelpButton *m_pHelp = nullptr;
};

} // namespace GUI
