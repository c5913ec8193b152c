// The status line's refusals of sculpt layer commands that a layer's lock to another level
// caused: they stay only while the cause does.
#include "gui/layers/LayerPanelSupport.h"

#include "mesh/Layer3D.h"
#include "mesh/XGeometry.h"

namespace GUI::LayerPanel {
namespace {

/// The refusal shown last; empty once it was taken back or replaced.
QString &ShownLockWarning()
{
    static QString s_sText;
    return s_sText;
}

} // namespace

void ShowLockWarning(const QString &sText)
{
    Status(sText, 2);
    ShownLockWarning() = sText;
}

void TakeBackLockWarning(const kalvex::Geometry *pGeometry)
{
    QString &sShown = ShownLockWarning();
    if (sShown.isEmpty())
        return;
    kalvex::detail::ApplicationServices &cApplication = kalvex::detail::ApplicationServices::Current();
    // Another message replaced it: that one is not ours to take back.
    if (cApplication.StatusText() != sShown)
    {
        sShown.clear();
        return;
    }
    const auto *pXGeometry = dynamic_cast<const kalvex::XGeometry *>(pGeometry);
    const auto *pActive = pXGeometry ? dynamic_cast<const Layer3D *>(pXGeometry->ActiveLayer()) : nullptr;
    if (pActive && pActive->m_pLock.Value() != pXGeometry->GetActiveLevel())
        return;
    sShown.clear();
    cApplication.SetStatus(QString(), 0);
}

} // namespace GUI::LayerPanel
