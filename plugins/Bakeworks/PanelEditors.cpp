#include "PanelEditors.h"

#include "Attribute.h"
#include "AttributeWidget.h"

#include <QtCore/QEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

namespace kalvex::bakeworks {

namespace {

bool NamesItself(const QWidget &cEditor)
{
    if (!cEditor.findChildren<QLabel *>().isEmpty())
        return true;
    // A check box or radio button carries its own text; a push button beside the field
    // ("Best Guess") names what it does, not the field.
    for (const QAbstractButton *pButton : cEditor.findChildren<QAbstractButton *>())
        if (!pButton->text().isEmpty() && (qobject_cast<const QCheckBox *>(pButton) || qobject_cast<const QRadioButton *>(pButton)))
            return true;
    return false;
}

} // namespace

void LabelAttributeEditors(QWidget &cRoot)
{
    for (AttributeWidget *pEditor : cRoot.findChildren<AttributeWidget *>())
    {
        const Attribute *pAttribute = pEditor->EditedAttribute();
        auto *pRow = qobject_cast<QBoxLayout *>(pEditor->layout());
        if (!pAttribute || pAttribute->Name().isEmpty() || !pRow || NamesItself(*pEditor))
            continue;
        auto *pLabel = new QLabel(pAttribute->Name() + QLatin1Char(':'), pEditor);
        pLabel->setToolTip(pAttribute->ToolTip());
        pLabel->setMinimumWidth(110);
        // The label names the editor for the keyboard and for screen readers too.
        for (QWidget *pChild : pEditor->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (pChild != pLabel && pChild->focusPolicy() != Qt::NoFocus)
            {
                pLabel->setBuddy(pChild);
                break;
            }
        pRow->insertWidget(0, pLabel);
    }
}

void WheelGuard::Guard(QWidget &cRoot)
{
    for (QWidget *pWidget : cRoot.findChildren<QWidget *>())
        if (qobject_cast<QComboBox *>(pWidget) || qobject_cast<QAbstractSpinBox *>(pWidget) ||
            qobject_cast<QAbstractSlider *>(pWidget))
        {
            if (pWidget->focusPolicy() == Qt::WheelFocus)
                pWidget->setFocusPolicy(Qt::StrongFocus);
            pWidget->removeEventFilter(this);
            pWidget->installEventFilter(this);
        }
}

bool WheelGuard::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    if (pEvent->type() != QEvent::Wheel)
        return false;
    const auto *pWidget = qobject_cast<const QWidget *>(pWatched);
    if (!pWidget || pWidget->hasFocus())
        return false;
    // Left unaccepted, the wheel goes on to the parents: the page scrolls.
    pEvent->ignore();
    return true;
}

} // namespace kalvex::bakeworks
