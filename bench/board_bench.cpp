// The match-3 board model's hot paths against a plain baseline F: a flood fill from
// the tapped cell with an int queue, a column-compaction gravity pass and an LCG
// refill, on the same 9 x 9 grid of five colours. Printed as ratios to their goals:
//   - a plain group tap (NullSink)                          at most 8 F
//   - listing the legal moves                                at most 2 F
//   - a rocket that sets off two bombs and a rocket          at most 30 F
//   - a tap with a recording sink against NullSink           at most 1.5 x
//   - copying a board                                        at most 1 F
//   - heap allocations in a warm tap (a replaced operator new)  0
//   - the greedy bot over the fixture levels                 at least 1,000 level plays a minute
//   - the board node's busiest frame (a converter-and-rocket combination on a full 9 x 9
//     board) against one frame of 81 plain sprites with 81 labels, through the same
//     director and software renderer                        at most 3 x
// The machine's load moves the numbers: each pair runs alternately and the medians are
// compared. Run a RelWithDebInfo build: build/bench/board_bench
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/ui/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/render/SdlRenderer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "velk/BoardArt.h"
#include "velk/GameBoard.h"
#include "velk/match3/Bot.h"

// GCC takes malloc in a replaced operator new for a mismatch with delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counts every allocation of the process, so that a tap can be seen to make none.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace velk::match3;
using Clock = std::chrono::steady_clock;

constexpr int N = 9;
constexpr int BATCH = 16;  // taps per timed sample: boards that stay in the cache

struct Pair {
    double work;      // microseconds per item, median
    double baseline;  // microseconds per item, median
};

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Runs `work` and `baseline` alternately (each a batch of `items`), so that both meet the
// same load on the machine, and gives the median time per item of each.
Pair sideBySide(int runs, int items, const std::function<void()>& prepare, const std::function<void()>& work,
                const std::function<void()>& baseline) {
    auto time = [&](const std::function<void()>& f) {
        prepare();
        const auto start = Clock::now();
        f();
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / items;
    };
    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        a.push_back(time(work));
        b.push_back(time(baseline));
    }
    return {median(a), median(b)};
}

void report(const char* what, double value, double limit, const char* unit, bool atMost = true) {
    const bool met = atMost ? value <= limit : value >= limit;
    std::printf("%-52s %10.2f %-4s goal %s %-8g %s\n", what, value, unit, atMost ? "<=" : ">=", limit,
                met ? "(goal met)" : "(GOAL MISSED)");
}

// --- The baseline F ---------------------------------------------------------------------

struct PlainGrid {
    int8_t cell[N * N];
};

uint32_t g_lcg = 12345;

int plainTap(PlainGrid& g, int tapped) {
    const int8_t colour = g.cell[tapped];
    int queue[N * N];
    bool seen[N * N] = {};
    int head = 0, tail = 0, size = 0;
    queue[tail++] = tapped;
    seen[tapped] = true;
    while (head < tail) {
        const int c = queue[head++];
        ++size;
        const int x = c % N, y = c / N;
        const int around[4] = {x > 0 ? c - 1 : -1, x < N - 1 ? c + 1 : -1, y > 0 ? c - N : -1, y < N - 1 ? c + N : -1};
        for (int n : around)
            if (n >= 0 && !seen[n] && g.cell[n] == colour) {
                seen[n] = true;
                queue[tail++] = n;
            }
    }
    if (size < 2) return 0;
    for (int i = 0; i < tail; ++i) g.cell[queue[i]] = -1;
    for (int x = 0; x < N; ++x) {
        int write = N - 1;
        for (int y = N - 1; y >= 0; --y)
            if (g.cell[y * N + x] >= 0) g.cell[(write--) * N + x] = g.cell[y * N + x];
        for (; write >= 0; --write) {
            g_lcg = g_lcg * 1664525u + 1013904223u;
            g.cell[write * N + x] = static_cast<int8_t>((g_lcg >> 16) % 5);
        }
    }
    return size;
}

// --- Boards -----------------------------------------------------------------------------

std::string grid(const std::vector<std::string>& rows) {
    nlohmann::json layer = nlohmann::json::array();
    for (const auto& line : rows) {
        nlohmann::json row = nlohmann::json::array();
        for (char c : line) {
            switch (c) {
                case 'r': row.push_back("9000:"); break;
                case 'v': row.push_back("9010:"); break;
                case 'm': row.push_back("9020:"); break;
                case 'c': row.push_back("9031:"); break;
                default: row.push_back(std::to_string(10 + (c - '0')) + ":");
            }
        }
        layer.push_back(row);
    }
    return nlohmann::json{{"row", N}, {"col", N}, {"step", 30}, {"data", {layer}}}.dump();
}

std::vector<std::string> randomRows(uint32_t seed) {
    Xoshiro256 r = Streams(seed)[Stream::Refill];
    std::vector<std::string> rows(N, std::string(N, '0'));
    for (auto& row : rows)
        for (char& c : row) c = static_cast<char>('0' + r.below(5));
    return rows;
}

Board started(const std::string& record) {
    LoadResult loaded = Board::load(record, {}, 99);
    if (!loaded.ok()) {
        std::fprintf(stderr, "board_bench: %s\n", loaded.errors.front().text().c_str());
        std::exit(1);
    }
    NullSink none;
    loaded.board->startGame(none);
    return *loaded.board;
}

// A tap on the first group of two or more, and the same cell for the baseline.
int firstGroup(const Board& board) {
    std::vector<Move> moves;
    board.legalMoves(moves);
    return moves.front().cell;
}

PlainGrid plainOf(const Board& board) {
    PlainGrid g{};
    for (int c = 0; c < N * N; ++c) g.cell[c] = static_cast<int8_t>(board.elementAt(c, Layer::Piece) - 10010);
    return g;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// --- The board node's frames ----------------------------------------------------------------

constexpr float FRAME = 1.f / 60;
// A 9 x 9 board fits the canvas at this scale; the plain sprites are drawn at it too.
constexpr float BOARD_SCALE = 0.75f;

std::shared_ptr<engine::Texture2D> solidTexture(int side, uint8_t shade) {
    std::vector<uint8_t> px(static_cast<size_t>(side) * side * 4, shade);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return engine::Texture2D::create(side, side, std::move(px), "bench-" + std::to_string(shade));
}

// A fresh director drawing into a software surface, with a 93-point picture under every name the
// board draws, so that no placeholder is drawn.
engine::Director* freshDirector() {
    engine::Director::resetInstance();
    auto* director = engine::Director::getInstance();
    auto renderer = engine::SdlRenderer::createSoftware(1334, 750);
    if (!renderer) {
        std::fprintf(stderr, "board_bench: no software renderer\n");
        std::exit(1);
    }
    director->setRenderer(std::move(renderer));
    auto texture = solidTexture(93, 180);
    for (const auto& name : velk::boardart::allFrames())
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::createWithTexture(texture, {0, 0, 93, 93}), name.substr(1));
    return director;
}

double microsSince(Clock::time_point since) { return std::chrono::duration<double, std::micro>(Clock::now() - since).count(); }

// Each frame of the playback of a converter tapped beside a rocket, in microseconds.
std::vector<double> combinationFrames(const std::string& record) {
    auto* director = freshDirector();
    auto scene = engine::Scene::create();
    auto board = velk::GameBoard::create();
    if (!board->initWithJsonData(record)) std::exit(1);
    board->setScale(BOARD_SCALE);
    board->setPosition(330, 30);
    scene->addChild(board);
    director->runWithScene(scene);
    board->startGame();
    director->step(FRAME);
    director->getEventDispatcher()->handleTouchBegan(0, board->getCellWorldCentre(4, 4));
    director->getEventDispatcher()->handleTouchEnded(0, board->getCellWorldCentre(4, 4));
    std::vector<double> frames;
    while (!board->isPlaybackIdle() && frames.size() < 2000) {
        const auto start = Clock::now();
        director->step(FRAME);
        frames.push_back(microsSince(start));
    }
    return frames;
}

double plainFrame() {
    auto* director = freshDirector();
    auto scene = engine::Scene::create();
    auto texture = solidTexture(93, 120);
    for (int i = 0; i < N * N; ++i) {
        const float cell = 93 * BOARD_SCALE;
        const engine::Vec2 at(330 + (static_cast<float>(i % N) + 0.5f) * cell, 30 + (static_cast<float>(i / N) + 0.5f) * cell);
        auto sprite = engine::Sprite::createWithTexture(texture);
        sprite->setScale(BOARD_SCALE);
        sprite->setPosition(at);
        scene->addChild(sprite);
        auto label = engine::Label::createWithTTF(std::to_string(i), "fonts/Latinotype-Boldlt.ttf", 20);
        label->setPosition(at);
        scene->addChild(label);
    }
    director->runWithScene(scene);
    director->step(FRAME);  // the labels make their textures
    std::vector<double> frames;
    for (int i = 0; i < 400; ++i) {
        const auto start = Clock::now();
        director->step(FRAME);
        frames.push_back(microsSince(start));
    }
    return median(frames);
}

}  // namespace

int main() {
    NullSink none;
    const Board plain = started(grid(randomRows(7)));
    const int tapped = firstGroup(plain);
    const PlainGrid plainGrid = plainOf(plain);

    std::vector<Board> boards(BATCH, plain);
    std::vector<PlainGrid> grids(BATCH, plainGrid);
    auto refill = [&] {
        for (auto& b : boards) b = plain;  // copy-assignment reuses each board's storage
        std::fill(grids.begin(), grids.end(), plainGrid);
    };
    volatile int sink = 0;
    auto baseline = [&] {
        for (auto& g : grids) sink = sink + plainTap(g, tapped);
    };
    const Pair tap = sideBySide(2001, BATCH, refill, [&] {
        for (auto& b : boards) b.apply(Move{static_cast<int16_t>(tapped)}, none);
    }, baseline);
    const double f = tap.baseline;
    std::printf("baseline F (flood fill, compaction, LCG refill): %.3f us\n", f);
    report("a plain group tap with NullSink, in F", tap.work / f, 8, "F");

    std::vector<Move> moves;
    moves.reserve(128);
    const Pair listing = sideBySide(2001, BATCH, refill, [&] {
        for (int i = 0; i < BATCH; ++i) plain.legalMoves(moves);
    }, baseline);
    report("listing the legal moves, in F", listing.work / listing.baseline, 2, "F");

    // A horizontal rocket whose beam meets two bombs and a vertical rocket.
    std::vector<std::string> chainRows = randomRows(11);
    chainRows[4] = "r01m20m3v";
    const Board chain = started(grid(chainRows));
    std::vector<Board> chains(BATCH, chain);
    const Pair blast = sideBySide(2001, BATCH, [&] {
        for (auto& b : chains) b = chain;
        std::fill(grids.begin(), grids.end(), plainGrid);
    }, [&] {
        for (auto& b : chains) b.apply(Move{static_cast<int16_t>(4 * N)}, none);
    }, baseline);
    report("a rocket that sets off two bombs and a rocket, in F", blast.work / blast.baseline, 30, "F");

    RecordingSink recording;
    const Pair recorded = sideBySide(2001, BATCH, refill, [&] {
        for (auto& b : boards) {
            recording.clear();
            b.apply(Move{static_cast<int16_t>(tapped)}, recording);
        }
    }, [&] {
        for (auto& b : boards) b.apply(Move{static_cast<int16_t>(tapped)}, none);
    });
    report("a tap with a recording sink against NullSink", recorded.work / recorded.baseline, 1.5, "x");

    std::vector<std::optional<Board>> copies(BATCH);
    const Pair copying = sideBySide(2001, BATCH, [&] {
        for (auto& c : copies) c.reset();
        std::fill(grids.begin(), grids.end(), plainGrid);
    }, [&] {
        for (auto& c : copies) c.emplace(plain);
    }, baseline);
    report("copying a board, in F", copying.work / copying.baseline, 1, "F");

    // Warm taps: the scratch space is grown; each board was copied before the count starts.
    refill();
    for (auto& b : boards) b.apply(Move{static_cast<int16_t>(tapped)}, none);
    refill();
    const long before = g_allocations.load();
    for (auto& b : boards) b.apply(Move{static_cast<int16_t>(tapped)}, none);
    const double perTap = static_cast<double>(g_allocations.load() - before) / BATCH;
    report("heap allocations per warm tap", perTap, 0, "");

    // The greedy bot over the fixture levels, on this one thread.
    std::vector<std::string> levels;
    for (int n = 1; n <= 30; ++n)
        if (auto text = readFile(std::string(BOARD_BENCH_LEVELS) + "/common/map-" + std::to_string(n) + ".json"))
            levels.push_back(*text);
    if (levels.empty()) {
        std::fprintf(stderr, "board_bench: no fixture levels in %s\n", BOARD_BENCH_LEVELS);
        return 1;
    }
    GreedyPolicy greedy;
    int plays = 0;
    const auto start = Clock::now();
    double seconds = 0;
    for (uint64_t seed = 1; seconds < 3.0; ++seed) {
        for (const auto& text : levels) {
            LoadResult loaded = Board::load(text, {}, seed);
            if (!loaded.ok()) return 1;
            Bot::play(std::move(*loaded.board), greedy);
            ++plays;
        }
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    report("the greedy bot over the fixture levels, plays a minute", plays / seconds * 60, 1000, "", false);

    // A red converter beside a rocket in the middle of a full board: every red becomes a rocket.
    std::vector<std::string> fullRows = randomRows(13);
    fullRows[4][4] = 'c';
    fullRows[4][5] = 'r';
    const std::string full = grid(fullRows);
    std::vector<std::vector<double>> runs;
    std::vector<double> plainFrames;
    for (int run = 0; run < 15; ++run) {
        runs.push_back(combinationFrames(full));
        plainFrames.push_back(plainFrame());
    }
    // The same frame of each run (the plays are identical), its median; then the busiest frame.
    double busiest = 0;
    for (size_t f = 0; f < runs.front().size(); ++f) {
        std::vector<double> at;
        for (const auto& r : runs)
            if (f < r.size()) at.push_back(r[f]);
        busiest = std::max(busiest, median(at));
    }
    const double baselineFrame = median(plainFrames);
    std::printf("a frame of 81 sprites and 81 labels: %.1f us\n", baselineFrame);
    report("the board node's busiest frame, against it", busiest / baselineFrame, 3, "x");
    engine::Director::resetInstance();
    return 0;
}
