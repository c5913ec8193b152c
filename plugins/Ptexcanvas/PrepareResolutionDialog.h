#pragma once
// The panel in which the artist chooses the texel resolution of the faces being set up.

#include "ClassDesc.h"
#include "EventGate.h"
#include "Node.h"

#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include <cstdint>

class QLabel;
class QPushButton;

namespace kalvex {

/// A frameless, translucent panel over the main window: the total resolution, Decrease and
/// Increase (of the selected faces, or of all faces when none are selected), Help..., Done and
/// Cancel. Building it puts the handled meshes at status 1 with a generator each and shows
/// their samples; closing it applies the set-up (Done) or discards it (Cancel, Escape) through
/// the controller. Without a generator for some mesh it says so, gives the meshes their
/// status back and closes at once.
/// Thread-safety: GUI thread only.
class PrepareResolutionDialog : public QDialog, public Node
{
    Q_OBJECT
    KALVEX_DECLARE_CLASS(PrepareResolutionDialog)

public:
    explicit PrepareResolutionDialog(int iLevel = 0, QWidget *pParent = nullptr);
    ~PrepareResolutionDialog() override;
    PrepareResolutionDialog(const PrepareResolutionDialog &) = delete;
    PrepareResolutionDialog &operator=(const PrepareResolutionDialog &) = delete;

    /// The selection gate: faces-selected flag and buttons follow the selection.
    void OnEvent(const EventGate &cGate) override;

    void ChangeResolution(bool bIncrease);
    void UpdateButtons();
    void UpdateResolutionText();
    const QString &ResolutionText() const { return m_sResolutionText; }
    /// Whether the set-up could be prepared (every mesh has a generator).
    bool IsBuilt() const { return m_bBuilt; }
    /// Whether the close handling ran.
    bool IsClosed() const { return m_bClosed; }

    QLabel *ResolutionLabel() const { return m_pResolutionLabel; }
    QPushButton *IncreaseButton() const { return m_pIncrease; }
    QPushButton *DecreaseButton() const { return m_pDecrease; }
    QPushButton *DoneButton() const { return m_pDone; }
    QPushButton *CancelButton() const { return m_pCancel; }
    QPushButton *HelpButton() const { return m_pHelp; }

    /// The resolution text for a total of texels.
    static QString ResolutionTextFor(uint64_t iTexels);

public slots:
    void OnIncrease();
    void OnDecrease();
    void OnOK();
    void OnCancel();
    void OnHelp();

protected:
    void keyPressEvent(QKeyEvent *pEvent) override;
    void paintEvent(QPaintEvent *pEvent) override;
    void closeEvent(QCloseEvent *pEvent) override;

private:
    /// Gives every handled mesh its status 1 and a generator; false when one cannot have one.
    bool PrepareMeshes(int iLevel);
    /// Closes the panel; its set-up ends once, applied or discarded by the accept flag.
    void Close();
    void Finish();
    void BuildLayout();

    QString m_sResolutionText;
    QLabel *m_pResolutionLabel = nullptr;
    QPushButton *m_pIncrease = nullptr;
    QPushButton *m_pDecrease = nullptr;
    QPushButton *m_pDone = nullptr;
    QPushButton *m_pCancel = nullptr;
    QPushButton *m_pHelp = nullptr;
    EventGate m_eSelection;
    bool m_bAccept = false;
    bool m_bBuilt = true;
    bool m_bClosed = false;
};

/// Paints the rounded dark panel of the per-face dialogs over the widget.
void PaintPtexPanel(QWidget &cWidget);

} // namespace kalvex
