#pragma once
// The option panel of a normal map: the common sections, the compatibility preset of the
// extraction's tangent generator and the normal map's coordinate space.

#include "ComponentUI.h"

class QComboBox;

namespace kalvex {
class NormalMap;
} // namespace kalvex

/// The preset belongs to the extraction (its tangent generator's "Preset"), the coordinate
/// space to the component. Thread-safety: GUI thread only.
class NormalMapUI : public ComponentUI
{
    Q_OBJECT

public:
    explicit NormalMapUI(kalvex::NormalMap *pComponent);
    ~NormalMapUI() override;

    /// Builds the root widget.
    void Initialize() override;
    QWidget *RootWidget() override { return m_pRoot; }
    /// The common refresh, then the preset combo from the tangent generator's "Preset".
    void UpdateValues() override;

private slots:
    void OnSpaceChanged(int index);
    void OnPresetChanged(int index);

private:
    /// The tangent generator's "Preset", or null when the extraction or generator lacks it.
    kalvex::Attribute *PresetAttribute() const;

    QWidget *m_pRoot = nullptr;
    kalvex::NormalMap *m_pNormalMap = nullptr;
    QComboBox *m_pPreset = nullptr;
};
