// Paint layer records on a real texture channel: insert, duplicate and delete stored in the
// undo buffer, undone and redone, and the channel's scene record read back afterwards.
#include "brush/Operations/OperationFactory.h"
#include "brush/Operations/PaintLayerOperation.h"

#include "Stratasheet/TextureChannel.h"
#include "Stratasheet/TextureSet.h"
#include "texture/KalvexTexturePool.h"

#include "interaction/UndoSteps.h"
#include "objectmodel/OperationBuffer.h"
#include "objectmodel/XStream.h"
#include "support/ServiceFixture.h"
#include "support/paint/PaintTestMaterial.h"

#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;
using Operations::PaintLayerOperation;

namespace {

// Joins the names from index 0 upward. A name may itself hold a space, so "Base Paint Paint copy"
// stands for three layers: Base, Paint and Paint copy.
QString Order(const LayerContainer &cChannel)
{
    QStringList aNames;
    for (unsigned i = 0; i < cChannel.LayerCount(); ++i)
        aNames << cChannel.Layer(i)->Node::Name();
    return aNames.join(QLatin1Char(' '));
}

} // namespace

TEST(PaintLayerStack, InsertDuplicateAndDeleteUndoAndRedoOnARealChannel)
{
    ServiceFixture cServices;
    OperationBuffer::SetOperationFactory(&Operations::CreateOperation);
    // Nothing reads this pointer. Being volatile, its initialisation can't be optimised away, so
    // the test keeps its reference to the pool class.
    [[maybe_unused]] const ClassDesc *volatile pPoolClass = KalvexTexturePool::StaticClass();
    PaintTestMaterial cMaterial;
    cMaterial.SetName(QStringLiteral("Skin"));
    auto *pChannel = dynamic_cast<TextureChannel *>(cMaterial.AddChannel(QStringLiteral("Color")));
    ASSERT_TRUE(pChannel);
    pChannel->BaseLayer()->SetName(QStringLiteral("Base"));
    cServices.m_cScene.m_aMaterials.insert(0, &cMaterial);
    OperationBuffer &cUndo = cServices.m_cInterface.Undo();
    OperationBuffer &cRedo = cServices.m_cInterface.Redo();
    detail::UndoBuffers cBuffers{&cUndo, &cRedo};
    auto Store = [&](PaintLayerOperation &cRecord) {
        return detail::StoreOperation(cBuffers, &cRecord, cUndo, true, false, true);
    };
    // True replays the undo buffer and false the redo buffer. The channel is checked after each
    // replay, so a broken layer structure shows up at the step that caused it.
    auto Step = [&](bool bUndo) {
        detail::ReplayOperations(cBuffers, bUndo ? cUndo : cRedo);
        EXPECT_NO_THROW(pChannel->CheckValidity());
    };

    PaintLayerOperation cInsert(&cMaterial, pChannel, pChannel->BaseLayer(), QStringLiteral("Paint"),
                                QStringLiteral("<4,black,transparent,8,png>"), nullptr);
    ASSERT_TRUE(Store(cInsert));
    ASSERT_EQ(Order(*pChannel), QStringLiteral("Base Paint"));
    auto *pPaint = dynamic_cast<TextureSet *>(pChannel->Layer(1));
    ASSERT_TRUE(pPaint);
    EXPECT_EQ(pPaint->Container(), pChannel);
    Step(true);
    EXPECT_EQ(Order(*pChannel), QStringLiteral("Base"));
    Step(false);
    ASSERT_EQ(Order(*pChannel), QStringLiteral("Base Paint"));
    // The layer is fetched again because undo took it out, and the redone layer need not be the
    // object the first insert made.
    pPaint = dynamic_cast<TextureSet *>(pChannel->Layer(1));
    // Set directly on the layer, with no undo record, so that the duplicate has a value to carry
    // over.
    pPaint->SetBlendMode(8);

    PaintLayerOperation cDuplicate(&cMaterial, pChannel, pPaint, pPaint, QStringLiteral("Paint copy"));
    ASSERT_TRUE(Store(cDuplicate));
    ASSERT_EQ(Order(*pChannel), QStringLiteral("Base Paint Paint copy"));
    EXPECT_EQ(dynamic_cast<TextureSet *>(pChannel->Layer(2))->BlendMode(), 8);
    Step(true);
    EXPECT_EQ(Order(*pChannel), QStringLiteral("Base Paint"));
    Step(false);
    ASSERT_EQ(Order(*pChannel), QStringLiteral("Base Paint Paint copy"));

    PaintLayerOperation cDelete(&cMaterial, pChannel, pPaint, PaintLayerOperation::kindDelete, QString(), true, 1.0f);
    ASSERT_TRUE(Store(cDelete));
    EXPECT_EQ(Order(*pChannel), QStringLiteral("Base Paint copy"));
    // The order matters here as much as the count: Paint must return to index 1, below its copy.
    // Appending it would give "Base Paint copy Paint".
    Step(true);
    EXPECT_EQ(Order(*pChannel), QStringLiteral("Base Paint Paint copy"));
    Step(false);
    EXPECT_EQ(Order(*pChannel), QStringLiteral("Base Paint copy"));

    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("channel.kvx"));
    // The channel is written without its owning material and gets it back once the file is closed.
    pChannel->SetMaterial(nullptr);
    {
        // This inner scope ends the writing stream before the same file is opened for reading.
        XStream cStream;
        cStream.Open(sFile, true);
        cStream.WritePointer(pChannel);
        ASSERT_TRUE(cStream.Close());
    }
    pChannel->SetMaterial(&cMaterial);
    XStream cStream;
    cStream.Open(sFile, false);
    std::unique_ptr<Node> pRead(cStream.ReadPointer());
    auto *pReadChannel = dynamic_cast<TextureChannel *>(pRead.get());
    ASSERT_TRUE(pReadChannel);
    EXPECT_EQ(Order(*pReadChannel), Order(*pChannel));
    // With Paint deleted, index 1 is the copy, so the 8 has passed through both the duplication
    // and the file.
    EXPECT_EQ(dynamic_cast<TextureSet *>(pReadChannel->Layer(1))->BlendMode(), 8);
    EXPECT_EQ(pReadChannel->ActiveIndex(), pChannel->ActiveIndex());

    // The records were built with pointers to the material and channel, so they are dropped while
    // both still exist. The scene's list must also let go of the material, a local that is
    // destroyed before cServices.
    cUndo.Clear();
    cRedo.Clear();
    cServices.m_cScene.m_aMaterials.clear();
}
