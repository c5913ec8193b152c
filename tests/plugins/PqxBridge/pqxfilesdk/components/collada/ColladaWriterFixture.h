#pragma once
// Writing scenes to COLLADA documents in a scratch folder: the writer with a fixed clock and
// hooks open to the tests, the saved text, its messages, and the outside checks (pycollada and
// the schema) of what was written.
#include "DaeNodeReadingFixture.h"
#include "support/pqx/ColladaSchema.h"

#include "collada/KPqxWriterCollada.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxImplementation.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0::test {

inline time_t WriterDriverFixedClock()
{
    struct tm lParts = {};
    lParts.tm_year = 2012 - 1900;
    lParts.tm_mon = 2;
    lParts.tm_mday = 4;
    lParts.tm_hour = 5;
    lParts.tm_min = 6;
    lParts.tm_sec = 7;
    return timegm(&lParts);
}

/// An allocation handler that refuses the first block of an XML element's size once armed.
inline bool s_WriterDriverRefuseElement = false;

inline void *WriterDriverRefusingAlloc(size_t pSize)
{
    if (s_WriterDriverRefuseElement && pSize == sizeof(xmlNode)) {
        s_WriterDriverRefuseElement = false;
        return nullptr;
    }
    return std::malloc(pSize);
}

/// The writer with its frame operations open to the tests; it makes the libraries in reverse
/// order when asked, as later writers may, and can have the element of one node refused by the
/// allocation handler.
class DriverColladaWriter : public KPqxWriterCollada
{
public:
    using KPqxWriterCollada::KPqxWriterCollada;
    using KPqxWriterCollada::AddTextureToMaterial;
    using KPqxWriterCollada::ConvertFocalLengthCurve;
    using KPqxWriterCollada::WriteMesh;
    bool mMakeLibraries = false;
    std::string mRefusedNode;
    /// Morph target meshes queued under their ids before the targets are written.
    std::vector<std::pair<std::string, KPqxMesh *>> mQueuedTargets;
    /// Run on the scene after the writer's own preprocessing, which makes the texture layer
    /// elements anew from the materials: tests set layer elements of their own there.
    std::function<void(KPqxScene &)> mAfterPreprocess;

    bool PreprocessScene(KPqxScene &pScene) override
    {
        const bool lDone = KPqxWriterCollada::PreprocessScene(pScene);
        if (mAfterPreprocess)
            mAfterPreprocess(pScene);
        return lDone;
    }

protected:
    void ExportNodeTree(xmlNode *pParent, KPqxNode *pNode) override
    {
        const bool lRefuse = pNode && !mRefusedNode.empty() && mRefusedNode == pNode->GetName();
        if (lRefuse) {
            s_WriterDriverRefuseElement = true;
            KPqxSetAllocHandler(&WriterDriverRefusingAlloc);
        }
        KPqxWriterCollada::ExportNodeTree(pParent, pNode);
        if (lRefuse) {
            KPqxSetAllocHandler(&std::malloc);
            s_WriterDriverRefuseElement = false;
            // libxml2 keeps its report of the refused block until the next error.
            xmlResetLastError();
        }
    }
    bool WriteMorphTargetGeometries() override
    {
        for (const auto &[lId, lMesh] : mQueuedTargets)
            QueueTargetGeometry(KString(lId.c_str()), lMesh);
        if (!mMakeLibraries)
            return KPqxWriterCollada::WriteMorphTargetGeometries();
        for (int i = eCameras; mMakeLibraries && i >= 0; --i)
            xmlAddChild(GetLibrary(ELibrary(i)), xmlNewNode(nullptr, reinterpret_cast<const xmlChar *>("x")));
        return true;
    }
};

class PqxColladaWriterDriver : public DaeNodeReadingFixture
{
protected:
    PqxColladaWriterDriver()
        : mSettings(KPqxIOSettings::Create(mManager, "IOSRoot"))
        , mWriter(KPqxNew<DriverColladaWriter>(*mManager, 1))
    {
        KPqxWriterCollada::SetClock(WriterDriverFixedClock);
        mWriter->SetIOSettings(mSettings);
        mScene->SetName("sc");
    }
    ~PqxColladaWriterDriver() override
    {
        KPqxWriterCollada::SetClock(nullptr);
        mWriter.reset();
        mSettings->Destroy();
    }

    /// Writes the scene into a new file of the scratch folder; its text, empty when it failed.
    std::string WriteScene(KPqxDocument *pDocument = nullptr)
    {
        mPath = (mFolder / ("out" + std::to_string(mWrites++) + ".dae")).string();
        mNotification->InitAccumulator();
        if (!mWriter->FileCreate(mPath.c_str()) || !mWriter->Write(pDocument ? pDocument : mScene))
            return "";
        mWriter->FileClose();
        std::ifstream lFile(mPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(lFile), {});
    }
    std::vector<std::string> WriteMessages() const { return DetailsOf(KPqxUserNotification::eReadingOrWritingFile); }
    /// The names of the root's element children, in order.
    static std::vector<std::string> ChildNames(const std::string &pText)
    {
        std::vector<std::string> lNames;
        xmlDoc *lDocument = xmlReadMemory(pText.data(), int(pText.size()), "doc.dae", nullptr, XML_PARSE_NONET);
        if (!lDocument)
            return lNames;
        for (xmlNode *lChild = xmlDocGetRootElement(lDocument)->children; lChild; lChild = lChild->next)
            if (lChild->type == XML_ELEMENT_NODE)
                lNames.emplace_back(reinterpret_cast<const char *>(lChild->name));
        xmlFreeDoc(lDocument);
        return lNames;
    }
    /// pycollada loads every document written by the test.
    void ExpectPyColladaLoadsAll() const
    {
        std::string lCommand = std::string("'") + PQX_PYTHON3 + "' '" + PQX_COLLADA_SCRIPTS + "/collada_counts.py'";
        for (const auto &lEntry : std::filesystem::directory_iterator(mFolder))
            if (lEntry.path().extension() == ".dae" && lEntry.path().filename().string().rfind("out", 0) == 0)
                lCommand += " '" + lEntry.path().string() + "'";
        lCommand += " > /dev/null";
        EXPECT_EQ(std::system(lCommand.c_str()), 0) << lCommand;
    }
    static void ExpectValidColladaSchema(const std::string &pText)
    {
        EXPECT_EQ(ColladaSchemaErrors(pText), "") << pText;
    }

    KPqxIOSettings *mSettings;
    Owned<DriverColladaWriter> mWriter;
    std::string mPath;
    int mWrites = 0;
};

/// The unit cube with normals (one a face, by corner through an index) and UVs (four, by
/// corner through an index) in layer 0.
inline KPqxMesh *ColladaBoxMesh(KPqxScene *pScene)
{
    KPqxMesh *lMesh = PqxCubeMesh(pScene, "BoxShape");
    if (!lMesh->GetLayer(0))
        lMesh->CreateLayer();
    KPqxLayer *lLayer = lMesh->GetLayer(0);
    auto *lNormals = KPqxLayerElementNormal::Create(lMesh, "");
    lNormals->SetMappingMode(KPqxLayerElement::eBY_POLYGON_VERTEX);
    lNormals->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    const KPqxVector4 lFaces[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    for (const KPqxVector4 &lFace : lFaces)
        lNormals->GetDirectArray().Add(lFace);
    auto *lUVs = KPqxLayerElementUV::Create(lMesh, "map");
    lUVs->SetMappingMode(KPqxLayerElement::eBY_POLYGON_VERTEX);
    lUVs->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    for (const KPqxVector2 &lUV : {KPqxVector2(0, 0), KPqxVector2(1, 0), KPqxVector2(1, 1), KPqxVector2(0, 1)})
        lUVs->GetDirectArray().Add(lUV);
    for (int k = 0; k < 24; ++k) {
        lNormals->GetIndexArray().Add(k / 4);
        lUVs->GetIndexArray().Add(k % 4);
    }
    lLayer->SetNormals(lNormals);
    lLayer->SetUVs(lUVs);
    return lMesh;
}

/// A layer-0 material element of the mesh giving each polygon in turn the node material index.
inline void SetColladaPolygonMaterials(KPqxMesh &pMesh, std::initializer_list<int> pIndices)
{
    auto *lMaterials = KPqxLayerElementMaterial::Create(&pMesh, "");
    lMaterials->SetMappingMode(KPqxLayerElement::eBY_POLYGON);
    lMaterials->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    for (const int m : pIndices)
        lMaterials->GetIndexArray().Add(m);
    pMesh.GetLayer(0)->SetMaterials(lMaterials);
}

/// The node of a box whose polygons all take the material.
inline KPqxNode *ColladaBoxNodeWith(KPqxScene *pScene, const char *pNode, KPqxSurfaceMaterial *pMaterial)
{
    KPqxMesh *lMesh = ColladaBoxMesh(pScene);
    SetColladaPolygonMaterials(*lMesh, {0, 0, 0, 0, 0, 0});
    KPqxNode *lNode = KPqxNode::Create(pScene, pNode);
    pScene->GetRootNode()->AddChild(lNode);
    lNode->SetNodeAttribute(lMesh);
    lNode->AddMaterial(pMaterial);
    return lNode;
}

/// A plain material with the CGFX implementation, its root table holding the urls.
inline KPqxSurfaceMaterial *ColladaShaderMaterial(KPqxScene *pScene, const char *pName, const char *pAbsolute,
                                                  const char *pRelative)
{
    KPqxSurfaceMaterial *lMaterial = KPqxSurfaceMaterial::Create(pScene, pName);
    KPqxImplementation *lShader = KPqxImplementation::Create(pScene, "");
    lMaterial->AddImplementation(lShader);
    lMaterial->SetDefaultImplementation(lShader);
    lShader->ShaderLanguage.Set(KString("CGFX"));
    lShader->ShaderLanguageVersion.Set(KString("1.5"));
    lShader->RenderAPI.Set(KString("OpenGL"));
    lShader->RenderAPIVersion.Set(KString("1.5"));
    lShader->RootBindingName.Set(KString("root"));
    KPqxBindingTable *lTable = lShader->AddNewTable("root", "shader");
    lTable->DescAbsoluteURL.Set(KString(pAbsolute));
    lTable->DescRelativeURL.Set(KString(pRelative));
    return lMaterial;
}

/// A property of the material bound to the shader parameter of the name.
template <typename T>
void BindColladaShaderParameter(KPqxSurfaceMaterial *pMaterial, const char *pProperty, const char *pParameter,
                                const KPqxDataType &pType, const T &pValue, EPqxType pValueType)
{
    KPqxProperty::CreateOnObject(pMaterial, pType, pProperty).Set(&pValue, pValueType);
    KPqxImplementation *lShader = KPqxCast<KPqxImplementation>(pMaterial->GetDefaultImplementation());
    KPqxBindingTableEntry &lEntry = lShader->GetRootTable()->AddNewEntry();
    KPqxPropertyEntryView(&lEntry, true, true).SetProperty(pProperty);
    lEntry.SetDestination(pParameter);
}

} // namespace pqxsdk_2012_0::test
