// The panel's commands whose work this build does not do yet: each says so in the log with
// the line the script host writes for a command it cannot find, so that nothing looks done.
#include "gui/layers/CombinedLayerDialog.h"

#include "Kernel.h"

namespace GUI {

void CombinedLayerDialog::NotAvailable(const char *pSlot)
{
    kalvex::Kernel()->Log(QStringLiteral("The script command %1 is not available\n").arg(QLatin1String(pSlot)));
}

void CombinedLayerDialog::OnImportPaint()
{
    NotAvailable("OnImportPaint");
}

void CombinedLayerDialog::OnImportLayerMaskPaint()
{
    NotAvailable("OnImportLayerMaskPaint");
}

void CombinedLayerDialog::OnExportItemPaint()
{
    NotAvailable("OnExportItemPaint");
}

void CombinedLayerDialog::OnExportChannelToPSD()
{
    NotAvailable("OnExportChannelToPSD");
}

void CombinedLayerDialog::OnImportChannelFromPSD()
{
    NotAvailable("OnImportChannelFromPSD");
}

void CombinedLayerDialog::OnReimportChannel(const QString &, const QString &)
{
    NotAvailable("OnReimportChannel");
}

} // namespace GUI
