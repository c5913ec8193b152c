#pragma once
// The editor row of a curve attribute: the curve editor with its snap and store buttons.

#include "AttributeWidget.h"

class QCheckBox;
class QPushButton;

namespace kalvex {

class CurveEditor;

/// Edits the curve the attribute refers to, in place: the editor "FalloffCurve" and, below
/// it, the row "SnapAndStoreToButtons" with the check box "Snap" (the editors' shared snap
/// to the grid) and the button "Store To" (the curve into an open tray). A new curve in the
/// attribute is shown at its change event.
/// Thread-safety: GUI thread only.
class AttributeCurveEditor : public AttributeWidget
{
    Q_OBJECT

public:
    AttributeCurveEditor(QWidget *pParent, int iFlags, Attribute *pAttribute, bool bFlag);
    ~AttributeCurveEditor() override;

    CurveEditor *Editor() const { return m_pEditor; }

    /// Shows the curve the attribute refers to now.
    void Update() override;

protected:
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;

private:
    CurveEditor *m_pEditor;
    QCheckBox *m_pSnap;
    QPushButton *m_pStore;
};

} // namespace kalvex
