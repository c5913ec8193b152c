#pragma once
// Small scenes built in code as the independent library's own scenes, for it to write as files
// of outside formats: a cube with normals and UVs, two meshes sharing a textured material, a
// three-level node tree with transforms, and a camera with a light.
#include <memory>
#include <string>
#include <vector>

struct aiScene;

namespace pqxsdk_2012_0::test {

/// Ends a scene where the library is known, so that users of the table need not include it.
struct OutsideSceneDelete
{
    void operator()(aiScene *pScene) const;
};

struct OutsideScene
{
    std::string mName;
    std::unique_ptr<aiScene, OutsideSceneDelete> mScene;
};

/// The scenes, built anew at each call.
std::vector<OutsideScene> MakeOutsideScenes();

/// Writes each scene as "<name>.<extension>" into the folder in the oracle's format; the paths
/// written. A scene the format cannot hold is left out, its error appended to the errors.
std::vector<std::string> WriteOutsideScenes(const std::string &pFolder, const char *pFormatId, const char *pExtension,
                                            std::vector<std::string> &outErrors);

} // namespace pqxsdk_2012_0::test
