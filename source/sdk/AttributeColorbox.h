#pragma once
/// \file AttributeColorbox.h
/// The attribute editor row of a colour attribute: a colour button that opens the colour
/// picker on the attribute's colour and writes a chosen colour back into it.

#include "AttributeWidget.h"
#include "Color.h"

#include <QtGui/QColor>

namespace GUI {
class ColorButton;
}

namespace kalvex {

template <class T> class AttributeInstance;

/// The button, named "colorButton", shows the attribute's colour with its alpha and opens the
/// picker on the attribute's red, green and blue (opaque); a colour the picker settles on or
/// reverts to sets red, green and blue of the attribute, its alpha kept. A change of the
/// attribute from elsewhere repaints the button. Thread-safety: GUI thread only.
class AttributeColorbox : public AttributeWidget
{
    Q_OBJECT

public:
    /// iWidth is not used.
    AttributeColorbox(QWidget *pParent, int iWidth, AttributeInstance<Color> *pAttribute);

    GUI::ColorButton *Button() const { return m_pButton; }
    /// A colour button for the colour, aimed at the attribute by its name, its node's name and
    /// the node's class name (empty names without a node), for dialogs that want the button
    /// without a row.
    static GUI::ColorButton *CreateColorButton(const QColor &cColor, QWidget *pParent, Attribute *pAttribute);

    void Update() override;

public slots:
    void OnAboutToShowChooser(QColor *pColor);
    void OnColorChanged(QColor cColor);

private:
    AttributeInstance<Color> *ColorAttribute() const;

    GUI::ColorButton *m_pButton;
};

} // namespace kalvex
