#include "app/SettingsServices.h"

#include "ClassDesc.h"
#include "Node.h"
#include "Stream.h"
#include "app/ServiceSlot.h"

#include <QtWidgets/QApplication>

#include <climits>
#include <cstdint>
#include <memory>
#include <utility>

namespace kalvex::detail {
namespace {

constinit SettingsServices *s_pInstalled = nullptr;

} // namespace

SettingsServices::~SettingsServices() = default;

int SettingsServices::BrushCount() const
{
    return 0;
}

void SettingsServices::WriteBrush(Stream &, int)
{
}

bool SettingsServices::ReadBrush(Stream &)
{
    return false;
}

void SettingsServices::CreateSoftBrushes()
{
}

void SettingsServices::SerializeBrushConfigurations(Stream &)
{
}

bool SettingsServices::ReadObsoleteMaterial(Stream &cStream)
{
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("IBLMaterial"));
    if (!pClass)
        return false;
    std::unique_ptr<Node> pMaterial(pClass->CreateInstances(1));
    if (pMaterial)
        pMaterial->Serialize(cStream);
    return bool(pMaterial);
}

WindowPlacement SettingsServices::Placement() const
{
    return m_cPlacement;
}

void SettingsServices::ApplyPlacement(const WindowPlacement &cPlacement)
{
    m_cPlacement = cPlacement;
}

QStringList SettingsServices::RecentFiles() const
{
    return {};
}

QString SettingsServices::StyleSheet() const
{
    const auto *pApplication = qobject_cast<QApplication *>(QCoreApplication::instance());
    return pApplication ? pApplication->styleSheet() : QString();
}

bool SettingsServices::SerializeViewPort(Stream &cStream)
{
    // The view's settings record as a view just built writes it, field by field with the
    // versions that have each; reading without a view takes the fields and keeps nothing.
    // Grid, gradient background, a reserved byte and flag, (before 306 the cull switch), light,
    // smooth shading, geometry, cube, a second reserved flag, (from 59 to before 314 an unused
    // byte), selection highlight, (from 122 to before 307 the wireframe switch and level),
    // curves.
    const struct
    {
        uint64_t m_iBytes;
        uint8_t m_iDefault;
        int m_iFrom;  ///< first version with the field
        int m_iUntil; ///< first version without it
    } aFields[] = {{1, 1, 0, INT_MAX},  {1, 1, 0, INT_MAX},   {1, 0, 0, INT_MAX},  {1, 0, 0, INT_MAX},
                   {1, 0, 0, 306},      {1, 1, 0, INT_MAX},   {1, 1, 0, INT_MAX},  {1, 1, 0, INT_MAX},
                   {1, 0, 0, INT_MAX},  {1, 0, 23, INT_MAX},  {1, 0, 59, 314},     {1, 1, 80, INT_MAX},
                   {5, 0, 122, 307},    {1, 1, 154, INT_MAX}};
    for (const auto &cField : aFields)
    {
        if (cStream.IsOlderThan(cField.m_iFrom) || !cStream.IsOlderThan(cField.m_iUntil))
            continue;
        uint8_t aBytes[5] = {cField.m_iDefault, 0, 0, 0, 0};
        if (cStream.IsStoring())
            cStream.Write(aBytes, cField.m_iBytes);
        else
        {
            cStream.RequireBytes(cField.m_iBytes);
            cStream.Read(aBytes, cField.m_iBytes);
        }
    }
    return true;
}

QSize SettingsServices::ViewPortSize() const
{
    return {};
}

void SettingsServices::ResizeViewPort(const QSize &)
{
}

void SettingsServices::SetCameraSensitivity(CameraSensitivity, float)
{
}

int SettingsServices::CurveCount() const
{
    return 0;
}

void SettingsServices::AppendCurve()
{
}

void SettingsServices::RemoveLastCurve()
{
}

bool SettingsServices::SerializeCurve(Stream &cStream, int)
{
    return cStream.IsStoring();
}

SettingsServices &SettingsServices::Current()
{
    return CurrentService(s_pInstalled);
}

SettingsServices *SettingsServices::Install(SettingsServices *pServices)
{
    return std::exchange(s_pInstalled, pServices);
}

} // namespace kalvex::detail
