#pragma once
// The options of a brush stroke along a curve.

#include <QtWidgets/QDialog>

#include <cstdint>

namespace GUI {

/// The modal dialog "Stroke On Curve" (fixed 160 × 120 pixels): the box "Equal Spacing"
/// ("EqualSpacing", unchecked: stamps by curve parameter, checked: equal distances along the
/// curve) and the field "Number of Stamps" ("NumberOfStamps", "12" at the start). `OnOK`
/// copies both into the public fields, which the caller reads after an accepted run; a count
/// that is no whole number of 1 or more refuses OK with a message.
/// Thread-safety: GUI thread only.
class DrawOnCurveOptions : public QDialog
{
    Q_OBJECT

public:
    /// The largest count the field takes (five digits).
    static constexpr int s_iMaximumStamps = 99999;

    explicit DrawOnCurveOptions(QWidget *pParent);
    ~DrawOnCurveOptions() override;

    bool m_bEqualSpacing = false;
    /// Written by `OnOK`; read only after an accepted run.
    int32_t m_iNumberOfStamps = 0;

public slots:
    void OnOK();
};

} // namespace GUI
