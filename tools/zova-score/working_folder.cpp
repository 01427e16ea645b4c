/*
 * Gives the run a working folder and makes it the process's current folder while the object lives.
 * The constructor notes where the process started, makes a fresh folder or the one named, and
 * moves into it. The destructor moves back before removing the folder when Removed() says so.
 * CheckWritable runs inside that folder, so its relative paths land there.
 */
#include "working_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "text.h"
#include "tool_platform.h"

namespace fs = std::filesystem;

namespace {

// Opens the file for appending (creating it) and closes it again; a file that
// did not exist before is removed. "" or why it cannot be written.
std::string ProbeWrite(const fs::path& file) {
    std::error_code error;
    const bool existed = fs::exists(file, error);
    // A folder at that name is reported by itself before any open is tried.
    if (fs::is_directory(file, error)) return "it is a folder";
    errno = 0;
    std::FILE* handle = std::fopen(file.string().c_str(), "ab");
    // fopen need not set errno, so when errno stays 0 the message falls back to EACCES's text.
    if (!handle) return std::strerror(errno ? errno : EACCES);
    std::fclose(handle);
    // Only a file that this probe created is removed, so an existing settings file or journal
    // stays as it was.
    if (!existed) fs::remove(file, error);
    return {};
}

}  // namespace

WorkingFolder::WorkingFolder(const std::string& dir, bool keep) : keep_(keep) {
    std::error_code error;
    started_ = fs::current_path(error);
    if (dir.empty()) {
        std::string why;
        const std::string fresh = tool::MakeFreshFolder("zova-score-", why);
        if (fresh.empty()) throw WorkingFolderError("cannot make a working folder: " + why);
        path_ = fresh;
        fresh_ = true;
    } else {
        path_ = fs::absolute(dir, error);
        fs::create_directories(path_, error);
        if (error) throw WorkingFolderError("cannot make the working folder " + Clip(dir) + ": " + error.message());
    }
    fs::current_path(path_, error);
    if (error) {
        // A fresh folder that cannot be entered is removed here, because the destructor does not
        // run when the constructor throws.
        if (fresh_) fs::remove_all(path_, error);
        throw WorkingFolderError("cannot work in " + Clip(dir.empty() ? path_.string() : dir) + ": " +
                                 error.message());
    }
}

WorkingFolder::~WorkingFolder() {
    std::error_code error;
    // Windows removes no folder that is a process's current one.
    fs::current_path(started_, error);
    if (Removed()) fs::remove_all(path_, error);
}

void WorkingFolder::CheckWritable(const std::string& journalName) const {
    std::error_code error;
    // The path is relative to the current folder, which the constructor has made the working
    // folder.
    fs::create_directories(kPluginSettingsFolder, error);
    const std::string where = " in the working folder " + Clip(path_.string(), kFileNameClip) + ": ";
    if (error) throw WorkingFolderError("cannot make the plug-in's Plugins folder" + where + error.message());
    if (const std::string why = ProbeWrite(kPluginSettingsPath); !why.empty())
        throw WorkingFolderError("the plug-in could not write its settings file " + kPluginSettingsShown + where +
                                 why);
    if (const std::string why = ProbeWrite(journalName); !why.empty())
        throw WorkingFolderError("the plug-in could not write its journal " + journalName + where + why);
}
