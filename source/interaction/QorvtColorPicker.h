#pragma once
// The colour chooser the colour functions show. The controller makes one hidden, without a
// parent, and owns it; this least chooser is an empty widget that the brush colour panel
// replaces. It keeps the colour last given to it and tells when an eye-dropper grab ended.
// Tools that cannot see this class find it by its node name "ColorChooser" and set its
// attributes by name: "ColorButtonPressed" shows the eye-dropper button pressed, and
// "CurrentColor" hands it a colour, which it takes opaque.
// Thread-safety: GUI thread only.

#include "AttributeInstance.h"
#include "Color.h"
#include "Node.h"
#include "gui/brushes/colour/QorvtColor.h"

#include <QtWidgets/QWidget>

class QorvtColorPicker : public QWidget, public virtual kalvex::Node
{
    Q_OBJECT
    KALVEX_DECLARE_CLASS(QorvtColorPicker)

public:
    explicit QorvtColorPicker(QWidget *pParent = nullptr);
    ~QorvtColorPicker() override;

    /// The colour last given to `SetColor` (opaque black at first).
    const QorvtColor &Color() const { return m_cColor; }
    /// Whether the eye-dropper button shows pressed.
    bool IsEyeDropperButtonPressed() const { return m_bColorButtonPressed.Value(); }

    /// Takes "CurrentColor" as the colour, alpha 1.
    void OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType) override;

public slots:
    /// Takes the colour; emits nothing.
    void SetColor(const QorvtColor &cColor);

signals:
    /// An eye-dropper grab has ended.
    void eyeDropperBtnReleased();

private:
    QorvtColor m_cColor{0.f, 0.f, 0.f, 1.f};
    kalvex::AttributeInstance<bool> m_bColorButtonPressed;   ///< "ColorButtonPressed"
    kalvex::AttributeInstance<kalvex::Color> m_cCurrentColor; ///< "CurrentColor"
};
