#include "core/PicturePath.h"

#include <filesystem>
#include <system_error>

namespace hse {

namespace fs = std::filesystem;

namespace {

bool Exists(const fs::path& p) {
    std::error_code error;
    return fs::exists(p, error);
}

// The path from the root, without "." and ".." steps, taken as written (a link is not
// followed, as a browser resolves a page's relative links by the page's own address).
fs::path Absolute(const fs::path& p) {
    std::error_code error;
    const fs::path absolute = fs::absolute(p, error);
    return (error ? p : absolute).lexically_normal();
}

}  // namespace

std::string PictureLocation(const std::string& path, const std::string& namingFolder) {
    const fs::path given(path);
    if (path.empty() || given.is_absolute() || namingFolder.empty())
        return path;
    const fs::path beside = fs::path(namingFolder) / given;
    return Exists(beside) ? beside.string() : path;
}

std::string PicturePathFrom(const std::string& folder, const std::string& path,
                            const std::string& namingFolder) {
    const fs::path picture(PictureLocation(path, namingFolder));
    if (path.empty() || !Exists(picture))
        return path;
    const fs::path relative = Absolute(picture).lexically_relative(Absolute(folder));
    return relative.empty() ? Absolute(picture).string() : relative.string();
}

}  // namespace hse
