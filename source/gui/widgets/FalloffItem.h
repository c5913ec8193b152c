#pragma once
// A falloff curve in the Falloff tray.

#include "gui/widgets/TrayItem.h"

namespace GUI {

/// Designates a curve of the shared falloff-curve list by its index, its name in decimal
/// ("0", "1", ...). Made without a name, it designates the last curve of the list (the one
/// just appended) and is named by that index. A name that is not a number designates no
/// curve (−1). Its button shows the curve itself.
/// Thread-safety: GUI thread only.
class FalloffItem : public TrayItem
{
public:
    /// The kind text of these items.
    static const QString &s_sType;

    /// The image path is not used: the curve is the picture.
    FalloffItem(const QString &sName, const QString &sImagePath, const QString &sLabel);

    /// The index into the shared falloff-curve list; −1 for none.
    int CurveIndex() const { return m_iCurveIndex; }

    /// Makes the curve the current tool's falloff; the controller ignores an index outside
    /// the list, and no curve chooses nothing.
    void Activate() override;
    /// A read-only curve editor "falloff", 32 × 32, showing the curve; empty for an index
    /// outside the list.
    QWidget *CreateIconWidget() override;

private:
    int m_iCurveIndex = -1;
};

} // namespace GUI
