#pragma once
/// \file KPqxCamera.h
/// The node attribute that makes a node a camera. All it is lives in its properties: where it
/// stands and looks, its film back (inches) and lens (millimetres), the picture it renders, its
/// clipping planes, its projection, its background and foreground plates and its viewer,
/// depth-of-field and antialiasing settings. Four text members name the plates' media and files.
/// The camera looks along its local X axis with local Y up.

#include "core/math/KPqxMatrix.h"
#include "core/objects/KPqxObjectOf.h"
#include "geometry/KPqxNodeAttribute.h"

namespace pqxsdk_2012_0 {

class KPqxTexture;

class KPqxCamera : public KPqxObjectOf<KPqxCamera, KPqxNodeAttribute>
{
public:
    KPqxCamera(KPqxSdkManager *pManager, const char *pName);

    // One enumeration per enumeration property; each value is the index of its entry.
    enum EAspectRatioMode : int { eWindowSize, eFixedRatio, eFixedResolution, eFixedWidth, eFixedHeight };
    enum EFilmFormat : int
    {
        eCustomAperture, e16mmTheatrical, eSuper16mm, e35mmAcademy, e35mmTvProjection, e35mmFullAperture,
        e35mm185Projection, e35mmAnamorphic, e70mmProjection, eVistaVision, eDynaVision, eIMax
    };
    enum EFilmRollOrder : int { eRotateTranslate, eTranslateRotate };
    enum EApertureMode : int { eHorizAndVert, eHorizontal, eVertical, eFocalLength };
    enum EGateFit : int { eFitNone, eFitVertical, eFitHorizontal, eFitFill, eFitOverscan, eFitStretch };
    enum ECameraFormat : int
    {
        eCustomFormat, eD1Ntsc, eNtsc, ePal, eD1Pal, eHd, e640x480, e320x200, e320x240, e128x128, eFullScreen
    };
    enum EPlaneDisplayMode : int { ePlanesDisabled, ePlanesAlways, ePlanesWhenMedia };
    enum EPlaneDistanceMode : int { eRelativeToInterest, eAbsoluteFromCamera };
    enum ESafeAreaDisplayStyle : int { eSafeAreaRound, eSafeAreaSquare };
    enum ECameraProjectionType : int { ePerspective, eOrthogonal };
    enum EFocusSource : int { eFocusCameraInterest, eFocusSpecificDistance };
    enum EAntialiasingMethod : int { eAntialiasingCameraInterest, eAntialiasingSpecificDistance };
    enum EFrameSamplingType : int { eSamplingUniform, eSamplingStochastic };

    /// The camera code of the attribute types.
    int GetAttributeType() const override { return eCamera; }
    KStringList GetTypeFlags() const override;
    /// The property table, then the node attribute's step. A forced run gives every property
    /// its flags and default again; any run sets the limits and completes the enumerations.
    bool ConstructProperties(bool pForceSet) override;
    /// Another camera's property values and its four plate names; nothing from itself or from
    /// an object of another class.
    KPqxObject &Copy(const KPqxObject &pOther) override;
    /// Every property takes its default again as a value of this camera's own.
    void Reset();
    /// The same: every property back to its default.
    void ResetProperties() { Reset(); }
    /// The camera's "Position" and, when a node holds the camera, the node's "Lcl Translation".
    void SetPosition(const KPqxVector4 &pPosition);

    // Plate media and file names: null while empty; a null text stores the empty text.
    void SetBackgroundMediaName(const char *pName);
    const char *GetBackgroundMediaName() const;
    void SetBackgroundFileName(const char *pName);
    const char *GetBackgroundFileName() const;
    void SetForegroundMediaName(const char *pName);
    const char *GetForegroundMediaName() const;
    void SetForegroundFileName(const char *pName);
    const char *GetForegroundFileName() const;

    /// Adds the texture as a source of "Foreground Texture"; earlier ones stay.
    bool SetForegroundTexture(KPqxTexture *pTexture);
    /// The first texture source of "Foreground Texture", or null.
    KPqxTexture *GetForegroundTexture() const;

    // Single properties, written with the inherited-value check and without clamping.
    void SetShowFrontplate(bool pValue);
    bool GetShowFrontplate() const;
    void SetViewFrustumFrontPlaneMode(EPlaneDisplayMode pValue);
    EPlaneDisplayMode GetViewFrustumFrontPlaneMode() const;
    void SetFrontPlaneDistance(double pValue);
    double GetFrontPlaneDistance() const;
    void SetFrontPlaneDistanceMode(EPlaneDistanceMode pValue);
    EPlaneDistanceMode GetFrontPlaneDistanceMode() const;
    void SetForegroundOpacity(double pValue);
    double GetForegroundOpacity() const;
    void SetBackgroundAlphaTreshold(double pValue);
    double GetBackgroundAlphaTreshold() const;
    void SetBackPlaneDistanceMode(EPlaneDistanceMode pValue);
    EPlaneDistanceMode GetBackPlaneDistanceMode() const;
    void SetViewCameraToLookAt(bool pValue);
    bool GetViewCameraToLookAt() const;
    void SetFitImage(bool pValue);
    bool GetFitImage() const;
    void SetCrop(bool pValue);
    bool GetCrop() const;
    void SetCenter(bool pValue);
    bool GetCenter() const;
    void SetKeepRatio(bool pValue);
    bool GetKeepRatio() const;
    void SetFrontPlateFitImage(bool pValue);
    bool GetFrontPlateFitImage() const;
    void SetFrontPlateCrop(bool pValue);
    bool GetFrontPlateCrop() const;
    void SetFrontPlateCenter(bool pValue);
    bool GetFrontPlateCenter() const;
    void SetFrontPlateKeepRatio(bool pValue);
    bool GetFrontPlateKeepRatio() const;
    void SetViewFrustumNearFarPlane(bool pValue);
    bool GetViewFrustumNearFarPlane() const;
    void SetViewFrustumBackPlaneMode(EPlaneDisplayMode pValue);
    EPlaneDisplayMode GetViewFrustumBackPlaneMode() const;

    // Optics: every write goes through the inherited-value check.
    /// Clamped to the property's limits; a near plane beyond the far plane drags it along.
    void SetNearPlane(double pDistance);
    double GetNearPlane() const;
    /// Clamped to the property's limits; a far plane below the near plane drags it along.
    void SetFarPlane(double pDistance);
    double GetFarPlane() const;
    void SetApertureMode(EApertureMode pMode);
    EApertureMode GetApertureMode() const;
    /// A film preset (1 to 11) sets the film back; any other index marks it custom. The film
    /// aspect ratio is recomputed either way.
    void SetApertureFormat(EFilmFormat pFormat);
    EFilmFormat GetApertureFormat() const;
    /// A new value (at least 0.0001 inch) makes the film back custom; the current one does nothing.
    void SetApertureWidth(double pInches);
    double GetApertureWidth() const;
    void SetApertureHeight(double pInches);
    double GetApertureHeight() const;
    void SetSqueezeRatio(double pRatio);
    double GetSqueezeRatio() const;
    /// Degrees for a focal length in millimetres over the aperture of the aperture mode; 0 for 0.
    double ComputeFieldOfView(double pFocalLength) const;
    /// Millimetres for an angle in degrees; 0 for 0.
    double ComputeFocalLength(double pAngleOfView) const;
    /// The dimensions in the form of the mode, with its minimums; the picture becomes custom.
    void SetAspect(EAspectRatioMode pMode, double pWidth, double pHeight);
    EAspectRatioMode GetAspectRatioMode() const;
    /// Clamped to the property's limits; a new value makes the picture custom.
    void SetPixelRatio(double pRatio);
    double GetPixelRatio() const;
    /// A picture preset's resolution and pixel ratio, brought back to the current aspect mode;
    /// an index without a preset makes the picture custom.
    void SetFormat(ECameraFormat pFormat);
    ECameraFormat GetFormat() const;
    /// The pixel ratio that shows a picture of that size with the picture ratio (a zero size
    /// counts as 1).
    static double PixelRatioForResolution(unsigned pWidth, unsigned pHeight, double pPictureRatio);

    // Projection and view tests; they only read the camera.
    /// The projection for a picture of that size; the identity where it is undefined.
    KPqxMatrix ComputeProjectionMatrix(int pWidth, int pHeight, bool pApplyFilmOffset = true) const;
    /// view · (the turn of the viewing axis onto −Z) · projection; the identity when the
    /// projection is.
    KPqxMatrix ComputeViewProjectionMatrix(int pWidth, int pHeight, const KPqxMatrix &pView) const;
    /// False only when all eight corners lie beyond one clipping plane or one picture border.
    bool IsBoundingBoxInView(const KPqxMatrix &pWorldToScreen, const KPqxMatrix &pWorldToCamera,
                             const KPqxVector4 pCorners[8]) const;
    /// Between the clipping planes and inside the picture, borders included; a coordinate that
    /// is not finite is outside.
    bool IsPointInView(const KPqxMatrix &pWorldToScreen, const KPqxMatrix &pWorldToCamera,
                       const KPqxVector4 &pPoint) const;

    // The property handles, in the order of the property table.
    KPqxProperty Position;
    KPqxProperty UpVector;
    KPqxProperty InterestPosition;
    KPqxProperty Roll;
    KPqxProperty OpticalCenterX;
    KPqxProperty OpticalCenterY;
    KPqxProperty BackgroundColor;
    KPqxProperty TurnTable;
    KPqxProperty DisplayTurnTableIcon;
    KPqxProperty UseMotionBlur;
    KPqxProperty UseRealTimeMotionBlur;
    KPqxProperty MotionBlurIntensity;
    KPqxProperty AspectRatioMode;
    KPqxProperty AspectWidth;
    KPqxProperty AspectHeight;
    KPqxProperty PixelAspectRatio;
    KPqxProperty FilmOffsetX;
    KPqxProperty FilmOffsetY;
    KPqxProperty FilmWidth;
    KPqxProperty FilmHeight;
    KPqxProperty FilmAspectRatio;
    KPqxProperty FilmSqueezeRatio;
    KPqxProperty FilmFormatIndex;
    KPqxProperty PreScale;
    KPqxProperty FilmTranslateX;
    KPqxProperty FilmTranslateY;
    KPqxProperty FilmRollPivotX;
    KPqxProperty FilmRollPivotY;
    KPqxProperty FilmRollValue;
    KPqxProperty FilmRollOrder;
    KPqxProperty ApertureMode;
    KPqxProperty GateFit;
    KPqxProperty FieldOfView;
    KPqxProperty FieldOfViewX;
    KPqxProperty FieldOfViewY;
    KPqxProperty FocalLength;
    KPqxProperty CameraFormat;
    KPqxProperty UseFrameColor;
    KPqxProperty FrameColor;
    KPqxProperty ShowName;
    KPqxProperty ShowInfoOnMoving;
    KPqxProperty ShowGrid;
    KPqxProperty ShowOpticalCenter;
    KPqxProperty ShowAzimut;
    KPqxProperty ShowTimeCode;
    KPqxProperty ShowAudio;
    KPqxProperty AudioColor;
    KPqxProperty NearPlane;
    KPqxProperty FarPlane;
    KPqxProperty AutoComputeClipPanes;
    KPqxProperty ViewCameraToLookAt;
    KPqxProperty ViewFrustumNearFarPlane;
    KPqxProperty ViewFrustumBackPlaneMode;
    KPqxProperty BackPlaneDistance;
    KPqxProperty BackPlaneDistanceMode;
    KPqxProperty ViewFrustumFrontPlaneMode;
    KPqxProperty FrontPlaneDistance;
    KPqxProperty FrontPlaneDistanceMode;
    KPqxProperty LockMode;
    KPqxProperty LockInterestNavigation;
    KPqxProperty FitImage;
    KPqxProperty Crop;
    KPqxProperty Center;
    KPqxProperty KeepRatio;
    KPqxProperty BackgroundAlphaTreshold;
    KPqxProperty ShowBackplate;
    KPqxProperty BackPlaneOffsetX;
    KPqxProperty BackPlaneOffsetY;
    KPqxProperty BackPlaneRotation;
    KPqxProperty BackPlaneScaleX;
    KPqxProperty BackPlaneScaleY;
    KPqxProperty BackgroundTexture;
    KPqxProperty FrontPlateFitImage;
    KPqxProperty FrontPlateCrop;
    KPqxProperty FrontPlateCenter;
    KPqxProperty FrontPlateKeepRatio;
    KPqxProperty ForegroundOpacity;
    KPqxProperty ShowFrontplate;
    KPqxProperty FrontPlaneOffsetX;
    KPqxProperty FrontPlaneOffsetY;
    KPqxProperty FrontPlaneRotation;
    KPqxProperty FrontPlaneScaleX;
    KPqxProperty FrontPlaneScaleY;
    KPqxProperty ForegroundTexture;
    KPqxProperty DisplaySafeArea;
    KPqxProperty DisplaySafeAreaOnRender;
    KPqxProperty SafeAreaDisplayStyle;
    KPqxProperty SafeAreaAspectRatio;
    KPqxProperty Use2DMagnifierZoom;
    KPqxProperty Magnifier2DZoom;
    KPqxProperty Magnifier2DX;
    KPqxProperty Magnifier2DY;
    KPqxProperty CameraProjectionType;
    KPqxProperty OrthoZoom;
    KPqxProperty UseRealTimeDOFAndAA;
    KPqxProperty UseDepthOfField;
    KPqxProperty FocusSource;
    KPqxProperty FocusAngle;
    KPqxProperty FocusDistance;
    KPqxProperty UseAntialiasing;
    KPqxProperty AntialiasingIntensity;
    KPqxProperty AntialiasingMethod;
    KPqxProperty UseAccumulationBuffer;
    KPqxProperty FrameSamplingCount;
    KPqxProperty FrameSamplingType;

protected:
    ~KPqxCamera() override;
    template <typename T>
    friend void KPqxDelete(T *);

private:
    /// Writes of one value with the inherited-value check; reads that answer the zero value when
    /// refused.
    static double GetDouble(const KPqxProperty &pProperty);
    static void SetDouble(KPqxProperty &pProperty, double pValue);
    static int GetInt(const KPqxProperty &pProperty);
    static void SetInt(KPqxProperty &pProperty, int pValue);
    static bool GetBool(const KPqxProperty &pProperty);
    static void SetBool(KPqxProperty &pProperty, bool pValue);
    /// The aperture of the aperture mode in millimetres.
    double ApertureMillimetres() const;
    /// Stores the film back value (at least 0.0001 inch) unless it is the current one, then
    /// marks the film back custom.
    void SetFilmBackValue(KPqxProperty &pProperty, double pValue);
    /// "FilmAspectRatio" from the film width and height as they read back.
    void UpdateFilmAspectRatio();

    KString mBackgroundMediaName;
    KString mBackgroundFileName;
    KString mForegroundMediaName;
    KString mForegroundFileName;
};

} // namespace pqxsdk_2012_0
