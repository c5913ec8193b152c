#pragma once
// The choices of a level export: texture coordinates and one file per level.

#include <QtWidgets/QDialog>

namespace GUI {

/// The modal dialog "Export Options" (fixed 160 × 120 pixels) with the boxes "Export UVs"
/// ("uvs": enabled and ticked exactly when the level to export has texture coordinates) and
/// "Separate Files" ("separate": enabled when the caller offers one file per level, never
/// ticked at the start), and "OK" and "Cancel". `OnOK` copies both boxes into the public
/// fields, which the caller reads after an accepted run; Cancel leaves them false.
/// Thread-safety: GUI thread only.
class ExportOptions : public QDialog
{
    Q_OBJECT

public:
    ExportOptions(QWidget *pParent, bool bSeparateFilesEnabled, bool bUVsAvailable);
    ~ExportOptions() override;

    bool m_bExportUVs = false;
    bool m_bSeparateFiles = false;

public slots:
    void OnOK();
};

} // namespace GUI
