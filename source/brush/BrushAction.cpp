#include "BrushAction.h"

#include "objectmodel/ApplicationServices.h"
#include "objectmodel/InterfaceServices.h"

#include <QtWidgets/QTabWidget>

namespace kalvex {

namespace {

/// Makes current the tab of the panel's tab panel ("tab") whose page is, or holds, a widget
/// with the object name; nothing when there is no such tab panel or tab.
void ShowTrayTab(QWidget *pPanel, const QString &sTrayName)
{
    auto *pTabs = pPanel ? pPanel->findChild<QTabWidget *>(QStringLiteral("tab")) : nullptr;
    if (!pTabs)
        return;
    for (int i = 0; i < pTabs->count(); ++i)
    {
        QWidget *pPage = pTabs->widget(i);
        if (pPage->objectName() == sTrayName || pPage->findChild<QWidget *>(sTrayName))
        {
            pTabs->setCurrentIndex(i);
            return;
        }
    }
}

} // namespace

BrushAction::BrushAction(const QString &sTrayName, const QString &sBrushName)
    : m_sTrayName(sTrayName), m_sBrushName(sBrushName)
{
    SetName(QStringLiteral("Tools - ") + sBrushName);
}

BrushAction::~BrushAction() = default;

int BrushAction::DefaultHotkey() const
{
    return 0;
}

bool BrushAction::IsHide() const
{
    return false;
}

void BrushAction::OnActivate(bool bRepeat)
{
    if (bRepeat)
    {
        detail::InterfaceServices::Current().SetReturnToPreviousBrush(true);
        return;
    }
    // The trays of these two categories are widgets named without the blank.
    if (m_sTrayName == QLatin1String("Sculpt Tools"))
        m_sTrayName = QStringLiteral("SculptTools");
    else if (m_sTrayName == QLatin1String("Paint Tools"))
        m_sTrayName = QStringLiteral("PaintTools");
    ShowTrayTab(detail::ApplicationServices::Current().FirstPanel(), m_sTrayName);
    detail::InterfaceServices::Current().SelectBrush(m_sBrushName, true);
}

void BrushAction::OnDeactivate()
{
    detail::InterfaceServices::Current().SelectBrush(QString(), true);
}

} // namespace kalvex
