#pragma once
// The properties page of a NURBS curve: its degree and its intensity-variation curve.

#include "gui/dialogs/PropertyList.h"

class QComboBox;

namespace kalvex {
class CurveEditor;
class NURBSCurve;
} // namespace kalvex

namespace GUI {

/// One section without header: "Degree" with the box "degree" (entries "2", "3", "4": index
/// i is degree i + 2) and "Intensity Variation" with the 130 × 130 curve editor "falloff",
/// which edits the intensity-variation curve of the curve the owning properties window
/// shows. Choosing a degree sets it and redraws the 3D view; while `Refresh` copies the
/// curve into the controls, the slots do nothing.
/// Thread-safety: GUI thread only.
class CurveProperties : public PropertyList
{
    Q_OBJECT

public:
    explicit CurveProperties(QWidget *pOwner);
    ~CurveProperties() override;

    /// Selects the entry of the curve's degree (the first when none matches) and binds the
    /// editor to the curve's intensity-variation curve unless it edits that one already.
    void Refresh() override;

    /// The curve of the owning properties window; null when it shows none.
    kalvex::NURBSCurve *Curve() const;
    QComboBox *DegreeBox() const { return m_pDegree; }
    kalvex::CurveEditor *FalloffEditor() const { return m_pFalloff; }

public slots:
    /// Redraws the 3D view.
    void Update();
    /// Sets the degree iValue + 2 and redraws the 3D view.
    void UpdateDegree(int iValue);

private:
    QComboBox *m_pDegree;
    kalvex::CurveEditor *m_pFalloff;
    bool m_bRefreshing = false;
};

} // namespace GUI
