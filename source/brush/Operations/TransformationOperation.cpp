/*
 * Swaps a stored placement with that of a scene transformation. The constructor turns the object
 * into an index, ExecuteAndInvert looks that index up in the current scene and exchanges the three
 * vectors, and Serialize moves index and vectors through a stream. Each run that finds its object
 * leaves the replaced placement in the record, so running it again reverses it.
 */
#include "brush/Operations/TransformationOperation.h"

#include "Stream.h"
#include "foundation/XTransformation.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/SceneServices.h"
#include "scene/XScene.h"

namespace Operations {

// Holds index 0 and a zero scale until Serialize fills it, so it must be read before it is
// executed.
TransformationOperation::TransformationOperation() : m_cPosition(0, 0, 0), m_cScale(0, 0, 0), m_cRotation(0, 0, 0)
{
}

// Rotation comes before scale here but after it in the stream; both have the same type, so swapped
// arguments still compile.
TransformationOperation::TransformationOperation(const kalvex::Transformation *pTransformation,
                                                 const kalvex::Vector &cPosition, const kalvex::Vector &cRotation,
                                                 const kalvex::Vector &cScale)
    : m_cPosition(cPosition), m_cScale(cScale), m_cRotation(cRotation)
{
    const kalvex::XScene *pScene = kalvex::XScene::Current();
    m_iIndex = pScene ? pScene->TransformationIndex(pTransformation) : -1;
}

TransformationOperation::~TransformationOperation() = default;

bool TransformationOperation::ExecuteAndInvert()
{
    const kalvex::XScene *pScene = kalvex::XScene::Current();
    kalvex::XTransformation *pTransformation = pScene ? pScene->Transformation(m_iIndex) : nullptr;
    if (!pTransformation)
    {
        kalvex::detail::ApplicationServices::Current().Log(QStringLiteral("Transformation %1 not found\n").arg(m_iIndex));
        return true;
    }
    // Copied before the writes below: an object at x = 1 with a record of x = 5 ends at 5, and the
    // record then holds 1.
    const kalvex::Vector cPosition = pTransformation->Position();
    const kalvex::Vector cScale = pTransformation->Scale();
    const kalvex::Vector cRotation = pTransformation->Rotation();
    // The position goes in as an edit (listeners hear it); rotation and scale clear any
    // explicitly given matrix, and the matrices are composed again with the rotation rebuilt
    // from its angles.
    pTransformation->m_cTranslate.SetValue(m_cPosition, 0);
    pTransformation->SetRotation(m_cRotation);
    pTransformation->SetScale(m_cScale);
    pTransformation->Update(true, true, true);
    kalvex::detail::InterfaceServices::Current().UpdateManipulator(pTransformation);
    m_cPosition = cPosition;
    m_cScale = cScale;
    m_cRotation = cRotation;
    pTransformation->ContentChanged();
    kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
    return true;
}

void TransformationOperation::Serialize(kalvex::Stream &cStream)
{
    // One body serves storing and reading, and the order of these lines is the stored layout.
    cStream == m_iIndex;
    cStream == m_cPosition;
    cStream == m_cScale;
    cStream == m_cRotation;
}

} // namespace Operations
