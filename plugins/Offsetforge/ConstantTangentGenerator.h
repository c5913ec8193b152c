#pragma once
// One tangent frame for every face of a mesh, so that vectors are expressed in the frame of
// a flat plate rather than in the varying frames of its faces.

#include "AttributeInstance.h"
#include "AttributeValueTraits.h"
#include "Base.h"
#include "TangentGenerator.h"

namespace kalvex {

/// A frame attribute compares its nine floats exactly and keeps the byte form as its text.
template <>
struct AttributeValueTraits<Base>
{
    static constexpr Attribute::AttributeType s_eType = Attribute::atNone;
    static constexpr uint32_t s_iSize = uint32_t(sizeof(Base));

    static bool Differs(const Base &a, const Base &b) { return a != b; }
    static QString ToText(const Base &cValue, unsigned) { return ByteFormText(cValue); }
    static TextApply FromText(const QString &sText, unsigned, Base &cValue)
    {
        ByteFormRead(sText, cValue);
        return TextApply::ThroughSetValue;
    }
    static AttributeWidget *CreateEditor(QWidget *, int, AttributeInstance<Base> &) { return nullptr; }
};

/// The frame is (t, normalise(t × b), b), set only by the constructor; a default-made
/// generator holds the all-zero frame. Registered with version −1, so the class registry
/// never prefers it for TangentGenerator: it exists only where a caller creates it.
/// Thread-safety: GUI thread only.
class ConstantTangentGenerator : public TangentGenerator
{
    KALVEX_DECLARE_CLASS(ConstantTangentGenerator)

public:
    ConstantTangentGenerator();
    ConstantTangentGenerator(const Vector &vTangent, const Vector &vBinormal);
    ~ConstantTangentGenerator() override;

    void SetName(const QString &sName) override { TreeNode::SetName(sName); }
    void Serialize(Stream &cStream) override { TreeNode::Serialize(cStream); }
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override { TreeNode::CheckValidity(eLevel); }

    /// The coordinates of v in the frame; v itself when the axes are dependent (the
    /// coordinates would not be finite). The face is not used.
    Vector ConvertToTangent(unsigned iIndex, const Vector &cV) const override;
    /// a0 · axis 0 + a1 · axis 1 + a2 · axis 2 for v = (a0, a1, a2). The face is not used.
    Vector ConvertToObject(unsigned iIndex, const Vector &cV) const override;
    /// A copy of the frame.
    Base LocalBase(unsigned iFace, unsigned iCorner) override;
    /// The frame is used as it is either way.
    void SetNormalization(bool bOn) override;

    AttributeInstance<Base> m_cBase{this, QStringLiteral("base")};
};

} // namespace kalvex
