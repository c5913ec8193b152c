#pragma once
/// \file AttributeComboboxMap.h
/// A combo-box editor that maps display texts to the values of a text attribute.

#include "AttributeInstance.h"
#include "AttributeWidget.h"

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtWidgets/QComboBox>

namespace kalvex {

/// Shows the display texts of a map in key order, the entries whose values begin with "<"
/// (automatic choices) first, each followed by a separator, and writes the value of the chosen
/// entry into the attribute (`SetValue(value, 0)`) when it differs from the current one. It
/// shows the entry whose value equals the attribute's exactly, or no entry when none does.
/// Thread-safety: GUI thread only.
class AttributeComboboxMap : public AttributeWidget
{
    Q_OBJECT

public:
    AttributeComboboxMap(QWidget *pParent, int iWidth, AttributeInstance<QString> *pAttribute,
                         const QMap<QString, QString> &aEntries);

    QComboBox *ComboBox() const { return const_cast<QComboBox *>(&m_cCombo); }

    void Update() override;

public slots:
    void OnActivate(int iIndex);

protected:
    /// Refills the list from a new map and selects the current value (when valid).
    void Update(const QMap<QString, QString> &aEntries);
    /// Fills any combo box from the map, as above, and selects the entry of the value.
    static void Update(QComboBox *pCombo, const QMap<QString, QString> &aEntries, const QString &sCurrent);

private:
    QComboBox m_cCombo;
};

} // namespace kalvex
