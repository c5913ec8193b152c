#include "gui/dialogs/PropertiesDialog.h"

#include "BrushOperation.h"
#include "Kernel.h"

#include <QtCore/QCoreApplication>

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace GUI {

namespace {

QList<PropertiesDialog *> &OpenList()
{
    static QList<PropertiesDialog *> s_aOpen;
    return s_aOpen;
}

// The brush kind, as the Windows menu names it (its entry's text) or untranslated.
bool IsBrushKind(const QString &sKind)
{
    return sKind == QLatin1String("Brush") || sKind == QCoreApplication::translate("Kalvex", "Brush");
}

} // namespace

PropertiesDialog::PropertiesDialog(QWidget *pParent, const QString &sName, bool bTopRow)
    : Dialog(pParent, sName.isEmpty() ? QStringLiteral("Properties") : sName)
{
    setWindowTitle(tr("Properties"));
    auto *pLayout = new QVBoxLayout(this);
    m_pCaption = new QLabel(this);
    m_pCaption->setVisible(bTopRow);
    pLayout->addWidget(m_pCaption);
    pLayout->addStretch(1);
    OpenList().prepend(this);
    Refresh();
}

PropertiesDialog::~PropertiesDialog()
{
    OpenList().removeOne(this);
}

void PropertiesDialog::SetTarget(kalvex::Node *pNode)
{
    m_pTarget = pNode;
    Refresh();
}

void PropertiesDialog::ShowType(const QString &sKind, kalvex::Node *pNode)
{
    m_sKind = sKind;
    // The brush kind shows the node the active tool names for its settings (the brush
    // itself unless the tool edits another node), or the brush when it names none.
    if (!pNode && IsBrushKind(sKind))
        if (kalvex::BrushOperation *pBrush = kalvex::Kernel()->m_pActiveBrush.Value())
        {
            kalvex::Node *pHolder = pBrush->AttributeHolderNode();
            pNode = pHolder ? pHolder : pBrush;
        }
    if (pNode)
        m_pTarget = pNode;
    Refresh();
    const QList<PropertiesDialog *> aOpen = OpenList();
    for (qsizetype i = aOpen.indexOf(this) + 1; i > 0 && i < aOpen.size(); ++i)
        if (aOpen[i]->m_iLockType == 0)
        {
            aOpen[i]->ShowType(sKind, pNode);
            break;
        }
}

void PropertiesDialog::SetType(const QString &sKind, kalvex::Node *pNode)
{
    if (!pNode || m_iLockType == 2 || (m_iLockType == 1 && sKind != m_sKind))
        return;
    m_sKind = sKind;
    m_pTarget = pNode;
    Refresh();
}

const QList<PropertiesDialog *> &PropertiesDialog::OpenDialogs()
{
    return OpenList();
}

void PropertiesDialog::OnSetLock(int iLockType)
{
    m_iLockType = iLockType;
    Refresh();
}

void PropertiesDialog::Refresh()
{
    const QString sTarget = m_pTarget ? m_pTarget->Name() : tr("Nothing selected");
    m_pCaption->setText(m_sKind.isEmpty() ? sTarget : QStringLiteral("%1: %2").arg(m_sKind, sTarget));
}

QWidget *PropertiesDialog::Factory::Create(const QString &sKind, QWidget *pParent, const QString &sName) const
{
    return sKind == QLatin1String("PropertiesDialog") ? new PropertiesDialog(pParent, sName) : nullptr;
}

} // namespace GUI
