/*
 * The constructor has mkdtemp replace the X's with a unique name, and the destructor deletes that
 * folder with its contents.
 */
#pragma once
// A fresh temporary folder for a benchmark's database, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "motometro-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~BenchFolder() {
        // Taking an error code keeps a failed removal from throwing inside the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    std::filesystem::path path;
};
