#pragma once
// The attribute editor row of a colour attribute: a colour button that opens the colour picker
// on the attribute's colour and writes a chosen colour back into it.

#include "AttributeWidget.h"
#include "Color.h"

class QColor;

namespace GUI {
class ColorButton;
}

namespace kalvex {

template <class T> class AttributeInstance;

/// The button, named "colorButton", opens the picker on the attribute's red, green and blue
/// (opaque); a colour the picker settles on or reverts to sets red, green and blue of the
/// attribute, its alpha kept. A change of the attribute from elsewhere repaints the button.
class AttributeColorbox : public AttributeWidget
{
    Q_OBJECT

public:
    AttributeColorbox(QWidget *pParent, AttributeInstance<Color> *pAttribute);

    GUI::ColorButton *Button() const { return m_pButton; }
    /// A colour button for the attribute: named after the attribute, its node and the node's class.
    static GUI::ColorButton *CreateColorButton(AttributeInstance<Color> &cAttribute, QWidget *pParent);

protected:
    void Refresh() override;

private:
    void OnAboutToShowChooser(QColor *pColor) const;
    void OnColorChanged(const QColor &cColor);

    AttributeInstance<Color> *m_pAttribute;
    GUI::ColorButton *m_pButton;
};

} // namespace kalvex
