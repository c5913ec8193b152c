#pragma once
// The size (and optionally the transparency) of an image rendered from the 3D view.

#include <QtWidgets/QDialog>

class QCheckBox;
class QSpinBox;

namespace GUI {

/// A modal dialog with "Width:" and "Height:" fields in pixels, "Constrain Proportions",
/// buttons that take the screen size once, twice or four times, and, when asked for, the box
/// "Save with transparency". The screen size is the width and height it starts with. After
/// the dialog was accepted the caller reads the chosen width, height and box state.
/// Thread-safety: GUI thread only.
class ScreenImageSizeDialog : public QDialog
{
    Q_OBJECT

public:
    /// The largest edge the fields accept, in pixels.
    static constexpr int s_iMaximumEdge = 32768;

    ScreenImageSizeDialog(QWidget *pParent, int iWidth, int iHeight, const QString &sTitle, const QString &sButtonText,
                          const QString &sHelpID, bool bTransparencyOption);
    ~ScreenImageSizeDialog() override;

    int ImageWidth() const;
    int ImageHeight() const;
    void SetImageSize(int iWidth, int iHeight);
    /// Whether "Save with transparency" is shown and ticked; false when it is not shown.
    bool SaveWithTransparency() const;
    void SetSaveWithTransparency(bool bTransparent);
    bool ConstrainsProportions() const;
    void SetConstrainProportions(bool bConstrain);

private:
    /// Keeps the other edge in the screen's proportions while constraining.
    void OnWidthChanged(int iWidth);
    void OnHeightChanged(int iHeight);
    void UseScreenSizeTimes(int iFactor);

    int m_iScreenWidth;
    int m_iScreenHeight;
    bool m_bUpdating = false;
    QSpinBox *m_pWidth;
    QSpinBox *m_pHeight;
    QCheckBox *m_pConstrain;
    QCheckBox *m_pTransparency = nullptr; ///< null when the option is not offered
};

} // namespace GUI
