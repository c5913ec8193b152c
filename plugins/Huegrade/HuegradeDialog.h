#pragma once
/// \file HuegradeDialog.h
/// The "Adjust Color" dialog: hue, saturation and value, six tone curves and the preview.

#include <QtWidgets/QDialog>

namespace kalvex {

class AdjustColor;
class ColorCorrector;

/// Drives one corrector for the layer its node stands for: every edit previews live, OK
/// records the correction as one undoable step, Cancel puts the layer back. The main
/// window's painting widgets ("paint model widget", "PaintTools") are disabled while it is
/// open. It deletes itself when closed, and its corrector with it.
/// Thread-safety: GUI thread only.
class HuegradeDialog : public QDialog
{
    Q_OBJECT

public:
    HuegradeDialog(QWidget *pMainWindow, AdjustColor *pNode);
    ~HuegradeDialog() override;

    ColorCorrector *Corrector() const { return m_pCorrector; }

public slots:
    void accept() override;
    void reject() override;
    void OnToggleHSVButton();
    void OnToggleCurButton();
    void OnResetChannelButton();

private:
    /// Enables the main window's painting widgets again and tells the node the dialog closed.
    void RestoreMainWindow();
    void SetPaintWidgetsEnabled(bool bEnabled);

    ColorCorrector *m_pCorrector = nullptr;
    QWidget *m_pMainWindow;
    AdjustColor *m_pNode;
    QWidget *m_pHSV = nullptr;
    QWidget *m_pCurves = nullptr;
};

} // namespace kalvex
