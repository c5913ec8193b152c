// The DXF writer's life: its file, options, the scene's preparation, the write driver with the
// fixed sections, the layer table and the lines of the file.
#include "dxf/KPqxWriterDxf.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxMemory.h"
#include "dxf/DxfColorNumbers.h"
#include "fileio/KPqxIOSettings.h"
#include "fileio/KPqxTextNumbers.h"
#include "geometry/KPqxNodeAttribute.h"
#include "geometryconversion/KPqxGeometryConverter.h"
#include "obj/ObjNumberText.h"
#include "scene/KPqxNode.h"
#include "system/KPqxFileHandle.h"
#include "system/KPqxSceneRenamer.h"

namespace pqxsdk_2012_0 {

namespace {

// Writes a scene as DXF text: fixed header, layer table, empty block section, then the entities.
// Write walks the node tree twice, and the order matters: WriteLayer triangulates the geometry as
// it goes, and WritePolyline then works on the converted nodes. Text passes through Line into
// mText, which Flush hands to the file in portions, so a last Flush has to follow the end record.
// The scene itself is changed on the way, by the renaming and by the triangulation.
constexpr const char *cDxfFileStart = "999\nPQX Draftora (*.DXF) exporter\n";
constexpr const char *cDxfHeaderSection = "  0\nSECTION\n  2\nHEADER\n"
                                          "  9\n$DRFTVER\n  1\nAC1008\n"
                                          "  9\n$UCSORG\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
                                          "  9\n$UCSXDIR\n 10\n1.0\n 20\n0.0\n 30\n0.0\n"
                                          "  9\n$TILEMODE\n 70\n   1\n"
                                          "  9\n$UCSYDIR\n 10\n0.0\n 20\n1.0\n 30\n0.0\n"
                                          "  0\nENDSEC\n";
constexpr const char *cDxfLinetypeTable = "  0\nTABLE\n  2\nLTYPE\n 70\n   1\n"
                                          "  0\nLTYPE\n  2\nCONTINUOUS\n 70\n   64\n  3\nSolid line\n"
                                          " 72\n   65\n 73\n   0\n 40\n0.0\n"
                                          "  0\nENDTAB\n";
constexpr const char *cDxfEmptyBlockSection = "  0\nSECTION\n  2\nBLOCKS\n  0\nENDSEC\n";

} // namespace

KPqxWriterDxf::KPqxWriterDxf(KPqxSdkManager &pManager, int pId)
    : KPqxWriter(pManager, pId)
    , mFile(KPqxNew<KPqxFileHandle>())
{
}

KPqxWriterDxf::~KPqxWriterDxf()
{
    // The qualified call names this class's own version, as a virtual call in a destructor could
    // not reach a derived one anyway.
    if (IsFileOpen())
        KPqxWriterDxf::FileClose();
    mFileName = KString();
    // The handle came from KPqxNew and has to be released by its counterpart, not by a plain
    // delete.
    KPqxDelete(mFile);
}

bool KPqxWriterDxf::FileCreate(const char *pFileName)
{
    if (IsFileOpen())
        FileClose();
    const KString lName(pFileName ? pFileName : "");
    // A null name was turned into an empty one and fails like it. Text mode lets the platform
    // translate line ends, so the writer itself puts out plain line feeds.
    if (!lName.IsEmpty() && mFile->Open(lName.BufferConst(), "wt")) {
        mFileName = lName;
        return true;
    }
    mError.SetLastErrorID(eFileNotOpened);
    return false;
}

bool KPqxWriterDxf::FileClose()
{
    // Closing with nothing open counts as success, and the name is forgotten even when the close
    // fails.
    const bool lClosed = !mFile->IsOpen() || mFile->Close();
    mFileName = KString();
    return lClosed;
}

bool KPqxWriterDxf::IsFileOpen()
{
    return mFile->IsOpen();
}

bool KPqxWriterDxf::PreprocessScene(KPqxScene &pScene)
{
    KPqxSceneRenamer(&pScene).RenameFor(KPqxSceneRenamer::ePlainTextMode);
    return true;
}

void KPqxWriterDxf::ReadOptions()
{
    const KPqxIOSettings *lSettings = GetIOSettings();
    // Both options are on when there are no settings.
    mTriangulate = lSettings ? lSettings->GetBoolProp(cTriangulateOption, true) : true;
    mDeformation = lSettings ? lSettings->GetBoolProp(cDeformationOption, true) : true;
}

bool KPqxWriterDxf::Write(KPqxDocument *pDocument)
{
    KPqxScene *lScene = SceneToWrite(pDocument);
    if (!lScene)
        return false;
    if (!IsFileOpen()) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    // Renaming comes before any output because the node names are written as layer names.
    PreprocessScene(*lScene);
    ReadOptions();
    mText.clear();

    KPqxNode *lRoot = lScene->GetRootNode();
    Line(cDxfFileStart);
    Line(cDxfHeaderSection);
    Line("  0\nSECTION\n  2\nTABLES\n");
    // A scene without nodes still gets its TABLES section, only with no table in it.
    if (lRoot && lRoot->GetChildCount() > 0) {
        Line(cDxfLinetypeTable);
        Line("  0\nTABLE\n  2\nLAYER\n");
        Code(70);
        Value(lRoot->GetChildCount(true));
        for (int i = 0; i < lRoot->GetChildCount(); ++i)
            if (KPqxNode *lChild = lRoot->GetChild(i))
                WriteLayer(lChild);
        Line("  0\nENDTAB\n");
    }
    Line("  0\nENDSEC\n");
    Line(cDxfEmptyBlockSection);
    Line("  0\nSECTION\n  2\nENTITIES\n");
    for (int i = 0; lRoot && i < lRoot->GetChildCount(); ++i)
        if (KPqxNode *lChild = lRoot->GetChild(i))
            WritePolyline(lChild);
    Line("  0\nENDSEC\n  0\nEOF\n");
    Flush();
    PostprocessScene(*lScene);
    return true;
}

void KPqxWriterDxf::WriteLayer(KPqxNode *pNode)
{
    if (const KPqxNodeAttribute *lAttribute = pNode->GetNodeAttribute()) {
        const int lType = lAttribute->GetAttributeType();
        // NURBS and patches are converted whatever the option says, as only meshes are written as
        // layers below; the option decides for meshes alone.
        if (lType == KPqxNodeAttribute::eNurb || lType == KPqxNodeAttribute::ePatch ||
            (lType == KPqxNodeAttribute::eMesh && mTriangulate))
            KPqxGeometryConverter(mManager).TriangulateNodeGeometry(pNode);
    }
    // Fetched again, because the conversion may have given the node another attribute: a patch can
    // be a mesh by now.
    const KPqxNodeAttribute *lAttribute = pNode->GetNodeAttribute();
    if (lAttribute && lAttribute->GetAttributeType() == KPqxNodeAttribute::eMesh) {
        const int lMaterials = pNode->GetMaterialCount();
        // The last of the node's materials decides the layer's colour; without materials a null
        // goes in.
        const int lColor = MaterialColorNumber(lMaterials > 0 ? pNode->GetMaterial(lMaterials - 1) : nullptr);
        Line("  0\nLAYER\n");
        Pair(2, pNode->GetName() ? pNode->GetName() : "");
        Line(" 70\n   0\n");
        Code(62);
        // A hidden node has its colour negated, 7 becoming -7, which the reader takes as a layer
        // that is off.
        Value(pNode->GetVisibility() ? lColor : -lColor);
        Line("  6\nCONTINUOUS\n");
    }
    // Children are visited whether or not this node had a mesh, so a mesh below a plain group
    // still gets its layer.
    for (int i = 0; i < pNode->GetChildCount(); ++i)
        if (KPqxNode *lChild = pNode->GetChild(i))
            WriteLayer(lChild);
}

void KPqxWriterDxf::Line(const std::string &pText)
{
    mText += pText;
    // Flushing past half the print buffer leaves room for the next piece: up to half pending and a
    // piece of less than half still fit in one print.
    if (mText.size() > KPqxFileHandle::cPrintBufferSize / 2)
        Flush();
}

void KPqxWriterDxf::Flush()
{
    // The text goes in as an argument, so a percent sign in a node name is not taken for a format.
    if (!mText.empty())
        mFile->Print("%s", mText.c_str());
    mText.clear();
}

void KPqxWriterDxf::Code(int pCode)
{
    std::string lText = KPqxIntegerText(pCode);
    // Codes are right-aligned to three places: 0 gives two blanks and the digit, 62 one blank, and
    // longer codes stay as they are.
    if (lText.size() < 3)
        lText.insert(0, 3 - lText.size(), ' ');
    Line(lText + '\n');
}

void KPqxWriterDxf::Value(int pValue)
{
    // Three blanks stand before the number whatever its length, so this is no alignment: 7 takes
    // four characters and -7 five.
    Line("   " + KPqxIntegerText(pValue) + '\n');
}

void KPqxWriterDxf::ShortValue(int pValue)
{
    // Appended rather than prefixed: an optimised build warns falsely of an overlapping copy
    // when a literal is put before a temporary string.
    std::string lLine(1, ' ');
    lLine += KPqxIntegerText(pValue);
    lLine += '\n';
    Line(lLine);
}

void KPqxWriterDxf::Coordinate(double pValue)
{
    Line(ObjFixedText(pValue) + '\n');
}

void KPqxWriterDxf::Pair(int pCode, const std::string &pText)
{
    // The code and the text take one line each, so the text must hold no line feed, or every pair
    // after it would be read out of step.
    Code(pCode);
    Line(pText + '\n');
}

} // namespace pqxsdk_2012_0
