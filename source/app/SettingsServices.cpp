#include "app/SettingsServices.h"

#include "ClassDesc.h"
#include "Node.h"
#include "Stream.h"
#include "objectmodel/ServiceSlot.h"

#include <QtWidgets/QApplication>

#include <memory>
#include <utility>

namespace kalvex::detail {
namespace {

constinit SettingsServices *s_pInstalledSettingsServices = nullptr;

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

bool SettingsServices::SerializeViewPort(Stream &)
{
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
    return CurrentService(s_pInstalledSettingsServices);
}

SettingsServices *SettingsServices::Install(SettingsServices *pServices)
{
    return std::exchange(s_pInstalledSettingsServices, pServices);
}

} // namespace kalvex::detail
