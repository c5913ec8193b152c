#pragma once
// The choice list of one subdivision level among every level of every scene geometry.

#include "AttributePointerbox.h"

namespace kalvex {

/// Lists the no-selection text first (when the reference may be empty or is), then every
/// level the attribute accepts, geometry by geometry in scene order and from the base level
/// up, as "<geometry> - Level <index>" with the level's node identifier as item data.
/// Thread-safety: GUI thread only.
class AttributeSubdivisionLevelBox : public AttributePointerbox
{
    Q_OBJECT

public:
    AttributeSubdivisionLevelBox(QWidget *pParent, int iWidth, Attribute *pAttribute, const ClassDesc *pClass);

private:
    void FillLevels();
};

} // namespace kalvex
