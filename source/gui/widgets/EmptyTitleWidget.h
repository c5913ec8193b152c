#pragma once
// The title bar of the dock frames: nearly nothing, so a docked frame shows no caption.

#include <QtWidgets/QWidget>

/// A blank widget of 3 × 3 pixels that may shrink to nothing.
/// Thread-safety: GUI thread only.
class EmptyTitleWidget : public QWidget
{
    Q_OBJECT

public:
    explicit EmptyTitleWidget(QWidget *pParent = nullptr);
    ~EmptyTitleWidget() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
