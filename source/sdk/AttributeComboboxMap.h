#pragma once
/// \file AttributeComboboxMap.h
/// A combo-box editor that maps display texts to the values of a text attribute.

#include "AttributeInstance.h"
#include "AttributeWidget.h"

#include <QtCore/QMap>
#include <QtCore/QString>

class QComboBox;

namespace kalvex {

/// Shows the display texts of a map (in the map's order) and writes the value of the chosen
/// entry into the attribute, with a change event. It shows the entry whose value equals the
/// attribute's, or no entry when none does.
class AttributeComboboxMap : public AttributeWidget
{
    Q_OBJECT

public:
    AttributeComboboxMap(QWidget *pParent, int iWidth, AttributeInstance<QString> &cAttribute,
                         const QMap<QString, QString> &aEntries);

    QComboBox *ComboBox() const { return m_pCombo; }

protected:
    void Refresh() override;

private slots:
    void OnActivated(int iIndex);

private:
    QComboBox *m_pCombo = nullptr;
};

} // namespace kalvex
