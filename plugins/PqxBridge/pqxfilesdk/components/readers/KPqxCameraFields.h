#pragma once
/// \file KPqxCameraFields.h
/// The fields of camera records that the three native readers read, each from the current
/// block of the file (the attribute's record in version 7, the model's record in versions 6
/// and 5), leaving the file at that block. Absent fields leave the camera as it is, except
/// the few vectors and numbers that always take a default.

namespace pqxsdk_2012_0 {

class KPqxCamera;
class KPqxFile;
class KPqxNameTable;

namespace KPqxCameraFields {

/// The camera fields of version-7 and version-6 records: "Version" read and dropped,
/// "Position", "Up" and "LookAt" when present, "ShowInfoOnMoving" (true when absent),
/// "ShowAudio" (false), "AudioColor" ((0, 1, 0) when absent) and "CameraOrthoZoom" (1).
void ReadCamera(KPqxFile &pFile, KPqxCamera &pCamera);

/// The version-5 camera record. In the layout before version 6 the whole camera is fields of
/// the record, read by the record's "Version" thresholds 117, 200 and 210; a background file
/// name of an older record is added to the background names with the camera. In the later
/// layout only the fields `ReadCamera` reads are read (the rest comes from the properties).
void ReadVersion5Camera(KPqxFile &pFile, KPqxCamera &pCamera, KPqxNameTable &pBackgroundNames);

/// The "CameraFormat" item a legacy "FormatName" names: 1 to 10, any other text 0.
int FormatFromName(const char *pName);
/// The "FilmFormatIndex" item a legacy "ApertureFormat" names: 1 to 11, the empty text 4, any
/// other text 0.
int ApertureFormatFromName(const char *pName);

} // namespace KPqxCameraFields

} // namespace pqxsdk_2012_0
