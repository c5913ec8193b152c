/*
 * Checks the registry of class descriptors: lookup by name, ancestry, object creation, template
 * file names and the choice of a preferred descendant. Constructing a descriptor puts it on a
 * process-wide list, and the newest entry wins among equal names or priorities. Registrations
 * outlive the test that made them, so the tests use names of their own to stay independent of each
 * other.
 */
#include "Node.h"
#include "Template.h"

#include <gtest/gtest.h>

#include <climits>

using namespace kalvex;

namespace {

// Sets a flag in Initialize(), which lets the factory test tell an initialised object from one
// that was merely constructed.
class Probe : public virtual Node
{
    KALVEX_DECLARE_CLASS(Probe)

public:
    void Initialize() override { m_bInitialized = true; }
    bool m_bInitialized = false;
};

} // namespace

ClassDesc Probe::s_cMyClass(Node::StaticClass(), Node::StaticClass(), "ProbeNode", "Probe Node", &Probe::CreateInstances, 0, 0);

namespace {

// Descriptors stay on the registry for the whole process, so tests keep theirs alive.
const ClassDesc *Register(const ClassDesc *pParent, const char *pName, int iPriority = 0, const ClassDesc *pSecond = nullptr)
{
    // Repeating the parent as second parent means single inheritance; Parent(1) of such a
    // descriptor is null.
    return new ClassDesc(pParent, pSecond ? pSecond : pParent, pName, pName, &Probe::CreateInstances, iPriority, 0);
}

} // namespace

TEST(ClassDesc, ByNameIsExactAndPrefersTheNewest)
{
    const ClassDesc *pFirst = Register(Node::StaticClass(), "TwinName");
    const ClassDesc *pSecond = Register(Node::StaticClass(), "TwinName");
    EXPECT_NE(pFirst, pSecond);
    EXPECT_EQ(ClassDesc::ByName("TwinName"), pSecond);
    EXPECT_EQ(ClassDesc::ByName("Node"), Node::StaticClass());
    EXPECT_EQ(ClassDesc::ByName("node"), nullptr);
    EXPECT_EQ(ClassDesc::ByName("NoSuchClass"), nullptr);
}

TEST(ClassDesc, LegacyScalerNameFindsTheLatticerOnly)
{
    // A class registered under this very name is still not found. The lookup looks for
    // "KalvexLatticer" instead and succeeds once that one exists.
    Register(Node::StaticClass(), "KalvexScaler");
    EXPECT_EQ(ClassDesc::ByName("KalvexScaler"), nullptr);
    const ClassDesc *pLatticer = Register(Node::StaticClass(), "KalvexLatticer");
    EXPECT_EQ(ClassDesc::ByName("KalvexScaler"), pLatticer);
}

TEST(ClassDesc, ParentsAndDerivation)
{
    const ClassDesc *pA = Register(Node::StaticClass(), "DerivA");
    const ClassDesc *pB = Register(Node::StaticClass(), "DerivB");
    const ClassDesc *pAB = Register(pA, "DerivAB", 0, pB);
    const ClassDesc *pTwice = Register(pA, "DerivTwice");
    EXPECT_EQ(pTwice->Parent(0), pA);
    EXPECT_EQ(pTwice->Parent(1), nullptr);
    EXPECT_EQ(pAB->Parent(1), pB);
    // A class counts as derived from itself, from both parents and from their common ancestor.
    for (const ClassDesc *pAncestor : {pAB, pA, pB, Node::StaticClass()})
        EXPECT_TRUE(pAB->IsDerivedFrom(pAncestor)) << pAncestor->Name().toStdString();
    EXPECT_FALSE(pA->IsDerivedFrom(pB));
    EXPECT_FALSE(pA->IsDerivedFrom(nullptr));
}

TEST(ClassDesc, FactoryCreatesInitialisedObjects)
{
    // Node's own descriptor creates nothing and returns null.
    EXPECT_EQ(Node::StaticClass()->CreateInstances(1), nullptr);
    // The count does not multiply objects: 0 and 1 both give one, which the caller must delete.
    for (int iCount : {0, 1})
    {
        Node *pNode = Probe::StaticClass()->CreateInstances(iCount);
        // Node is a virtual base of Probe, so a static_cast down to it would not compile.
        auto *pProbe = dynamic_cast<Probe *>(pNode);
        ASSERT_NE(pProbe, nullptr);
        EXPECT_TRUE(pProbe->m_bInitialized);
        delete pNode;
    }
}

TEST(ClassDesc, TemplateFileUsesTheShortName)
{
    const ClassDesc *pQualified = Register(Node::StaticClass(), "kalvex::ShortNamed");
    const ClassDesc *pBare = Register(Node::StaticClass(), "ShortNamed");
    const ClassDesc *pLeading = Register(Node::StaticClass(), ":Leading");
    // The part up to "::" is left out, so the qualified and the bare class share one template
    // file. A single leading colon is no qualifier and stays in the name.
    EXPECT_EQ(pQualified->ClassTemplate()->FileName(), "Templates/ShortNamed.xml");
    EXPECT_EQ(pBare->ClassTemplate()->FileName(), "Templates/ShortNamed.xml");
    EXPECT_EQ(pLeading->ClassTemplate()->FileName(), "Templates/:Leading.xml");
    // The copy takes over the link to the next entry but does not become the head of the list,
    // where a local object would dangle after the test.
    const ClassDesc cCopy(*pBare);
    EXPECT_EQ(cCopy.Name(), "ShortNamed");
    EXPECT_EQ(cCopy.Next(), pBare->Next());
    EXPECT_NE(ClassDesc::First(), &cCopy);
}

TEST(ClassDesc, PreferredDescendantByPriorityThenNewest)
{
    // INT_MIN keeps the base itself out of the choice. Priority 5 then beats 1, although the class
    // with 1 was registered later.
    const ClassDesc *pBase = Register(Node::StaticClass(), "PrefBase", INT_MIN);
    const ClassDesc *pHigh = Register(pBase, "PrefHigh", 5);
    Register(pBase, "PrefLowNewer", 1);
    EXPECT_EQ(PreferredDescendant(pBase), pHigh);

    const ClassDesc *pEqualBase = Register(Node::StaticClass(), "EqualBase", 0);
    Register(pEqualBase, "EqualOld", 0);
    const ClassDesc *pEqualNew = Register(pEqualBase, "EqualNew", 0);
    EXPECT_EQ(PreferredDescendant(pEqualBase), pEqualNew);

    // Every candidate here has priority INT_MIN, which is never chosen, so the result is null and
    // creating an instance has to raise an error.
    const ClassDesc *pLonely = Register(Node::StaticClass(), "LonelyBase", INT_MIN);
    Register(pLonely, "NeverChosen", INT_MIN);
    EXPECT_EQ(PreferredDescendant(pLonely), nullptr);
    try
    {
        CreateClassInstance(pLonely);
        ADD_FAILURE() << "no error raised";
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Code(), Error::ecGeneral);
        EXPECT_STREQ(pError->Function(), "kalvex::Kernel::CreateClassInstance");
        EXPECT_EQ(pError->Message(), "No preferred descendant class found for LonelyBase");
        pError->Discard();
    }
}
