#pragma once
// The choices of a level export: texture coordinates and one file per level.

#include <QtWidgets/QDialog>

class QCheckBox;

namespace GUI {

/// The modal dialog "Export Options" (fixed 160 × 120 pixels) with the boxes "Export UVs"
/// (enabled and ticked exactly when the level to export has texture coordinates) and
/// "Separate Files" (enabled when the caller offers one file per level), and "OK" and
/// "Cancel". OK stores both box states, which the caller reads after the dialog was accepted.
/// Thread-safety: GUI thread only.
class ExportOptions : public QDialog
{
    Q_OBJECT

public:
    ExportOptions(QWidget *pParent, bool bSeparateFilesOffered, bool bHasUVs);
    ~ExportOptions() override;

    /// The states OK stored; both false until then.
    bool ExportUVs() const { return m_bExportUVs; }
    bool SeparateFiles() const { return m_bSeparateFiles; }

    QCheckBox *ExportUVsBox() const { return m_pExportUVs; }
    QCheckBox *SeparateFilesBox() const { return m_pSeparateFiles; }

    /// Stores both box states and accepts.
    void accept() override;

private:
    QCheckBox *m_pExportUVs;
    QCheckBox *m_pSeparateFiles;
    bool m_bExportUVs = false;
    bool m_bSeparateFiles = false;
};

} // namespace GUI
