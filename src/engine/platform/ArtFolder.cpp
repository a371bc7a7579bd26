#include "engine/platform/ArtFolder.h"

#include <cctype>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {

void LoadArtFolder(const std::string& folder, const std::string& kind,
                   const std::function<void(const std::string& text, const std::string& source)>& load) {
    std::string title = kind;
    if (!title.empty()) title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    std::vector<FolderFile> files;
    try {
        files = Files::ReadFolder(folder, ".json");
    } catch (const FileError& e) {
        Log::Warning(title + ": " + e.what() + "; " + kind + " will be missing");
        return;
    }
    for (const auto& f : files) {
        if (!f.error.empty()) {
            Log::Error(title + ": " + f.error + "; its " + kind + " are missing");
            continue;
        }
        load(f.text, "assets/" + kind + "/" + f.name);
    }
}

}  // namespace engine
