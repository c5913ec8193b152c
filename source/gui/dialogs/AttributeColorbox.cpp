#include "gui/dialogs/AttributeColorbox.h"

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

AttributeColorbox::AttributeColorbox(QWidget *pParent, AttributeInstance<Color> *pAttribute)
    : AttributeWidget(pParent, *pAttribute), m_pAttribute(pAttribute), m_pButton(CreateColorButton(*pAttribute, this))
{
    auto *pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    m_pButton->setObjectName(QStringLiteral("colorButton"));
    pLayout->addWidget(m_pButton);
    connect(m_pButton, &GUI::ColorButton::AboutToShowChooser, this, &AttributeColorbox::OnAboutToShowChooser);
    connect(m_pButton, &GUI::ColorButton::ColorChanged, this, &AttributeColorbox::OnColorChanged);
}

GUI::ColorButton *AttributeColorbox::CreateColorButton(AttributeInstance<Color> &cAttribute, QWidget *pParent)
{
    const Node *pOwner = cAttribute.Owner();
    return new GUI::ColorButton(ToQColor(cAttribute.Value()), cAttribute.Name(), pOwner ? pOwner->Name() : QString(),
                                pOwner ? pOwner->RuntimeClass()->Name() : QString(), pParent);
}

void AttributeColorbox::Refresh()
{
    if (EditedAttribute())
        m_pButton->SetColor(ToQColor(m_pAttribute->Value()));
}

void AttributeColorbox::OnAboutToShowChooser(QColor *pColor) const
{
    if (!EditedAttribute())
        return;
    const Color &c = m_pAttribute->Value();
    pColor->setRgbF(c.r, c.g, c.b, 1.f);
}

void AttributeColorbox::OnColorChanged(const QColor &cColor)
{
    if (!EditedAttribute())
        return;
    Color c = m_pAttribute->Value();
    c.r = float(cColor.redF());
    c.g = float(cColor.greenF());
    c.b = float(cColor.blueF());
    m_pAttribute->SetValue(c, 0);
}

} // namespace kalvex
