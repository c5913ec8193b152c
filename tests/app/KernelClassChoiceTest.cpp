// The kernel's choice of the preferred class, image loading by trying every image class, and
// empty meshes.
#include "ClassDesc.h"
#include "Error.h"
#include "Image.h"
#include "Kernel.h"
#include "SubdivisionLevel.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <vector>

using namespace kalvex;

namespace {

// A node that tells which row of a case made it.
class ChoiceProbe : public virtual Node
{
public:
    explicit ChoiceProbe(int iRow) : m_iRow(iRow) {}
    int m_iRow;
};

template <int N>
Node *MakeProbe(unsigned)
{
    auto *pProbe = new ChoiceProbe(N);
    pProbe->Initialize();
    return pProbe;
}

constexpr ClassDesc::Factory s_aProbeFactories[] = {&MakeProbe<0>, &MakeProbe<1>, &MakeProbe<2>};

int LiveNodeTotal()
{
    int iCount = 0;
    for (const Node *pNode = Node::First(); pNode; pNode = pNode->Next())
        ++iCount;
    return iCount;
}

// Image classes that read nothing, read files named "*.good", or fail in a way that is no
// read failure for files named "*.strange".
class RefusingImage : public Image
{
public:
    void Load(const QString &, int) override
    {
        throw new Error(QStringLiteral("cannot read"), Error::ecGeneral, "RefusingImage::Load", __FILE__, __LINE__);
    }
};

class ReadingImage : public Image
{
public:
    void Load(const QString &sFileName, int) override
    {
        if (!sFileName.endsWith(QLatin1String(".good")))
            throw new Error(QStringLiteral("not mine"), Error::ecGeneral, "ReadingImage::Load", __FILE__, __LINE__);
    }
};

class StrangeImage : public RefusingImage
{
public:
    void Load(const QString &sFileName, int iFlags) override
    {
        if (sFileName.endsWith(QLatin1String(".strange")))
            throw std::runtime_error("strange");
        RefusingImage::Load(sFileName, iFlags);
    }
};

template <class T>
Node *MakeImage(unsigned)
{
    auto *pImage = new T();
    pImage->Initialize();
    return pImage;
}

} // namespace

TEST(KernelClassChoice, HighestVersionWinsAndTheNewestAmongEquals)
{
    // Row 0 is the base, registered first; the others derive from it, in registration order.
    struct ClassRow
    {
        int iVersion;
        bool bFactory;
    };
    const struct
    {
        const char *pCase;
        std::vector<ClassRow> aRows;
        int iChosen; ///< row expected, -1 for none
    } aCases[] = {
        {"OneThenTwo", {{0, true}, {1, true}, {2, true}}, 2},
        {"TwoThenOne", {{0, true}, {2, true}, {1, true}}, 1},
        {"EqualVersions", {{0, true}, {0, true}, {0, true}}, 2},
        {"BaseAlone", {{0, true}}, 0},
        {"LowestVersionAlone", {{INT_MIN, true}}, -1},
        {"ChosenWithoutFactory", {{0, true}, {1, false}}, 1},
    };
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.pCase);
        const QString sBase = QStringLiteral("ChoiceBase%1").arg(QLatin1String(cCase.pCase));
        // Descriptors stay registered for the process, under names no other test uses.
        std::vector<const ClassDesc *> aClasses;
        for (size_t i = 0; i < cCase.aRows.size(); ++i)
        {
            const ClassDesc *pParent = i ? aClasses[0] : Node::StaticClass();
            const QString sName = i ? QStringLiteral("%1_%2").arg(sBase).arg(i) : sBase;
            aClasses.push_back(new ClassDesc(pParent, pParent, sName, sName,
                                             cCase.aRows[i].bFactory ? s_aProbeFactories[i] : nullptr,
                                             cCase.aRows[i].iVersion, 0));
        }
        if (cCase.iChosen < 0)
        {
            EXPECT_EQ(Kernel()->PreferredDescendant(aClasses[0]), nullptr);
            try
            {
                Kernel()->CreateClassInstance(aClasses[0]);
                ADD_FAILURE() << "nothing thrown";
            }
            catch (Error *pError)
            {
                EXPECT_EQ(pError->Code(), Error::ecGeneral);
                EXPECT_EQ(pError->Message(), QStringLiteral("No preferred descendant class found for %1").arg(sBase));
                EXPECT_STREQ(pError->Function(), "kalvex::Kernel::CreateClassInstance");
                EXPECT_NE(pError->File(), nullptr);
                EXPECT_NE(pError->Line(), 0u);
                pError->Discard();
            }
            continue;
        }
        EXPECT_EQ(Kernel()->PreferredDescendant(aClasses[0]), aClasses[size_t(cCase.iChosen)]);
        Node *pNode = Kernel()->CreateClassInstance(aClasses[0]);
        if (!cCase.aRows[size_t(cCase.iChosen)].bFactory)
        {
            EXPECT_EQ(pNode, nullptr);
            continue;
        }
        auto *pProbe = dynamic_cast<ChoiceProbe *>(pNode);
        ASSERT_NE(pProbe, nullptr);
        EXPECT_EQ(pProbe->m_iRow, cCase.iChosen);
        delete pNode;
    }
}

TEST(KernelLoadImage, FirstClassThatReadsTheFileWinsAndFailuresLeaveNothing)
{
    // Met in the walk from the newest: the strange class, the refusing one, the reader.
    // Version -1 keeps the framework's own image class the preferred one for other tests.
    auto Register = [](const char *pName, ClassDesc::Factory pFactory) {
        new ClassDesc(Image::StaticClass(), Image::StaticClass(), pName, pName, pFactory, -1, 0);
    };
    Register("LoadTestReadingImage", &MakeImage<ReadingImage>);
    Register("LoadTestRefusingImage", &MakeImage<RefusingImage>);
    Register("LoadTestStrangeImage", &MakeImage<StrangeImage>);

    const int iNodes = LiveNodeTotal();
    test::LogCapture cLog;
    Image *pImage = Kernel()->LoadImage(QStringLiteral("stamp.good"));
    EXPECT_NE(dynamic_cast<ReadingImage *>(pImage), nullptr);
    delete pImage;

    // No class reads it: null, silently, and every instance tried is gone.
    EXPECT_EQ(Kernel()->LoadImage(QStringLiteral("stamp.bad")), nullptr);
    EXPECT_EQ(cLog.Text(), QString());
    EXPECT_EQ(LiveNodeTotal(), iNodes);

    // A failure that is no read failure reaches the caller, and leaks nothing either.
    EXPECT_THROW(Kernel()->LoadImage(QStringLiteral("stamp.strange")), std::runtime_error);
    EXPECT_EQ(LiveNodeTotal(), iNodes);
}

TEST(KernelCreateMesh, QuadsOnlyForTypeOne)
{
    const struct
    {
        int iType;
        Topology::FaceType eExpected;
    } aCases[] = {{1, Topology::typeQuad}, {0, Topology::typeTriangle}, {2, Topology::typeTriangle}, {-1, Topology::typeTriangle}};
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.iType);
        Mesh *pMesh = Kernel()->CreateMesh(Topology::FaceType(cCase.iType));
        ASSERT_NE(pMesh, nullptr);
        EXPECT_EQ(pMesh->Type(), cCase.eExpected);
        EXPECT_EQ(pMesh->FaceCount(), 0u);
        auto *pLevel = dynamic_cast<SubdivisionLevel *>(pMesh);
        ASSERT_NE(pLevel, nullptr);
        EXPECT_EQ(pLevel->Geometry(), nullptr);
        delete pMesh;
    }
}
