#pragma once
// The classic colour chooser: a square and a strip picker, the numeric fields, the precision
// selector, the current and the starting swatch, and "Add to Palette", which sends the current
// colour under a name the user gives. A free-standing component; each widget keeps its own copy
// of the colour and the connections keep the copies in step.
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/Colour.h"

#include <QtWidgets/QDialog>

class ColourDisplay;
class ColourLabel;
class HorizPicker;
class ModeComboBox;
class QGridLayout;
class QPushButton;
class SquarePicker;

class ColourPicker : public QDialog
{
    Q_OBJECT

public:
    explicit ColourPicker(QWidget *pParent = nullptr);

signals:
    /// A named colour for a palette.
    void newC(Colour c);

private slots:
    void addToPalette();

private:
    QGridLayout *m_pGrid;
    HorizPicker *m_pStrip;
    SquarePicker *m_pSquare;
    ColourDisplay *m_pFields;
    ModeComboBox *m_pMode;
    QPushButton *m_pAddButton;
    QPushButton *m_pDropperButton;
    ColourLabel *m_pCurrent;
    ColourLabel *m_pStart;
};
