#pragma once
// The value groups' spin boxes are fixed to the width of ten digits in their own font.

class QWidget;

void FixSpinBoxWidth(QWidget &cSpinBox);
