#include "PqxImportPreferences.h"

#include "Error.h"
#include "Kernel.h"

#include <QtCore/QCoreApplication>

#include <algorithm>

namespace kalvex {

std::optional<Preferences::Bool> PqxImportPreferences::s_cImportMaterials;
std::optional<Preferences::Bool> PqxImportPreferences::s_cImportJoints;
std::optional<Preferences::Integer> PqxImportPreferences::s_cSmoothWeights;

namespace {

/// Registers one setting; its texts are translated in the importer's context.
template <class Handle, class T>
void RegisterPqxImportSetting(std::optional<Handle> &outHandle, const char *pName, T tDefault)
{
    try
    {
        outHandle.emplace(QString::fromLatin1(pName), QStringLiteral("PQX"),
                          QCoreApplication::translate("PqxImporter", pName),
                          QCoreApplication::translate("PqxImporter", "PQX"), tDefault);
    }
    catch (Error *pError)
    {
        // A library load must not throw; the setting is then missing.
        pError->Report(QString());
        pError->Discard();
    }
}

} // namespace

void PqxImportPreferences::Register()
{
    const Preferences *pPreferences = Kernel()->Preferences();
    if (!pPreferences)
        return;
    const Attribute *pKnown = pPreferences->AttributeByID(QStringLiteral("Import Joints"));
    if (pKnown && s_cImportJoints && pKnown == s_cImportJoints->m_pAttribute)
        return;
    RegisterPqxImportSetting(s_cImportMaterials, "Import Materials And Textures", true);
    RegisterPqxImportSetting(s_cImportJoints, "Import Joints", true);
    RegisterPqxImportSetting(s_cSmoothWeights, "Smooth Joint Weights", 10u);
}

namespace {

/// The handle registered on the current preferences node, or null: a program that made a new
/// node gets the settings registered on it first.
template <class Handle>
const Handle *CurrentPqxImportSetting(const std::optional<Handle> &cHandle)
{
    PqxImportPreferences::Register();
    return cHandle && Kernel()->Preferences() ? &*cHandle : nullptr;
}

} // namespace

bool PqxImportPreferences::ImportMaterials()
{
    const Preferences::Bool *pSetting = CurrentPqxImportSetting(s_cImportMaterials);
    return pSetting ? bool(*pSetting) : true;
}

bool PqxImportPreferences::ImportJoints()
{
    const Preferences::Bool *pSetting = CurrentPqxImportSetting(s_cImportJoints);
    return pSetting ? bool(*pSetting) : true;
}

int PqxImportPreferences::SmoothJointWeights()
{
    const Preferences::Integer *pSetting = CurrentPqxImportSetting(s_cSmoothWeights);
    // The attribute holds a signed value; the handle's unsigned conversion would turn a negative
    // one into a huge amount.
    return pSetting ? std::clamp(pSetting->m_pAttribute->Value(), 0, 100) : 10;
}

} // namespace kalvex
