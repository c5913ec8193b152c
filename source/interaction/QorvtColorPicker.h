#pragma once
// The colour chooser the colour functions show. The controller makes one hidden, without a
// parent, and owns it; this least chooser is an empty widget that the brush colour panel
// replaces.
// Thread-safety: GUI thread only.

#include "Node.h"

#include <QtWidgets/QWidget>

class QorvtColorPicker : public QWidget, public virtual kalvex::Node
{
    KALVEX_DECLARE_CLASS(QorvtColorPicker)

public:
    explicit QorvtColorPicker(QWidget *pParent = nullptr);
    ~QorvtColorPicker() override;
};
