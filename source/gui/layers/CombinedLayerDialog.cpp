#include "gui/layers/CombinedLayerDialog.h"

#include "gui/layers/QKvLayerList.h"

#include <QtCore/QPointer>
#include <QtWidgets/QVBoxLayout>

namespace GUI {
namespace {

QPointer<CombinedLayerDialog> s_pCombinedLayerDialog;

} // namespace

CombinedLayerDialog::CombinedLayerDialog(QWidget *pParent, const QString &sName) : QWidget(pParent)
{
    setObjectName(sName.isEmpty() ? QStringLiteral("CombinedLayerDialog") : sName);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    // The list lays out its own columns and editors.
    m_pLayerList = new QKvLayerList(this);
    m_pLayerList->setObjectName(QStringLiteral("LayerList"));
    pLayout->addWidget(m_pLayerList);
    s_pCombinedLayerDialog = this;
}

CombinedLayerDialog::~CombinedLayerDialog() = default;

CombinedLayerDialog *CombinedLayerDialog::Current()
{
    return s_pCombinedLayerDialog;
}

void CombinedLayerDialog::RefreshAll(int iLayerSystem)
{
    if (s_pCombinedLayerDialog && s_pCombinedLayerDialog->m_iLayerSystem == iLayerSystem)
        s_pCombinedLayerDialog->Refresh();
}

void CombinedLayerDialog::SetLayerSystem(int iLayerSystem)
{
    m_iLayerSystem = iLayerSystem;
    Refresh();
}

void CombinedLayerDialog::Refresh()
{
    m_pLayerList->clear();
}

QWidget *CombinedLayerDialog::Factory::Create(const QString &sKind, QWidget *pParent, const QString &sName) const
{
    return sKind == QLatin1String("CombinedLayerDialog") ? new CombinedLayerDialog(pParent, sName) : nullptr;
}

} // namespace GUI
