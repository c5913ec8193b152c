#pragma once
/// \file Preferences.h
/// The node that holds every user setting, and the typed variables plug-ins register on it.

#include "AttributeEnumeration.h"
#include "AttributeFloatRange.h"
#include "AttributeInstance.h"
#include "AttributeLocale.h"
#include "AttributeVoid.h"
#include "Color.h"
#include "Node.h"
#include "Store.h"
#include "Vector.h"

#include <QtCore/QDir>
#include <QtCore/QString>

#include <utility>

/// The registration record of a run-time variable: the name and category exactly as the
/// registrant passed them (untranslated). The pair identifies the variable in the settings file.
class RegisteredAttribute
{
public:
    RegisteredAttribute(const QString &sName, const QString &sCategory) : m_sVariableName(sName), m_sVariableCategory(sCategory) {}
    virtual ~RegisteredAttribute() = default;

    const QString &VariableName() const { return m_sVariableName; }
    const QString &VariableCategory() const { return m_sVariableCategory; }

    QString m_sVariableName;
    QString m_sVariableCategory;
};

/// A registered variable: an attribute of class T (owned by the preferences node) that also
/// carries its registration record.
template <class T>
class RegisteredAttributeImpl : public T, public RegisteredAttribute
{
public:
    /// The attribute's own constructor arguments follow the owner and the name.
    template <class... Arguments>
    RegisteredAttributeImpl(kalvex::Node *pOwner, const QString &sName, const QString &sCategory, Arguments &&...aArguments)
        : T(pOwner, sName, std::forward<Arguments>(aArguments)...), RegisteredAttribute(sName, sCategory)
    {
    }
    ~RegisteredAttributeImpl() override = default;
};

namespace kalvex {

/// Every user setting of the system, as attributes of one node: the member keys below, public
/// so that every subsystem and plug-in reads and sets a setting directly, and the variables
/// that the framework and plug-ins register at run time, usually through the typed handles.
/// One node exists per process; the main window creates it before loading plug-ins and
/// everything reaches it through `Kernel::Preferences`. Defaults are set silently; display
/// names, categories, ranges and enumeration items come from the class template.
/// Thread-safety: GUI thread only.
class Preferences : public virtual Node
{
    KALVEX_DECLARE_CLASS(Preferences)

public:
    /// Builds the whole node and makes it the one `Kernel::Preferences` returns.
    Preferences();
    /// Deletes the registered variables in registration order; saves nothing.
    ~Preferences() override;
    Preferences(const Preferences &) = delete;
    Preferences &operator=(const Preferences &) = delete;

    /// Translation in the context "kalvex::Preferences".
    static QString tr(const char *pText, const char *pComment = nullptr);
    static QString tr(const char *pText, const char *pComment, int iCount);
    static QString trUtf8(const char *pText, const char *pComment = nullptr);
    static QString trUtf8(const char *pText, const char *pComment, int iCount);

    /// Adds a variable of the type code (1 integer, 2 float range, 3 boolean, 4 text, 6 colour,
    /// 7 vector, 8 enumeration) under the name, sets its display texts and then its default
    /// from the text silently (C locale). There is no uniqueness test: a second registration
    /// of a name makes a second variable, which `AttributeByID` finds first. Any other code
    /// creates nothing and answers null.
    Attribute *RegisterVariable(const QString &sName, const QString &sCategory, const QString &sDisplayName,
                                const QString &sDisplayCategory, Attribute::AttributeType eType, const QString &sDefault);
    AttributeInstance<int> *RegisterIntegerVariable(const QString &sName, const QString &sCategory, const QString &sDisplayName,
                                                    const QString &sDisplayCategory, int iDefault);
    /// The default passes as text with six significant digits.
    AttributeFloatRange *RegisterFloatVariable(const QString &sName, const QString &sCategory, const QString &sDisplayName,
                                               const QString &sDisplayCategory, float fDefault);
    AttributeInstance<bool> *RegisterBoolVariable(const QString &sName, const QString &sCategory, const QString &sDisplayName,
                                                  const QString &sDisplayCategory, bool bDefault);
    AttributeInstance<QString> *RegisterStringVariable(const QString &sName, const QString &sCategory,
                                                       const QString &sDisplayName, const QString &sDisplayCategory,
                                                       const QString &sDefault);
    AttributeInstance<kalvex::Color> *RegisterColorVariable(const QString &sName, const QString &sCategory,
                                                            const QString &sDisplayName, const QString &sDisplayCategory,
                                                            const kalvex::Color &cDefault);
    AttributeInstance<kalvex::Vector> *RegisterVectorVariable(const QString &sName, const QString &sCategory,
                                                              const QString &sDisplayName, const QString &sDisplayCategory,
                                                              const kalvex::Vector &vDefault);
    AttributeEnumeration *RegisterEnumVariable(const QString &sName, const QString &sCategory, const QString &sDisplayName,
                                               const QString &sDisplayCategory, int iDefault);

    /// The registered variables in registration order.
    const Store<Attribute *> &RegisteredVariables() const { return m_aRegisteredVariables; }

    /// Reacts to value changes (event type 0) of every key and registered variable: records
    /// the change as a "preference" script line, carries out played-back "preference" lines
    /// arriving in `nextcommand`, redraws, keeps related keys consistent, checks folder keys,
    /// rewrites the paths file and tells the user when a change needs a restart. Other event
    /// types are ignored.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    /// Reads or writes the preferences body of the settings file, by the stream's version and
    /// the class version it records for this class; reading sets values silently. The `Node`
    /// base's own data is not written.
    void Serialize(Stream &cStream) override;

    /// The entry "data" of the version folder, whether or not it exists.
    QString DefaultDataPath() const;
    /// Splits one line of the paths file: sKey is the text before the first ':' as it stands,
    /// sValue the text after it without surrounding white space; both empty without a ':'.
    static void ProcessLine(const QString &sLine, QString &sKey, QString &sValue);
    /// Reads the paths file of the version folder; true unless it named both an existing
    /// settings folder and an existing data folder. Language entries are set with change
    /// events, during which `m_bLoadingPaths` is set.
    bool LoadPaths();
    /// Writes the paths file from the current values (through a temporary sibling renamed
    /// into place); nothing happens when it cannot be written.
    void SavePaths();
    /// The absolute path of the first folder below sFolder (itself included, depth first)
    /// that holds a file "settings.sav", skipping results that contain " 1.0" after their
    /// first character; empty when there is none. Symbolic links to folders are not followed
    /// and the search stops at a fixed depth.
    static QString FindSettings(const QString &sFolder);

    /// Typed handles: a plug-in declares them as static objects, and each registers its
    /// variable at once on the node that `Kernel::Preferences` returns (constructing one
    /// while no node exists logs its name and throws). A handle owns nothing: copies name
    /// the same variable, and conversions read the current value every time.
    class Integer
    {
    public:
        Integer(const QString &sName, const QString &sCategory, const QString &sDisplayName, const QString &sDisplayCategory,
                unsigned int iDefault);
        operator unsigned int() const { return unsigned(m_pAttribute->Value()); }
        AttributeInstance<int> *m_pAttribute;
    };

    class Bool
    {
    public:
        Bool(const QString &sName, const QString &sCategory, const QString &sDisplayName, const QString &sDisplayCategory,
             bool bDefault);
        operator bool() const { return m_pAttribute->Value(); }
        AttributeInstance<bool> *m_pAttribute;
    };

    class Float
    {
    public:
        Float(const QString &sName, const QString &sCategory, const QString &sDisplayName, const QString &sDisplayCategory,
              float fDefault, float fMin, float fMax);
        operator float() const { return m_pAttribute->Value(); }
        AttributeFloatRange *m_pAttribute;
    };

    class String
    {
    public:
        String(const QString &sName, const QString &sCategory, const QString &sDisplayName, const QString &sDisplayCategory,
               const QString &sDefault);
        operator QString() const { return m_pAttribute->Value(); }
        AttributeInstance<QString> *m_pAttribute;
    };

    class Vector
    {
    public:
        Vector(const QString &sName, const QString &sCategory, const QString &sDisplayName, const QString &sDisplayCategory,
               const kalvex::Vector &vDefault);
        operator kalvex::Vector() const { return m_pAttribute->Value(); }
        AttributeInstance<kalvex::Vector> *m_pAttribute;
    };

    class Enum
    {
    public:
        Enum(const QString &sName, const QString &sCategory, const QString &sDisplayName, const QString &sDisplayCategory,
             int iDefault);
        operator int() const { return m_pAttribute->Value(); }
        AttributeEnumeration *m_pAttribute;
    };

    class Color
    {
    public:
        Color(const QString &sName, const QString &sCategory, const QString &sDisplayName, const QString &sDisplayCategory,
              const kalvex::Color &cDefault);
        operator kalvex::Color() const { return m_pAttribute->Value(); }
        AttributeInstance<kalvex::Color> *m_pAttribute;
    };

    // Member keys, in declaration order; each attribute's identifier is its member name.

    // View and editing.
    AttributeInstance<bool> checkfrustum{this, QStringLiteral("checkfrustum")};
    AttributeInstance<bool> multithreadrender{this, QStringLiteral("multithreadrender")};
    AttributeInstance<bool> highlightbrusharea{this, QStringLiteral("highlightbrusharea")};
    AttributeInstance<int> briskcarvelevel{this, QStringLiteral("briskcarvelevel")};
    AttributeInstance<bool> focuswhenempty{this, QStringLiteral("focuswhenempty")};
    AttributeInstance<bool> focuswhennotempty{this, QStringLiteral("focuswhennotempty")};
    AttributeInstance<bool> zoomwhilefocus{this, QStringLiteral("zoomwhilefocus")};
    AttributeInstance<bool> pickbothside{this, QStringLiteral("pickbothside")};
    AttributeInstance<bool> usevideomemory{this, QStringLiteral("usevideomemory")};
    AttributeInstance<bool> removelevels{this, QStringLiteral("removelevels")};
    AttributeInstance<bool> removeoctree{this, QStringLiteral("removeoctree")};
    AttributeInstance<bool> createuvs{this, QStringLiteral("createuvs")};
    AttributeInstance<bool> smoothuv{this, QStringLiteral("smoothuv")};
    AttributeInstance<bool> smoothpos{this, QStringLiteral("smoothpos")};
    AttributeEnumeration defaultmaterial{this, QStringLiteral("defaultmaterial")};
    AttributeInstance<bool> disablelodchange{this, QStringLiteral("disablelodchange")};
    AttributeInstance<bool> nopaintundo{this, QStringLiteral("nopaintundo")};
    AttributeEnumeration soloLayerVisibility{this, QStringLiteral("soloLayerVisibility")};
    AttributeInstance<int> minpenpressure{this, QStringLiteral("minpenpressure")};
    AttributeInstance<int> maxpenpressure{this, QStringLiteral("maxpenpressure")};
    AttributeInstance<int> gridsize{this, QStringLiteral("gridsize")};
    AttributeInstance<int> gridsteps{this, QStringLiteral("gridsteps")};
    AttributeInstance<int> doubleclick{this, QStringLiteral("doubleclick")};
    AttributeInstance<bool> wireonshaded{this, QStringLiteral("wireonshaded")};
    AttributeInstance<bool> showpickedface{this, QStringLiteral("showpickedface")};
    AttributeInstance<int> wirelevel{this, QStringLiteral("wirelevel")};
    AttributeEnumeration importautofocus{this, QStringLiteral("importautofocus")};

    /// Flat lighting, shading off and light on, as the named user functions left them;
    /// only flat lighting is stored in the settings file.
    bool m_bFlatLighting = false;
    bool m_bShadingOff = false;
    bool m_bLightOn = true;

    // Camera, drawing and heads-up display.
    AttributeFloatRange cameradollysensitivity{this, QStringLiteral("cameradollysensitivity"), 0.0f, 1.0f, 1.0f, 2};
    AttributeFloatRange cameratracksensitivity{this, QStringLiteral("cameratracksensitivity"), 0.0f, 1.0f, 1.0f, 2};
    AttributeFloatRange camerarotatesensitivity{this, QStringLiteral("camerarotatesensitivity"), 0.0f, 1.0f, 1.0f, 2};
    AttributeInstance<bool> optimizemeshes{this, QStringLiteral("optimizemeshes")};
    AttributeInstance<bool> showlayermask{this, QStringLiteral("showlayermask")};
    AttributeInstance<bool> usedraftrender{this, QStringLiteral("usedraftrender")};
    AttributeInstance<bool> showfrozenvertices{this, QStringLiteral("showfrozenvertices")};
    AttributeInstance<int> pointrenderrarity{this, QStringLiteral("pointrenderrarity")};
    AttributeInstance<int> draftrenderminfacecount{this, QStringLiteral("draftrenderminfacecount")};
    AttributeInstance<bool> hudprojectedsubdiv{this, QStringLiteral("hudprojectedsubdiv")};
    AttributeInstance<bool> hudselected{this, QStringLiteral("hudselected")};
    AttributeInstance<bool> hudvisible{this, QStringLiteral("hudvisible")};
    AttributeInstance<bool> hudfps{this, QStringLiteral("hudfps")};
    AttributeInstance<bool> hudrender{this, QStringLiteral("hudrender")};
    AttributeInstance<int> hudprojectedxsubdivisionlevel{this, QStringLiteral("hudprojectedxsubdivisionlevel")};
    AttributeInstance<int> minutestoalarm{this, QStringLiteral("minutestoalarm")};
    AttributeInstance<int> builduprate{this, QStringLiteral("builduprate")};
    AttributeFloatRange pressuretreshold{this, QStringLiteral("pressuretreshold"), 0.0f, 1.0f, 1.0f, 2};
    AttributeFloatRange stencilrotatesensitivity{this, QStringLiteral("stencilrotatesensitivity"), 0.0f, 1.0f, 1.0f, 2};
    AttributeInstance<bool> forcevidmemrender{this, QStringLiteral("forcevidmemrender")};
    AttributeInstance<bool> uselocalyforcamerarotation{this, QStringLiteral("uselocalyforcamerarotation")};
    AttributeEnumeration cameracontrolmode{this, QStringLiteral("cameracontrolmode")};
    AttributeFloatRange rollarea{this, QStringLiteral("rollarea"), 0.0f, 1.0f, 1.0f, 2};
    AttributeInstance<bool> saveindicator{this, QStringLiteral("saveindicator")};
    AttributeInstance<bool> selectpicked{this, QStringLiteral("selectpicked")};
    AttributeInstance<bool> localfocus{this, QStringLiteral("localfocus")};
    /// Number of mirror planes while the current tool is not a brush (a brush has its own).
    AttributeInstance<int> mirrorplanes{this, QStringLiteral("mirrorplanes")};

    /// Normals and positions of the mirror planes while the current tool is not a brush;
    /// one (0, 0, 0) item each after construction.
    Store<kalvex::Vector> m_aMirrorNormals{"preferences normals"};
    Store<kalvex::Vector> m_aMirrorPositions{"preferences mirror"};

    // Mirror, dialogs and colours.
    AttributeInstance<bool> mirrorlocal{this, QStringLiteral("mirrorlocal")};
    AttributeInstance<bool> useqtfiledialog{this, QStringLiteral("useqtfiledialog")};
    AttributeFloatRange smartfocus{this, QStringLiteral("smartfocus"), 0.0f, 1.0f, 1.0f, 2};
    AttributeInstance<kalvex::Color> viewportcenter{this, QStringLiteral("viewportcenter")};
    AttributeInstance<kalvex::Color> viewporttop{this, QStringLiteral("viewporttop")};
    AttributeInstance<kalvex::Color> viewportbottom{this, QStringLiteral("viewportbottom")};
    AttributeInstance<kalvex::Color> viewportflat{this, QStringLiteral("viewportflat")};
    AttributeInstance<kalvex::Color> grid{this, QStringLiteral("grid")};
    AttributeInstance<kalvex::Color> gridaxis{this, QStringLiteral("gridaxis")};
    AttributeInstance<kalvex::Color> locked{this, QStringLiteral("locked")};
    AttributeInstance<kalvex::Color> selection{this, QStringLiteral("selection")};
    AttributeInstance<kalvex::Color> mask{this, QStringLiteral("mask")};
    AttributeInstance<kalvex::Color> activelayer{this, QStringLiteral("activelayer")};
    AttributeInstance<kalvex::Color> inactivelayer{this, QStringLiteral("inactivelayer")};
    AttributeInstance<kalvex::Color> layermask{this, QStringLiteral("layermask")};
    AttributeInstance<kalvex::Color> sceneinfobg{this, QStringLiteral("sceneinfobg")};
    AttributeInstance<kalvex::Color> falloffcurve{this, QStringLiteral("falloffcurve")};
    AttributeInstance<kalvex::Color> falloffhull{this, QStringLiteral("falloffhull")};
    AttributeInstance<kalvex::Color> fallofffill{this, QStringLiteral("fallofffill")};

    // Units and selection.
    /// Index into `m_aUnitFactors`.
    AttributeEnumeration unitlinear{this, QStringLiteral("unitlinear")};
    AttributeEnumeration faceselectionmode{this, QStringLiteral("faceselectionmode")};
    AttributeEnumeration objectselectionmode{this, QStringLiteral("objectselectionmode")};

    /// Factors of the linear display units, indexed by `unitlinear`: a length shown to the
    /// user is the internal length times the factor of the current unit.
    float m_aUnitFactors[4] = {10.0f, 1.0f, 0.01f, 0.3937f};

    // Folders and paths.
    AttributeInstance<QString> defaultobjdir{this, QStringLiteral("defaultobjdir")};
    AttributeInstance<QString> defaultkvxdir{this, QStringLiteral("defaultkvxdir")};
    AttributeInstance<QString> defaultstampdir{this, QStringLiteral("defaultstampdir")};
    AttributeInstance<QString> defaultstencildir{this, QStringLiteral("defaultstencildir")};
    AttributeInstance<QString> defaulticondir{this, QStringLiteral("defaulticondir")};
    AttributeInstance<QString> defaultimageplanedir{this, QStringLiteral("defaultimageplanedir")};
    AttributeInstance<QString> defaulttexturelayerdir{this, QStringLiteral("defaulttexturelayerdir")};
    AttributeInstance<QString> defaultPSDdir{this, QStringLiteral("defaultPSDdir")};
    AttributeInstance<QString> defaultsavescreendir{this, QStringLiteral("defaultsavescreendir")};
    AttributeInstance<QString> logpath{this, QStringLiteral("logpath")};
    AttributeInstance<QString> temppath{this, QStringLiteral("temppath")};
    AttributeInstance<QString> settingspath{this, QStringLiteral("settingspath")};
    AttributeInstance<QString> datapath{this, QStringLiteral("datapath")};
    AttributeInstance<QString> texturepath{this, QStringLiteral("texturepath")};
    AttributeInstance<QString> tavrininstallpath{this, QStringLiteral("tavrininstallpath")};
    AttributeInstance<bool> pathschanged{this, QStringLiteral("pathschanged")};

    // Expert mode, help and files.
    AttributeInstance<bool> experthidessouth{this, QStringLiteral("experthidessouth")};
    AttributeInstance<bool> experthideseast{this, QStringLiteral("experthideseast")};
    AttributeInstance<bool> experthidesmenu{this, QStringLiteral("experthidesmenu")};
    AttributeInstance<bool> experthidesstatus{this, QStringLiteral("experthidesstatus")};
    AttributeInstance<int> dragboxsize{this, QStringLiteral("dragboxsize")};
    AttributeInstance<bool> showlearningmovies{this, QStringLiteral("showlearningmovies")};
    AttributeInstance<bool> showwelcomedialog{this, QStringLiteral("showwelcomedialog")};
    AttributeInstance<bool> hudinfomessage{this, QStringLiteral("hudinfomessage")};
    AttributeInstance<bool> hudhelpmessage{this, QStringLiteral("hudhelpmessage")};
    AttributeEnumeration helptype{this, QStringLiteral("helptype")};
    AttributeInstance<QString> helplocation{this, QStringLiteral("helplocation")};
    AttributeInstance<bool> compressfiles{this, QStringLiteral("compressfiles")};
    AttributeInstance<bool> objthumbnail{this, QStringLiteral("objthumbnail")};
    AttributeInstance<bool> kvxcontainsview{this, QStringLiteral("kvxcontainsview")};
    AttributeInstance<bool> kvxcontainsbrush{this, QStringLiteral("kvxcontainsbrush")};
    AttributeInstance<bool> cull{this, QStringLiteral("cull")};
    AttributeInstance<bool> createbackup{this, QStringLiteral("createbackup")};
    AttributeInstance<bool> showtileinfo{this, QStringLiteral("showtileinfo")};

    // Map extraction.
    AttributeInstance<int> extmapwidth{this, QStringLiteral("extmapwidth")};
    AttributeInstance<int> extmapheight{this, QStringLiteral("extmapheight")};
    AttributeInstance<QString> extoutputdir{this, QStringLiteral("extoutputdir")};
    AttributeInstance<bool> extextractnormal{this, QStringLiteral("extextractnormal")};
    AttributeInstance<bool> extextractdisplacement{this, QStringLiteral("extextractdisplacement")};
    AttributeInstance<bool> extsmoothnormals{this, QStringLiteral("extsmoothnormals")};
    AttributeInstance<int> extsmoothlevel{this, QStringLiteral("extsmoothlevel")};
    AttributeInstance<int> extnormalspace{this, QStringLiteral("extnormalspace")};
    AttributeInstance<float> extraytravel{this, QStringLiteral("extraytravel")};
    AttributeInstance<int> extraycenter{this, QStringLiteral("extraycenter")};
    AttributeInstance<bool> extpickbothsides{this, QStringLiteral("extpickbothsides")};
    AttributeInstance<int> extedgebleed{this, QStringLiteral("extedgebleed")};
    AttributeInstance<int> extnormalformat{this, QStringLiteral("extnormalformat")};
    AttributeInstance<int> extdisplacementformat{this, QStringLiteral("extdisplacementformat")};
    AttributeInstance<int> extsubdivlow{this, QStringLiteral("extsubdivlow")};
    /// File-name pattern with the placeholders of the C formatting functions.
    AttributeInstance<QString> extnormalfilename{this, QStringLiteral("extnormalfilename")};
    AttributeInstance<QString> extdisplacementfilename{this, QStringLiteral("extdisplacementfilename")};
    AttributeInstance<bool> extskipemptymaps{this, QStringLiteral("extskipemptymaps")};
    AttributeInstance<int> extudim{this, QStringLiteral("extudim")};
    AttributeInstance<int> extustart{this, QStringLiteral("extustart")};
    AttributeInstance<bool> extselectedfacesonly{this, QStringLiteral("extselectedfacesonly")};

    // Displacement export.
    AttributeInstance<QString> displowobjectname{this, QStringLiteral("displowobjectname")};
    AttributeInstance<QString> disphighobjectname{this, QStringLiteral("disphighobjectname")};
    AttributeInstance<bool> dispinverttangent{this, QStringLiteral("dispinverttangent")};
    AttributeInstance<bool> dispinvertbinormal{this, QStringLiteral("dispinvertbinormal")};
    AttributeInstance<float> dispareatreshold{this, QStringLiteral("dispareatreshold")};
    AttributeInstance<QString> disptilerange{this, QStringLiteral("disptilerange")};
    AttributeInstance<float> dispmiddlevalue{this, QStringLiteral("dispmiddlevalue")};
    AttributeInstance<int> dispfirsttileindex{this, QStringLiteral("dispfirsttileindex")};
    AttributeInstance<int> dispudim{this, QStringLiteral("dispudim")};
    AttributeInstance<int> dispmaskchannel{this, QStringLiteral("dispmaskchannel")};
    AttributeInstance<int> dispnegativedisplacementchannel{this, QStringLiteral("dispnegativedisplacementchannel")};
    AttributeInstance<int> disppositivedisplacementchannel{this, QStringLiteral("disppositivedisplacementchannel")};
    AttributeInstance<int> dispxsubdivisionlevel{this, QStringLiteral("dispxsubdivisionlevel")};
    AttributeInstance<QString> dispobjectname{this, QStringLiteral("dispobjectname")};
    AttributeInstance<QString> dispdisplacementfilemask{this, QStringLiteral("dispdisplacementfilemask")};
    AttributeInstance<QString> dispmaskfilemask{this, QStringLiteral("dispmaskfilemask")};

    // Textures, rendering and scripting.
    AttributeEnumeration textureratioenum{this, QStringLiteral("textureratioenum")};
    AttributeInstance<float> textureratio{this, QStringLiteral("textureratio")};
    AttributeEnumeration tiffcompressionenum{this, QStringLiteral("tiffcompressionenum")};
    AttributeVoid expertmodelabel{this, QStringLiteral("expertmodelabel")};
    AttributeInstance<bool> multisampling{this, QStringLiteral("multisampling")};
    /// Follows the kernel's "nextcommand": the script lines that playback passes on.
    AttributeInstance<QString> nextcommand{this, QStringLiteral("nextcommand")};

    /// The registered variables in registration order; the node owns them.
    Store<Attribute *> m_aRegisteredVariables{"preferences plugin attributes"};

    // Painting.
    AttributeFloatRange paintbleeddistance{this, QStringLiteral("paintbleeddistance"), 0.0f, 1.0f, 1.0f, 2};
    AttributeFloatRange paintbrushoffset{this, QStringLiteral("paintbrushoffset"), 0.0f, 1.0f, 1.0f, 2};
    AttributeInstance<bool> fastdrybrush{this, QStringLiteral("fastdrybrush")};
    /// The filter the export file dialog preselects and stores back.
    AttributeInstance<QString> exportfilter{this, QStringLiteral("exportfilter")};

    // Movies, paint layers and languages.
    AttributeInstance<int> moviewidth{this, QStringLiteral("moviewidth")};
    AttributeInstance<int> movieheight{this, QStringLiteral("movieheight")};
    AttributeInstance<int> movierecordfps{this, QStringLiteral("movierecordfps")};
    AttributeInstance<int> movieplaybackfps{this, QStringLiteral("movieplaybackfps")};
    AttributeInstance<bool> moviepausewhenidle{this, QStringLiteral("moviepausewhenidle")};
    AttributeInstance<bool> movieuses3dview{this, QStringLiteral("movieuses3dview")};
    AttributeInstance<QString> paintlayerformat{this, QStringLiteral("paintlayerformat")};
    AttributeInstance<int> paintlayersize{this, QStringLiteral("paintlayersize")};
    AttributeLocale langui{this, QStringLiteral("langui"), QStringLiteral("<detect>")};
    AttributeLocale langhelp{this, QStringLiteral("langhelp"), QStringLiteral("<detect>")};
    AttributeLocale locale{this, QStringLiteral("locale"), QStringLiteral("<detect>")};

    /// Set while the paths file is read.
    bool m_bLoadingPaths = false;
    /// The per-version folder in the user's documents folder; empty until the folders are found.
    QDir m_dVersionFolder{QString()};

private:
    /// The stages of construction at which the settings, data and temporary folders are
    /// found or created.
    enum FolderStage
    {
        fsSettingsAndData, ///< before the class template: settings and data folders, paths file
        fsInstallPath,     ///< after the template: the animation product's installation folder
        fsDataFolders      ///< the paths file again, the data sub-folders and the folder keys
    };
    /// Finds or creates the folders of the stage and sets the folder keys from them.
    void SetUpFolders(FolderStage eStage);
    /// The defaults of the member keys, set silently.
    void SetDefaults();
    /// Registers a variable of the attribute class, puts it on the list and applies its default.
    template <class T, class... Arguments>
    T *Register(const QString &sName, const QString &sCategory, const QString &sDisplayName, const QString &sDisplayCategory,
                const QString &sDefault, Arguments &&...aArguments);

    /// Checks a folder key the user changed: a writable folder is taken (without a trailing
    /// separator), anything else is refused and the key goes back to its last accepted value.
    void CheckFolderKey(AttributeInstance<QString> &cKey, QString &sAccepted);
    /// Carries out one played-back "preference" script line.
    void PlayBack(const QString &sLine);
    /// Reads or writes the registered variables of the settings body.
    void SerializeRegisteredVariables(Stream &cStream, int iClassVersion);
    /// Remembers the current folder keys as their last accepted values.
    void AcceptFolderKeys();

    /// The last accepted values of `logpath`, `temppath` and `settingspath`, to which a
    /// refused change goes back.
    QString m_sAcceptedLogPath;
    QString m_sAcceptedTempPath;
    QString m_sAcceptedSettingsPath;
};

} // namespace kalvex
