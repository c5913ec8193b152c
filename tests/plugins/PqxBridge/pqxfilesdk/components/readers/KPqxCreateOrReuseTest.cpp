// The object of a record: cloned from its reference, that reference itself, or
// new, with the class template applied; and the class of an object type,
// registered when none stands for it.
#include "DefinitionsFixture.h"

#include "core/objects/KPqxObjectOf.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMesh.h"
#include "readers/KPqxClassTemplates.h"
#include "readers/KPqxObjectClassLookup.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNull.h"

namespace pqxsdk_2012_0::test {
namespace {

/// A mesh whose clones are not meshes.
class OddCloneMesh : public KPqxObjectOf<OddCloneMesh, KPqxMesh>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
    // Ignores both arguments and answers with a KPqxNull of the same manager, so the clone fails
    // the mesh type test. The readers are then expected to drop it, and the instance count of
    // KPqxNull shows whether they also destroyed it.
    KPqxObject *Clone(int, KPqxObject *) const override { return KPqxNull::Create(GetPqxSdkManager(), "odd"); }

protected:
    ~OddCloneMesh() override = default;
    template <typename T> friend void KPqxDelete(T *);
};

class PqxCreateOrReuse : public DefinitionsFixture
{
protected:
    // Registers the odd mesh as a child of KPqxMesh, so that its objects pass
    // Is(KPqxMesh::ClassId), and puts one mesh template into the map that the tests hand to the
    // readers.
    PqxCreateOrReuse()
    {
        OddCloneMesh::ClassId = mManager->RegisterClass("OddCloneMesh", KPqxMesh::ClassId, OddCloneMesh::Allocate);
        // Every new mesh takes the template's "Smoothness"-free marker: a user
        // property.
        KPqxObject *lTemplate = KPqxClassTemplates::CreateTemplate(*mManager, KPqxMesh::ClassId);
        const double lMarker = 2.5;
        // The property does not belong to the mesh class, so finding it on an object shows that
        // the template was applied to it.
        KPqxProperty::CreateOnObject(lTemplate, DTNumber, "TemplateMarker").Set(&lMarker, ePqxDouble);
        KPqxClassTemplates::Adopt(mTemplates, lTemplate, true);
    }
    // The templates go first, while the classes they are made of are still registered. The static
    // ClassId outlives the fixture, so it is reset at the end and does not name an unregistered
    // class; the next constructor sets it again.
    ~PqxCreateOrReuse() override
    {
        KPqxClassTemplates::Destroy(mTemplates);
        for (const KPqxClassId &lClass : mRegistered)
            mManager->UnregisterClass(lClass);
        mManager->UnregisterClass(OddCloneMesh::ClassId);
        OddCloneMesh::ClassId = KPqxClassId();
    }

    // A null object counts as not templated, so a failed creation shows up as a failed expectation
    // and not as a crash.
    static bool Templated(const KPqxObject *pObject)
    {
        return pObject && pObject->FindProperty("TemplateMarker").IsValid();
    }

    KPqxClassTemplateMap mTemplates;
    // Classes that a test registers and leaves in place; the destructor unregisters them. A test
    // that unregisters its class itself must not add it here.
    std::vector<KPqxClassId> mRegistered;
};

TEST_F(PqxCreateOrReuse, TheReferenceDecidesBetweenCloneItselfAndNew)
{
    KPqxMesh *lLoaded = KPqxMesh::Create(mManager, "loaded");
    KPqxMesh *lUnloadable = KPqxMesh::Create(mManager, "unloadable");
    // Clears just the content-loaded bit and keeps the other flags as Create set them, which is
    // what tells this reference apart from the loaded one.
    lUnloadable->SetAllObjectFlags(lUnloadable->GetAllObjectFlags() & ~uint32_t(KPqxObject::eContentLoaded));
    KPqxNode *lOther = KPqxNode::Create(mManager, "other");
    KPqxObject *lOdd = mManager->CreateObject(OddCloneMesh::ClassId, "odd mesh");
    ASSERT_TRUE(lOdd && lOdd->Is(KPqxMesh::ClassId));
    enum Expect
    {
        eNew,
        eClone,
        eItself
    };
    struct Row
    {
        const char *mCase;
        KPqxObject *mReference;
        Expect mExpect;
    };
    // The outcome depends on the reference alone: none, another class, or a clone of the wrong
    // class each lead to a new mesh, a loaded mesh is cloned, and a mesh without loaded content is
    // handed back itself.
    const Row cRows[] = {
        {"no reference", nullptr, eNew},         {"a loaded mesh", lLoaded, eClone},
        {"another class", lOther, eNew},         {"content that cannot be loaded", lUnloadable, eItself},
        {"a clone that is no mesh", lOdd, eNew},
    };
    // Both readers get the same references, so the version 7 round must leave them usable for the
    // version 6 round.
    for (const bool lVersion7 : {true, false})
        for (const Row &lRow : cRows) {
            SCOPED_TRACE(std::string(lRow.mCase) + (lVersion7 ? " 7" : " 6"));
            // Taken before the call: with the odd mesh a KPqxNull appears during the call, and the
            // count must be back at this value afterwards.
            const int lNulls = KPqxNull::ClassId.GetInstanceCount();
            KPqxMesh *lMesh = lVersion7
                ? KPqxReaderNative7::CreateOrReuseMesh(mManager, "record", lRow.mReference, mTemplates)
                : KPqxReaderNative6::CreateOrReuseMesh(mManager, "record", lRow.mReference, mTemplates);
            ASSERT_NE(lMesh, nullptr);
            EXPECT_TRUE(lMesh->Is(KPqxMesh::ClassId));
            // Holds for the reused reference too, which was created without the template, so the
            // marker must be added even when no object is made.
            EXPECT_TRUE(Templated(lMesh));
            EXPECT_EQ(KPqxNull::ClassId.GetInstanceCount(), lNulls) << "a dropped clone is destroyed";
            switch (lRow.mExpect) {
            case eItself:
                EXPECT_EQ(lMesh, lRow.mReference);
                break;
            case eClone:
            case eNew:
                EXPECT_NE(lMesh, lRow.mReference);
                EXPECT_EQ(std::string(lMesh->GetName()), "record");
                EXPECT_EQ(std::string(lMesh->GetInitialName()), "record");
                // For the odd mesh this shows that the replacement is a plain mesh and not another
                // OddCloneMesh.
                EXPECT_EQ(lMesh->GetRuntimeClassId(), KPqxMesh::ClassId);
                break;
            }
        }
}

TEST_F(PqxCreateOrReuse, ATextureClassNameMustDeriveFromTheFileTexture)
{
    for (const bool lDerives : {true, false}) {
        SCOPED_TRACE(lDerives ? "file texture" : "null");
        // Both passes register the same name, first below the file texture and then below
        // KPqxNull. The unregistering at the end of the first pass is what makes the name free for
        // the second.
        const KPqxClassId lClass = lDerives
            ? mManager->RegisterClass("ORVTTextureDefinition", KPqxFileTexture::ClassId, KPqxFileTexture::Allocate)
            : mManager->RegisterClass("ORVTTextureDefinition", KPqxNull::ClassId, KPqxNull::Allocate);
        ASSERT_EQ(mManager->FindClass("ORVTTextureDefinition"), lClass);
        // Counted after the registration and before the call, so that an object made of the wrong
        // class and not destroyed would leave the count one higher.
        const int lObjects = mManager->GetObjectCount();
        KPqxFileTexture *lTexture =
            KPqxReaderNative7::CreateOrReuseFileTexture(mManager, "tex", nullptr, mTemplates, "ORVTTextureDefinition");
        if (lDerives) {
            ASSERT_NE(lTexture, nullptr);
            EXPECT_EQ(lTexture->GetRuntimeClassId(), lClass);
        } else {
            EXPECT_EQ(lTexture, nullptr);
            EXPECT_EQ(mManager->GetObjectCount(), lObjects) << "the object of the other class is destroyed";
        }
        // The texture has to go before its class is unregistered; in the second pass there is no
        // texture to destroy.
        if (lTexture)
            lTexture->Destroy();
        EXPECT_TRUE(mManager->UnregisterClass(lClass));
    }
    // Without such a class the texture is the file texture's own.
    KPqxFileTexture *lPlain =
        KPqxReaderNative6::CreateOrReuseFileTexture(mManager, "tex", nullptr, mTemplates, "ORVTTextureDefinition");
    ASSERT_NE(lPlain, nullptr);
    EXPECT_EQ(lPlain->GetRuntimeClassId(), KPqxFileTexture::ClassId);
}

TEST_F(PqxCreateOrReuse, TheClassIdFormMakesAnyClassAndNothingForNone)
{
    KPqxObject *lNull = KPqxReaderNative7::CreateOrReuseObject(mManager, "n", nullptr, KPqxNull::ClassId, mTemplates);
    ASSERT_NE(lNull, nullptr);
    EXPECT_TRUE(lNull->Is(KPqxNull::ClassId));
    // With neither a reference nor a valid class there is nothing to decide the type, and the
    // answer is null.
    EXPECT_EQ(KPqxReaderNative6::CreateOrReuseObject(mManager, "n", nullptr, KPqxClassId(), mTemplates), nullptr);
    KPqxMesh *lLoaded = KPqxMesh::Create(mManager, "loaded");
    // The class id is invalid here as well, but the reference supplies the type: the result is a
    // clone, so a mesh, and it carries the mesh template.
    KPqxObject *lClone = KPqxReaderNative7::CreateOrReuseObject(mManager, "copy", lLoaded, KPqxClassId(), mTemplates);
    ASSERT_NE(lClone, nullptr);
    EXPECT_NE(lClone, lLoaded);
    EXPECT_TRUE(lClone->Is(KPqxMesh::ClassId));
    EXPECT_TRUE(Templated(lClone));
}

TEST_F(PqxCreateOrReuse, ObjectTypesFindTheirClassOrRegisterOne)
{
    Owned<KPqxReaderNative7> l7 = Make<KPqxReaderNative7>();
    Owned<KPqxReaderNative6> l6 = Make<KPqxReaderNative6>();
    // Without the plug-in class the procedural name goes the ordinary way (and
    // registers one).
    const KPqxClassId lOrdinary = l7->FindOrRegisterObjectClass("KPqxProceduralGeometry", "", *mManager);
    EXPECT_EQ(lOrdinary, mManager->FindClass("KPqxProceduralGeometry"));
    const KPqxClassId lProcedural =
        mManager->RegisterClass("ORVTProceduralGeometryDefinition", KPqxObject::ClassId, KPqxObject::Allocate);
    // Must stay registered for the rows below, so it is left to the destructor.
    mRegistered.push_back(lProcedural);
    struct Row
    {
        const char *mType;
        const char *mSubType;
        KPqxClassId mExpected;
    };
    // The first row repeats the type name looked up above and now gets the plug-in class, although
    // a class of the type's own name exists by then. The others are found by type and subtype
    // together, by the subtype as a class name, and by the type as a class name.
    const Row cRows[] = {
        {"KPqxProceduralGeometry", "", lProcedural},
        {"Constraint", "Aim", KPqxConstraintAim::ClassId},
        {"Foo", "KPqxNull", KPqxNull::ClassId},
        {"KPqxNull", "", KPqxNull::ClassId},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(std::string(lRow.mType) + "/" + lRow.mSubType);
        EXPECT_EQ(l7->FindOrRegisterObjectClass(lRow.mType, lRow.mSubType, *mManager), lRow.mExpected);
        EXPECT_EQ(l6->FindOrRegisterObjectClass(lRow.mType, lRow.mSubType, *mManager), lRow.mExpected);
    }
    // Taken after the rows, so that the new "Foo"/"Bar" class is the one registration counted
    // below.
    const int lClasses = mManager->GetRegisteredClassCount();
    const KPqxClassId lFooBar = l7->FindOrRegisterObjectClass("Foo", "Bar", *mManager);
    ASSERT_TRUE(lFooBar.IsValid());
    EXPECT_EQ(std::string(lFooBar.GetName()), "Foo_Bar");
    // A class made for an unknown type derives directly from KPqxObject and remembers the type and
    // subtype separately, besides the name joined from both.
    EXPECT_EQ(lFooBar.GetParent(), KPqxObject::ClassId);
    EXPECT_EQ(std::string(lFooBar.GetPqxFileTypeName()), "Foo");
    EXPECT_EQ(std::string(lFooBar.GetPqxFileSubTypeName()), "Bar");
    EXPECT_EQ(l6->FindOrRegisterObjectClass("Foo", "Bar", *mManager), lFooBar) << "found again, not registered twice";
    EXPECT_EQ(mManager->GetRegisteredClassCount(), lClasses + 1);
    KPqxObject *lFoo = KPqxReaderNative7::CreateOrReuseObject(mManager, "foo", nullptr, lFooBar, mTemplates);
    ASSERT_NE(lFoo, nullptr);
    EXPECT_EQ(lFoo->GetRuntimeClassId(), lFooBar);
    // Empty names are not refused: type, underscore and subtype are still joined, which leaves
    // just the underscore.
    EXPECT_EQ(std::string(l7->FindOrRegisterObjectClass("", "", *mManager).GetName()), "_");
}

TEST_F(PqxCreateOrReuse, ReadsRegisterABoundedNumberOfClasses)
{
    const std::string lPath = Write(PqxFixtureFile(7100), true, "limits.pqx");
    Owned<KPqxReaderNative7> lReader = Make<KPqxReaderNative7>();
    ASSERT_TRUE(lReader->FileOpen(lPath.c_str(), 0u));
    KPqxFile &lFile = *lReader->GetData()->mFile;
    // One character over the limit. It is tried first as the type and then as the subtype, since
    // each is checked.
    const std::string lLong(KPqxObjectClassLookup::cMaxNameLength + 1, 'x');
    EXPECT_FALSE(lReader->FindOrRegisterObjectClass(lLong.c_str(), "", *mManager).IsValid());
    EXPECT_EQ(lFile.GetLastErrorID(), 10);
    EXPECT_FALSE(lReader->FindOrRegisterObjectClass("Type", lLong.c_str(), *mManager).IsValid());
    // Uses up all places but one: with a limit of 4 the loop would count 3. "Last" then takes the
    // final place and "Beyond" is refused. The two overlong names above cannot have been counted,
    // or "Last" would fail too.
    for (int i = 1; i < KPqxObjectClassLookup::cMaxClasses; ++i)
        ASSERT_TRUE(mManager->CountReadRegisteredClass(KPqxObjectClassLookup::cMaxClasses));
    EXPECT_TRUE(lReader->FindOrRegisterObjectClass("Last", "One", *mManager).IsValid());
    EXPECT_FALSE(lReader->FindOrRegisterObjectClass("Beyond", "Limit", *mManager).IsValid());
    // Classes already registered are still found.
    EXPECT_TRUE(lReader->FindOrRegisterObjectClass("Last", "One", *mManager).IsValid());
    // Finding a class needs no place in the count, so the built-in classes stay reachable after
    // the limit is hit.
    EXPECT_EQ(lReader->FindOrRegisterObjectClass("KPqxNull", "", *mManager), KPqxNull::ClassId);
}

} // namespace
} // namespace pqxsdk_2012_0::test
