/*
 * Method bodies for the recording doubles and the fixture that installs them. A call that reaches
 * a double is appended to a list or counted; message boxes and log texts then go on to the base
 * class, while status, progress, selection and exports stop at the record. Undo operations are
 * really stored, in two file-backed histories, and their bytes copied out for the test to compare.
 * The fixture swaps the doubles in on construction and hands the services back in reverse order on
 * destruction, so nested fixtures must end in the opposite order to their creation.
 */
#include "support/ServiceFixture.h"

#include "foundation/DocumentsFolder.h"
#include "objectmodel/InternalOperation.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/OperationBuffer.h"

namespace kalvex::test {

int RecordingApplication::MessageBox(Kernel::MessageBoxType eType, const QString &sTitle, const QString &sText, int iButtons,
                                     int iDefaultButton)
{
    m_aMessageBoxes.push_back({eType, sTitle, sText, false, QString()});
    return ApplicationServices::MessageBox(eType, sTitle, sText, iButtons, iDefaultButton);
}

int RecordingApplication::DetailedMessageBox(Kernel::MessageBoxType eType, const QString &sTitle, const QString &sText,
                                             const QString &sDetails)
{
    m_aMessageBoxes.push_back({eType, sTitle, sText, false, sDetails});
    return ApplicationServices::DetailedMessageBox(eType, sTitle, sText, sDetails);
}

// The qualified base call bypasses the override above, which would otherwise record the box a
// second time with the one-time flag false. Repeats are not suppressed: two calls give two
// entries.
void RecordingApplication::OneTimeMessageBox(Kernel::MessageBoxType eType, const QString &sTitle, const QString &sText)
{
    m_aMessageBoxes.push_back({eType, sTitle, sText, true, QString()});
    ApplicationServices::MessageBox(eType, sTitle, sText);
}

void RecordingApplication::SetStatus(const QString &sText, int iType)
{
    m_aStatus.push_back({sText, iType});
}

void RecordingApplication::ProgressStart(const QString &sText, int64_t iTotal, int64_t iStep)
{
    m_sProgressText = sText;
    m_aProgressTitles << sText;
    m_iProgressTotal = iTotal;
    m_iProgressStep = iStep;
    m_iProgressValue = 0;
    ++m_iProgressStarts;
    m_aProgressStages << QStringLiteral("%1 %2 %3").arg(sText).arg(iTotal).arg(iStep);
}

// Counts calls and ignores the step: after a start with total 100 and step 10, two calls leave the
// value at 2.
void RecordingApplication::ProgressAdd()
{
    ++m_iProgressValue;
}

void RecordingApplication::ProgressSet(int64_t iValue)
{
    m_iProgressValue = iValue;
}

// Text, total and value stay readable after the end; only the next start replaces them.
void RecordingApplication::ProgressEnd()
{
    ++m_iProgressEnds;
}

void RecordingApplication::Log(const QString &sText)
{
    m_aLog.append(sText);
    ApplicationServices::Log(sText);
}

bool RecordingApplication::IsModeOn(detail::RunMode eMode) const
{
    return m_aModes[int(eMode)];
}

QMap<QString, QString> RecordingApplication::LanguageList(int iKind, bool bAutomatic) const
{
    // Looking for the key, not the value, lets a test set an empty list and get it back instead of
    // the built-in one.
    const auto it = m_aLanguageLists.constFind(iKind);
    return it != m_aLanguageLists.constEnd() ? *it : ApplicationServices::LanguageList(iKind, bAutomatic);
}

// Both files live in m_cDir, which is declared before the buffers and so is created before them
// and removed after they close.
RecordingInterface::RecordingInterface()
    : m_pUndo(std::make_unique<OperationBuffer>(m_cDir.filePath(QStringLiteral("undo.kvu")))),
      m_pRedo(std::make_unique<OperationBuffer>(m_cDir.filePath(QStringLiteral("redo.kvu"))))
{
}

// Defaulted here because the header only forward-declares OperationBuffer, and unique_ptr needs
// the complete type to delete it.
RecordingInterface::~RecordingInterface() = default;

namespace {

// Stores into the interface's undo history and reads the record's bytes back, leaving the
// top where it was.
template <class OperationType>
RecordingInterface::StoreCall StoreAndReadBack(OperationBuffer &cUndo, OperationBuffer &cRedo, OperationType *pOperation,
                                               bool bClearOther, bool bChained, bool bExecute)
{
    detail::UndoBuffers cBuffers{&cUndo, &cRedo};
    const uint64_t iStart = cUndo.CurrentPosition();
    const bool bStored = detail::StoreOperation(cBuffers, pOperation, cUndo, bClearOther, bChained, bExecute);
    QByteArray aRecord;
    if (bStored)
    {
        // The record is whatever lies between the two positions: from 100 to 140, 40 bytes are
        // read. The position then returns to the end, or the next store would start from the wrong
        // place.
        const uint64_t iEnd = cUndo.CurrentPosition();
        aRecord.resize(qsizetype(iEnd - iStart));
        cUndo.SetCurrentPosition(iStart);
        cUndo.Read(aRecord.data(), iEnd - iStart);
        cUndo.SetCurrentPosition(iEnd);
    }
    return {aRecord, bClearOther, bChained, bExecute, bStored};
}

} // namespace

bool RecordingInterface::StoreOperation(Operations::Operation *pOperation, bool bClearOther, bool bChained, bool bExecute)
{
    // The store finishes before push_back runs, so back() is this call's entry even if executing
    // the operation stored others, which would be listed ahead of it.
    m_aStores.push_back(StoreAndReadBack(*m_pUndo, *m_pRedo, pOperation, bClearOther, bChained, bExecute));
    return m_aStores.back().m_bStored;
}

bool RecordingInterface::DoOperation(kalvex::Operation *pOperation, bool bJoined)
{
    m_aStores.push_back(StoreAndReadBack(*m_pUndo, *m_pRedo, pOperation, true, bJoined, true));
    return m_aStores.back().m_bStored;
}

// Leaves the active geometry alone even when bMakeActive is true; only SetActiveGeometry changes
// it.
void RecordingInterface::SelectGeometry(Geometry *pGeometry, bool bSelect, bool bMakeActive)
{
    m_aSelects.push_back({pGeometry, bSelect, bMakeActive});
}

// Entries in m_aStores survive, since they hold copies of the bytes.
void RecordingInterface::ClearUndoHistory()
{
    ++m_iUndoHistoryClears;
    m_pUndo->Clear();
    m_pRedo->Clear();
}

void RecordingInterface::SetActiveGeometry(Geometry *pGeometry)
{
    m_aActiveGeometries.push_back(pGeometry);
    m_pActiveGeometry = pGeometry;
}

void RecordingInterface::ShowHUDMessage(int iKind, const QString &sText1, const QString &sText2, const QString &sText3)
{
    m_aHUDMessages.push_back({iKind, {sText1, sText2, sText3}});
}

NURBSCurve *RecordingScene::AddCurve(NURBSCurve *pCurve, Transformation *)
{
    m_aCurves.push_back(pCurve);
    return pCurve;
}

// Erases every entry equal to the pointer, so later curves move down an index.
void RecordingScene::RemoveCurve(NURBSCurve *pCurve)
{
    std::erase(m_aCurves, pCurve);
}

int RecordingScene::LevelID(const SubdivisionLevel *pLevel) const
{
    for (auto it = m_aLevels.constBegin(); it != m_aLevels.constEnd(); ++it)
        if (it.value() == pLevel)
            return it.key();
    return -1;
}

SubdivisionLevel *RecordingScene::LevelByID(int iID) const
{
    return m_aLevels.value(iID);
}

void RecordingScene::ExportLevels(const QString &sFileName, int iArgument1, int iArgument2, bool bFlag,
                                  const QList<SubdivisionLevel *> &aLevels)
{
    m_aExports.push_back({sFileName, iArgument1, iArgument2, bFlag, aLevels});
}

ServiceFixture::ServiceFixture()
    : m_pPreviousApplication(detail::ApplicationServices::Install(&m_cApplication)),
      m_pPreviousInterface(detail::InterfaceServices::Install(&m_cInterface)),
      m_pPreviousScene(detail::SceneServices::Install(&m_cScene)),
      m_pPreviousLayerPanels(detail::LayerPanelServices::Install(&m_cLayerPanels)),
      m_pPreviousDialogs(detail::DialogServices::Install(&m_cDialogs))
{
    // A test that chose a documents folder of its own keeps it.
    m_sPreviousDocuments = detail::SetDocumentsFolder(m_cDocuments.path());
    // A non-empty previous folder goes straight back, so a fixture nested in another keeps using
    // the outer one's folder.
    if (!m_sPreviousDocuments.isEmpty())
        detail::SetDocumentsFolder(m_sPreviousDocuments);
}

ServiceFixture::~ServiceFixture()
{
    // Runs before any member is destroyed, so neither the folder setting nor the services still
    // refer to this fixture's members when those go.
    detail::SetDocumentsFolder(m_sPreviousDocuments);
    detail::DialogServices::Install(m_pPreviousDialogs);
    detail::LayerPanelServices::Install(m_pPreviousLayerPanels);
    detail::SceneServices::Install(m_pPreviousScene);
    detail::InterfaceServices::Install(m_pPreviousInterface);
    detail::ApplicationServices::Install(m_pPreviousApplication);
}

} // namespace kalvex::test
