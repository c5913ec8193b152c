#pragma once
// The application's importer of native interchange files.

#include "Importer.h"

#include "PqxPasswordPrompt.h"

namespace kalvex {

class PqxImportData;

/// The importer of interchange files as the framework sees it: it reads a file through the SDK
/// into a temporary SDK scene and converts that into the scene the load creates. It keeps no
/// state between imports. Thread-safety: GUI thread only.
class PqxImporter : public Importer
{
    KALVEX_DECLARE_CLASS(PqxImporter)

public:
    /// Logs "Pqx Import plugin initialized. Pqx SDK Version <major>.<minor>.<revision>" with
    /// the file-format version the SDK writes.
    PqxImporter();
    ~PqxImporter() override;

    /// "pqx".
    QString Extension() const override;
    /// "Orvantis Pqx".
    QString Description() const override;
    /// "pqx" ("Orvantis PQX (*.pqx)"); in test mode also the SDK's other reader formats but
    /// "obj" (see `PqxFileExtensions`).
    QVector<FileExtension> SupportedExtensions() const override;
    /// The whole import. Every line of it goes to the load's diagnostic messages, between the
    /// "started" and "complete" banners: a file that cannot be opened is told with the SDK's
    /// error and one heads-up message about problems; a file newer than version 7 gets a
    /// critical box and changes nothing; a protected file asks through the password prompt,
    /// and a password not given right gets a critical box and imports nothing; a reading that
    /// fails otherwise is told and what was read is still converted. The SDK scene, importer
    /// and import state end on every way out; the password leaves the settings after reading.
    void Import(const QString &sFileName, Scene::LoadData &cData) override;

    /// Converts the prepared SDK scene into the import state's scene: skeleton roots first
    /// (while "Import Joints" is on), then every node holding a mesh or a camera in the order
    /// of its connection to the scene, then the selection sets. A camera named as the file's
    /// default camera becomes the active one. A node with a NURBS surface or curve is reported
    /// as unsupported. Whatever one object's conversion throws is reported as one problem line
    /// and the walk goes on. Nothing without an SDK scene or an application scene.
    static void ConvertScene(PqxImportData &cData);

    /// Makes the prompt the one a protected file is asked with (empty: the built-in dialog
    /// again) and returns the one it replaces.
    static PqxPasswordPrompt SetPasswordPrompt(PqxPasswordPrompt fPrompt);

    /// Brings the import's SDK scene to the application's conventions before any object is
    /// converted: Y up, Z front, right-handed axes; centimetres; every node's pivots taken
    /// out with its animation kept at 30 frames a second; and the scene's bind poses replaced by
    /// the one the SDK manager builds from the skins. Rest poses stay. Nothing without a scene.
    static void PrepareScene(PqxImportData &cData);
};

} // namespace kalvex
