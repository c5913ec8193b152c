#pragma once
/// \file AttributeFloatRange.h
/// A float attribute with a range, soft limits and a display scale.

#include "AttributeInstance.h"

namespace kalvex {

/// A float shown as factor × value with a number of decimals. A value outside the range
/// widens it when the change is announced; a silent change widens nothing.
class AttributeFloatRange : public AttributeInstance<float>
{
public:
    AttributeFloatRange(Node *pOwner, const QString &sID, float fMin, float fMax, float fFactor, int iDecimals);

    float Min() const { return m_fMin; }
    float Max() const { return m_fMax; }
    void SetMin(float fMin) { m_fMin = fMin; }
    void SetMax(float fMax) { m_fMax = fMax; }
    float EditMin() const { return m_fEditMin; }
    float EditMax() const { return m_fEditMax; }
    void SetEditMin(float fMin) { m_fEditMin = fMin; }
    void SetEditMax(float fMax) { m_fEditMax = fMax; }

    /// factor × value, fixed notation: 0 decimals when decimals is 0, six when the value lies
    /// strictly within ±0.01, else the given decimals; localised with flag 2.
    QString AsString(unsigned iFlags = 0) const override;
    /// Reads the shown number and divides it by the factor (a factor of 0 counts as 1).
    void SetFromString(const QString &sText, unsigned iFlags = 0) override;
    void StartEvent(NodeEventType eType) override;
    AttributeWidget *CreateEditorWidget(QWidget *pParent, int iWidth) override;
    unsigned ParameterCount() const override;
    QString ParameterName(unsigned iIndex) const override;
    QString ParameterValue(unsigned iIndex) const override;
    void SetParameterValue(const QString &sName, const QString &sValue) override;

    using AttributeInstance<float>::operator=;
    AttributeFloatRange &operator=(const AttributeFloatRange &cOther);

private:
    float m_fMin;
    float m_fMax;
    float m_fEditMin;
    float m_fEditMax;
    float m_fFactor;
    int m_iDecimals;
};

} // namespace kalvex
