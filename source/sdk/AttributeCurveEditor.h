#pragma once
/// \file AttributeCurveEditor.h
/// The editor row of a curve attribute: the curve editor with its snap and store buttons.

#include "AttributeWidget.h"

class QPushButton;

namespace kalvex {

class CurveEditor;
class NURBSCurve;

/// Edits the curve the attribute refers to, in place: optionally the row
/// "SnapAndStoreToButtons" with the check box "Snap" (the editors' shared snap to the grid)
/// and the button "Store To" (the curve into an open tray), and below it the editor
/// "FalloffCurve", a child `QFrame` that plug-ins look up by name, connect to and resize. A
/// new curve in the attribute is shown at its change event.
/// Thread-safety: GUI thread only.
class AttributeCurveEditor : public AttributeWidget
{
    Q_OBJECT

public:
    AttributeCurveEditor(QWidget *pParent, int iFlags, Attribute *pAttribute, bool bFlag);
    ~AttributeCurveEditor() override;

    CurveEditor *Editor() const { return m_pEditor; }

public slots:
    /// Takes the "Snap" box into the shared snap switch and shows the curve the attribute
    /// refers to now.
    void Update() override;
    /// The editor writes into the curve itself: nothing to copy back.
    void OnChange();

protected:
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;

private:
    NURBSCurve *AttributeCurve() const;

    QPushButton *m_pStore; ///< null without the row
    CurveEditor *m_pEditor;
};

} // namespace kalvex
