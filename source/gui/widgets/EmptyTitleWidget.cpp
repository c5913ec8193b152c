/*
 * Reports a small preferred size and a zero minimum, which lets a layout squeeze it away.
 */
#include "gui/widgets/EmptyTitleWidget.h"

EmptyTitleWidget::EmptyTitleWidget(QWidget *pParent) : QWidget(pParent)
{
}

EmptyTitleWidget::~EmptyTitleWidget() = default;

QSize EmptyTitleWidget::sizeHint() const
{
    return {3, 3};
}

QSize EmptyTitleWidget::minimumSizeHint() const
{
    return {0, 0};
}
