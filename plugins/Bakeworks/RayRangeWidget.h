#pragma once
// The editor of a ray caster's search distance, with a button that asks for a best guess.

#include "AttributeEditbox.h"

class QPushButton;

namespace kalvex {

/// The attribute's edit box and, in its row, the push button "Best Guess": releasing it sets
/// the float attribute to −1.0 (with a change event, which makes its owner guess), and does
/// nothing once the attribute is gone. Thread-safety: GUI thread only.
class RayRangeWidget : public AttributeEditbox
{
    Q_OBJECT

public:
    RayRangeWidget(QWidget *pParent, int iWidth, Attribute *pAttribute);

    QPushButton *BestGuessButton() const { return m_pButton; }

public slots:
    void BestGuess();

private:
    QPushButton *m_pButton = nullptr;
};

} // namespace kalvex
