#include "Preferences.h"

#include "Error.h"
#include "Stream.h"

#include <QtWidgets/QApplication>

namespace kalvex {
namespace {

// Counts read from a file are checked against these before anything is made for them; no
// real settings file comes near them.
constexpr int s_iMaxMirrorPlanes = 4096;
constexpr int s_iMaxRegisteredVariables = 1 << 20;
// The smallest stored mirror plane (two vectors) and registered variable (three empty texts).
constexpr uint64_t s_iPlaneBytes = 2 * sizeof(kalvex::Vector);
constexpr uint64_t s_iMinVariableBytes = 3 * 4;

// One field of the body at a time, in both directions. Loading checks that the file still
// holds the field before reading it, so a short or damaged file is reported as corrupt
// instead of leaving the rest of the body at whatever the missing bytes did not set.
class BodyTransfer
{
public:
    explicit BodyTransfer(Stream &cStream) : m_cStream(cStream), m_bLoading(!cStream.IsStoring()) {}

    bool Loading() const { return m_bLoading; }
    Stream &StreamOf() { return m_cStream; }

    void Require(uint64_t iBytes)
    {
        if (m_bLoading)
            m_cStream.RequireBytes(iBytes);
    }
    void Bool(AttributeInstance<bool> &cKey) { Fixed(cKey, 1); }
    void Int(AttributeInstance<int> &cKey) { Fixed(cKey, 4); }
    void Float(AttributeInstance<float> &cKey) { Fixed(cKey, 4); }
    void Colour(AttributeInstance<kalvex::Color> &cKey) { Fixed(cKey, 16); }
    void Text(AttributeInstance<QString> &cKey)
    {
        Require(4);
        cKey.Serialize(m_cStream);
    }
    /// A folder text that a load reads and discards while the user's own choice of folders
    /// in this run must stay in force.
    void FolderText(AttributeInstance<QString> &cKey, bool bDiscard)
    {
        if (m_bLoading && bDiscard)
            ReservedText();
        else
            Text(cKey);
    }
    void PlainBool(bool &bValue)
    {
        Require(1);
        m_cStream == bValue;
    }
    void PlainInt(int32_t &iValue)
    {
        Require(4);
        m_cStream == iValue;
    }
    void PlainVector(kalvex::Vector &vValue)
    {
        Require(sizeof(kalvex::Vector));
        m_cStream == vValue;
    }
    /// Fields that carry nothing: zeros when storing, skipped when loading.
    void Reserved(int iBytes)
    {
        char aZeros[16] = {};
        Require(uint64_t(iBytes));
        if (m_bLoading)
            m_cStream.Read(aZeros, uint64_t(iBytes));
        else
            m_cStream.Write(aZeros, uint64_t(iBytes));
    }
    void ReservedText()
    {
        QString sNothing;
        Require(4);
        m_cStream == sNothing;
    }

private:
    template <class A>
    void Fixed(A &cKey, uint64_t iBytes)
    {
        Require(iBytes);
        cKey.Serialize(m_cStream);
    }

    Stream &m_cStream;
    bool m_bLoading;
};

} // namespace

void Preferences::Serialize(Stream &cStream)
{
    BodyTransfer t(cStream);
    const bool bLoading = t.Loading();
    const int v = cStream.Version();
    const int c = cStream.ClassVersion(StaticClass());
    // Folders the user chose during this run stay in force over the stored ones.
    const bool bKeepFolders = bLoading && pathschanged.Value();

    if (v > 335)
        t.PlainBool(m_bFlatLighting);
    if (v > 220 && v < 223)
        t.Reserved(1);
    if (v > 320)
    {
        t.Bool(wireonshaded);
        t.Int(wirelevel);
    }
    if (v > 222)
        t.Int(cameracontrolmode);
    if (v >= 224)
        t.Float(rollarea);
    t.Bool(saveindicator);
    if (v >= 202)
        t.Reserved(4);
    t.Bool(checkfrustum);
    t.Bool(zoomwhilefocus);
    t.Bool(multithreadrender);
    t.Bool(highlightbrusharea);
    t.Bool(focuswhenempty);
    t.Bool(focuswhennotempty);
    t.Bool(usevideomemory);
    // Video memory is always used, whatever an older version stored.
    usevideomemory = true;
    t.Int(minpenpressure);
    t.Int(maxpenpressure);
    t.Int(gridsize);
    t.Int(gridsteps);

    t.Int(mirrorplanes);
    const int iPlanes = mirrorplanes.Value();
    if (bLoading && iPlanes > 0)
    {
        if (iPlanes > s_iMaxMirrorPlanes)
            cStream.ReportCorruption();
        t.Require(uint64_t(iPlanes) * s_iPlaneBytes);
    }
    // Both stores hold every plane before it is read, and before it is written (a count set
    // by other code may exceed what the stores hold).
    const auto HoldsPlanes = [iPlanes](Store<kalvex::Vector> &aStore) {
        return aStore.ItemCount() >= unsigned(iPlanes) || aStore.SetItemCount(unsigned(iPlanes), true);
    };
    if (iPlanes > 0 && (!HoldsPlanes(m_aMirrorNormals) || !HoldsPlanes(m_aMirrorPositions)))
        Error::ThrowBadAlloc();
    for (int i = 0; i < iPlanes; ++i)
    {
        t.PlainVector(m_aMirrorNormals[unsigned(i)]);
        t.PlainVector(m_aMirrorPositions[unsigned(i)]);
    }

    if (v >= 215)
        t.Bool(mirrorlocal);
    if (v < 120)
        t.Reserved(1);
    t.Bool(pickbothside);
    t.Colour(grid);
    t.Colour(gridaxis);
    t.Colour(viewportbottom);
    t.Colour(viewportflat);
    t.Colour(viewporttop);
    if (v > 322)
        t.Colour(viewportcenter);
    t.Float(smartfocus);
    t.Int(unitlinear);
    t.Text(defaultkvxdir);
    t.Text(defaultobjdir);
    t.Bool(removelevels);
    if (v < 300)
        t.Reserved(11);
    t.Colour(selection);
    t.Colour(mask);
    t.Colour(activelayer);
    t.Colour(inactivelayer);
    t.Bool(removeoctree);
    t.Bool(showlayermask);
    t.Colour(layermask);
    t.Bool(usedraftrender);
    t.Int(pointrenderrarity);
    t.Int(draftrenderminfacecount);
    t.Bool(hudprojectedsubdiv);
    t.Int(hudprojectedxsubdivisionlevel);
    t.Bool(hudselected);
    t.Bool(hudvisible);
    if (v < 300)
        t.Reserved(2);
    t.Bool(createuvs);
    t.Colour(locked);
    t.Reserved(1);
    t.Text(defaulticondir);
    t.FolderText(defaultstampdir, bKeepFolders);
    t.FolderText(defaultstencildir, bKeepFolders);
    if (v >= 153)
        t.Text(texturepath);
    t.Int(minutestoalarm);
    // Older versions stored the reminder interval in milliseconds.
    if (bLoading && v < 306)
        minutestoalarm = minutestoalarm.Value() / 60000;
    t.Colour(sceneinfobg);
    t.Int(builduprate);
    t.Int(faceselectionmode);
    t.Int(objectselectionmode);
    t.Float(stencilrotatesensitivity);
    t.Reserved(4);
    t.Bool(selectpicked);
    t.Reserved(1);
    t.FolderText(logpath, bKeepFolders);
    t.FolderText(temppath, bKeepFolders);
    t.FolderText(settingspath, bKeepFolders);
    t.Bool(showfrozenvertices);
    if (v >= 89 && v < 151)
    {
        t.Reserved(1);
        if (v >= 91)
            t.Reserved(4);
    }

    if (v >= 92)
    {
        t.Int(extmapwidth);
        t.Int(extmapheight);
        t.Text(extoutputdir);
        t.Bool(extextractnormal);
        t.Bool(extextractdisplacement);
        t.Bool(extsmoothnormals);
        t.Int(extnormalspace);
        t.Float(extraytravel);
        t.Int(extedgebleed);
        t.Int(extnormalformat);
        t.Int(extdisplacementformat);
        if (v < 115)
        {
            // Older versions kept only whether the lower level was used.
            bool bSubdivLow = extsubdivlow.Value() != 0;
            t.PlainBool(bSubdivLow);
            if (bLoading)
                extsubdivlow = bSubdivLow ? 1 : 0;
        }
        else
            t.Int(extsubdivlow);
        t.Reserved(1);
        t.Text(extnormalfilename);
        t.Text(extdisplacementfilename);
        t.Bool(extskipemptymaps);
        if (v >= 104)
            t.Bool(extselectedfacesonly);
        if (v >= 105)
        {
            t.Text(displowobjectname);
            t.Text(disphighobjectname);
        }
        if (v >= 119)
            t.Float(dispareatreshold);
    }
    if (v >= 93)
    {
        t.Int(extudim);
        t.Int(extustart);
    }
    if (v >= 95)
        t.Bool(extpickbothsides);
    if (v >= 95 && v < 117)
        t.Reserved(1);
    if (v >= 116)
    {
        t.Bool(dispinverttangent);
        t.Bool(dispinvertbinormal);
    }
    if (v >= 117)
        t.Int(extraycenter);
    if (v >= 96 && v < 101)
        t.Reserved(1);
    if (v >= 99)
        t.Reserved(1);
    if (v >= 100)
        t.Int(extsmoothlevel);
    if (v >= 103)
    {
        t.Text(disptilerange);
        t.Float(dispmiddlevalue);
        t.Int(dispfirsttileindex);
        t.Int(dispudim);
        t.Int(dispmaskchannel);
        t.Int(disppositivedisplacementchannel);
        t.Int(dispnegativedisplacementchannel);
        t.Int(dispxsubdivisionlevel);
        t.Text(dispobjectname);
        t.Text(dispdisplacementfilemask);
        t.Text(dispmaskfilemask);
    }
    if (v >= 107)
        t.Bool(localfocus);
    if (v >= 109)
        t.Text(defaultimageplanedir);
    if (v >= 112)
    {
        t.Bool(experthidessouth);
        t.Bool(experthideseast);
        t.Bool(experthidesmenu);
        t.Bool(experthidesstatus);
    }
    if (v >= 121 && v < 152)
        t.Reserved(1);
    if (v >= 121)
        t.ReservedText();
    if (v >= 134)
    {
        t.Colour(fallofffill);
        t.Colour(falloffhull);
        t.Colour(falloffcurve);
    }
    if (v >= 136)
        t.Int(dragboxsize);
    if (v >= 337)
    {
        t.Bool(showlearningmovies);
        t.Bool(showwelcomedialog);
        t.Bool(hudinfomessage);
        t.Bool(hudhelpmessage);
    }
    if (v >= 353)
    {
        t.Int(helptype);
        t.Text(helplocation);
    }
    if (v >= 213)
        t.Bool(compressfiles);
    if (v >= 344)
        t.Bool(objthumbnail);
    if (v >= 216 && v < 300)
        t.Reserved(4);
    if (v >= 217)
    {
        t.Bool(smoothpos);
        t.Bool(smoothuv);
    }
    if (v > 300)
        t.Bool(optimizemeshes);
    if (v > 304 && v < 325)
    {
        t.Reserved(4);
        t.Reserved(1);
    }
    if (v > 307 && v < 325)
    {
        t.Reserved(1);
        t.Reserved(4);
    }
    if (v > 308)
        t.Bool(showpickedface);
    // The interval is not stored; the application takes the preference's value.
    if (auto *pApplication = qobject_cast<QApplication *>(QCoreApplication::instance()))
        pApplication->setDoubleClickInterval(doubleclick.Value());

    if (v > 312)
        SerializeRegisteredVariables(cStream, c);
    if (v > 314)
        t.Int(defaultmaterial);
    if (v >= 357)
    {
        t.Int(textureratioenum);
        t.Float(textureratio);
    }
    if (v > 315)
        t.Bool(createbackup);
    if (v > 321)
        t.Bool(multisampling);
    if (v > 364)
        t.Text(defaulttexturelayerdir);
    if (v > 369)
        t.Bool(showtileinfo);
    if (v > 401)
    {
        t.Text(defaultPSDdir);
        t.Text(defaultsavescreendir);
    }
    if (v > 402)
        t.Text(exportfilter);
    if (v > 403)
    {
        t.Int(moviewidth);
        t.Int(movieheight);
        t.Int(movierecordfps);
        t.Int(movieplaybackfps);
        t.Bool(moviepausewhenidle);
        t.Bool(movieuses3dview);
    }
    if (v > 504)
    {
        t.Reserved(1);
        t.Text(tavrininstallpath);
    }
    if (c > 0)
    {
        t.Int(paintlayersize);
        t.Text(paintlayerformat);
    }
    if (c > 1)
        t.Int(tiffcompressionenum);
    if (c > 3)
    {
        t.Float(paintbleeddistance);
        t.Float(paintbrushoffset);
    }
    if (bLoading)
        AcceptFolderKeys();
}

void Preferences::SerializeRegisteredVariables(Stream &cStream, int iClassVersion)
{
    BodyTransfer t(cStream);
    if (!t.Loading())
    {
        int32_t iCount = int32_t(m_aRegisteredVariables.ItemCount());
        t.PlainInt(iCount);
        for (Attribute *pVariable : m_aRegisteredVariables)
        {
            const auto *pRecord = dynamic_cast<const RegisteredAttribute *>(pVariable);
            QString sName = pRecord ? pRecord->VariableName() : pVariable->ID();
            QString sCategory = pRecord ? pRecord->VariableCategory() : QString();
            QString sValue = pVariable->AsString(0);
            // An enumeration reports the integer type: it comes back as an integer variable
            // when its registrant is missing.
            int32_t iType = int32_t(pVariable->Type());
            bool bVisible = pVariable->Visible();
            cStream << sName << sCategory << sValue;
            t.PlainInt(iType);
            t.PlainBool(bVisible);
        }
        return;
    }

    int32_t iCount = 0;
    t.PlainInt(iCount);
    if (iCount < 0 || iCount > s_iMaxRegisteredVariables)
        cStream.ReportCorruption();
    t.Require(uint64_t(iCount) * s_iMinVariableBytes);
    for (int32_t i = 0; i < iCount; ++i)
    {
        QString sName;
        QString sCategory;
        QString sValue;
        t.Require(4);
        cStream >> sName;
        t.Require(4);
        cStream >> sCategory;
        t.Require(4);
        cStream >> sValue;
        int32_t iType = 0;
        bool bVisible = true;
        if (iClassVersion > 2)
        {
            t.PlainInt(iType);
            t.PlainBool(bVisible);
        }

        // The first variable registered under the same name and category takes the value.
        Attribute *pFound = nullptr;
        for (Attribute *pVariable : m_aRegisteredVariables)
        {
            const auto *pRecord = dynamic_cast<const RegisteredAttribute *>(pVariable);
            if (pRecord && pRecord->VariableName() == sName && pRecord->VariableCategory() == sCategory)
            {
                pFound = pVariable;
                break;
            }
        }
        if (pFound)
        {
            pFound->SetFromString(sValue, Attribute::tfSilent);
            continue;
        }

        // Nobody registered it (its plug-in may be missing): keep it so that its value
        // survives until the next save.
        Attribute *pCreated = nullptr;
        switch (iType)
        {
        case Attribute::atInteger:
        case Attribute::atFloat:
            pCreated = RegisterVariable(sName, sCategory, sName, sCategory, Attribute::AttributeType(iType), QStringLiteral("0"));
            break;
        case Attribute::atBool:
            pCreated = RegisterVariable(sName, sCategory, sName, sCategory, Attribute::atBool, QStringLiteral("false"));
            break;
        case Attribute::atString:
            pCreated = RegisterVariable(sName, sCategory, sName, sCategory, Attribute::atString, QString());
            break;
        case Attribute::atColor:
            pCreated = RegisterColorVariable(sName, sCategory, sName, sCategory, kalvex::Color(1.0f, 1.0f, 1.0f, 1.0f));
            break;
        case Attribute::atVector:
            pCreated = RegisterVariable(sName, sCategory, sName, sCategory, Attribute::atVector, QStringLiteral("0 0 0"));
            break;
        default:
            break;
        }
        if (pCreated)
        {
            pCreated->SetFromString(sValue, Attribute::tfSilent);
            pCreated->SetVisible(bVisible);
        }
    }
}

void Preferences::AcceptFolderKeys()
{
    m_sAcceptedLogPath = logpath.Value();
    m_sAcceptedTempPath = temppath.Value();
    m_sAcceptedSettingsPath = settingspath.Value();
}

} // namespace kalvex
