/*
 * Simulates and draws a particle emitter. Settings can come from a property list, whose texture is
 * loaded beside it or unpacked from data embedded in it. On each update the emitter adds particles
 * at its rate, ages and moves them, then drops the dead ones; appendQuads turns those left into
 * quads, for draw or for a ParticleBatchNode parent. A particle's random values are fixed at
 * birth, so later changes to speeds, sizes or colours reach new particles only, while mode,
 * gravity and position type are read live.
 */
#include "engine/nodes/ParticleSystem.h"

#include <SDL2/SDL_image.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/nodes/ParticleBatchNode.h"
#include "engine/io/PropertyList.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

// OpenGL blend factor numbers, as particle files store them.
BlendFunc::Factor factorFromGl(int value) {
    switch (value) {
        case 0: return BlendFunc::Factor::Zero;
        case 1: return BlendFunc::Factor::One;
        case 768: return BlendFunc::Factor::SrcColor;
        case 770: return BlendFunc::Factor::SrcAlpha;
        case 771: return BlendFunc::Factor::OneMinusSrcAlpha;
        case 772: return BlendFunc::Factor::DstAlpha;
        case 773: return BlendFunc::Factor::OneMinusDstAlpha;
        case 774: return BlendFunc::Factor::DstColor;
        // An unlisted number becomes One instead of failing the load. A missing key does not end
        // up here, because the loader passes 770 or 771 as its default.
        default: return BlendFunc::Factor::One;
    }
}

std::optional<std::vector<uint8_t>> decodeBase64(const std::string& text) {
    std::string clean;
    for (char ch : text)
        if (!std::isspace(static_cast<unsigned char>(ch))) clean += ch;
    // EVP_DecodeBlock works on whole groups of four characters, each giving three bytes, which is
    // also how out is sized.
    if (clean.empty() || clean.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out(clean.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                            static_cast<int>(clean.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes.
    size_t pad = clean.size() - clean.find_last_not_of('=') - 1;
    // "QUI=" decodes to n = 3 with one pad character, leaving the 2 bytes "AB". n is at least 3
    // for non-empty input, so taking off at most 2 cannot wrap.
    out.resize(static_cast<size_t>(n) - std::min<size_t>(pad, 2));
    return out;
}

// gzip or zlib data (the header tells which); data that is neither comes back as it is.
std::optional<std::vector<uint8_t>> inflateIfCompressed(const std::vector<uint8_t>& data) {
    bool gzip = data.size() >= 2 && data[0] == 0x1f && data[1] == 0x8b;
    // A zlib header has 8 in the low four bits of its first byte and is a multiple of 31 when read
    // as a 16-bit number: 0x789C is 30876 = 31 * 996. A plain PNG starts with 0x89, fails both
    // tests and is passed through.
    bool zlib = data.size() >= 2 && (data[0] & 0x0f) == 8 && ((data[0] << 8) | data[1]) % 31 == 0;
    if (!gzip && !zlib) return data;
    z_stream stream{};
    // 15 is the largest window and 32 makes zlib detect a gzip or zlib header by itself, so one
    // path serves both.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return std::nullopt;
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        // Tested before each chunk, so the output can pass the limit by at most one chunk of 16384
        // bytes before the loop gives up.
        if (out.size() > ParticleSystem::MAX_IMAGE_BYTES) {
            rc = Z_MEM_ERROR;  // a small file that would unpack without end
            break;
        }
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        // Input used up with room left in the chunk and no end of stream means the data is cut
        // short. If the chunk is full instead, inflate may still hold output, so the loop goes
        // round again.
        if (rc == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) rc = Z_BUF_ERROR;
    }
    inflateEnd(&stream);
    // Only a stream that reached its end counts; partly unpacked data is dropped.
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

std::shared_ptr<Texture2D> decodeImage(const std::vector<uint8_t>& bytes, const std::string& key) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands rw to IMG_Load_RW, which closes it on failure too, so it must not be freed here.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return nullptr;
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // SDL may pad rows, so pitch can be larger than w * 4. Copying row by row packs the pixels
    // tightly; one block copy would shift each row after the first.
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4, pixels.data() + static_cast<size_t>(y) * rgba->w * 4);
    SDL_UnlockSurface(rgba);
    auto texture = Texture2D::create(rgba->w, rgba->h, std::move(pixels), key);
    SDL_FreeSurface(rgba);
    return texture;
}

// The file's texture: "textureFileName" beside the file (through the texture cache), else
// "textureImageData" (base64 of a gzip'd or plain image); nullptr (logged) when neither loads.
std::shared_ptr<Texture2D> loadParticleTexture(const std::string& plistFile, const std::string& fileName,
                                           const std::string& imageData) {
    auto* files = FileUtils::getInstance();
    auto* director = Director::getInstance();
    TextureCache* cache = director ? director->getTextureCache() : nullptr;
    if (!fileName.empty()) {
        // Beside the particle file first, then as a name of its own on the search paths.
        auto slash = plistFile.find_last_of('/');
        // "fx/fire.plist" with "spark.png" gives "fx/spark.png"; a particle file without a slash
        // gives the bare name.
        std::string beside = slash == std::string::npos ? fileName : plistFile.substr(0, slash + 1) + fileName;
        for (const std::string& name : {beside, fileName}) {
            if (!files->isFileExist(name)) continue;
            // Files are read through the cache only, so without a Director this loop yields
            // nothing and the embedded image is what remains.
            if (auto texture = cache ? cache->addImage(name) : nullptr) return texture;
        }
    }
    if (!imageData.empty()) {
        // The embedded image is cached under the file name it claims, so systems share it.
        std::string key = fileName.empty() ? plistFile + "#textureImageData" : fileName;
        if (cache)
            if (auto cached = cache->getTextureForKey(key)) return cached;
        auto bytes = decodeBase64(imageData);
        auto image = bytes ? inflateIfCompressed(*bytes) : std::nullopt;
        auto texture = image ? decodeImage(*image, key) : nullptr;
        if (!texture) {
            logError("particle file '", plistFile, "': textureImageData is not a readable image");
            return nullptr;
        }
        if (cache) cache->addTexture(key, texture);
        return texture;
    }
    if (!fileName.empty()) logError("particle file '", plistFile, "': texture '", fileName, "' not found");
    return nullptr;
}

Color4F clampColor(Color4F c) {
    return {std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f),
            std::clamp(c.a, 0.f, 1.f)};
}
}  // namespace

std::shared_ptr<ParticleSystem> ParticleSystem::createWithTotalParticles(int totalParticles) {
    auto system = std::make_shared<ParticleSystem>();
    system->setTotalParticles(totalParticles);
    return system;
}

// Returns nullptr only when the property list cannot be read as a dictionary. A texture that fails
// to load is logged and still leaves a usable system with a null texture.
std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    auto system = std::make_shared<ParticleSystem>();
    if (!system->loadFromPropertyList(plistFile)) return nullptr;
    return system;
}

ParticleSystem::ParticleSystem() { setCascadeOpacityEnabled(true); }

void ParticleSystem::setTotalParticles(int count) {
    m_totalParticles = std::clamp(count, 0, MAX_TOTAL_PARTICLES);
    // Room grows as particles are emitted: a system that never fills its cap never pays for it.
    m_particles.reserve(std::min<size_t>(static_cast<size_t>(m_totalParticles), 256));
    // Lowering the cap drops live particles at once, from the back. Those are the latest emitted,
    // since addParticle appends and update removes the dead without reordering.
    if (static_cast<int>(m_particles.size()) > m_totalParticles) m_particles.resize(static_cast<size_t>(m_totalParticles));
}

bool ParticleSystem::loadFromPropertyList(const std::string& plistFile) {
    auto result = loadPropertyList(plistFile);
    if (!result.value || !result.value->is_object()) {
        logError("particle file '", plistFile, "' is unreadable: ", result.value ? "not a dictionary" : result.error);
        return false;
    }
    const auto& d = *result.value;
    // Numbers from the file are finite floats or the default: a file may hold anything.
    auto num = [&](const char* key, float def = 0.f) {
        auto it = d.find(key);
        if (it == d.end() || !it->is_number()) return def;
        double n = it->get<double>();
        // The range test must come before the cast, since converting a double beyond float's range
        // is undefined.
        return std::isfinite(n) && std::fabs(n) <= std::numeric_limits<float>::max() ? static_cast<float>(n) : def;
    };
    // Whole numbers clamped into `lo`..`hi` before the conversion (out of range is undefined).
    auto whole = [&](const char* key, int lo, int hi, int def = 0) {
        float n = num(key, static_cast<float>(def));
        // The fraction is dropped towards zero: for positionType with range 0..3, 2.9 gives 2 and
        // 7 gives 3, which ends up as Free. num has already turned away NaN, which clamp could not
        // order.
        return static_cast<int>(std::clamp(std::trunc(n), static_cast<float>(lo), static_cast<float>(hi)));
    };
    // True for a boolean true or a non-zero number. Text counts as false, even "1".
    auto flag = [&](const char* key) {
        auto it = d.find(key);
        if (it == d.end()) return false;
        if (it->is_boolean()) return it->get<bool>();
        if (it->is_number()) return it->get<double>() != 0.0;
        return false;
    };
    auto color = [&](const char* prefix) {
        std::string p = prefix;
        return Color4F(num((p + "Red").c_str()), num((p + "Green").c_str()), num((p + "Blue").c_str()),
                       num((p + "Alpha").c_str()));
    };
    float maxParticles = num("maxParticles");
    if (maxParticles > MAX_TOTAL_PARTICLES)
        logWarning("particle file '", plistFile, "': maxParticles ", maxParticles, " is cut to ", MAX_TOTAL_PARTICLES);
    setTotalParticles(whole("maxParticles", 0, MAX_TOTAL_PARTICLES));
    m_angle = num("angle");
    m_angleVar = num("angleVariance");
    // A file without a duration emits until stopSystem is called.
    m_duration = num("duration", DURATION_INFINITY);
    m_blend = {factorFromGl(whole("blendFuncSource", 0, 0xFFFF, 770)),
               factorFromGl(whole("blendFuncDestination", 0, 0xFFFF, 771))};
    m_startColor = color("startColor");
    m_startColorVar = color("startColorVariance");
    m_endColor = color("finishColor");
    m_endColorVar = color("finishColorVariance");
    m_startSize = num("startParticleSize");
    m_startSizeVar = num("startParticleSizeVariance");
    m_endSize = num("finishParticleSize");
    m_endSizeVar = num("finishParticleSizeVariance");
    m_sourcePosition = {num("sourcePositionx"), num("sourcePositiony")};
    m_posVar = {num("sourcePositionVariancex"), num("sourcePositionVariancey")};
    m_startSpin = num("rotationStart");
    m_startSpinVar = num("rotationStartVariance");
    m_endSpin = num("rotationEnd");
    m_endSpinVar = num("rotationEndVariance");
    m_mode = whole("emitterType", 0, 2) == 1 ? Mode::Radius : Mode::Gravity;
    m_gravity = {num("gravityx"), num("gravityy")};
    m_speed = num("speed");
    m_speedVar = num("speedVariance");
    m_radialAccel = num("radialAcceleration");
    m_radialAccelVar = num("radialAccelVariance");
    m_tangentialAccel = num("tangentialAcceleration");
    m_tangentialAccelVar = num("tangentialAccelVariance");
    m_rotationIsDir = flag("rotationIsDir");
    // Radius mode runs from maxRadius at birth to minRadius at death, so particles spiral inwards
    // when the first is larger.
    m_startRadius = num("maxRadius");
    m_startRadiusVar = num("maxRadiusVariance");
    m_endRadius = num("minRadius");
    m_endRadiusVar = num("minRadiusVariance");
    m_rotatePerSecond = num("rotatePerSecond");
    m_rotatePerSecondVar = num("rotatePerSecondVariance");
    m_life = num("particleLifespan");
    m_lifeVar = num("particleLifespanVariance");
    float rate = num("emissionRate");
    // Without a positive rate, one is chosen that just keeps the cap filled: 200 particles living
    // 4 seconds give 50 a second. m_totalParticles and m_life must therefore be set before this
    // line. With no lifespan either, the rate is 0 and update emits nothing.
    m_emissionRate = rate > 0.f ? rate : (m_life > 0.f ? m_totalParticles / m_life : 0.f);
    int positionType = whole("positionType", 0, 3);
    m_positionType = positionType == 1 ? PositionType::Relative
                     : positionType == 2 ? PositionType::Grouped
                                         : PositionType::Free;
    auto text = [&](const char* key) {
        auto it = d.find(key);
        return (it != d.end() && it->is_string()) ? it->get<std::string>() : std::string();
    };
    m_texture = loadParticleTexture(plistFile, text("textureFileName"), text("textureImageData"));
    return true;
}

// Each channel is drawn in its own statement, which fixes the order in which m_random is used; as
// arguments of one function call the order would be unspecified.
Color4F ParticleSystem::randomColor(const Color4F& base, const Color4F& variance) {
    float r = base.r + variance.r * randomMinus1To1();
    float g = base.g + variance.g * randomMinus1To1();
    float b = base.b + variance.b * randomMinus1To1();
    float a = base.a + variance.a * randomMinus1To1();
    return clampColor({r, g, b, a});
}

// The result lies in [-1, 1), so a base of 10 with a variance of 3 gives values from 7 up to about
// 13.
float ParticleSystem::randomMinus1To1() {
    return std::uniform_real_distribution<float>(-1.f, 1.f)(m_random);
}

// Taken once, at birth, in the space that appendQuads expects for the same position type: world
// for Free, the parent's for Relative. Grouped needs no origin because the node's transform is
// applied when drawing. The two switches must change together.
Vec2 ParticleSystem::emitterOrigin() const {
    switch (m_positionType) {
        case PositionType::Free: return convertToWorldSpace({0, 0});
        case PositionType::Relative: return getPosition();
        case PositionType::Grouped: return {0, 0};
    }
    return {0, 0};
}

// Picks a particle's random values and stores its changes as rates per second, so that update only
// has to add rate * dt. Each draw advances m_random, so adding, removing or reordering one changes
// the values that follow it.
void ParticleSystem::addParticle() {
    Particle p;
    p.timeToLive = std::max(0.f, m_life + m_lifeVar * randomMinus1To1());
    p.position = {m_sourcePosition.x + m_posVar.x * randomMinus1To1(),
                  m_sourcePosition.y + m_posVar.y * randomMinus1To1()};
    p.origin = emitterOrigin();

    Color4F start = randomColor(m_startColor, m_startColorVar);
    Color4F end = randomColor(m_endColor, m_endColorVar);
    p.color = start;
    // A particle with no life is removed in the same update that emits it; the 1 only keeps the
    // divisions below from being by zero.
    float life = p.timeToLive > 0.f ? p.timeToLive : 1.f;
    // Red going from 1 to 0.2 over 4 seconds gives -0.2 a second.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    float startSize = std::max(0.f, m_startSize + m_startSizeVar * randomMinus1To1());
    p.size = startSize;
    // The marker is compared with the base value, before any variance. The size then stays
    // constant and no random number is drawn for the end size.
    if (m_endSize == START_SIZE_EQUAL_TO_END_SIZE) {
        p.deltaSize = 0.f;
    } else {
        float endSize = std::max(0.f, m_endSize + m_endSizeVar * randomMinus1To1());
        p.deltaSize = (endSize - startSize) / life;
    }
    float startSpin = m_startSpin + m_startSpinVar * randomMinus1To1();
    float endSpin = m_endSpin + m_endSpinVar * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    float angle = (m_angle + m_angleVar * randomMinus1To1()) * kDegToRad;
    if (m_mode == Mode::Gravity) {
        float speed = m_speed + m_speedVar * randomMinus1To1();
        p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = m_radialAccel + m_radialAccelVar * randomMinus1To1();
        p.tangentialAccel = m_tangentialAccel + m_tangentialAccelVar * randomMinus1To1();
        // Drawn only when asked for, so undamped systems keep their random sequence.
        if (m_drag != 0.f || m_dragVar != 0.f) {
            // The upper limit stays below 1 because log1p(-1) is minus infinity.
            const float drag = std::clamp(m_drag + m_dragVar * randomMinus1To1(), 0.f, 0.999f);
            // Drag is the share of speed lost in 1/60 second, turned into a continuous rate. A
            // drag of 0.05 gives about 3.08, and exp(-3.08 / 60) is 0.95 again.
            p.dragRate = -60.f * std::log1p(-drag);
        }
        // Replaces the start spin with the launch direction; the minus is there because rotation
        // counts clockwise, so direction (0, 1) gives -90. This happens at birth only: update does
        // not turn the particle along a curving path.
        if (m_rotationIsDir) p.rotation = -std::atan2(p.direction.y, p.direction.x) / kDegToRad;
    } else {
        float startRadius = m_startRadius + m_startRadiusVar * randomMinus1To1();
        float endRadius = m_endRadius + m_endRadiusVar * randomMinus1To1();
        p.radius = startRadius;
        // Unlike the end size, the end radius has been drawn even when the marker discards it, so
        // the number of draws is the same either way.
        p.deltaRadius = m_endRadius == START_RADIUS_EQUAL_TO_END_RADIUS ? 0.f : (endRadius - startRadius) / life;
        p.angle = angle;
        // Holds radians per second in spite of its name, as p.angle holds radians; update adds it
        // without converting.
        p.degreesPerSecond = (m_rotatePerSecond + m_rotatePerSecondVar * randomMinus1To1()) * kDegToRad;
    }
    m_particles.push_back(p);
}

void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0.0;
    m_emitCounter = 0.0;
    m_particles.clear();
}

// Ends emission only. Live particles go on moving in update until their time runs out, whereas
// resetSystem clears them and starts again.
void ParticleSystem::stopSystem() {
    m_active = false;
    m_elapsed = m_duration;
    m_emitCounter = 0.0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate(1);
}

// Undoes onEnter in reverse order. m_particles is left alone, so a system that enters again goes
// on with the particles it had.
void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Emission comes first, so new particles are aged and moved by the full dt in the same call. In
// Radius mode this also gives them their first position on the circle before they are drawn.
void ParticleSystem::update(float dt) {
    if (m_active && m_emissionRate > 0.f) {
        double interval = 1.0 / m_emissionRate;
        m_emitCounter += dt;
        // m_emitCounter banks time not yet spent on particles. At 50 a second the interval is
        // 0.02, so a step of 0.05 emits two and carries 0.01 over. The epsilon lets a particle out
        // when rounding leaves the counter just short, and the max below then keeps the counter
        // from going negative.
        while (static_cast<int>(m_particles.size()) < m_totalParticles && m_emitCounter + TIME_EPSILON >= interval) {
            addParticle();
            m_emitCounter = std::max(0.0, m_emitCounter - interval);
        }
        // While the system is full, at most one interval stays banked. Otherwise the waiting time
        // would pile up and come out as a burst once particles die.
        if (static_cast<int>(m_particles.size()) >= m_totalParticles) m_emitCounter = std::min(m_emitCounter, interval);
        m_elapsed += dt;
        // Checked after emitting, so the step that reaches the duration still emits its share.
        if (m_duration != DURATION_INFINITY && m_elapsed + TIME_EPSILON >= m_duration) stopSystem();
    }

    for (auto& p : m_particles) {
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.f) continue;
        if (m_mode == Mode::Gravity) {
            Vec2 radial;
            // A particle exactly on its origin has no outward direction; dividing by its zero
            // length would put NaN into its position for good.
            if (p.position.x != 0.f || p.position.y != 0.f) radial = p.position / p.position.length();
            // The outward direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + m_gravity;
            // direction is a velocity, not a unit vector. It is updated before the position, so
            // the move below already uses the new speed.
            p.direction += accel * dt;
            if (p.dragRate > 0.f) {
                // The decay integrated over the step, so the path does not depend on the frame rate.
                const float decay = std::exp(-p.dragRate * dt);
                // With a dragRate of 2 and a step of 0.5, decay is about 0.368 and the particle
                // moves as if for 0.316 seconds at full speed. A rate of 0 would divide zero by
                // zero, hence the separate branch.
                p.position += p.direction * ((1.f - decay) / p.dragRate);
                p.direction = p.direction * decay;
            } else {
                p.position += p.direction * dt;
            }
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Replaces whatever position addParticle chose, so the source position has no effect
            // in Radius mode. The minus signs put angle 0 on the left: a radius of 10 gives (-10,
            // 0).
            p.position = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        p.color = clampColor({p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                              p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt});
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
    }
    // Done after the loop, since erasing inside it would invalidate the iteration. The order of
    // the others is kept, so older particles stay underneath newer ones.
    m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(),
                                     [](const Particle& p) { return p.timeToLive <= 0.f; }),
                      m_particles.end());

    // Removal waits until the last particle has died after the stop. It comes last because the
    // node may have no other owner once it leaves its parent.
    if (!m_active && m_particles.empty() && m_autoRemoveOnFinish) {
        unscheduleUpdate();
        removeFromParent();  // the scheduler holds this node for the rest of the call
    }
}

// Adds to the lists without clearing them, so several systems can share one pair. transform must
// be this node's full transform, its own part included, as both callers pass it.
void ParticleSystem::appendQuads(const AffineTransform& transform, std::vector<Vertex>& vertices,
                                 std::vector<uint16_t>& indices) const {
    // Taking the node's own part back out leaves the parent's transform, which Relative particles
    // are placed with.
    AffineTransform parentWorld = transform.concat(getNodeToParentTransform().inverted());
    float opacity = getDisplayedOpacity() / 255.f;
    for (const auto& p : m_particles) {
        // Indices are 16 bits wide. The lists hold at most 16383 quads, or 65532 vertices, and
        // further particles are not drawn. In a batch this limit is shared, so later children lose
        // theirs first.
        if (vertices.size() + 4 > 0xffff) break;
        Vec2 centre;
        // Free particles stay where they were born when the emitter moves, Relative ones follow
        // the parent but not the emitter, and Grouped ones follow the node itself.
        switch (m_positionType) {
            case PositionType::Free: centre = p.origin + p.position; break;
            case PositionType::Relative: centre = parentWorld.apply(p.origin + p.position); break;
            case PositionType::Grouped: centre = transform.apply(p.position); break;
        }
        // Only the centre goes through a transform, so the node's scale and rotation do not change
        // a quad's size or spin.
        float half = p.size / 2.f;
        float radians = -p.rotation * kDegToRad;  // clockwise, as node rotations
        float cs = std::cos(radians), sn = std::sin(radians);
        auto corner = [&](float x, float y) { return Vec2(centre.x + x * cs - y * sn, centre.y + x * sn + y * cs); };
        Color4F c = p.color;
        c.a *= opacity;
        Color4B color = c.toColor4B();
        // The first index of this quad, counted after the vertices already in the list, including
        // those of other systems.
        auto base = static_cast<uint16_t>(vertices.size());
        // Corners run bottom left, bottom right, top left, top right, with v = 1 at the bottom.
        // The indices below make triangles 0-1-2 and 2-1-3, both wound the same way.
        vertices.push_back({corner(-half, -half), {0, 1}, color});
        vertices.push_back({corner(half, -half), {1, 1}, color});
        vertices.push_back({corner(-half, half), {0, 0}, color});
        vertices.push_back({corner(half, half), {1, 0}, color});
        indices.insert(indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                       static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 1),
                                       static_cast<uint16_t>(base + 3)});
    }
}

// On its own, a system uses its own texture and blend. m_texture may be null when loading it
// failed, and the renderer is then given a null pointer.
void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
    // Inside a batch node the batch draws every system's quads in one call.
    if (m_particles.empty() || dynamic_cast<ParticleBatchNode*>(getParent())) return;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    appendQuads(transform, vertices, indices);
    renderer.drawTriangles(m_texture.get(), vertices, indices, m_blend);
}

}  // namespace engine
