// The program's own dialogs of the per-face set-up, and the resolution dialog's life.
#include "PrepareResolutionDialog.h"
#include "Ptexcanvas.h"
#include "PtexcanvasDialogWindows.h"
#include "PtexcanvasDialogs.h"
#include "PtexSamplePreview.h"

#include "Kernel.h"

#include <QtCore/QPointer>

namespace kalvex {

namespace {

// The three questions and the help are modal and live only for one call. The resolution dialog
// stays open beside the main window and is held by a QPointer, since its parent window may delete
// it first. The preview is owned here and outlives a single dialog, until DeletePreview().
class ProgramDialogs : public PtexcanvasDialogs
{
public:
    ~ProgramDialogs() override
    {
        // The QPointer is null if the main window has already deleted its child, which prevents a
        // second delete.
        if (m_pDialog)
            delete m_pDialog.data();
    }

    void AskNoTextureCoordinates() override
    {
        NoTextureCoordinatesDialog cDialog(Kernel()->MainWindow());
        RunModal(cDialog);
    }
    void AskPaintLayers(Geometry &cGeometry) override
    {
        ConvertUVlessPaintLayersDialog cDialog(cGeometry, Kernel()->MainWindow());
        RunModal(cDialog);
    }
    void ShowTransfer() override
    {
        TransferUVlessPaintToUVsDialog cDialog(Kernel()->MainWindow());
        RunModal(cDialog);
    }
    void ShowHelp(bool bForce) override { ShowLearningDialog(bForce); }

    void OpenResolutionDialog(int iLevel) override
    {
        // Made before the dialog, and reused if an earlier opening left one.
        if (!m_pPreview)
            m_pPreview = std::make_unique<PtexSamplePreview>();
        QWidget *pWindow = Kernel()->MainWindow();
        m_pDialog = new PrepareResolutionDialog(iLevel, pWindow);
        if (!m_pDialog->IsBuilt())
        {
            // No way to lay the meshes out: give them back and leave the menu usable.
            m_pDialog->OnCancel();
            return;
        }
        // The dialog is placed relative to the main window: with that at (200, 50) it opens at
        // (215, 150).
        if (pWindow)
            m_pDialog->move(pWindow->pos() + QPoint(15, 100));
        m_pDialog->show();
    }
    bool IsResolutionDialogOpen() const override { return m_pDialog && !m_pDialog->IsClosed(); }
    void RunResolutionAction(ResolutionAction eAction) override
    {
        // An action that arrives with no dialog, or after it has closed, is dropped; this also
        // guards the pointer used below.
        if (!IsResolutionDialogOpen())
            return;
        switch (eAction)
        {
        case raIncrease:
            return m_pDialog->OnIncrease();
        case raDecrease:
            return m_pDialog->OnDecrease();
        case raDone:
            return m_pDialog->OnOK();
        case raCancel:
            return m_pDialog->OnCancel();
        }
    }
    void CloseResolutionDialog() override
    {
        if (!m_pDialog)
            return;
        QPointer<PrepareResolutionDialog> pDialog = m_pDialog;
        // The member is cleared before OnCancel(), so a call that comes back here from the
        // dialog's closing finds nothing and returns. The local QPointer keeps hold of the dialog
        // and turns null if OnCancel() destroys it, hence the second check before deleteLater().
        m_pDialog = nullptr;
        if (!pDialog->IsClosed())
            pDialog->OnCancel();
        // Called from the dialog's own close handling too: it goes once that has returned.
        if (pDialog)
            pDialog->deleteLater();
    }

    bool HasPreview() const override { return m_pPreview != nullptr; }
    void DrawPreview() override
    {
        if (m_pPreview)
            m_pPreview->Draw();
    }
    void DeletePreview() override { m_pPreview.reset(); }
    PtexSamplePreview *Preview() override { return m_pPreview.get(); }

private:
    QPointer<PrepareResolutionDialog> m_pDialog;
    std::unique_ptr<PtexSamplePreview> m_pPreview;
};

} // namespace

std::unique_ptr<PtexcanvasDialogs> MakePtexcanvasDialogs()
{
    return std::make_unique<ProgramDialogs>();
}

} // namespace kalvex
