#pragma once
/// \file AttributeTextureFilenamebox.h
/// The editor of a material's texture file name: its text box with a menu button.

#include "AttributeFilenamebox.h"

namespace kalvex {

/// The file name as text, and a button whose menu asks the material for a new texture of a
/// size ("New"), chooses an image file ("Import") or writes the material's texture of the
/// attribute's name to an image file ("Export", only for an attribute of a material).
/// Thread-safety: GUI thread only.
class AttributeTextureFilenamebox : public AttributeFilenamebox
{
    Q_OBJECT

public:
    AttributeTextureFilenamebox(QWidget *pParent, int iWidth, AttributeFilename *pAttribute);

public slots:
    /// Runs the menu under the button and does what was chosen; closing it does nothing.
    void OnMenu();
    /// Writes the texture named like the attribute to a chosen file, which becomes the value.
    /// A failed write is reported and leaves the value as it was.
    void OnSave();
};

} // namespace kalvex
