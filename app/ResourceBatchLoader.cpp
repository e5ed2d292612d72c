/*
 * Loads lists of resources asynchronously and tells the caller once when all are settled. load()
 * first works out how many reports to expect, then dispatch() starts each entry with a callback
 * that shares the Batch, and the report that reaches the expected number runs the completion.
 * Sound entries stand for several files, so soundFileCount supplies both the expected number and
 * the number dispatch settles; the two must agree or the completion would come early or not at
 * all.
 */
#include "app/ResourceBatchLoader.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/GameTables.h"
#include "engine/Director.h"
#include "engine/ErrorBoundary.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "velk/SoundPlayer.h"
#include "velk/SpineCache.h"
#include "engine/io/JsonLimits.h"

namespace app {

namespace {

// audio/config.json as last read, and its parse (a table of the game).
struct SoundTable {
    std::string text;
    nlohmann::json parsed;
};

// One load call: reports are counted until the expected number is reached, then `done` runs once.
using Callback = ResourceBatchLoader::Callback;

// Each pending callback holds the batch through a shared pointer, so it lives until the last one
// is gone, even though load() returned long before.
struct Batch {
    int expected = 0;
    int reported = 0;
    Callback done;
    bool fired = false;

    void report() {
        ++reported;
        if (!fired && reported >= expected) {
            fired = true;
            // The callback is moved out and fired is already set, so reports arriving while it
            // runs cannot start it again, and whatever it captured is released when this call
            // ends.
            Callback cb = std::move(done);
            if (cb) engine::guardedCall("resource load completion", cb);
        }
    }
};

void dispatch(const ResourceList& list, bool allowSound, const std::shared_ptr<Batch>& batch) {
    auto* textures = engine::Director::getInstance()->getTextureCache();
    for (const auto& entry : list) {
        switch (entry.kind) {
            case 0:
                textures->addImageAsync(entry.arg(0), [batch](std::shared_ptr<engine::Texture2D>) { batch->report(); });
                break;
            case 1: {
                const std::string plist = entry.arg(0);
                textures->addImageAsync(entry.arg(1), [batch, plist](std::shared_ptr<engine::Texture2D> texture) {
                    // The frames are registered before the report, so the completion can rely on
                    // them. A sheet without a texture is logged and still reported, or the batch
                    // would wait forever.
                    if (texture)
                        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist, texture);
                    else
                        engine::logOnce(engine::LogLevel::Error, "ResourceBatchLoader: sheet " + plist + " has no texture");
                    batch->report();
                });
                break;
            }
            case 2:
                velk::SpineCache::getInstance()->loadSpineAsync(entry.arg(0), entry.arg(1), entry.arg(2),
                                                                [batch](bool) { batch->report(); });
                break;
            case 3: {
                // Without sound the expected number is simply the list size, so a refused entry
                // owes one report, whatever its number of files.
                if (!allowSound) {
                    engine::logError("ResourceBatchLoader: a sound entry cannot load in the 32-bit list: ", entry.arg(0));
                    batch->report();
                    break;
                }
                const std::string id = entry.arg(0);
                if (id.empty()) {
                    engine::logError("ERR:loadSound...");
                    break;
                }
                const int owed = ResourceBatchLoader::soundFileCount(id);
                // countReports added nothing for such an entry, so a report here would make the
                // batch finish too early. The same holds for the empty id above.
                if (owed == 0) break;
                auto* player = velk::SoundPlayer::getInstance();
                const int answers = static_cast<int>(player->getSoundFileCount(id));
                if (answers == 0) {
                    // The player does not know the id and would never answer: settle its files now.
                    engine::logError("ResourceBatchLoader: sound ", id, " is unknown to the sound player");
                    for (int i = 0; i < owed; ++i) batch->report();
                    break;
                }
                auto given = std::make_shared<int>(0);
                player->preloadEffectForId(id, [batch, given, owed, answers](bool) {
                    // Answers beyond the expected number are dropped. With 2 owed and 3 answers,
                    // the third one stops here.
                    if (*given >= owed) return;
                    ++*given;
                    batch->report();
                    // The player lists fewer files than the table: the rest are settled with its last answer.
                    if (*given == answers)
                        while (*given < owed) {
                            ++*given;
                            batch->report();
                        }
                });
                break;
            }
            default:
                engine::logError("ResourceBatchLoader: resource entry of unknown kind ", entry.kind, " skipped");
                batch->report();
                break;
        }
    }
}

}  // namespace

// The file is read on each call but parsed again only when its text has changed. Text that does
// not parse is remembered too, as a null value that yields 0, so it is not parsed over and over.
int ResourceBatchLoader::soundFileCount(const std::string& id) {
    if (id.empty()) return 0;
    auto& [cachedText, cached] = Game::current().tables().get<SoundTable>();
    auto text = engine::FileUtils::getInstance()->getStringFromFile("audio/config.json");
    if (!text) return 0;
    if (*text != cachedText) {
        cached = engine::parseJsonWithin(*text).value_or(nlohmann::json());
        cachedText = *text;
    }
    if (!cached.is_object()) return 0;
    auto audio = cached.find("audio");
    if (audio == cached.end() || !audio->is_object()) return 0;
    auto row = audio->find(id);
    // The file names are the eighth element of a sound's row, so a shorter row counts as having no
    // files.
    if (row == audio->end() || !row->is_array() || row->size() < 8 || !(*row)[7].is_array()) return 0;
    int count = 0;
    // A bare extension such as ".mp3" has 4 characters and is not counted, while "a.mp3" has 5 and
    // is.
    for (const auto& file : (*row)[7])
        if (file.is_string() && file.get<std::string>().size() > 4) ++count;
    return count;
}

int ResourceBatchLoader::countReports(const ResourceList& list) {
    int total = 0;
    for (const auto& entry : list) total += entry.kind == 3 ? soundFileCount(entry.arg(0)) : 1;
    return total;
}

// With nothing to wait for, done runs before load() returns, so the caller must have its own state
// ready beforehand. Otherwise the expected number is set before dispatch, so a load that answers
// at once cannot complete the batch early.
void ResourceBatchLoader::load(const ResourceList& list, bool allowSound, Callback done) {
    auto batch = std::make_shared<Batch>();
    const int expected = allowSound ? countReports(list) : static_cast<int>(list.size());
    batch->expected = expected;
    batch->done = std::move(done);
    if (expected <= 0) {
        batch->fired = true;
        if (batch->done) batch->done();
        return;
    }
    dispatch(list, allowSound, batch);
}

// No use count is kept here: an entry that another list also names is removed all the same.
void ResourceBatchLoader::unload(const ResourceList& list) {
    auto* textures = engine::Director::getInstance()->getTextureCache();
    for (const auto& entry : list) {
        switch (entry.kind) {
            case 0:
                textures->removeTextureForKey(engine::TextureCache::keyForPath(entry.arg(0)));
                break;
            case 1:
                engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(entry.arg(0));
                textures->removeTextureForKey(engine::TextureCache::keyForPath(entry.arg(1)));
                break;
            case 2:
                velk::SpineCache::getInstance()->unloadSpine(entry.arg(0), entry.arg(1), entry.arg(2));
                break;
            case 3:
                if (entry.arg(0).empty())
                    engine::logError("ERR:unLoadSound...");
                else
                    velk::SoundPlayer::getInstance()->unloadEffectForId(entry.arg(0));
                break;
            default:
                break;
        }
    }
}

}  // namespace app
