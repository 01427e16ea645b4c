#pragma once
// A fresh folder that becomes the current directory for one test (or one
// program run) and is removed afterwards; the plug-in writes its files into
// the current directory. And whole files as bytes.
#include <filesystem>
#include <string>

class ScopedWorkDir {
public:
    // A new folder "NAME-<stamp>-<n>" in the system's temporary folder, with
    // an empty Plugins folder in it, made the current directory.
    explicit ScopedWorkDir(const std::string& name = "stats-test");
    ~ScopedWorkDir();
    ScopedWorkDir(const ScopedWorkDir&) = delete;
    ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// Whole file as bytes ("" when it cannot be read).
std::string ReadFileBytes(const std::filesystem::path& file);
// A file written from bytes, replacing what it held; false when it could not be written.
bool WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);
bool FileExists(const std::filesystem::path& file);
