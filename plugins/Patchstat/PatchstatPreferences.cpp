/*
 * Registers the plug-in's settings with the preferences node and reads them back. Each reader
 * first calls `Register`, so no separate set-up call is needed and a new preferences node is
 * noticed at the next read. Without a node, or for a setting that could not be registered, the
 * reader returns its own default, which therefore has to equal the one given in `Register`.
 */
#include "PatchstatPreferences.h"

#include "Error.h"
#include "Kernel.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

// The handles are empty until `Register` fills them, and `Read` takes an empty one as a sign to
// use the default.
std::optional<Preferences::Float> PatchstatPreferences::s_cAccuracy;
std::optional<Preferences::Bool> PatchstatPreferences::s_cUseAutoLoader;
std::optional<Preferences::Bool> PatchstatPreferences::s_cLoadProxyTexture;
std::optional<Preferences::Float> PatchstatPreferences::s_cConservativeness;
std::optional<Preferences::Float> PatchstatPreferences::s_cLoadingTendency;
std::optional<Preferences::Float> PatchstatPreferences::s_cMemoryBudget;

namespace {

constexpr char s_aCategory[] = "Render";

template <class Handle, class... Arguments>
void RegisterOne(std::optional<Handle> &outHandle, const char *pName, Arguments... aDefault)
{
    try
    {
        // `emplace` destroys the old handle first, so a constructor that throws leaves the handle
        // empty and not tied to an earlier node.
        outHandle.emplace(QString::fromLatin1(pName), QString::fromLatin1(s_aCategory),
                          QCoreApplication::translate("Patchstat", pName),
                          QCoreApplication::translate("Patchstat", s_aCategory), aDefault...);
    }
    catch (Error *pError)
    {
        // A library load must not throw; the setting then reads as its default.
        pError->Report(QString());
        // The error is thrown as a pointer, so leaving the handler does not destroy it.
        pError->Discard();
    }
}

template <class Handle, class T>
T Read(const std::optional<Handle> &cHandle, T tDefault)
{
    PatchstatPreferences::Register();
    return cHandle && Kernel()->Preferences() ? T(*cHandle) : tDefault;
}

} // namespace

void PatchstatPreferences::Register()
{
    // Once per preferences node: a program that makes a new node registers the settings again.
    const Preferences *pPreferences = Kernel()->Preferences();
    if (!pPreferences)
        return;
    const Attribute *pKnown = pPreferences->AttributeByID(QStringLiteral("Auto Tile Loader accuracy"));
    // The accuracy setting stands for all of them. If its registration failed, its handle is empty
    // and the next read tries the whole set again.
    if (pKnown && s_cAccuracy && pKnown == s_cAccuracy->m_pAttribute)
        return;
    RegisterOne(s_cAccuracy, "Auto Tile Loader accuracy", 0.4f, 0.0f, 1.0f);
    RegisterOne(s_cUseAutoLoader, "Use Auto Tile Loader", true);
    RegisterOne(s_cLoadProxyTexture, "Load Proxy Texture", true);
    RegisterOne(s_cConservativeness, "LOD Conservativeness", 0.5f, 0.0f, 1.0f);
    RegisterOne(s_cLoadingTendency, "Auto Tile Loading Tendency", 1.0f, 0.0f, 2.0f);
    RegisterOne(s_cMemoryBudget, "Paint Layer Memory Budget", 0.8f, 0.0f, 4.0f);
}

float PatchstatPreferences::Accuracy() { return Read(s_cAccuracy, 0.4f); }
bool PatchstatPreferences::UseAutoLoader() { return Read(s_cUseAutoLoader, true); }
bool PatchstatPreferences::LoadProxyTexture() { return Read(s_cLoadProxyTexture, true); }
float PatchstatPreferences::Conservativeness() { return Read(s_cConservativeness, 0.5f); }
float PatchstatPreferences::LoadingTendency() { return Read(s_cLoadingTendency, 1.0f); }
float PatchstatPreferences::MemoryBudget() { return Read(s_cMemoryBudget, 0.8f); }

} // namespace kalvex
