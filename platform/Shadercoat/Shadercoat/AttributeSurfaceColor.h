#pragma once
/// \file AttributeSurfaceColor.h
/// The colour attribute of shader materials.

#include "AttributeInstance.h"
#include "Color.h"

#include <QtCore/QString>

namespace kalvex {

/// A surface colour of a material: red, green, blue and alpha, stored like any colour
/// attribute. Its text form is "C r g b a"; text set on it may leave out the "C" tag and the
/// alpha (then 1). Text that does not hold three or four numbers leaves the colour as it was.
/// Thread-safety: GUI thread only.
class AttributeSurfaceColor : public AttributeInstance<Color>
{
public:
    AttributeSurfaceColor(Node *pOwner, const QString &sID, const Color &cDefault);

    /// Sets the colour; announced unless the flags hold `tfSilent`.
    void SetColor(const Color &cColor, unsigned iFlags = 0) { SetValue(cColor, iFlags); }
    const Color &GetColor() const { return Value(); }

    QString AsString(unsigned iFlags = 0) const override;
    void SetFromString(const QString &sText, unsigned iFlags = 0) override;
};

} // namespace kalvex
