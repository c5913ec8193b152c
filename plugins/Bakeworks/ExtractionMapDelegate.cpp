#include "ExtractionMapDelegate.h"

#include <QtWidgets/QCheckBox>

QWidget *ExtractionMapDelegate::createEditor(QWidget *pParent, const QStyleOptionViewItem &,
                                             const QModelIndex &) const
{
    auto *pBox = new QCheckBox(pParent);
    connect(pBox, &QCheckBox::toggled, this, &ExtractionMapDelegate::emitCommitData);
    return pBox;
}

void ExtractionMapDelegate::emitCommitData()
{
    emit commitData(qobject_cast<QWidget *>(sender()));
}
