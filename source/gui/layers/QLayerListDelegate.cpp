/*
 * Builds the editor widgets of a layer row and turns their change signals into commitData, on
 * which the view writes the editor's value into the model. The line edit and the slider emit it
 * from lambdas that capture the editor; the two buttons go through slots that find the button with
 * sender(). The level label is display only and commits nothing.
 */
#include "QLayerListDelegate.h"

#include "gui/widgets/TextSlider.h"

#include <QtGui/QIcon>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

namespace {

enum LayerListColumn
{
    // These values are the logical columns of the list, whatever order the header shows them in;
    // they must agree with the columns the list sets up and the rows open editors for.
    eLayerNameColumn = 0,
    eLayerTransparencyColumn = 1,
    eLayerVisibleColumn = 2,
    eLayerLockedColumn = 3,
    eLayerLevelColumn = 4
};

/// A checkable, unchecked button that never takes the keyboard focus from the list.
QToolButton *RowToggleButton(QWidget *pParent)
{
    auto *pButton = new QToolButton(pParent);
    pButton->setCheckable(true);
    pButton->setChecked(false);
    pButton->setFocusPolicy(Qt::NoFocus);
    return pButton;
}

} // namespace

QLayerListDelegate::QLayerListDelegate(QObject *pParent)
    : QItemDelegate(pParent)
{
}

QWidget *QLayerListDelegate::createEditor(QWidget *pParent, const QStyleOptionViewItem &cOption,
                                          const QModelIndex &cIndex) const
{
    // Qt declares createEditor const; the editors' signals still need the delegate as receiver.
    auto *pSelf = const_cast<QLayerListDelegate *>(this);
    switch (cIndex.column())
    {
    case eLayerNameColumn:
    {
        auto *pEdit = new QLineEdit(pParent);
        pEdit->setFixedHeight(sizeHint(cOption, cIndex).height());
        // editingFinished comes with Return or the loss of focus, so a half-typed name is not
        // committed at each keystroke.
        connect(pEdit, &QLineEdit::editingFinished, pSelf, [pSelf, pEdit] { emit pSelf->commitData(pEdit); });
        return pEdit;
    }
    case eLayerTransparencyColumn:
    {
        auto *pSlider = new GUI::TextSlider(0, pParent);
        // The range is set before the connection is made, so a value change it might cause is not
        // committed as the user's.
        pSlider->SetRange(0.0f, 100.0f);
        connect(pSlider, &GUI::TextSlider::valueChanged, pSelf, [pSelf, pSlider] { emit pSelf->commitData(pSlider); });
        return pSlider;
    }
    case eLayerVisibleColumn:
    {
        QToolButton *pButton = RowToggleButton(pParent);
        connect(pButton, &QToolButton::toggled, pSelf, &QLayerListDelegate::slotVisibleButtonToggled);
        return pButton;
    }
    case eLayerLockedColumn:
    {
        QToolButton *pButton = RowToggleButton(pParent);
        pButton->setIcon(QIcon(QStringLiteral("Icons/unlockGhost.png")));
        connect(pButton, &QToolButton::toggled, pSelf, &QLayerListDelegate::slotLockedButtonToggled);
        return pButton;
    }
    case eLayerLevelColumn:
    {
        auto *pLabel = new QLabel(pParent);
        pLabel->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
        pLabel->setAlignment(Qt::AlignCenter);
        return pLabel;
    }
    default:
        return nullptr;
    }
}

void QLayerListDelegate::slotVisibleButtonToggled(bool)
{
    CommitSender();
}

void QLayerListDelegate::slotLockedButtonToggled(bool)
{
    CommitSender();
}

void QLayerListDelegate::CommitSender()
{
    // sender() is set only while a slot runs for a signal; a direct call finds null and commits
    // nothing.
    if (auto *pEditor = qobject_cast<QWidget *>(sender()))
        emit commitData(pEditor);
}
