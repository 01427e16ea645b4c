/*
 * Keeps the remembered folders in one mutex-guarded list. The removal copies the list under the
 * lock and deletes the folders outside it, so the slow disk work holds no lock while another
 * thread remembers a folder.
 */
#include "interrupt_cleanup.h"

#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace tool {
namespace {

std::mutex foldersMutex;
std::vector<std::string> folders;

}  // namespace

void RememberFolderForInterrupt(const std::string& folder) {
    std::lock_guard<std::mutex> lock(foldersMutex);
    folders.push_back(folder);
}

void RemoveFoldersForInterrupt() {
    std::vector<std::string> remembered;
    {
        std::lock_guard<std::mutex> lock(foldersMutex);
        remembered = folders;
    }
    for (const std::string& folder : remembered) {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
}

}  // namespace tool
