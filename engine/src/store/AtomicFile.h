// Replacing a file so that a crash at any moment leaves either its old or its new contents.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Writes `contents` to "<path>.tmp", fsyncs it, renames it over `path` and fsyncs the folder
/// (in the browser: writes the file and keeps its contents in local storage, AtomicFileWeb.cpp).
/// Returns "" on success, otherwise what failed (the temporary file is removed).
std::string replaceFileAtomically(const std::string& path, std::string_view contents);

}  // namespace engine
