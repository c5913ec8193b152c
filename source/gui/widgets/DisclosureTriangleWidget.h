#pragma once
// The triangle at the head of a collapsible frame: closed while the body is hidden, open
// while it shows.

#include <QtWidgets/QPushButton>

#include <cstdint>

namespace GUI {

/// A 16 × 16 button showing "Icons/triClose.png" or "Icons/triOpen.png" (relative to the
/// working folder). It does not toggle itself: its owner connects `clicked()` and sets the
/// state. The two pictures are shared by all triangles, loaded by the first and released
/// with the last.
/// Thread-safety: GUI thread only.
class DisclosureTriangleWidget : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(bool open READ isOpen WRITE setOpen)

public:
    explicit DisclosureTriangleWidget(QWidget *pParent = nullptr);
    ~DisclosureTriangleWidget() override;

    bool isOpen() const { return m_iState == Qt::Checked; }
    void setOpen(bool bOpen);

private:
    /// Qt::Unchecked (closed) or Qt::Checked (open): the index of its picture.
    int32_t m_iState = Qt::Unchecked;
};

} // namespace GUI
