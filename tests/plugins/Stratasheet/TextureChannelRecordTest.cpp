// The scene records of paint layers and channels: a whole stack written and read back, old
// layer records with their blend codes, old channel records restoring the active layer,
// streams too old to hold anything, damaged records, and damaged scene files holding a stack.
#include "PaintLayerFixture.h"

#include "objectmodel/XStream.h"
#include "scene/SceneFileMutants.h"
#include "scene/SceneLoadSupport.h"
#include "support/LogCapture.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <cstring>
#include <functional>
#include <map>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A stream over memory with a file version and per-class versions of the test's choice.
/// References are 4 placeholder bytes; reading one answers what the test armed at that byte
/// position, else null.
class RecordStream : public Stream
{
public:
    // A new stream starts out storing; StartReading turns it round once the record is written.
    explicit RecordStream(int iVersion) : m_iVersion(iVersion) {}
    bool IsStoring() const override { return m_bStoring; }
    // Both comparisons are strict: a stream of version 331 is older than 332, one of version 332
    // is neither older nor newer than 332.
    bool IsOlderThan(int iVersion) const override { return m_iVersion < iVersion; }
    bool IsNewerThan(int iVersion) const override { return m_iVersion > iVersion; }
    // A class without an entry in the map answers its current file version, so a test sets just
    // the classes whose old layout it needs.
    int ClassVersion(const ClassDesc *pClass) const override
    {
        const auto it = m_mClassVersions.find(pClass);
        return it == m_mClassVersions.end() ? pClass->FileVersion() : it->second;
    }
    int Version() const override { return m_iVersion; }
    uint64_t Read(void *pData, uint64_t iSize) override
    {
        // A read past the end is cut to the bytes left. The caller gets the short count, and the
        // rest of its buffer stays as it was.
        const uint64_t iCount = std::min<uint64_t>(iSize, uint64_t(m_aBytes.size() - m_iRead));
        std::memcpy(pData, m_aBytes.constData() + m_iRead, iCount);
        m_iRead += qsizetype(iCount);
        return iCount;
    }
    uint64_t Write(const void *pData, uint64_t iSize) override
    {
        m_aBytes.append(static_cast<const char *>(pData), qsizetype(iSize));
        return iSize;
    }
    Node *ReadPointer() override
    {
        // The lookup has to come before the placeholder is read, because the references are keyed
        // by the position where their four bytes begin. The armed function runs only now, so it
        // can answer a node that did not exist when the record was written.
        const auto it = m_mReferences.find(m_iRead);
        int32_t iPlaceholder = 0;
        *this >> iPlaceholder;
        return it == m_mReferences.end() ? nullptr : it->second();
    }
    // The node is ignored; the four bytes just keep the place of a reference in the layout.
    void WritePointer(Node *) override { *this << int32_t(0); }

    /// The reference written next answers the call when read.
    void ArmReference(std::function<Node *()> fNode)
    {
        // The size before writing is the offset at which the placeholder will start, and so the
        // position at which ReadPointer looks it up. Writing first would put the key four bytes
        // too far.
        m_mReferences[m_aBytes.size()] = std::move(fNode);
        WritePointer(nullptr);
    }
    void StartReading()
    {
        // The bytes and the armed references stay; only the direction and the read position
        // change.
        m_bStoring = false;
        m_iRead = 0;
    }

    int m_iVersion;
    bool m_bStoring = true;
    QByteArray m_aBytes;
    qsizetype m_iRead = 0;
    std::map<const ClassDesc *, int> m_mClassVersions;
    // Keyed by byte offset in m_aBytes, not by the order in which references are read.
    std::map<qsizetype, std::function<Node *()>> m_mReferences;
};

/// Writes what a layer record of the class version holds before its own pool, with the
/// blend code and transparency given, then an empty pool record.
void WriteOldLayer(RecordStream &cStream, int iClassVersion, int32_t iBlendCode, float fTransparency)
{
    // A fresh node supplies the tree part of the record. The qualified call keeps it to what
    // TreeNode itself writes.
    TreeNode cTree;
    cTree.Initialize();
    cTree.TreeNode::Serialize(cStream);
    // The order and the integer widths are the layout that the layer's Serialize reads back, so
    // they must not be changed for tidiness.
    cStream << iBlendCode << fTransparency;
    // Class version 0 has no such string; a layer read from it ends up with an empty alternative
    // channel name.
    if (iClassVersion >= 1)
        cStream << QStringLiteral("Height");
    KalvexTexturePool cPool;
    cPool.Initialize();
    cPool.Serialize(cStream);
    // From class version 3 on, four more values follow the pool: a zero, a null reference, the
    // index for no active mask and another zero. They must be there for the reader to end exactly
    // at the end of the record.
    if (iClassVersion >= 3)
    {
        cStream << int32_t(0);
        cStream.WritePointer(nullptr);
        cStream << uint32_t(TextureSet::s_iNoMask) << uint32_t(0);
    }
}

struct SavedStack
{
    // Declared before the path because members are initialised in order and the path is built from
    // the directory. The directory and the saved file go when the struct is destroyed.
    QTemporaryDir m_cDir;
    QString m_sFile = m_cDir.filePath(QStringLiteral("stack.kvx"));
};

// Reads the first reference of the file. The node goes to pOwner whatever its class, and the
// returned channel is a borrowed view of it, null if nothing was read or the node is no channel.
// The caller must keep pOwner alive while using the result.
TextureChannel *ReadChannel(const QString &sFile, std::unique_ptr<Node> &pOwner, bool *pValid = nullptr)
{
    XStream cStream;
    cStream.Open(sFile, false);
    pOwner.reset(cStream.ReadPointer());
    // Asked after the read, since damage shows up only while the content is being read.
    if (pValid)
        *pValid = cStream.IsValid();
    return dynamic_cast<TextureChannel *>(pOwner.get());
}

} // namespace

TEST(TextureChannelRecord, AStackIsWrittenAndReadBack)
{
    SavedStack cSaved;
    {
        // The inner scope destroys the original stack before the file is read, so the checks below
        // can only see what the file held.
        PaintChannelFixture c;
        TextureSet *pL1 = c.Add(QStringLiteral("L1"));
        c.AddMask(pL1, QStringLiteral("A"));
        TextureSet *pB = c.AddMask(pL1, QStringLiteral("B"));
        TextureSet *pL2 = c.Add(QStringLiteral("L2"));
        c.AddMask(pL2, QStringLiteral("C"));
        // The two layers get different values, so a mix-up of their records would show. L2 keeps
        // its initial transparency, which is expected back as 1.
        pL1->SetBlendMode(12);
        pL1->SetTransparency(0.25f);
        pL1->AltChannelName().SetValue(QStringLiteral("Normal map"), Attribute::tfSilent);
        pL2->SetBlendMode(3);
        // Making a mask active covers more than a layer would: the active child, the layer above
        // it and that layer's own mask index all have to be restored.
        c.m_pChannel->SetActiveLayer(pB);
        c.m_pChannel->SetRenderMode(1);
        // Takes the fixture's material off the channel before it is written.
        c.m_pChannel->SetMaterial(nullptr);
        XStream cStream;
        cStream.Open(cSaved.m_sFile, true);
        cStream.WritePointer(c.m_pChannel);
        ASSERT_TRUE(cStream.Close());
    }
    std::unique_ptr<Node> pOwner;
    bool bValid = false;
    TextureChannel *pChannel = ReadChannel(cSaved.m_sFile, pOwner, &bValid);
    ASSERT_TRUE(pChannel);
    EXPECT_TRUE(bValid);
    // The base layer counts too: base, L1 and L2.
    ASSERT_EQ(pChannel->LayerCount(), 3u);
    auto *pL1 = dynamic_cast<TextureSet *>(pChannel->Layer(1));
    auto *pL2 = dynamic_cast<TextureSet *>(pChannel->Layer(2));
    ASSERT_TRUE(pL1 && pL2);
    EXPECT_EQ(pChannel->Name(), QStringLiteral("Color"));
    EXPECT_EQ(pChannel->RenderMode(), 1u);
    EXPECT_EQ(pL1->Node::Name(), QStringLiteral("L1"));
    EXPECT_EQ(pL1->BlendMode(), 12);
    // 0.25 has an exact binary form, so the float can be compared without a tolerance.
    EXPECT_EQ(pL1->Transparency(), 0.25f);
    EXPECT_EQ(pL1->AltChannelName().Value(), QStringLiteral("Normal map"));
    EXPECT_EQ(pL2->BlendMode(), 3);
    EXPECT_EQ(pL2->Transparency(), 1.0f);
    for (unsigned i = 0; i < 3; ++i)
    {
        auto *pLayer = dynamic_cast<TextureSet *>(pChannel->Layer(i));
        // Layers have usage 0 and masks usage 1, but both name the channel as their container. A
        // mask's parent, in contrast, is its layer.
        EXPECT_EQ(pLayer->Container(), pChannel);
        EXPECT_EQ(int(pLayer->Usage()), 0);
    }
    ASSERT_EQ(pL1->Masks().ItemCount(), 2u);
    ASSERT_EQ(pL2->Masks().ItemCount(), 1u);
    EXPECT_EQ(pL1->Masks()[0]->Node::Name(), QStringLiteral("A"));
    EXPECT_EQ(pL1->Masks()[1]->Node::Name(), QStringLiteral("B"));
    EXPECT_EQ(pL1->Masks()[1]->Parent(), pL1);
    EXPECT_EQ(int(pL1->Masks()[1]->Usage()), 1);
    EXPECT_EQ(pL1->Masks()[1]->Container(), pChannel);
    // Mask B is second in L1, and L1 is second in the stack, so both indices are 1, though they
    // count different things.
    EXPECT_EQ(pL1->ActiveMaskIndex(), 1u);
    EXPECT_EQ(pChannel->ActiveLayer(), pL1->Masks()[1]);
    EXPECT_EQ(pChannel->ActiveTopLayer(), pL1);
    EXPECT_EQ(pChannel->ActiveIndex(), 1u);
    // A channel just read still has its mixing to do.
    EXPECT_TRUE(pChannel->NeedsRemix());
    EXPECT_NO_THROW(pChannel->CheckValidity());
}

TEST(TextureSetRecord, OldRecordsMapTheirBlendCodes)
{
    // Old class versions store a code of their own: 1, 2, 3 and 4 become the modes 3, 10, 8 and
    // 12, and other codes such as 7 become 0. The record of class version 3 holds the mode itself,
    // so there 7 stays 7.
    struct Case
    {
        int m_iClassVersion;
        int32_t m_iCode;
        int m_iMode;
    };
    for (const Case &c : {Case{0, 1, 3}, Case{0, 2, 10}, Case{1, 3, 8}, Case{1, 4, 12}, Case{0, 7, 0}, Case{1, 0, 0},
                          Case{3, 7, 7}})
    {
        SCOPED_TRACE(testing::Message() << "class version " << c.m_iClassVersion << ", code " << c.m_iCode);
        // Any file version from 332 on would do, as older ones hold no record at all. The layout
        // is chosen by the class version set next.
        RecordStream cStream(400);
        cStream.m_mClassVersions[TextureSet::StaticClass()] = c.m_iClassVersion;
        WriteOldLayer(cStream, c.m_iClassVersion, c.m_iCode, 0.5f);
        cStream.StartReading();
        TextureSet cLayer;
        cLayer.Initialize();
        cLayer.Serialize(cStream);
        EXPECT_EQ(cLayer.BlendMode(), c.m_iMode);
        EXPECT_EQ(cLayer.Transparency(), 0.5f);
        EXPECT_EQ(cLayer.AltChannelName().Value(), c.m_iClassVersion >= 1 ? QStringLiteral("Height") : QString());
        // Bytes left over would mean that the reader took a shorter layout than the one written
        // for this class version.
        EXPECT_EQ(cStream.m_iRead, cStream.m_aBytes.size()) << "the whole record is read";
    }
}

TEST(TextureChannelRecord, OldRecordsRestoreTheActiveLayer)
{
    // Version 0 holds no reference to the active child, and layer 1 becomes active. Version 1 adds
    // one; here it names layer 2 while the number stored before it is 1, and the reference wins.
    struct Case
    {
        int m_iClassVersion;
        unsigned m_iActiveChild; ///< the layer the record names as active child (version 1)
        unsigned m_iExpected;
    };
    for (const Case &c : {Case{0, 2, 1}, Case{1, 2, 2}})
    {
        SCOPED_TRACE(c.m_iClassVersion);
        TextureChannel cChannel;
        cChannel.Initialize();
        RecordStream cStream(400);
        cStream.m_mClassVersions[TextureChannel::StaticClass()] = c.m_iClassVersion;
        // The layers lie inside the channel's record, so their class version has to match the 0
        // passed to WriteOldLayer below.
        cStream.m_mClassVersions[TextureSet::StaticClass()] = 0;
        // Just the base class part is written by the class itself; the rest of the old channel
        // record is put together by hand.
        cChannel.LayerContainer::Serialize(cStream);
        // The 3 is the number of layer records that follow.
        cStream << uint32_t(1) << uint32_t(3);
        for (int i = 0; i < 3; ++i)
            WriteOldLayer(cStream, 0, 0, 1.0f);
        // Old records hold a pool for the composite after the layers; it has to be there for the
        // values behind it to be found.
        KalvexTexturePool cComposite;
        cComposite.Initialize();
        cComposite.Serialize(cStream);
        cStream << uint32_t(1);
        // The function looks the layer up while the channel is being read, when its layers are
        // already there. Fetching the pointer here would find a channel that still has only its
        // base layer.
        if (c.m_iClassVersion == 1)
            cStream.ArmReference([&] { return dynamic_cast<TextureSet *>(cChannel.Layer(c.m_iActiveChild)); });
        cStream.StartReading();
        cChannel.Serialize(cStream);
        EXPECT_EQ(cStream.m_iRead, cStream.m_aBytes.size());
        // The three layers read replace the base layer that a new channel starts with; otherwise
        // there would be four.
        ASSERT_EQ(cChannel.LayerCount(), 3u);
        EXPECT_EQ(cChannel.RenderMode(), 1u);
        EXPECT_EQ(cChannel.ActiveLayer(), cChannel.Layer(c.m_iExpected));
        EXPECT_EQ(cChannel.ActiveIndex(), c.m_iExpected);
        EXPECT_NO_THROW(cChannel.CheckValidity());
    }
}

TEST(TextureChannelRecord, StreamsOlderThan332HoldNothing)
{
    RecordStream cStream(331);
    // The bytes are no valid record, so a read that was not skipped would move the position or
    // upset the stack.
    cStream.m_aBytes = QByteArray(64, '\x7f');
    cStream.StartReading();
    TextureChannel cChannel;
    cChannel.Initialize();
    cChannel.Serialize(cStream);
    TextureSet cLayer;
    cLayer.Initialize();
    cLayer.Serialize(cStream);
    EXPECT_EQ(cStream.m_iRead, 0);
    EXPECT_EQ(cChannel.LayerCount(), 1u);
}

// A count beyond the bytes left is corrupt and leaves the stack with its base layer; a
// reference to no node is dropped with one log line.
TEST(TextureChannelRecord, DamagedRecordsKeepTheStackSound)
{
    SavedStack cSaved;
    const QByteArray aMarker("MARKER-CHANNEL");
    {
        PaintChannelFixture c;
        c.Add(QStringLiteral("L1"));
        c.Add(QStringLiteral("L2"));
        // An unusual name makes the place of the channel's record easy to find in the saved bytes.
        c.m_pChannel->SetName(QString::fromLatin1(aMarker));
        c.m_pChannel->SetMaterial(nullptr);
        XStream cStream;
        cStream.Open(cSaved.m_sFile, true);
        cStream.WritePointer(c.m_pChannel);
        ASSERT_TRUE(cStream.Close());
    }
    QFile cFile(cSaved.m_sFile);
    ASSERT_TRUE(cFile.open(QIODevice::ReadOnly));
    const QByteArray aGood = cFile.readAll();
    cFile.close();
    // The channel's own name string is the one followed by its layer count.
    qsizetype iCount = -1;
    // The name can occur more than once. The place looked for is the first one followed by the
    // number 3, for the base, L1 and L2. The number is copied out because it may lie at any
    // alignment.
    for (qsizetype i = aGood.indexOf(aMarker); i >= 0 && iCount < 0; i = aGood.indexOf(aMarker, i + 1))
    {
        uint32_t iValue = 0;
        std::memcpy(&iValue, aGood.constData() + i + aMarker.size(), 4);
        if (iValue == 3)
            iCount = i + aMarker.size();
    }
    ASSERT_GT(iCount, 0);
    // Each call starts from the sound bytes, so damage from one block does not carry over to the
    // next. Four bytes replace four, which keeps every later offset valid.
    auto Patch = [&](qsizetype iAt, uint32_t iValue) {
        QByteArray aBad = aGood;
        aBad.replace(iAt, 4, reinterpret_cast<const char *>(&iValue), 4);
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cFile.write(aBad);
        cFile.close();
    };
    {
        // More than two billion layers cannot fit into the bytes that follow.
        Patch(iCount, 0x7fffffffu);
        LogCapture cLog;
        std::unique_ptr<Node> pOwner;
        // Starts as true so that the false expected below must come from the stream.
        bool bValid = true;
        TextureChannel *pChannel = ReadChannel(cSaved.m_sFile, pOwner, &bValid);
        EXPECT_FALSE(bValid);
        // Either outcome is accepted, no channel or a channel, but a channel that is returned must
        // still have a layer.
        if (pChannel)
        {
            EXPECT_GE(pChannel->LayerCount(), 1u);
        }
        EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Corrupt content found"))) << cLog.Text().toStdString();
    }
    {
        // The count takes four bytes and the first reference another four, so this hits the
        // reference to L1. L1 is dropped, and L2 moves down from index 2 to index 1.
        Patch(iCount + 4 + 4, 0xffffffffu); // the second layer's reference
        LogCapture cLog;
        std::unique_ptr<Node> pOwner;
        TextureChannel *pChannel = ReadChannel(cSaved.m_sFile, pOwner);
        ASSERT_TRUE(pChannel);
        ASSERT_EQ(pChannel->LayerCount(), 2u);
        EXPECT_EQ(pChannel->Layer(1)->Node::Name(), QStringLiteral("L2"));
        EXPECT_EQ(cLog.Text().count(QStringLiteral("is missing and was dropped")), 1) << cLog.Text().toStdString();
    }
}

namespace {

/// The paint stacks of the channels in the tree below the node: per layer its name, blend
/// mode, transparency, usage and masks, and the active child, after the scene's own tree.
QString PaintSignature(const Node &cRoot)
{
    // The function is called for nodes of any class and adds text for channels only. In the test
    // below, L2 gives the line " L2 3 1 0 []": mode 3, full transparency value 1, usage 0 and no
    // masks.
    return SceneSignatureWith(cRoot, [](const TreeNode &cNode, QString &sText) {
        const auto *pChannel = dynamic_cast<const TextureChannel *>(&cNode);
        if (!pChannel)
            return;
        sText += QStringLiteral("channel %1 active %2\n").arg(pChannel->Node::Name()).arg(pChannel->ActiveIndex());
        for (unsigned i = 0; i < pChannel->LayerCount(); ++i)
        {
            auto *pLayer = dynamic_cast<TextureSet *>(pChannel->Layer(i));
            sText += QStringLiteral(" %1 %2 %3 %4 [")
                         .arg(pLayer->Node::Name())
                         .arg(pLayer->BlendMode())
                         .arg(double(pLayer->Transparency()))
                         .arg(int(pLayer->Usage()));
            for (const TextureSet *pMask : pLayer->Masks())
                sText += pMask->Node::Name() + QLatin1Char(' ');
            sText += QStringLiteral("]\n");
        }
        // The index in the first line names only the top layer. With a mask active, this line
        // tells which one, so a file that loses the mask gives another signature.
        if (const Layer *pActive = pChannel->ActiveLayer())
            sText += QStringLiteral(" active child %1\n").arg(pActive->Node::Name());
    });
}

} // namespace

// A scene whose channel has a base layer, a layer with two masks and one more layer: every
// damage to the file's structure fails with a message, freeing each node once, or reads the
// same stacks.
TEST(TextureChannelRecord, EveryStructuralMutationOfAPaintedSceneFailsOrReadsTheSameStack)
{
    CurrentSceneFixture f;
    AddNamedGeometry(f.Scene(), Grid(2, 2), QStringLiteral("Body"));
    // Created through its class description by name, without the fixture that the other tests use,
    // because the channel is to become part of the scene.
    auto *pChannel = dynamic_cast<TextureChannel *>(ClassDesc::ByName(QStringLiteral("TextureChannel"))->CreateInstances(1));
    ASSERT_NE(pChannel, nullptr);
    pChannel->SetName(QStringLiteral("Color"));
    // CreateLayer already puts the new layer on top of the stack, so it only needs its name.
    const auto AddLayer = [&](const QString &sName) {
        auto *pLayer = dynamic_cast<TextureSet *>(pChannel->CreateLayer());
        pLayer->SetName(sName);
        return pLayer;
    };
    TextureSet *pL1 = AddLayer(QStringLiteral("L1"));
    TextureSet *pB = nullptr;
    for (const char *pName : {"A", "B"})
    {
        pB = new TextureSet(pChannel);
        pB->Initialize();
        pB->SetName(QString::fromLatin1(pName));
        pL1->AddChild(pB);
        // The enum keyword is needed because Usage is also the name of a method.
        pB->SetUsage(static_cast<enum TexturePool::Usage>(1));
    }
    AddLayer(QStringLiteral("L2"))->SetBlendMode(3);
    pL1->SetTransparency(0.25f);
    // After the loop pB is the last mask made, B, so the saved scene holds an active mask and not
    // just an active layer.
    pChannel->SetActiveLayer(pB);
    f.Scene().AddChild(pChannel);
    const QByteArray aSound = SavedSceneBytes(f.Scene(), f.Path(QStringLiteral("painted.kvx")));
    // The mutants are made from these bytes, so an empty file would leave nothing to test.
    ASSERT_FALSE(aSound.isEmpty());
    EXPECT_GT(ExpectEveryMutantFailsOrReadsTheSame(aSound, PaintSignature), 0);
}
