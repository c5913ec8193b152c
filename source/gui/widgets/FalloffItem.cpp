/*
 * Turns a tray item's name into an index into the shared curve list and uses that index both to
 * choose the falloff and to draw the button. The list is consulted afresh for each picture, so the
 * index is checked against its size then.
 */
#include "gui/widgets/FalloffItem.h"

#include "CurveEditor.h"
#include "brush/FalloffCurves.h"
#include "interaction/GUIInterface.h"
#include "objectmodel/LoadTimeObjects.h"

namespace GUI {

const QString &FalloffItem::s_sType = kalvex::detail::s_aTrayItemKinds[6];

FalloffItem::FalloffItem(const QString &sName, const QString &, const QString &sLabel)
    : TrayItem(sName, QString(), nullptr, sLabel, QString(), false)
{
    m_sKind = s_sType;
    if (sName.isEmpty())
    {
        // The curve just appended to the list; the label stays empty unless one was given.
        m_iCurveIndex = int(kalvex::detail::SharedFalloffCurves().size()) - 1;
        // With seven curves in the list the item gets index 6 and the name "6", so the curve must
        // be appended before the item is made.
        m_sName = QString::number(m_iCurveIndex);
        return;
    }
    bool bNumber = false;
    const int iIndex = sName.toInt(&bNumber);
    // "12" gives 12, "soft" gives −1.
    m_iCurveIndex = bNumber ? iIndex : -1;
}

void FalloffItem::Activate()
{
    if (Interface *pInterface = Interface::Current(); pInterface && m_iCurveIndex >= 0)
        pInterface->SetFalloff(m_iCurveIndex);
}

QWidget *FalloffItem::CreateIconWidget()
{
    auto *pEditor = new kalvex::CurveEditor(nullptr, "falloff", true);
    pEditor->setObjectName(QStringLiteral("falloff"));
    pEditor->setFixedSize(32, 32);
    pEditor->m_bReadOnly = true;
    const kalvex::detail::FalloffCurveList &aCurves = kalvex::detail::SharedFalloffCurves();
    // The lower bound is tested first, since a negative index cast to size_t would become huge.
    if (m_iCurveIndex >= 0 && size_t(m_iCurveIndex) < aCurves.size())
        pEditor->Init(aCurves[size_t(m_iCurveIndex)].get());
    return pEditor;
}

} // namespace GUI
