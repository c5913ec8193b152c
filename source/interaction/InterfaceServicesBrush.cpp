// The built-in answers of the interface services that brushes call: there is no interface
// yet, so no flood, stamp or tool entries; the starting falloff preset is the shared
// falloff curve 2, and the return-to-previous flag is kept.
#include "objectmodel/InterfaceServices.h"

#include "Matrix.h"
#include "NURBSCurve.h"
#include "Vector.h"
#include "brush/FalloffCurves.h"

namespace kalvex::detail {

namespace {
/// The preset index the interface starts with.
constexpr size_t s_iStartingFalloffPreset = 2;
} // namespace

void InterfaceServices::RunFloodCommand()
{
}

NURBSCurve *InterfaceServices::CurrentFalloffPreset() const
{
    const FalloffCurveList &aCurves = SharedFalloffCurves();
    return aCurves.size() > s_iStartingFalloffPreset ? aCurves[s_iStartingFalloffPreset].get() : nullptr;
}

bool InterfaceServices::IsStampInUse() const
{
    return false;
}

Image *InterfaceServices::StampImage() const
{
    return nullptr;
}

Matrix InterfaceServices::StampMatrix() const
{
    Matrix cIdentity;
    cIdentity.SetIdentity();
    return cIdentity;
}

QString InterfaceServices::StampName() const
{
    return QString();
}

Vector InterfaceServices::StampDirection() const
{
    return Vector();
}

void InterfaceServices::TurnStamp(const Vector &, const Vector &)
{
}

void InterfaceServices::SelectBrush(const QString &, bool)
{
}

void InterfaceServices::SetReturnToPreviousBrush(bool bReturn)
{
    m_bReturnToPreviousBrush = bReturn;
}

bool InterfaceServices::ReturnToPreviousBrush() const
{
    return m_bReturnToPreviousBrush;
}

} // namespace kalvex::detail
