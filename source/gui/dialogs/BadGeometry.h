#pragma once
// The report window of a geometry that cannot be processed, with the highlight of the
// affected edges in the 3D view.

#include <QtWidgets/QDialog>

class QCheckBox;
class QLabel;

namespace GUI {

/// A non-modal window with a rich-text report (`m_pText`), the picture
/// "Icons/EdgeValenceIssue2.png" (`m_pIcon`, empty when the file is missing) and the box
/// "Highlight affected edges" (`m_pHighlight`), which sets the problem highlight of every
/// scene geometry and redraws the active camera. Closing it (or Escape) clears every highlight
/// and only hides it: the one window of the process (`Instance`) is shown again for the next report.
/// Without a scene, geometries or an active camera the box changes nothing that is missing.
/// Thread-safety: GUI thread only.
class BadGeometry : public QDialog
{
    Q_OBJECT

public:
    BadGeometry(QWidget *pParent, const QString &sTitle, const QString &sText);
    ~BadGeometry() override;

    /// The window of the process, made on the first call with the main window as parent and
    /// empty title and text; every call unticks its box, which clears the highlights it set.
    static BadGeometry *Instance();
    /// The window title and the report text (rich text such as "<h4>" is shown formatted).
    void SetText(const QString &sTitle, const QString &sText);

public slots:
    void OnHighlight(bool bHighlight);
    /// Escape hides the window without a close event: it unticks the box first.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *pEvent) override;

private:
    QLabel *m_pText;
    QCheckBox *m_pHighlight;
    QLabel *m_pIcon;
};

} // namespace GUI
