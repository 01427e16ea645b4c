#pragma once
// The folder the plug-in works in for one run. The plug-in writes its journal,
// its settings (Plugins/ZOVA-RTTY.ini) and its Cabrillo file into the
// process's current folder, so zova-score changes into it for the run.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "plugin/plugin_files.h"

struct WorkingFolderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class WorkingFolder {
public:
    // `dir` given: that folder, created when missing, kept. Else a fresh folder
    // of this run's own, removed at the end unless `keep`. Throws
    // WorkingFolderError saying why the folder cannot be made or entered.
    WorkingFolder(const std::string& dir, bool keep);
    // Returns to the folder zova-score was started in; removes a fresh folder
    // that is not kept.
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    bool Removed() const { return fresh_ && !keep_; }

    // Creates Plugins/ and checks that the plug-in can write its settings file
    // and the journal `journalName` here. Throws WorkingFolderError: the
    // plug-in passes over files it cannot write, and its bad-QSO count would
    // silently be 0.
    void CheckWritable(const std::string& journalName) const;

private:
    std::filesystem::path started_;
    std::filesystem::path path_;
    bool fresh_ = false;
    bool keep_ = false;
};

// Where the plug-in's settings file lies in the working folder, and its name
// in messages ("Plugins/ZOVA-RTTY.ini").
inline const std::filesystem::path kPluginSettingsPath =
    std::filesystem::path(kPluginSettingsFolder) / kPluginSettingsFileName;
inline const std::string kPluginSettingsShown = std::string(kPluginSettingsFolder) + "/" + kPluginSettingsFileName;
