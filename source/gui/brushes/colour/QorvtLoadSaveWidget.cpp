/*
 * Wraps a combo box whose items carry the palette path as their data, and forwards the buttons and
 * the user's choice as signals. The code counts on "New..." staying the last item.
 */
#include "gui/brushes/colour/QorvtLoadSaveWidget.h"

#include "gui/brushes/colour/QorvtColor.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

QorvtLoadSaveWidget::QorvtLoadSaveWidget(QWidget *pParent)
    : QWidget(pParent), m_pSelector(new QComboBox(this)), m_pLoad(new QPushButton(QorvtTr("Load..."), this)),
      m_pSave(new QPushButton(QorvtTr("Save..."), this))
{
    // Added without data, which is why its path reads as empty.
    m_pSelector->addItem(QorvtTr("New..."));
    auto *pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(2, 2, 2, 2);
    pLayout->addWidget(m_pSelector);
    pLayout->addWidget(m_pLoad);
    pLayout->addWidget(m_pSave);
    connect(m_pLoad, &QPushButton::clicked, this, &QorvtLoadSaveWidget::load);
    connect(m_pSave, &QPushButton::clicked, this, &QorvtLoadSaveWidget::save);
    // activated comes only from the user, so setCurrentIndex() and addPalette() do not report a
    // palette change.
    connect(m_pSelector, &QComboBox::activated, this, &QorvtLoadSaveWidget::changePaletteTo);
}

void QorvtLoadSaveWidget::addPalette(const QString &sName, const QString &sPath)
{
    // With A, B and "New..." the item goes in at index 2; the count is then 4, and 4 - 2 selects
    // it.
    m_pSelector->insertItem(m_pSelector->count() - 1, QIcon(), sName, sPath);
    m_pSelector->setCurrentIndex(m_pSelector->count() - 2);
}

int QorvtLoadSaveWidget::currentIndex() const
{
    return m_pSelector->currentIndex();
}

void QorvtLoadSaveWidget::setCurrentIndex(int iIndex)
{
    m_pSelector->setCurrentIndex(iIndex);
}

QString QorvtLoadSaveWidget::currentPath() const
{
    return m_pSelector->currentData().toString();
}

int QorvtLoadSaveWidget::indexOfPath(const QString &sPath) const
{
    // The validity test keeps an empty path from matching "New...".
    for (int i = 0; i < m_pSelector->count(); ++i)
        if (const QVariant cData = m_pSelector->itemData(i); cData.isValid() && cData.toString() == sPath)
            return i;
    return -1;
}
