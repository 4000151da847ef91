// Replacing a file so that a crash at any moment leaves either its old or its new contents.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// Told once a replacement is over: "" when the new contents are kept, otherwise what failed.
using FileReplaced = std::function<void(const std::string& error)>;

/// Writes `contents` to "<path>.tmp" (made new, never through a link in its place), fsyncs it,
/// renames it over `path`, fsyncs the folder and then tells `done`, before returning (the temporary
/// file is removed on failure). In the browser the file is written and its contents handed to the
/// page's persistent storage; `done` is told once they are there, which may be after this returns
/// (AtomicFileWeb.cpp).
void replaceFileAtomically(const std::string& path, std::string_view contents, FileReplaced done);

}  // namespace engine
