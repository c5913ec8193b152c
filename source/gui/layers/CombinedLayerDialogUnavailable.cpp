// The panel's commands whose work this build does not do yet: each says so in the log with
// the line the script host writes for a command it cannot find, so that nothing looks done.
#include "gui/layers/CombinedLayerDialog.h"

#include "Kernel.h"

namespace GUI {

void CombinedLayerDialog::NotAvailable(const char *pSlot)
{
    kalvex::Kernel()->Log(QStringLiteral("The script command %1 is not available\n").arg(QLatin1String(pSlot)));
}

void CombinedLayerDialog::OnNewLayerPaint()
{
    NotAvailable("OnNewLayerPaint");
}

void CombinedLayerDialog::OnNewLayerMaskPaint()
{
    NotAvailable("OnNewLayerMaskPaint");
}

void CombinedLayerDialog::OnDeleteItemPaint()
{
    NotAvailable("OnDeleteItemPaint");
}

void CombinedLayerDialog::OnDuplicatePaint()
{
    NotAvailable("OnDuplicatePaint");
}

void CombinedLayerDialog::OnMergeVisiblePaint()
{
    NotAvailable("OnMergeVisiblePaint");
}

void CombinedLayerDialog::OnMergeIntoParentPaint()
{
    NotAvailable("OnMergeIntoParentPaint");
}

void CombinedLayerDialog::OnMergeMaskLayersPaint()
{
    NotAvailable("OnMergeMaskLayersPaint");
}

void CombinedLayerDialog::OnPaintModeChanged(const QString &)
{
    NotAvailable("OnPaintModeChanged");
}

void CombinedLayerDialog::OnPaintDrop(const QModelIndex &, int)
{
    NotAvailable("OnPaintDrop");
}

} // namespace GUI
