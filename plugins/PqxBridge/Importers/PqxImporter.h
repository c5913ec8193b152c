#pragma once
// The application's importer of native interchange files.

#include "Importer.h"

namespace kalvex {

class PqxImportData;

/// The importer of interchange files as the framework sees it, and the preparation of a read
/// SDK scene for the object importers. Thread-safety: GUI thread only.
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
    /// Interchange files are not read into scenes yet: raises an `Error` that names the file,
    /// and the scene stays as it was.
    void Import(const QString &sFileName, Scene::LoadData &cData) override;

    /// Brings the import's SDK scene to the application's conventions before any object is
    /// converted: Y up, Z front, right-handed axes; centimetres; every node's pivots taken
    /// out with its animation kept at 30 frames a second; and the scene's bind poses replaced by
    /// the one the SDK manager builds from the skins. Rest poses stay. Nothing without a scene.
    static void PrepareScene(PqxImportData &cData);
};

} // namespace kalvex
