/*
 * Gives a test its own working folder. The constructor remembers the current directory, makes a
 * uniquely named folder with a Plugins subfolder under the system temporary folder, and moves into
 * it. The destructor moves back and deletes the folder, ignoring errors. Whole-file byte read,
 * write and existence helpers sit beside it.
 */
#include "support/temp_dir.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

ScopedWorkDir::ScopedWorkDir(const std::string& name) : previous_(fs::current_path()) {
    static std::atomic<int> counter{0};
    // The clock stamp plus the shared counter keep two folders made within the same clock tick
    // apart.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = fs::temp_directory_path() /
            (name + "-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    fs::create_directories(path_ / "Plugins");
    fs::current_path(path_);
}

ScopedWorkDir::~ScopedWorkDir() {
    std::error_code ignored;
    // Steps out of the folder before removing it. The error_code overloads keep the destructor
    // from throwing.
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
}

std::string ReadFileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool WriteFileBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // The stream state after the flush tells whether both the write and the flush succeeded.
    return bool(out.flush());
}

bool FileExists(const fs::path& file) {
    std::error_code ignored;
    return fs::exists(file, ignored);
}
