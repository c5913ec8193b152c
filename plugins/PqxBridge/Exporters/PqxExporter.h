#pragma once
// The application's exporter of native interchange files.

#include "Exporter.h"
#include "Store.h"

#include <cstring>

namespace pqxsdk_2012_0 {
class KPqxIOPluginRegistry;
}

namespace kalvex {

class Mesh;
class PqxExportOptions;

/// Writes the meshes handed over as one interchange file: builds an SDK scene through an
/// export context (`ExportScene`), then lets the SDK write it with the version-7 binary
/// writer, or the ASCII one when "Export ASCII PQX" is on. A failed write is logged and shown
/// as one heads-up message at the end; the caller sees no exception for it. The mesh list
/// stays set between exports. Thread-safety: GUI thread only.
class PqxExporter : public Exporter
{
    KALVEX_DECLARE_CLASS(PqxExporter)

public:
    PqxExporter();
    ~PqxExporter() override;

    /// "pqx".
    QString Extension() override;
    /// "Orvantis Pqx".
    QString Description() override;
    QList<FileExtension> SupportedExtensions() override;
    /// The format argument is not used.
    void Export(const QString &sFileName, const QString &sExtension) override;
    /// A larger count drops the list and makes a new one of empty entries; a smaller one keeps
    /// the first entries. Without memory the count becomes 0.
    void SetMeshCount(unsigned iCount) override;
    /// An index at or past the count changes nothing.
    void SetMesh(unsigned iIndex, const Mesh *pMesh) override;

    /// Fills the context's scene: the meshes handed over in order (an unset entry skipped, a
    /// failed one logged and flagged), then with "Export Cameras" on the scene's cameras other
    /// than the four standard views, then the Sendlink axis pass.
    virtual void ExportScene(PqxExportOptions &cContext);
    /// The registry index of the native writer this export uses.
    virtual int ExportWriter(const pqxsdk_2012_0::KPqxIOPluginRegistry &cRegistry);

    /// The first native writer whose description contains "ascii" (exactly so); else the first
    /// writer whose extension is "PQX" in any letter case.
    static int FindAsciiWriter(const pqxsdk_2012_0::KPqxIOPluginRegistry &cRegistry);
    /// The same over any list of writers that answers the registry's questions.
    template <class Registry>
    static int FindAsciiWriterIn(const Registry &cRegistry);

protected:
    Store<const Mesh *> m_aMeshes{"unknown"};
};

template <class Registry>
int PqxExporter::FindAsciiWriterIn(const Registry &cRegistry)
{
    for (int i = 0; i < cRegistry.WriterCount(); ++i)
    {
        if (!cRegistry.IsNativeWriter(i))
            continue;
        const char *pDescription = cRegistry.WriterDescription(i);
        if (pDescription && std::strstr(pDescription, "ascii"))
            return i;
    }
    return cRegistry.WriterIdForExtension("PQX");
}

} // namespace kalvex
