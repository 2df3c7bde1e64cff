// The picture of the levels' difficulty curve (docs/ratings.png): each level's rating, in the
// order the levels are played, as a line over a grid from 0 to 100, drawn into a PNG file.
#pragma once

#include "engine/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace mightmaze::levelcheck {

struct ChartPoint {
    // Written under the point: "5" for Level_5, "5b" for its bonus level.
    std::string label;
    int rating = 0;
};

// An error naming the file when it cannot be written.
engine::Result<bool> WriteRatingChart(const std::vector<ChartPoint>& points,
                                      const std::filesystem::path& file);

}  // namespace mightmaze::levelcheck
