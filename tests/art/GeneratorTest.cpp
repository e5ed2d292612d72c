// The art and sound generators: the same inputs give the same bytes, a second run
// draws nothing, a changed entry redraws only its own job, and every sound file
// decodes to something audible.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the two generator programs through the shell into scratch folders and judges them by what
// they leave there and what they print. Each output folder carries a list of its files, which
// drives the byte comparison and the audio check, while the job count in the printed summary shows
// how much work a run did. Order matters: a folder must be filled once before a repeat run into it
// can be expected to do nothing.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> listed(const fs::path& list) {
    std::vector<std::string> files;
    std::istringstream lines(readText(list));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) files.push_back(line);
    return files;
}

class GeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders; anything left under the same name is cleared before use.
        m_root = fs::temp_directory_path() / ("fg-generators-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    void TearDown() override {
        // After a failure the folder stays, so the log and the generated files can be inspected.
        if (!HasFailure()) fs::remove_all(m_root);
    }

    /// Runs a generator; returns what it printed.
    std::string run(const std::string& command) {
        const fs::path log = m_root / "log.txt";
        // The redirection comes last, so it covers the whole command only if that is a single
        // command or a braced group. The log is overwritten by the next run, which is why its text
        // is returned.
        const int status = std::system((command + " > '" + log.string() + "' 2>&1").c_str());
        const std::string out = readText(log);
        EXPECT_EQ(status, 0) << command << "\n" << out;
        return out;
    }
    std::string art(const fs::path& out,
                    const fs::path& manifest = fs::path(GAME_SOURCE_DIR) / "tools/art/manifest.json") {
        return run(std::string("'") + ART_GENERATOR + "' --manifest '" + manifest.string() + "' --root '" +
                   GAME_SOURCE_DIR + "' --out '" + out.string() + "'");
    }
    // Returns the command without running it, so a test can join two in one shell line. Options
    // are appended as they are and need their own leading space.
    static std::string soundCommand(const fs::path& out, const std::string& options = "") {
        return std::string("'") + SOUND_GENERATOR + "' --recipes '" + GAME_SOURCE_DIR +
               "/tools/sound/sounds.json' --table '" + GAME_SOURCE_DIR + "/res/audio/config.json' --out '" +
               out.string() + "'" + options;
    }
    std::string sound(const fs::path& out) { return run(soundCommand(out)); }
    static void expectSameFiles(const fs::path& a, const fs::path& b, const std::string& list) {
        const auto files = listed(a / list);
        // Without this, two empty or unreadable lists would compare equal and the check would pass
        // on nothing.
        ASSERT_FALSE(files.empty());
        EXPECT_EQ(files, listed(b / list));
        for (const auto& f : files) EXPECT_TRUE(readText(a / f) == readText(b / f)) << f << " differs between two runs";
    }
    fs::path m_root;
};

/// "art: 523 jobs, 1 run, ..." or "sound: 60 files, 1 rendered, ..." -> 1
int jobsRun(const std::string& output) {
    std::smatch m;
    // Gives -1 when no summary is found, so broken output cannot be taken for a run with 0 jobs.
    return std::regex_search(output, m, std::regex(R"((\d+) (run|rendered),)")) ? std::stoi(m[1]) : -1;
}

TEST_F(GeneratorTest, ArtIsTheSameBytesEveryRunAndRedrawsOnlyWhatChanged) {
    art(m_root / "a");
    const std::string cold = art(m_root / "b");
    expectSameFiles(m_root / "a", m_root / "b", "art-files.txt");
    // Folder b was empty, so a full count is expected even though a has just been filled from the
    // same inputs.
    EXPECT_GT(jobsRun(cold), 400) << cold;

    EXPECT_EQ(jobsRun(art(m_root / "a")), 0) << "a second run with nothing changed draws nothing";

    // One picture's entry changes: only its job runs, and only its file changes.
    nlohmann::ordered_json manifest =
        nlohmann::ordered_json::parse(readText(fs::path(GAME_SOURCE_DIR) / "tools/art/manifest.json"));
    manifest["images"]["loadingBg.jpg"]["size"] = {667, 375};
    const fs::path changed = m_root / "manifest.json";
    // The temporary stream is closed at the end of this statement, so the manifest is complete on
    // disk before the generator reads it.
    std::ofstream(changed) << manifest.dump(1);
    // Both pictures are read now because the next run writes into the same folder.
    const std::string before = readText(m_root / "a/startBg.jpg"), curtain = readText(m_root / "a/loadingBg.jpg");
    EXPECT_EQ(jobsRun(art(m_root / "a", changed)), 1);
    EXPECT_TRUE(readText(m_root / "a/startBg.jpg") == before) << "an unchanged picture was rewritten";
    EXPECT_FALSE(readText(m_root / "a/loadingBg.jpg") == curtain) << "the changed picture was not redrawn";
}

TEST_F(GeneratorTest, SoundIsTheSameBytesEveryRunAndEveryFileIsAudible) {
    // Two sounds at a time beside a full parallel run, both at once: a render must not depend on
    // what else runs.
    run("{ " + soundCommand(m_root / "a", " --jobs 2") + " & first=$!; " + soundCommand(m_root / "b") +
        " && wait $first; }");
    expectSameFiles(m_root / "a", m_root / "b", "sound-files.txt");
    EXPECT_EQ(jobsRun(sound(m_root / "a")), 0) << "a second run renders nothing";

    // The last argument, 0, keeps a driver already set in the environment; otherwise the dummy one
    // lets the test run without a sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    for (const auto& file : listed(m_root / "a/sound-files.txt")) {
        Mix_Chunk* chunk = Mix_LoadWAV((m_root / "a" / file).string().c_str());
        ASSERT_NE(chunk, nullptr) << file << ": " << Mix_GetError();
        // Mix_LoadWAV converts to the format opened above, so the buffer can be read as 16-bit
        // samples; alen counts bytes, two to a sample.
        const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
        const size_t count = chunk->alen / 2;
        double energy = 0;
        // Summed as double because a single square can reach 2^30, and a few of them would
        // overflow an int. Samples 400 and -400 give 320000, a mean of 160000 and an rms of 400,
        // which passes the limit of 300.
        for (size_t i = 0; i < count; ++i) energy += static_cast<double>(samples[i]) * samples[i];
        const double rms = count ? std::sqrt(energy / static_cast<double>(count)) : 0;
        EXPECT_GT(count, 44100u / 10) << file << " is shorter than a tenth of a second";
        EXPECT_GT(rms, 300.0) << file << " is nearly silent";
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
