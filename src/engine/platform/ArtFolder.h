#pragma once
// LoadArtFolder: the one loader of the folders of art described as data (assets/sprites,
// assets/sounds): every ".json" file in name order, each passed on with its source label.

#include <functional>
#include <string>

namespace engine {

/// Reads every ".json" file of `folder` and calls `load(text, "assets/<kind>/<file name>")` for
/// each. A folder that cannot be read is one warning ("<Kind>: ...; <kind> will be missing"), a
/// file that cannot be read one error ("<Kind>: ...; its <kind> are missing"); the rest still load.
void LoadArtFolder(const std::string& folder, const std::string& kind,
                   const std::function<void(const std::string& text, const std::string& source)>& load);

}  // namespace engine
