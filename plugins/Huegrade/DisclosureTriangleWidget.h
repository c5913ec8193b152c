#pragma once
/// \file DisclosureTriangleWidget.h
/// The triangle button at the head of a foldable section of the colour dialog.

#include <QtWidgets/QPushButton>

namespace kalvex {

/// A 16 × 16 button showing "Icons/triClose.png" (closed) or "Icons/triOpen.png" (open),
/// relative to the working folder; closed after construction. It never changes its state
/// itself: its owner connects `clicked()`. The two pictures are shared by all triangles,
/// loaded by the first and released with the last.
/// Thread-safety: GUI thread only.
class DisclosureTriangleWidget : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(bool open READ IsOpen WRITE SetOpen)

public:
    explicit DisclosureTriangleWidget(QWidget *pParent = nullptr);
    ~DisclosureTriangleWidget() override;

    bool IsOpen() const { return m_bOpen; }
    void SetOpen(bool bOpen);

private:
    bool m_bOpen = false;
};

} // namespace kalvex
