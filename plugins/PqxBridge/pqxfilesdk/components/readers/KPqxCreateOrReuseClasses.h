/*
 * Keeps the class lists in one place and turns them into forward declarations, member declarations
 * and member definitions by passing a macro as X. The common list and the list of one version are
 * meant to be expanded together; they share no name, which matters because a repeated name would
 * declare and define the same member twice. Every generated definition only forwards its arguments
 * to KPqxObjectCreation::CreateOrReuse for its class, so adding a class to a list is enough to
 * give a reader its member. The definition macro takes the owner as well as the name, so it needs
 * a one-argument wrapper before it can serve as X.
 */
#pragma once
/// \file KPqxCreateOrReuseClasses.h
/// The classes whose objects the newer native readers create or reuse for
/// object records, each given by its name without the "KPqx" prefix, with the
/// header that declares it. `X(Name)` is expanded once per class.

// Both readers.
#define KPQX_CREATE_OR_REUSE_COMMON(X)                                                                                 \
    X(Node)                                                                                                            \
    X(Mesh)                                                                                                            \
    X(Nurb)                                                                                                            \
    X(NurbsSurface)                                                                                                    \
    X(Patch)                                                                                                           \
    X(NurbsCurve)                                                                                                      \
    X(TrimNurbsSurface)                                                                                                \
    X(Boundary)                                                                                                        \
    X(FileTexture)                                                                                                     \
    X(Thumbnail)                                                                                                       \
    X(Video)                                                                                                           \
    X(Skin)                                                                                                            \
    X(Cluster)                                                                                                         \
    X(VertexCacheDeformer)                                                                                             \
    X(Cache)                                                                                                           \
    X(ExposureControl)                                                                                                 \
    X(Implementation)                                                                                                  \
    X(BindingTable)                                                                                                    \
    X(BindingOperator)                                                                                                 \
    X(SelectionNode)                                                                                                   \
    X(SelectionSet)                                                                                                    \
    X(Collection)                                                                                                      \
    X(Document)                                                                                                        \
    X(LayeredTexture)                                                                                                  \
    X(ObjectMetaData)                                                                                                  \
    X(LodGroup)                                                                                                        \
    X(Null)                                                                                                            \
    X(Marker)                                                                                                          \
    X(Skeleton)                                                                                                        \
    X(Light)                                                                                                           \
    X(Camera)                                                                                                          \
    X(CameraStereo)                                                                                                    \
    X(CameraSwitcher)                                                                                                  \
    X(OpticalReference)

// The version-7 reader only.
#define KPQX_CREATE_OR_REUSE_VERSION7(X)                                                                               \
    X(Line)                                                                                                            \
    X(Shape)                                                                                                           \
    X(Container)                                                                                                       \
    X(BlendShape)                                                                                                      \
    X(BlendShapeChannel)                                                                                               \
    X(ProceduralTexture)                                                                                               \
    X(AnimStack)                                                                                                       \
    X(AnimLayer)                                                                                                       \
    X(AnimCurveNode)                                                                                                   \
    X(AnimCurveKFCurve)                                                                                                \
    X(Reference)                                                                                                       \
    X(CachedEffect)

// The version-6 reader only.
#define KPQX_CREATE_OR_REUSE_VERSION6(X) X(Subdiv)

/// Declares the member of one class (the class declared ahead).
#define KPQX_DECLARE_CREATE_OR_REUSE(Name)                                                                             \
    static KPqx##Name *CreateOrReuse##Name(KPqxSdkManager *pManager, const KString &pName, KPqxObject *pReference,     \
                                           const ClassTemplateMap &pTemplates, const char *pClassName = "");

/// Defines the member of one class in the class given.
#define KPQX_DEFINE_CREATE_OR_REUSE(Owner, Name)                                                                       \
    KPqx##Name *Owner::CreateOrReuse##Name(KPqxSdkManager *pManager, const KString &pName, KPqxObject *pReference,     \
                                           const ClassTemplateMap &pTemplates, const char *pClassName)                 \
    {                                                                                                                  \
        return KPqxObjectCreation::CreateOrReuse<KPqx##Name>(pManager, pName, pReference, pTemplates, pClassName);     \
    }

// Passed as X to a list, it declares the classes that the member declarations return by pointer:
// the version 6 list gives "class KPqxSubdiv;". The semicolon is part of the macro because the
// lists put no separator between their entries. Expand it at namespace scope, in the namespace of
// the real classes and ahead of the class that holds the members; inside a class body it would
// declare new nested types instead. Declaring a class again is harmless, so a name may also be
// declared elsewhere.
#define KPQX_FORWARD_CLASS(Name) class KPqx##Name;
