#pragma once
// TempFolder: a fresh folder under the system's temporary folder, removed with the object.
// Tests use it for data folders and asset roots that several worlds share.

#include <string>

namespace engine::test {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    /// Path() + "/" + relative.
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }
    /// Writes a file under the folder (making its folders); returns its full path.
    std::string Write(const std::string& relative, const std::string& text) const;
    /// The file's text, or "" when it cannot be read.
    std::string Read(const std::string& relative) const;

  private:
    std::string path_;
};

}  // namespace engine::test
