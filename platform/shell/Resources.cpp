/*
 * Finds the asset folder and returns its path, or an empty string when there is none. The places
 * are tried in order: the request, the environment variable, the installed folder, Resources
 * beside or above the executable, and last a path fixed at build time. A request or variable that
 * is set decides alone: if it names no directory, nothing further is tried.
 */
#include "shell/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace shell {
namespace fs = std::filesystem;

namespace {
bool isAssetFolder(const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(folder / "ccb", error) || fs::is_directory(folder / "image", error);
}
}  // namespace

std::string findResources(const std::string& requested) {
    std::error_code error;
    if (!requested.empty())
        return fs::is_directory(requested, error) ? requested : std::string();
    if (const char* fromEnvironment = std::getenv("TWENTY_TRICKS_RESOURCES");
        fromEnvironment && *fromEnvironment) {
        return fs::is_directory(fromEnvironment, error) ? std::string(fromEnvironment)
                                                        : std::string();
    }
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        // Installed: <prefix>/bin/twenty-tricks beside <prefix>/share/twenty-tricks, wherever the
        // prefix is (/usr, /usr/local, a package unpacked somewhere else).
        const fs::path installed = executable.parent_path().parent_path() / TT_INSTALLED_RESOURCES;
        if (isAssetFolder(installed))
            return installed.string();
        fs::path folder = executable.parent_path();
        // Tries the executable's folder and up to four above it. The count is what ends the walk
        // at the root, whose parent_path is the root again.
        for (int up = 0; up < 5 && !folder.empty(); ++up, folder = folder.parent_path()) {
            if (isAssetFolder(folder / "Resources"))
                return (folder / "Resources").string();
        }
    }
    if (isAssetFolder(TT_SOURCE_RESOURCES))
        return TT_SOURCE_RESOURCES;
    return {};
}

}  // namespace shell
