#include "QKvTreeWidget.h"

QKvTreeWidget::QKvTreeWidget(QWidget *pParent)
    : QTreeWidget(pParent)
{
}

QKvTreeWidget::~QKvTreeWidget() = default;
