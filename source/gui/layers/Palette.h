#pragma once
// The palette window: one swatch area beside the buttons that load, save and delete.

#include "gui/brushes/colour/Colour.h"

#include <QtWidgets/QWidget>

class Swatches;

/// Named colours enter through `addC` (the classic chooser's "Add to Palette") and swatch
/// files; the file choosers are the kernel's.
/// Thread-safety: GUI thread only.
class Palette : public QWidget
{
    Q_OBJECT

public:
    explicit Palette(QWidget *pParent = nullptr);

    Swatches *swatches() const { return m_pSwatches; }

public slots:
    void addC(Colour c);
    void loadFile();
    void saveFile();
    void deleteColour();

private:
    Swatches *m_pSwatches;
};
