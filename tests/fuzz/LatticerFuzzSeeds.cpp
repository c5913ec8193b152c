// Writes the seed corpus of the grid target into the folder given as the argument: grid records
// as the stream writes them, each with its mesh (a reduced patch with and without texture
// coordinates, and a grid left empty).
#include "Latticer/KalvexLatticer.h"

#include "AttributeInstance.h"
#include "Preferences.h"
#include "foundation/DocumentsFolder.h"
#include "foundation/Interactivity.h"
#include "objectmodel/XStream.h"
#include "support/TestMeshes.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

using namespace kalvex;

namespace {

bool Write(const QDir &cFolder, const QString &sName, XMesh &cMesh)
{
    auto *pGrid = dynamic_cast<KalvexLatticer *>(cMesh.ChildByClass(Latticer::StaticClass(), true));
    XStream cStream;
    cStream.Open(cFolder.filePath(sName + QStringLiteral(".kvx")), true);
    if (!pGrid || !cStream.IsValid())
        return false;
    pGrid->Serialize(cStream);
    return cStream.Close() && !cStream.m_bError;
}

} // namespace

int main(int argc, char **argv)
{
    detail::SetNonInteractive(true);
    if (argc < 2 || !QDir().mkpath(QString::fromLocal8Bit(argv[1])))
        return 1;
    const QDir cFolder(QString::fromLocal8Bit(argv[1]));
    // The preferences node makes its folders under the documents folder: a temporary one here.
    QTemporaryDir cDocuments;
    detail::SetDocumentsFolder(cDocuments.path());
    Preferences cPreferences;
    KalvexLatticer::RegisterPreferences();
    dynamic_cast<AttributeInstance<bool> *>(cPreferences.AttributeByID(QStringLiteral("Enable preprocessing on load")))
        ->SetValue(true, 0);
    dynamic_cast<AttributeInstance<int> *>(cPreferences.AttributeByID(QStringLiteral("Preprocessing face count lower limit")))
        ->SetValue(0, 0);
    auto pPatch = test::MakeXMesh(test::Grid(6, 6));
    bool bWritten = Write(cFolder, QStringLiteral("patch"), *pPatch);
    auto pTextured = test::MakeXMesh(test::Grid(4, 4));
    pTextured->SetTCCount(25);
    for (unsigned f = 0; f < pTextured->FaceCount(); ++f)
        for (unsigned k = 0; k < 4; ++k)
            pTextured->SetQuadTCI(f, k, pTextured->QuadIndex(f, k));
    bWritten &= Write(cFolder, QStringLiteral("textured"), *pTextured);
    dynamic_cast<AttributeInstance<bool> *>(cPreferences.AttributeByID(QStringLiteral("Enable preprocessing on load")))
        ->SetValue(false, 0);
    auto pPlain = test::MakeXMesh(test::Grid(2, 2));
    bWritten &= Write(cFolder, QStringLiteral("nogrid"), *pPlain);
    return bWritten ? 0 : 1;
}
