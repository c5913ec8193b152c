#pragma once
// A container that appends every child widget created inside it to its layout, so a dialog can
// fill it by parenting alone.
// Thread-safety: GUI thread only.

#include <QtWidgets/QWidget>

class QorvtLayoutWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QorvtLayoutWidget(QWidget *pParent = nullptr) : QWidget(pParent) {}

protected:
    void childEvent(QChildEvent *pEvent) override;
};
