#pragma once
// The framework's tree widget, the base of its list and tree panels.

#include <QtWidgets/QTreeWidget>

/// A QTreeWidget that the framework's lists derive from, so that they share one base class.
/// Thread-safety: GUI thread only.
class QKvTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit QKvTreeWidget(QWidget *pParent = nullptr);
    ~QKvTreeWidget() override;
};
