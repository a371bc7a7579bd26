#pragma once
// MissionText: fills a mission's description with what its scene holds, so a card states the
// limits and goals of the very level it starts. A name in braces stands for a value of the scene:
// {moves} and {seconds} the level goal's movesLeft and timeLeft, {scoreN} its N-th score goal,
// {collectN} the number to collect of the scene's N-th collection goal (N from 1).

#include <string>
#include <vector>

namespace LevelManagement::Missions {

struct FilledText {
    std::string text;
    /// The names in braces the scene has no value for (left in the text as written).
    std::vector<std::string> missing;
};

/// The description with every name in braces replaced by its value in the scene `sceneName` (read
/// through the scene loader, never loaded); text without braces is returned as it is.
FilledText FillMissionText(const std::string& description, const std::string& sceneName);

}  // namespace LevelManagement::Missions
