#pragma once
// Prefs: the stored settings, integers by key ("HiScore", "Level", "Level3"), kept in one small
// compact JSON file in the data folder and written atomically on every change (or once at the end of
// a Prefs::Batch that holds several changes of one event). A damaged file gets
// one warning, is set aside under another name (never deleted) and play goes on with no stored
// keys; a failed write, or one that would make the file larger than the reader accepts, gets one
// warning and play goes on with the values kept in memory (the last good file stays).

#include <map>
#include <string>

namespace engine {

class World;

class Prefs {
  public:
    /// A scope whose changes are written together: while one is open (in the current world), SetInt
    /// and DeleteKey change the values in memory only (reads see them at once), and the file is
    /// written once, atomically, when the outermost batch ends, also when it ends by an exception.
    /// Batches nest. A batch ends before its world does.
    class Batch {
      public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        World* world_;
    };

    /// The file's name inside the data folder.
    static constexpr const char* kFileName = "prefs.json";

    /// Whether a value is stored under the key.
    static bool HasKey(const std::string& key);
    /// The stored value, or `defaultValue` when the key holds none.
    static int GetInt(const std::string& key, int defaultValue = 0);
    /// Stores the value (the file is rewritten when it changes).
    static void SetInt(const std::string& key, int value);
    /// Removes the key (the file is rewritten when it held one).
    static void DeleteKey(const std::string& key);
    /// Every stored key with its value, in key order (state dumps, tools).
    static std::map<std::string, int> All();
    /// Where the current world keeps the file.
    static std::string FilePath();
};

}  // namespace engine
