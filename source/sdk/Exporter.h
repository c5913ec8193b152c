#pragma once
/// \file Exporter.h
/// The base of writers of meshes and scenes in outside file formats.

#include "FileExtension.h"
#include "Node.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace kalvex {

class Mesh;

/// A writer of one or more file types. The exporting code walks the registered descendants,
/// asks each `IsSupported` with the chosen file's suffix in lower case, hands the first that
/// accepts the meshes to write (`SetMeshCount`, then `SetMesh` for indices from 0) and calls
/// `Export`. A descendant that writes one file type overrides `Extension` and `Description`;
/// one that writes several overrides `SupportedExtensions`. Operations a descendant must
/// supply raise "Pure virtual function %1 is not overriden in derived class %2" here.
/// Thread-safety: GUI thread only.
class Exporter : public virtual Node
{
    KALVEX_DECLARE_CLASS(Exporter)

public:
    Exporter();
    ~Exporter() override;

    /// The suffix of the single file type written, without the dot; "" for none.
    virtual QString Extension();                                                     // slot 16
    /// The text file dialogs show for that type.
    virtual QString Description();                                                   // slot 17
    /// Empty when `Extension` is "", else one entry of `Extension`, `Description` and
    /// image format 8.
    virtual QList<FileExtension> SupportedExtensions();                              // slot 18
    /// True when an entry of `SupportedExtensions` has exactly this extension.
    virtual bool IsSupported(const QString &sExtension);                             // slot 19
    /// Writes the meshes handed over to the file, in the type of the chosen extension ("" for
    /// the exporter's default type).
    virtual void Export(const QString &sFileName, const QString &sExtension);        // slot 20
    virtual void SetMeshCount(unsigned iCount);                                      // slot 21
    virtual void SetMesh(unsigned iIndex, const Mesh *pMesh);                        // slot 22
};

} // namespace kalvex
