// The photo album's table ("json/album.json"): per photo, keyed by its reward
// id as text (900000 + the photo number), `piece`, the four top levels at
// which its pieces show. Sorted by reward id, the first NUM_ALBUM_PHOTO kept.
// Read once per game; a missing or malformed file is one logged error and
// leaves the album without photos.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace app {

class AlbumPhotos {
public:
    static constexpr const char* FILE = "json/album.json";
    static constexpr size_t MAX_FILE_BYTES = 64 * 1024;
    static constexpr int ALBUM_QUEST_ID_PRE = 900000;
    static constexpr size_t NUM_ALBUM_PHOTO = 11;
    static constexpr size_t MAX_ROWS = 256;

    struct Photo {
        int id = 0;                    // the reward id
        std::array<int, 4> piece{};    // top levels of the four pieces
    };

    static const AlbumPhotos& get();
    static std::optional<AlbumPhotos> parse(const std::string& text, std::string* error = nullptr);
    static AlbumPhotos load();

    /// The photos in reward-id order, at most NUM_ALBUM_PHOTO.
    [[nodiscard]] const std::vector<Photo>& photos() const { return m_photos; }

private:
    std::vector<Photo> m_photos;
};

}  // namespace app
