// What the texture plug-in registers when it loads, and its initialisation.
#include "KalvexRenderTarget.h"
#include "KalvexTexture.h"
#include "KalvexTexturePool.h"

#include "Attribute.h"
#include "Kernel.h"
#include "Plugin.h"
#include "Preferences.h"

namespace kalvex {

// Objects at namespace scope are built from top to bottom within one file, so this description is
// constructed before the plug-in object below and the other two descriptions after it. Moving them
// changes that order.
ClassDesc KalvexTexture::s_cMyClass(Texture::StaticClass(), Texture::StaticClass(), QStringLiteral("KalvexTexture"),
                                    QStringLiteral("texture"), &KalvexTexture::CreateInstances, 0, 2);

namespace {
// The date and time are fixed when this file is compiled; rebuilding only other files leaves them
// unchanged.
const Plugin s_cTexturePlugin(QStringLiteral("Texture"), QStringLiteral("Default Texture Class Implementation"),
                              QStringLiteral("Kalvex"), QString(), QStringLiteral(__DATE__ " " __TIME__),
                              &KalvexTexture::InitializePlugin);
} // namespace

ClassDesc KalvexRenderTarget::s_cMyClass(RenderTarget::StaticClass(), RenderTarget::StaticClass(),
                                         QStringLiteral("KalvexRenderTarget"),
                                         QStringLiteral("Default Render Target Implementation"),
                                         &KalvexRenderTarget::CreateInstances, 0, 0);

ClassDesc KalvexTexturePool::s_cMyClass(TexturePool::StaticClass(), TexturePool::StaticClass(),
                                        QStringLiteral("KalvexTexturePool"), QStringLiteral("Texture Pool"),
                                        &KalvexTexturePool::CreateInstances, 0, 0);

// Without preferences nothing is registered and the three kept pointers keep their earlier values.
void KalvexTexture::InitializePlugin()
{
    Preferences *pPreferences = Kernel()->Preferences();
    if (!pPreferences)
        return;
    struct Registration
    {
        const char *m_pKey;
        bool m_bDefault;
        bool m_bShown;
        AttributeInstance<bool> **m_ppKept;
    };
    // Each row holds the key, the default, whether the preference is shown, and the static pointer
    // that receives it. Only texture filtering is shown.
    const Registration aRegistrations[] = {
        {"Use POT Textures", false, false, &s_pUsePot},
        {"Use Float16 Instead of Float32 Textures", true, false, &s_pConvertFloat32ToFloat16},
        {"Use Texture Filtering", true, true, &s_pTextureFiltering}};
    for (const Registration &cRegistration : aRegistrations)
    {
        // The key is passed both as it stands and translated, so editing its text changes the
        // registered key as well as the translation lookup.
        AttributeInstance<bool> *pPreference = pPreferences->RegisterBoolVariable(
            QString::fromLatin1(cRegistration.m_pKey), QStringLiteral("Render"), tr(cRegistration.m_pKey), tr("Render"),
            cRegistration.m_bDefault);
        // A null result skips only the visibility call. It is stored all the same, so readers of
        // the kept pointers must allow for null.
        if (pPreference)
            pPreference->SetVisible(cRegistration.m_bShown);
        *cRegistration.m_ppKept = pPreference;
    }
}

} // namespace kalvex
