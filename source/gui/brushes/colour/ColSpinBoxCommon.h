#pragma once
// What the value groups' two spin boxes share: the fixed width of ten digits in their own font,
// and the keys that end an edit.

class QKeyEvent;
class QWidget;

void FixSpinBoxWidth(QWidget &cSpinBox);

/// Return and Enter end an edit: the event is accepted and true returned.
bool AcceptEditEndKey(QKeyEvent &cEvent);
