/*
 * Shows a colour attribute as a button and carries colours both ways between the two. Update
 * paints the button from the attribute, OnAboutToShowChooser hands the attribute's colour to the
 * picker, and OnColorChanged writes the chosen one back. These three fetch the attribute through
 * ColorAttribute and do nothing when it yields null, as it does when validation fails.
 */
#include "AttributeColorbox.h"

#include "AttributeInstance.h"
#include "ClassDesc.h"
#include "gui/widgets/ColorButton.h"

#include <QtWidgets/QHBoxLayout>

namespace kalvex {

namespace {

QColor ToQColor(const Color &c)
{
    QColor cColor;
    cColor.setRgbF(c.r, c.g, c.b, c.a);
    return cColor;
}

} // namespace

AttributeColorbox::AttributeColorbox(QWidget *pParent, int iWidth, AttributeInstance<Color> *pAttribute)
    : AttributeWidget(pParent, iWidth, pAttribute),
      m_pButton(CreateColorButton(pAttribute ? ToQColor(pAttribute->Value()) : QColor(), nullptr, pAttribute))
{
    m_pButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pButton->setObjectName(QStringLiteral("colorButton"));
    m_pValueLayout->addWidget(m_pButton);
    setFixedHeight(24);
    connect(m_pButton, &GUI::ColorButton::AboutToShowChooser, this, &AttributeColorbox::OnAboutToShowChooser);
    connect(m_pButton, &GUI::ColorButton::ColorChanged, this, &AttributeColorbox::OnColorChanged);
}

// A missing attribute or owner node gives empty names, so the button can be built without either.
GUI::ColorButton *AttributeColorbox::CreateColorButton(const QColor &cColor, QWidget *pParent, Attribute *pAttribute)
{
    const Node *pOwner = pAttribute ? pAttribute->Owner() : nullptr;
    return new GUI::ColorButton(cColor, pAttribute ? pAttribute->Name() : QString(), pOwner ? pOwner->Name() : QString(),
                                pOwner ? pOwner->RuntimeClass()->Name() : QString(), pParent);
}

AttributeInstance<Color> *AttributeColorbox::ColorAttribute() const
{
    return Validate() ? dynamic_cast<AttributeInstance<Color> *>(EditedAttribute()) : nullptr;
}

void AttributeColorbox::Update()
{
    if (const AttributeInstance<Color> *pColor = ColorAttribute())
        m_pButton->SetColor(ToQColor(pColor->Value()));
}

// Fills the colour through the pointer, so it has to run as a direct call while the signal is
// being emitted. Opacity is set to 1 whatever alpha the attribute holds.
void AttributeColorbox::OnAboutToShowChooser(QColor *pColor)
{
    const AttributeInstance<Color> *pAttribute = ColorAttribute();
    if (!pAttribute || !pColor)
        return;
    const Color &c = pAttribute->Value();
    pColor->setRgbF(c.r, c.g, c.b, 1.f);
}

void AttributeColorbox::OnColorChanged(QColor cColor)
{
    // The picker edits red, green and blue; the attribute's alpha is no part of its choice.
    AttributeInstance<Color> *pAttribute = ColorAttribute();
    if (!pAttribute)
        return;
    // Starting from the current value keeps alpha: (0.2, 0.4, 0.6, 0.5) and a pick of pure red
    // give (1, 0, 0, 0.5).
    Color c = pAttribute->Value();
    c.r = float(cColor.redF());
    c.g = float(cColor.greenF());
    c.b = float(cColor.blueF());
    pAttribute->SetValue(c, 0);
}

} // namespace kalvex
