#include "scratch_dir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path gScratch;

void RemoveScratch() {
    if (gScratch.empty()) return;
    std::error_code ignored;
    fs::current_path(gScratch.parent_path(), ignored);
    fs::remove_all(gScratch, ignored);
}

}  // namespace

void EnterScratchDir(const char* target) {
    if (!gScratch.empty()) return;
    std::string pattern = (fs::temp_directory_path() / (std::string(target) + ".XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    gScratch = pattern;
    fs::current_path(gScratch);
    std::atexit(RemoveScratch);
}

void EmptyScratchDir() {
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(".", ignored)) {
        // A target may have taken the write permission away from a folder.
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(entry.path(), ignored);
    }
}

bool WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out.flush());
}

bool ReadBytes(const std::string& name, std::string& bytes) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
