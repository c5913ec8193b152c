#pragma once
// A scene with a mesh on a node, written whole by a version-7 writer and read back, with the
// look-ups the geometry writers' tests share.
#include "WriterFixture.h"

#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"
#include "support/pqx/PqxFileTree.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

class GeometryWriterFixture : public WriterFixture
{
protected:
    GeometryWriterFixture()
        : mScene(NewScene())
    {
    }
    ~GeometryWriterFixture() override { mScene->Destroy(); }

    /// A mesh of the points on a node named after it, with the polygons given as vertex lists.
    KPqxMesh *AddMesh(const char *pName, int pPoints, std::initializer_list<std::initializer_list<int>> pPolygons)
    {
        KPqxMesh *lMesh = KPqxMesh::Create(mScene, pName);
        lMesh->InitControlPoints(pPoints);
        for (int i = 0; i < pPoints; ++i)
            lMesh->SetControlPointAt(KPqxVector4(double(i), 2.0 * i, -double(i)), i);
        for (const auto &lPolygon : pPolygons) {
            lMesh->BeginPolygon();
            for (const int lVertex : lPolygon)
                lMesh->AddPolygon(lVertex);
            lMesh->EndPolygon();
        }
        KPqxNode *lNode = KPqxNode::Create(mScene, (std::string(pName) + "Node").c_str());
        lNode->SetNodeAttribute(lMesh);
        mScene->GetRootNode()->AddChild(lNode);
        return lMesh;
    }

    /// Writes the scene into a file of the variant and reads it back.
    PqxFileTree WriteScene(int pVariant = 0, const char *pVersion = "PQX201200")
    {
        const std::string lPath = Path("geometry" + std::to_string(pVariant) + pVersion + ".pqx");
        PqxFileTree lTree;
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(pVariant, pVersion);
        EXPECT_TRUE(WriteDocument(*lWriter, mScene, lPath));
        lWriter->GetWarnings(mWarnings);
        EXPECT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
        return lTree;
    }

    /// The attribute's block alone, written into a memory file of the encoding and read back
    /// (without the passes a whole scene's write makes first).
    PqxFileTree WriteAttributeBlock(KPqxObject *pAttribute, bool pBinary)
    {
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(pBinary ? 1 : 0);
        KPqxWriterPqx7State &lState = lWriter->GetState();
        lState.mIOSettings = mSettings;
        return WriteInto(*lWriter, pBinary, [&] {
            lState.mFile->FieldWriteBegin("Objects");
            lState.mFile->FieldWriteBlockBegin();
            EXPECT_TRUE(lWriter->WriteNodeAttributeBlock(pAttribute, "NodeAttribute"));
            lState.mFile->FieldWriteBlockEnd();
            lState.mFile->FieldWriteEnd();
        });
    }

    /// The block of "Objects" with the block name whose second value is the prefixed name.
    static const PqxFileNode *BlockOf(const PqxFileTree &pTree, const std::string &pBlock, const std::string &pName)
    {
        const PqxFileNode *lObjects = pTree.Find("Objects");
        if (lObjects)
            for (const PqxFileNode &lChild : lObjects->mChildren)
                if (lChild.mName == pBlock && lChild.mValues.size() > 1 && lChild.mValues[1].AsText() == pName)
                    return &lChild;
        return nullptr;
    }
    static const PqxFileNode *GeometryOf(const PqxFileTree &pTree, const std::string &pName)
    {
        return BlockOf(pTree, "Geometry", "Geometry::" + pName);
    }

    /// The array of the field's first value, empty without the field.
    static std::vector<double> ArrayOf(const PqxFileNode *pBlock, const std::string &pPath)
    {
        const PqxFileNode *lField = pBlock ? pBlock->Find(pPath) : nullptr;
        return lField && !lField->mValues.empty() ? lField->mValues[0].mArray : std::vector<double>();
    }
    /// The field's values as texts, empty without the field.
    static std::vector<std::string> TextsOf(const PqxFileNode *pBlock, const std::string &pPath)
    {
        std::vector<std::string> lTexts;
        if (const PqxFileNode *lField = pBlock ? pBlock->Find(pPath) : nullptr)
            for (const PqxFileValue &lValue : lField->mValues)
                lTexts.push_back(lValue.AsText());
        return lTexts;
    }
    /// The names of the block's fields, in the tree's order.
    static std::vector<std::string> FieldNames(const PqxFileNode *pBlock)
    {
        std::vector<std::string> lNames;
        if (pBlock)
            for (const PqxFileNode &lChild : pBlock->mChildren)
                lNames.push_back(lChild.mName);
        return lNames;
    }

    KPqxScene *mScene;
    KString mWarnings;
};

} // namespace pqxsdk_2012_0::test
