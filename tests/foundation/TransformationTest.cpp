// The transformation node: placement math, edited attributes (updates, redraw, recorded script
// lines, "Center Pivot"), naming shared with the group node below it, and the stored layout by
// file version.
#include "GroupNode.h"
#include "Kernel.h"
#include "foundation/TransformationHooks.h"
#include "foundation/XGroupNode.h"
#include "foundation/XTransformation.h"
#include "objectmodel/KernelState.h"
#include "objectmodel/StreamTestSupport.h"

#include "GeometryExpect.h"

#include <QtCore/QTextStream>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {




Matrix Euler(const Vector &cRadians)
{
    Matrix cM;
    return cM.FromEuler(cRadians);
}

// The placement that the attributes describe: rotation rows scaled by x, y, z and the
// translation in row 3 (the pre-transform is the identity here).
Matrix PlacementOf(const XTransformation &cT)
{
    Matrix cM = Euler(cT.Rotation() * (s_fPi / 180.0f));
    for (int iRow = 0; iRow < 3; ++iRow)
        for (int iColumn = 0; iColumn < 3; ++iColumn)
            cM(iRow, iColumn) *= cT.Scale()[iRow];
    cM.SetRow(3, cT.Position());
    return cM;
}

// Installs the redraw and geometry hooks and a script stream for the lifetime of a test.
struct Services
{
    Services()
    {
        s_aRedraws.clear();
        s_pGeometry = nullptr;
        detail::s_cTransformationHooks.m_pRedrawActiveCamera = [](int iMode) { s_aRedraws.push_back(iMode); };
        detail::s_cTransformationHooks.m_pGeometryBox = [](const TreeNode &cNode, AxisAlignedBoundingBox &outBox) {
            if (&cNode != s_pGeometry)
                return false;
            outBox = AxisAlignedBoundingBox(Vector(-1.0f, 0.0f, 2.0f), Vector(3.0f, 4.0f, 2.0f));
            return true;
        };
        detail::SetScriptStream(&m_cScript);
        detail::SetCommandRecording(true);
    }
    ~Services()
    {
        detail::SetCommandRecording(false);
        detail::SetScriptStream(nullptr);
        detail::s_cTransformationHooks = detail::TransformationHooks();
    }
    QStringList Lines()
    {
        m_cScript.flush();
        QStringList aLines = m_sScript.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        m_sScript.clear();
        return aLines;
    }

    QString m_sScript;
    QTextStream m_cScript{&m_sScript};
    static inline std::vector<int> s_aRedraws;
    static inline const TreeNode *s_pGeometry = nullptr;
};

} // namespace

TEST(XTransformation, NewPlacementIsTheIdentity)
{
    XTransformation cT;
    EXPECT_TRUE(cT.LocalToWorldMatrix().IsIdentity());
    EXPECT_TRUE(MatrixNear(cT.WorldToLocalMatrix(), Identity(), 1e-6f));
    EXPECT_EQ(cT.Position(), Vector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(cT.Rotation(), Vector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(cT.Scale(), Vector(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(cT.Pivot(), Vector(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(cT.MarkSeen()); // the creation flag
    EXPECT_EQ(cT.Info(), QString());
}

TEST(XTransformation, SettersKeepThePlacementAndRefreshTheInverse)
{
    struct Case
    {
        const char *m_pName;
        std::function<void(XTransformation &)> m_fApply;
        Vector m_cPoint;
        float m_fW;
        Vector m_cExpected;
    };
    const Matrix cTilt = Euler(Vector(0.5f, 0.0f, 0.0f));
    const Matrix cTurn = Euler(Vector(0.0f, 0.7f, 0.0f));
    const Vector cP(1.0f, 2.0f, 3.0f);
    const std::vector<Case> aCases = {
        {"position moves points", [](XTransformation &t) { t.SetPosition(Vector(1, 2, 3)); }, Vector(0, 0, 0), 1.0f, Vector(1, 2, 3)},
        {"position leaves directions", [](XTransformation &t) { t.SetPosition(Vector(1, 2, 3)); }, Vector(0, 0, 0), 0.0f, Vector(0, 0, 0)},
        // Rz(90°) applied to the row vector (2, 0, 0): (0, −2, 0).
        {"scale then rotation",
         [](XTransformation &t) {
             t.SetScale(Vector(2, 2, 2));
             t.SetRotation(Vector(0, 0, 90));
         },
         Vector(1, 0, 0), 1.0f, Vector(0, -2, 0)},
        {"rotation then position and scale",
         [](XTransformation &t) {
             t.SetRotation(Vector(0, 0, 90));
             t.SetPosition(Vector(5, 0, 0));
             t.SetScale(Vector(1, 3, 1));
         },
         Vector(0, 1, 0), 1.0f, Vector(5 + 3, 0, 0)},
        {"turn after the rotation",
         [&](XTransformation &t) {
             t.SetRotation(cTilt);
             t.AddRotation(Vector(0.0f, 0.7f, 0.0f), true);
         },
         cP, 1.0f, (cTilt * cTurn).Transform(cP, 1.0f)},
        {"turn before the rotation",
         [&](XTransformation &t) {
             t.SetRotation(cTilt);
             t.AddRotation(Vector(0.0f, 0.7f, 0.0f), false);
         },
         cP, 1.0f, (cTurn * cTilt).Transform(cP, 1.0f)},
        {"turn about an axis",
         [&](XTransformation &t) {
             t.SetRotation(cTilt);
             t.AddRotation(Vector(0.0f, 0.0f, 1.0f), 0.4f);
         },
         cP, 1.0f, (Matrix(Identity()).FromAxisAngle(Vector(0.0f, 0.0f, 1.0f), 0.4f) * cTilt).Transform(cP, 1.0f)},
        {"pivot takes no part", [](XTransformation &t) { t.SetPivot(Vector(7, 8, 9)); }, cP, 1.0f, cP},
    };
    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pName);
        XTransformation cT;
        cT.WorldToLocalMatrix(); // fills the inverse cache, which the change must make stale
        cCase.m_fApply(cT);
        EXPECT_TRUE(VectorNear(cT.TransformToWorld(cCase.m_cPoint, cCase.m_fW), cCase.m_cExpected, 2e-5f));
        EXPECT_TRUE(MatrixNear(cT.LocalToWorldMatrix(), PlacementOf(cT), 2e-5f));
        EXPECT_TRUE(MatrixNear(cT.LocalToWorldMatrix() * cT.WorldToLocalMatrix(), Identity(), 2e-5f));
        EXPECT_TRUE(VectorNear(cT.TransformToLocal(cT.TransformToWorld(cP, 1.0f), 1.0f), cP, 2e-5f));
        EXPECT_EQ(cT.Version(), 0u) << "a setter raised an attribute event";
    }
}

TEST(XTransformation, GivenMatricesAreDecomposedIntoTheAttributes)
{
    Matrix cScaled = Identity();
    cScaled(0, 0) = cScaled(1, 1) = cScaled(2, 2) = 2.0f;
    cScaled.SetRow(3, Vector(5.0f, 0.0f, 0.0f));
    XTransformation cT;
    cT.SetLocalToWorldMatrix(cScaled);
    EXPECT_TRUE(VectorNear(cT.Scale(), Vector(2, 2, 2), 1e-6f));
    EXPECT_TRUE(VectorNear(cT.Position(), Vector(5, 0, 0), 1e-6f));
    EXPECT_TRUE(MatrixNear(cT.LocalToWorldMatrix(), cScaled, 1e-5f));

    // Rotation, non-uniform scale and translation come back; shear does not.
    Matrix cPlaced = Euler(Vector(0.3f, 1.1f, 2.0f));
    for (int iColumn = 0; iColumn < 3; ++iColumn)
        cPlaced(1, iColumn) *= 3.0f;
    cPlaced.SetRow(3, Vector(-1.0f, 4.0f, 0.5f));
    cT.SetLocalToWorldMatrix(cPlaced);
    EXPECT_TRUE(VectorNear(cT.Scale(), Vector(1, 3, 1), 2e-5f));
    EXPECT_TRUE(MatrixNear(cT.LocalToWorldMatrix(), cPlaced, 5e-5f));
    Matrix cSheared = Identity();
    cSheared(1, 0) = 1.0f;
    cT.SetLocalToWorldMatrix(cSheared);
    EXPECT_FALSE(MatrixNear(cT.LocalToWorldMatrix(), cSheared, 1e-3f));
    EXPECT_EQ(cT.Version(), 0u);

    // Angles come back between 0 and 360 degrees.
    cT.SetRotation(Euler(Vector(-30.0f * s_fPi / 180.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(VectorNear(cT.Rotation(), Vector(330, 0, 0), 1e-3f));
}

TEST(XTransformation, PlacementCopiesAndAttributesFromTheMatrix)
{
    XTransformation cSource;
    cSource.SetRotation(Vector(10, 20, 30));
    cSource.SetScale(Vector(2, 2, 2));
    cSource.SetPosition(Vector(1, 2, 3));

    XTransformation cCopy;
    cCopy.CopyPlacement(cSource);
    EXPECT_EQ(cCopy.LocalToWorldMatrix(), cSource.LocalToWorldMatrix());
    EXPECT_EQ(cCopy.Position(), Vector(1, 2, 3));
    EXPECT_EQ(cCopy.Scale(), Vector(2, 2, 2));
    EXPECT_EQ(cCopy.Rotation(), Vector(0, 0, 0)) << "the angles are not copied";

    // With scale 1 the angles read from the matrix are the ones set.
    XTransformation cLight;
    cLight.SetRotation(Vector(10, 20, 30));
    cLight.SetPosition(Vector(4, 5, 6));
    XTransformation cTarget;
    cTarget.CopyPlacement(cLight);
    cTarget.SetAttributesFromMatrix();
    EXPECT_TRUE(VectorNear(cTarget.Rotation(), Vector(10, 20, 30), 1e-3f));
    EXPECT_TRUE(VectorNear(cTarget.Position(), Vector(4, 5, 6), 1e-6f));
    EXPECT_EQ(cTarget.Version(), 0u);
}

TEST(XTransformation, AttributesFromAScaledMatrixKeepTheAnglesAndTheScale)
{
    XTransformation cScaled;
    cScaled.SetRotation(Vector(10, 20, 30));
    cScaled.SetScale(Vector(2, 3, 0.5f));
    cScaled.SetPosition(Vector(4, 5, 6));
    XTransformation cTarget;
    cTarget.CopyPlacement(cScaled);
    cTarget.SetAttributesFromMatrix();
    EXPECT_TRUE(VectorNear(cTarget.Rotation(), Vector(10, 20, 30), 1e-3f));
    EXPECT_TRUE(VectorNear(cTarget.m_cScale.Value(), Vector(2, 3, 0.5f), 1e-5f));
    EXPECT_TRUE(VectorNear(cTarget.Position(), Vector(4, 5, 6), 1e-6f));
}

TEST(XTransformation, EditedAttributesUpdateRedrawAndRecord)
{
    Services cServices;
    XTransformation cT;
    cT.SetName(QStringLiteral("Cube"));

    cT.m_cTranslate.SetValue(Vector(1, 2, 3), 0);
    EXPECT_TRUE(VectorNear(cT.TransformToWorld(Vector(0, 0, 0), 1.0f), Vector(1, 2, 3), 0.0f));
    cT.m_cRotate.SetValue(Vector(0, 0, 90), 0);
    cT.m_cScale.SetValue(Vector(2, 2, 2), 0);
    EXPECT_TRUE(MatrixNear(cT.LocalToWorldMatrix(), PlacementOf(cT), 2e-5f));
    EXPECT_TRUE(VectorNear(cT.TransformToWorld(Vector(1, 0, 0), 1.0f), Vector(1, 0, 3), 2e-5f));
    const Matrix cBefore = cT.LocalToWorldMatrix();
    cT.m_cPivot.SetValue(Vector(0, 1, 0), 0);
    EXPECT_EQ(cT.LocalToWorldMatrix(), cBefore);

    EXPECT_EQ(cT.Version(), 4u);
    EXPECT_EQ(Services::s_aRedraws, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(cServices.Lines(), (QStringList{
                                     R"(setattribute "XTransformation" "Cube" "Translate" "1 2 3")",
                                     R"(setattribute "XTransformation" "Cube" "Rotate" "0 0 90")",
                                     R"(setattribute "XTransformation" "Cube" "Scale" "2 2 2")",
                                     R"(setattribute "XTransformation" "Cube" "Pivot" "0 1 0")",
                                 }));

    // A quote or backslash in a name cannot end an argument or start another command.
    cT.SetName(QStringLiteral(R"(Cu"be" "x\)"));
    cT.m_cTranslate.SetValue(Vector(0, 0, 0), 0);
    EXPECT_EQ(cServices.Lines(), QStringList{R"(setattribute "XTransformation" "Cu\"be\" \"x\\" "Translate" "0 0 0")"});

    // Silent setters, invisible attributes and runs without recording record nothing.
    cT.SetPosition(Vector(3, 3, 3));
    cT.m_cScale.SetVisible(false);
    cT.m_cScale.SetValue(Vector(1, 1, 1), 0);
    detail::SetCommandRecording(false);
    cT.m_cTranslate.SetValue(Vector(4, 4, 4), 0);
    EXPECT_TRUE(cServices.Lines().isEmpty());
    EXPECT_TRUE(VectorNear(cT.TransformToWorld(Vector(1, 0, 0), 1.0f), Vector(4, 3, 4), 2e-5f));
}

TEST(XTransformation, CenterPivotMovesThePivotToTheGeometryBox)
{
    Services cServices;
    XTransformation cT;
    auto *pGeometry = new XGroupNode;
    cT.AddChild(pGeometry);

    // The first child is no geometry: nothing happens beyond the recorded trigger.
    cT.m_eCenterPivot.Trigger();
    EXPECT_EQ(cT.Pivot(), Vector(0, 0, 0));
    EXPECT_EQ(cT.Version(), 0u);
    EXPECT_TRUE(Services::s_aRedraws.empty());

    Services::s_pGeometry = pGeometry;
    cServices.Lines();
    cT.m_eCenterPivot.Trigger();
    EXPECT_EQ(cT.Pivot(), Vector(1, 2, 2));
    // The pivot is set with its own event: the node changed and the view redraws.
    EXPECT_EQ(cT.Version(), 1u);
    EXPECT_EQ(Services::s_aRedraws, std::vector<int>{0});
    const QStringList aLines = cServices.Lines();
    ASSERT_EQ(aLines.size(), 2);
    EXPECT_TRUE(aLines[0].startsWith(R"(setattribute "XTransformation" "" "Center Pivot" )")) << aLines[0].toStdString();
    EXPECT_EQ(aLines[1], R"(setattribute "XTransformation" "" "Pivot" "1 2 2")");
}

TEST(XTransformation, ShowsTheNameOfItsGroupNode)
{
    NodeSweep cSweep;
    auto *pScene = new TreeNode;
    auto Place = [&](const QString &sName) {
        auto *pT = new XTransformation;
        pScene->AddChild(pT);
        auto *pG = new XGroupNode;
        pG->SetName(sName);
        pT->AddChild(pG);
        return std::make_pair(pT, pG);
    };

    auto [pCubeT, pCube] = Place(QStringLiteral("Cube"));
    EXPECT_EQ(pCubeT->Name(), QStringLiteral("Cube"));
    EXPECT_EQ(pCube->Transformation(), pCubeT);
    EXPECT_EQ(pCube->TransformationImpl(), pCubeT);
    const GroupNode *pCubeTAsGroup = pCubeT; // a transformation is a group node too, placed under the scene
    EXPECT_EQ(pCubeTAsGroup->Transformation(), nullptr);

    // A lone group node arriving with a taken name: the transformation makes it unique among
    // its own siblings, and the group node follows.
    auto [pSecondT, pSecond] = Place(QStringLiteral("Cube"));
    EXPECT_EQ(pSecondT->Name(), QStringLiteral("Cube1"));
    EXPECT_EQ(pSecond->Name(), QStringLiteral("Cube1"));

    // Renaming the group node checks the names of the transformation's siblings.
    pSecond->SetName(QStringLiteral("Sphere"));
    EXPECT_EQ(pSecondT->Name(), QStringLiteral("Sphere"));
    pSecond->SetName(QStringLiteral("Cube"));
    EXPECT_EQ(pSecond->Name(), QStringLiteral("Cube1"));
    EXPECT_EQ(pSecondT->Name(), QStringLiteral("Cube1"));
    pSecondT->SetName(QStringLiteral("Torus"));
    EXPECT_EQ(pSecond->Name(), QStringLiteral("Torus"));

    // Without a group node below, the transformation has a name of its own.
    auto *pEmpty = new XTransformation;
    pScene->AddChild(pEmpty);
    pEmpty->SetName(QStringLiteral("Torus"));
    EXPECT_EQ(pEmpty->Name(), QStringLiteral("Torus1"));
    EXPECT_NO_THROW(pScene->CheckValidity());
    delete pScene;
}

TEST(XTransformation, StoredLayoutByFileVersion)
{
    // Stored values chosen so that a rebuild after loading would show: the rotation matrix is
    // a quarter turn while "Rotate" stays (0, 0, 0), and the cached world inverse is marked
    // valid although it is the identity.
    const Matrix cRotation = Euler(Vector(0.0f, 0.0f, s_fPi / 2.0f));
    Matrix cWorld = cRotation;
    cWorld.SetRow(3, Vector(1, 2, 3));
    auto Stored = [&](int iVersion) {
        ByteWriter cOut;
        for (uint8_t iFlag : {1, 1, 0, 1, 0})
            cOut.U8(iFlag);
        for (const Matrix &cM : {cWorld, Identity(), cWorld, Identity(), Identity(), cRotation, Identity(), cWorld})
            cOut.Raw(static_cast<const float *>(cM), 64);
        cOut.F32(1).F32(2).F32(3);                          // Translate
        cOut.F32(1).F32(1).F32(1);                          // Scale
        if (iVersion >= 211)
            cOut.F32(0).F32(0).F32(45);                     // Rotate
        if (iVersion >= 214)
            cOut.F32(0).F32(7).F32(0);                      // Pivot
        if (iVersion >= 300)
        {
            cOut.Text(QStringLiteral("stored"));            // node part
            for (int i = 0; i < 4; ++i)
                cOut.Text(QString()).I32(-1);               // no tree links
        }
        return cOut.Data();
    };
    for (int iVersion : {210, 211, 214, 300})
    {
        SCOPED_TRACE(iVersion);
        NodeSweep cSweep;
        OpenFixture cFile(DataFixture(Stored(iVersion), iVersion));
        XTransformation cT;
        cT.Serialize(cFile.m_cStream);
        EXPECT_TRUE(cFile.m_cStream.Eof());
        EXPECT_EQ(cT.LocalToWorldMatrix(), cWorld);
        EXPECT_TRUE(cT.WorldToLocalMatrix().IsIdentity()) << "the stored cache is used";
        EXPECT_EQ(cT.Rotation(), iVersion >= 211 ? Vector(0, 0, 45) : Vector(0, 0, 0));
        EXPECT_EQ(cT.Pivot(), iVersion >= 214 ? Vector(0, 7, 0) : Vector(0, 0, 0));
        EXPECT_EQ(cT.Name(), iVersion >= 300 ? QStringLiteral("stored") : QString());
        // The next change rebuilds from the attributes, with the rotation matrix as loaded.
        cT.SetScale(Vector(2, 2, 2));
        EXPECT_TRUE(VectorNear(cT.TransformToWorld(Vector(1, 0, 0), 1.0f), Vector(1, 0, 3), 2e-5f));
    }

    // A file whose placement was the explicit matrix: editing an attribute clears the flag.
    {
        NodeSweep cSweep;
        QByteArray aBytes = Stored(300);
        aBytes[4] = 1;
        OpenFixture cFile(DataFixture(aBytes, 300));
        XTransformation cT;
        cT.Serialize(cFile.m_cStream);
        EXPECT_TRUE(VectorNear(cT.TransformToWorld(Vector(1, 0, 0), 1.0f), Vector(1, 1, 3), 2e-5f));
        // Built from the loaded rotation matrix, "Scale" and "Translate" instead of the explicit matrix.
        cT.m_cScale.SetValue(Vector(3, 3, 3), 0);
        EXPECT_TRUE(VectorNear(cT.TransformToWorld(Vector(1, 0, 0), 1.0f), Vector(1, -1, 3), 2e-5f));
    }
}

TEST(XTransformation, RoundTripThroughTheFileContainer)
{
    NodeSweep cSweep;
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("placement.kvx"));
    auto *pScene = new TreeNode;
    auto *pT = new XTransformation;
    pScene->AddChild(pT);
    auto *pG = new XGroupNode;
    pG->SetName(QStringLiteral("Cube"));
    pT->AddChild(pG);
    pT->SetRotation(Vector(10, 20, 30));
    pT->SetScale(Vector(1, 2, 3));
    pT->SetPosition(Vector(4, 5, 6));
    pT->SetPivot(Vector(7, 8, 9));
    pT->MarkSeen();

    // Five flags, eight matrices and four vectors come first, then the tree-node part.
    const QByteArray aData = WrittenBytes([&](Stream &s) { pT->Serialize(s); });
    ASSERT_GT(aData.size(), 5 + 8 * 64 + 4 * 12);
    EXPECT_EQ(aData.left(5), QByteArray::fromHex("0101000000"));
    const Matrix cWorld = pT->LocalToWorldMatrix();
    EXPECT_EQ(std::memcmp(aData.constData() + 5, static_cast<const float *>(cWorld), 64), 0);
    const float aVectors[12] = {4, 5, 6, 1, 2, 3, 10, 20, 30, 7, 8, 9}; // Translate, Scale, Rotate, Pivot
    EXPECT_EQ(std::memcmp(aData.constData() + 5 + 8 * 64, aVectors, sizeof(aVectors)), 0);

    {
        XStream cStream;
        cStream.Open(sFile, true);
        cStream.WritePointer(pScene);
        ASSERT_TRUE(cStream.Close());
    }
    XStream cStream;
    cStream.Open(sFile, false);
    auto *pLoaded = dynamic_cast<TreeNode *>(cStream.ReadPointer());
    ASSERT_NE(pLoaded, nullptr);
    auto *pLoadedT = dynamic_cast<XTransformation *>(pLoaded->FirstChild());
    ASSERT_NE(pLoadedT, nullptr);
    EXPECT_EQ(pLoadedT->LocalToWorldMatrix(), cWorld);
    EXPECT_EQ(pLoadedT->Rotation(), Vector(10, 20, 30));
    EXPECT_EQ(pLoadedT->Pivot(), Vector(7, 8, 9));
    EXPECT_EQ(pLoadedT->Name(), QStringLiteral("Cube"));
    EXPECT_NE(dynamic_cast<XGroupNode *>(pLoadedT->FirstChild()), nullptr);
}
