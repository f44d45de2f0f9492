/*
 * Sets up, once per process, what the fuzz targets share: a silenced console and a temporary
 * storage folder. Both functions keep a local static, so calling them for every input repeats
 * nothing.
 */
#include "FuzzSupport.h"

#include <cstdlib>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/storage/Storage.h"

namespace fuzz_support {

void Quiet() {
    static bool done = [] {
        engine::Debug::SetConsoleEnabled(false);
        return true;
    }();
    (void)done;
}

namespace {
struct Folder {
    std::filesystem::path path;
    Folder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "motometro-fuzz-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        path = tmpl;
        if (!engine::Storage::Open(path)) std::abort();
    }
    ~Folder() {
        // Storage is closed before its folder is deleted.
        engine::Storage::Close();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
}  // namespace

const std::filesystem::path& OpenStorage() {
    static Folder folder;
    return folder.path;
}

}  // namespace fuzz_support
