/*
 * Keeps the export settings as handles to attributes on the application's preferences node and
 * reads them back with a fallback. The getters go through ReadPqxSetting, which calls Register
 * first, so a caller need not register anything beforehand. Register compares the node's own
 * attribute with the one behind a static handle and, when they differ, builds the handles anew for
 * the current node. A handle that could not be built stays empty, and its getter then answers the
 * fallback.
 */
#include "PqxExportPreferences.h"

#include "Error.h"
#include "Kernel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace kalvex {

// Empty until Register fills them. Each handle belongs to the preferences node that was current at
// that time, so new code should read it through ReadPqxSetting, which renews the handles first.
std::optional<Preferences::Bool> PqxExportPreferences::s_cExportAscii;
std::optional<Preferences::Bool> PqxExportPreferences::s_cLayersAsBlendshapes;
std::optional<Preferences::Bool> PqxExportPreferences::s_cExportCameras;
std::optional<Preferences::Bool> PqxExportPreferences::s_cReferenceTextures;
std::optional<Preferences::Bool> PqxExportPreferences::s_cFlattenPaintLayers;
std::optional<Preferences::Bool> PqxExportPreferences::s_cSendPaintLayers;
std::optional<Preferences::Bool> PqxExportPreferences::s_cEmbedTextures;
std::optional<Preferences::Bool> PqxExportPreferences::s_cProcessSendlinkData;
std::optional<Preferences::String> PqxExportPreferences::s_cPluginSearchPath;

namespace {

constexpr char s_aPqxCategory[] = "PQX";

/// Registers one setting; the display texts are translated in the given context.
template <class Handle, class T>
void RegisterPqxSetting(std::optional<Handle> &outHandle, const QString &sName, const QString &sDisplayName,
                        const char *pCategoryContext, T tDefault)
{
    try
    {
        // emplace destroys the handle of an earlier node before it builds the new one; when the
        // constructor throws, the optional is left empty, which is what ReadPqxSetting tests.
        // "PQX" goes in twice: as the fixed category key and, translated, as the category's label.
        outHandle.emplace(sName, QString::fromLatin1(s_aPqxCategory), sDisplayName,
                          QCoreApplication::translate(pCategoryContext, s_aPqxCategory), tDefault);
    }
    catch (Error *pError)
    {
        // A library load must not throw; the setting then reads as its default.
        pError->Report(QString());
        pError->Discard();
    }
}

void RegisterPqxBool(std::optional<Preferences::Bool> &outHandle, const char *pName, bool bDefault)
{
    // The English text is both the key and the source of the translated label, so rewording a
    // label also changes the key the setting is registered under.
    RegisterPqxSetting(outHandle, QString::fromLatin1(pName), QCoreApplication::translate("PqxExporter", pName),
                       "PqxExporter", bDefault);
}

template <class Handle, class T>
T ReadPqxSetting(const std::optional<Handle> &cHandle, T tDefault)
{
    PqxExportPreferences::Register();
    // Both checks count: the handle is empty when its registration failed, and it can still be set
    // from an earlier node when there is no current one.
    return cHandle && Kernel()->Preferences() ? T(*cHandle) : tDefault;
}

} // namespace

void PqxExportPreferences::Register()
{
    // Once per preferences node: a program that makes a new node registers the settings again.
    const Preferences *pPreferences = Kernel()->Preferences();
    if (!pPreferences)
        return;
    // This one setting stands for all nine. The pointer comparison tells the current node from an
    // earlier one that had an attribute of the same name.
    const Attribute *pKnown = pPreferences->AttributeByID(QStringLiteral("Process Sendlink Data"));
    if (pKnown && s_cProcessSendlinkData && pKnown == s_cProcessSendlinkData->m_pAttribute)
        return;
    // The order in which the preferences window lists them. Its label is the key itself; only
    // the category label is translated.
    RegisterPqxSetting(s_cProcessSendlinkData, QStringLiteral("Process Sendlink Data"),
                       QStringLiteral("Process Sendlink Data"), "PqxImporter", false);
    RegisterPqxSetting(s_cPluginSearchPath, QStringLiteral("PqxPluginSearchPath"),
                       QCoreApplication::translate("QObject", "Plugin search path"), "QObject",
                       DefaultPluginSearchPath());
    // These defaults are repeated in the getters at the end of the file. Change both together, or
    // a program without preferences behaves differently from one whose settings were never
    // touched.
    RegisterPqxBool(s_cExportAscii, "Export ASCII PQX", false);
    RegisterPqxBool(s_cLayersAsBlendshapes, "Export Layers as Blendshapes", false);
    RegisterPqxBool(s_cExportCameras, "Export Cameras", true);
    RegisterPqxBool(s_cReferenceTextures, "Reference Textures From .kvx File", false);
    RegisterPqxBool(s_cFlattenPaintLayers, "Flatten Paint Layers On Export", true);
    RegisterPqxBool(s_cSendPaintLayers, "Send Paint Layers On Export", true);
    RegisterPqxBool(s_cEmbedTextures, "Embed Textures On Export", false);
}

void PqxExportPreferences::HideSendlinkData()
{
    Register();
    if (s_cProcessSendlinkData && Kernel()->Preferences())
        s_cProcessSendlinkData->m_pAttribute->SetVisible(false);
}

QString PqxExportPreferences::DefaultPluginSearchPath()
{
    const Preferences *pPreferences = Kernel()->Preferences();
    const QString sData = pPreferences ? pPreferences->datapath.Value() : QString();
    // With the data path "/data/kv" the result is "/data/kv/Plugins" if that folder exists, else
    // "/data/kv".
    const QFileInfo cPlugins(QDir(sData).filePath(QStringLiteral("Plugins")));
    if (cPlugins.isDir())
        return cPlugins.absoluteFilePath();
    // An empty path is handed back as it is, because QDir would turn it into the current folder.
    return sData.isEmpty() ? sData : QDir(sData).absolutePath();
}

bool PqxExportPreferences::ExportAscii() { return ReadPqxSetting(s_cExportAscii, false); }
bool PqxExportPreferences::LayersAsBlendshapes() { return ReadPqxSetting(s_cLayersAsBlendshapes, false); }
bool PqxExportPreferences::ExportCameras() { return ReadPqxSetting(s_cExportCameras, true); }
bool PqxExportPreferences::ReferenceTextures() { return ReadPqxSetting(s_cReferenceTextures, false); }
bool PqxExportPreferences::FlattenPaintLayers() { return ReadPqxSetting(s_cFlattenPaintLayers, true); }
bool PqxExportPreferences::SendPaintLayers() { return ReadPqxSetting(s_cSendPaintLayers, true); }
bool PqxExportPreferences::EmbedTextures() { return ReadPqxSetting(s_cEmbedTextures, false); }
bool PqxExportPreferences::ProcessSendlinkData() { return ReadPqxSetting(s_cProcessSendlinkData, false); }
// The fallback here is an empty string, not the folder computed by DefaultPluginSearchPath; that
// one is used only as the default at registration.
QString PqxExportPreferences::PluginSearchPath() { return ReadPqxSetting(s_cPluginSearchPath, QString()); }

} // namespace kalvex
