#include "ExtractionMapDelegate.h"

#include <QtWidgets/QCheckBox>

QWidget *ExtractionMapDelegate::createEditor(QWidget *pParent, const QStyleOptionViewItem &,
                                             const QModelIndex &) const
{
    auto *pBox = new QCheckBox(pParent);
    // The box covers its cell, whose edit value the list would otherwise show as text.
    pBox->setAutoFillBackground(true);
    connect(pBox, &QCheckBox::toggled, this, &ExtractionMapDelegate::emitCommitData);
    return pBox;
}

void ExtractionMapDelegate::emitCommitData()
{
    emit commitData(qobject_cast<QWidget *>(sender()));
}
