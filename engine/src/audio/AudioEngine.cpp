#include "engine/audio/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "audio/AudioDevice.h"
#include "audio/SoundHeader.h"
#include "engine/core/FileUtils.h"
#include "engine/core/InputLimits.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannelsAtStart = 32;
constexpr int kMostChannels = 256;

// The last stage of the mix, on SDL's audio thread. Every file peaks at up to -1 dBFS, so the
// music and one effect together would reach +5 dBFS: the sum is taken down 6 dB, which keeps a
// loud effect over a loud bar of music just under full scale. Where more sounds than that meet,
// a limiter takes the whole buffer down as far as its loudest sample needs (so no sample ever
// passes the ceiling) and comes back up over a fifth of a second. The mixer works in floats,
// so nothing was cut off before this stage sees it.
class MasterStage {
  public:
    static constexpr float kHeadroom = 0.5f;
    static constexpr float kCeiling = 0.89f;  // -1 dBFS
    static constexpr float kReleasePerSecond = 5.0f;

    // The mix's frame rate and channel count, as the device was opened with them.
    void setFormat(int frameRate, int channels) {
        releasePerSample_ = kReleasePerSecond / static_cast<float>(frameRate * channels);
    }
    void setMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }

    // SDL_mixer's post-mix callback: `data` is the interleaved float mix of one buffer.
    static void process(void* self, Uint8* data, int bytes) {
        static_cast<MasterStage*>(self)->apply(reinterpret_cast<float*>(data),
                                               static_cast<size_t>(bytes) / sizeof(float));
    }

  private:
    void apply(float* samples, size_t count) {
        if (muted_.load(std::memory_order_relaxed)) {
            std::fill(samples, samples + count, 0.0f);
            return;
        }
        float peak = 0;
        for (size_t i = 0; i < count; ++i)
            peak = std::max(peak, std::abs(samples[i]));
        const float released =
            std::min(1.0f, gain_ + releasePerSample_ * static_cast<float>(count));
        const float needed = peak * kHeadroom > kCeiling ? kCeiling / (peak * kHeadroom) : 1.0f;
        gain_ = std::min(released, needed);
        const float total = kHeadroom * gain_;
        for (size_t i = 0; i < count; ++i)
            samples[i] *= total;
    }

    std::atomic<bool> muted_{false};
    float releasePerSample_ = kReleasePerSecond / (2.0f * kSampleRate);
    float gain_ = 1.0f;  // the limiter's, audio thread only
};

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using ChunkHandle = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

// A background track streams from its bytes, so they live as long as the decoder.
struct Track {
    std::vector<std::uint8_t> bytes;
    Mix_Music* music = nullptr;
    ~Track() {
        if (music)
            Mix_FreeMusic(music);
    }
};

}  // namespace

bool openDevice(const char* driver, std::string* why) {
    if (driver)
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (driver)
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (initialised && Mix_OpenAudio(kSampleRate, AUDIO_F32SYS, 2, 1024) == 0)
        return true;
    *why = SDL_GetError();
    if (initialised)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

struct AudioEngine::Mixer {
    bool silent = false;
    std::map<std::string, std::unique_ptr<Track>, std::less<>> tracks;
    std::map<std::string, ChunkHandle, std::less<>> effects;
    // The id of the effect each mixer channel was last given (0: none).
    std::vector<unsigned> channelEffect;
    unsigned nextEffectId = 1;
    std::string musicPath;
    std::set<std::string, std::less<>> reportedFiles;
    MasterStage master;

    ~Mixer() {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        tracks.clear();
        effects.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // One error line per file, however often the game asks for it.
    void reportBadFile(const std::string& path, const std::string& why) {
        if (reportedFiles.insert(path).second) {
            logError("audio: cannot load %s: %s", path.c_str(), why.c_str());
        }
    }

    struct SoundFile {
        std::vector<std::uint8_t> bytes;
        SoundFormat format;
    };

    // The bytes of a sound file whose headers pass (see soundRefused()); an effect is decoded
    // whole into memory, so it may be limits::kMostEffectBytes long at most (a track streams).
    std::optional<SoundFile> read(const FileUtils& files, const std::string& path, bool effect) {
        if (files.isOnItsWay(path))
            return std::nullopt;  // the screen that plays it waits for it; until then, silence
        const std::uintmax_t most = effect ? limits::kMostEffectBytes : limits::kMostSoundBytes;
        const FileRead file = files.readAsset(path, most);
        if (!file) {
            reportBadFile(
                path,
                "the file " + file.why() +
                    (file.fault == FileRead::Fault::TooLarge && effect ? " for an effect" : ""));
            return std::nullopt;
        }
        const std::span<const std::uint8_t> bytes = asBytes(file.bytes);
        SoundHeader header;
        if (auto refused = soundRefused(bytes, effect, &header)) {
            reportBadFile(path, *refused);
            return std::nullopt;
        }
        return SoundFile{std::vector<std::uint8_t>(bytes.begin(), bytes.end()), header.format};
    }

    Track* loadTrack(const FileUtils& files, const std::string& path) {
        if (auto found = tracks.find(path); found != tracks.end())
            return found->second.get();
        auto file = read(files, path, false);
        if (!file)
            return nullptr;
        auto track = std::make_unique<Track>();
        track->bytes = std::move(file->bytes);
        SDL_RWops* source =
            SDL_RWFromConstMem(track->bytes.data(), static_cast<int>(track->bytes.size()));
        // Told the format, the mixer tries no decoder of another (it takes a file it does not
        // know for a tracker module).
        const Mix_MusicType type = file->format == SoundFormat::Wav ? MUS_WAV : MUS_MP3;
        track->music = source ? Mix_LoadMUSType_RW(source, type, 1) : nullptr;
        if (!track->music) {
            reportBadFile(path, Mix_GetError());
            return nullptr;
        }
        return tracks.emplace(path, std::move(track)).first->second.get();
    }

    Mix_Chunk* loadEffect(const FileUtils& files, const std::string& path) {
        if (auto found = effects.find(path); found != effects.end())
            return found->second.get();
        auto file = read(files, path, true);
        if (!file)
            return nullptr;
        const std::vector<std::uint8_t> bytes = effectBytesForMixer(file->bytes, file->format);
        SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // Closed here: told to close it, the mixer leaves it open when the file is too short
        // to tell its kind (found by the fuzzer: nine bytes of an MPEG frame).
        ChunkHandle chunk(source ? Mix_LoadWAV_RW(source, 0) : nullptr);
        if (source)
            SDL_RWclose(source);
        if (!chunk) {
            reportBadFile(path, Mix_GetError());
            return nullptr;
        }
        return effects.emplace(path, std::move(chunk)).first->second.get();
    }

    // A free channel for `chunk`, adding channels when every one is busy.
    int start(Mix_Chunk* chunk, bool loop) {
        const int loops = loop ? -1 : 0;
        int channel = Mix_PlayChannel(-1, chunk, loops);
        if (channel < 0 && channelEffect.size() < kMostChannels) {
            channelEffect.resize(channelEffect.size() * 2, 0);
            Mix_AllocateChannels(static_cast<int>(channelEffect.size()));
            channel = Mix_PlayChannel(-1, chunk, loops);
        }
        return channel;
    }

    int channelOf(unsigned id) const {
        if (id == 0)
            return -1;
        for (size_t channel = 0; channel < channelEffect.size(); ++channel) {
            const int index = static_cast<int>(channel);
            if (channelEffect[channel] == id && Mix_Playing(index))
                return index;
        }
        return -1;
    }
};

void AudioRecorder::onAudioCall(const AudioCall& call) {
    calls_.push_back({call.op, std::string(call.path), call.loop, call.effectId, call.succeeded});
}

AudioEngine::AudioEngine(const FileUtils& files) : files_(files) {}

AudioEngine::~AudioEngine() = default;

void AudioEngine::setOutput(AudioOutput output) {
    output_ = output;
}

bool AudioEngine::isSilent() const {
    return mixer_ && mixer_->silent;
}

AudioEngine::Mixer* AudioEngine::mixer() {
    if (mixer_ || openFailed_)
        return mixer_.get();
    Mix_Init(MIX_INIT_MP3);
    std::string why;
    bool silent = output_ == AudioOutput::Silent;
    if (!silent && !openDevice(nullptr, &why)) {
        log(LogPriority::Warning, "audio: no sound device (" + why + "); playing silently");
        silent = true;
    }
    if (silent && !openSilentDevice(&why)) {
        logError("audio: cannot open even the silent mixer (%s); no sound at all", why.c_str());
        Mix_Quit();
        openFailed_ = true;
        return nullptr;
    }
    mixer_ = std::make_unique<Mixer>();
    mixer_->silent = silent;
    int frameRate = kSampleRate, channels = 2;
    Uint16 format = 0;
    Mix_QuerySpec(&frameRate, &format, &channels);
    mixer_->master.setFormat(frameRate, channels);
    mixer_->master.setMuted(muted_);
    Mix_SetPostMix(&MasterStage::process, &mixer_->master);
    mixer_->channelEffect.assign(kChannelsAtStart, 0);
    Mix_AllocateChannels(kChannelsAtStart);
    return mixer_.get();
}

void AudioEngine::setMuted(bool muted) {
    muted_ = muted;
    if (mixer_)
        mixer_->master.setMuted(muted);
}

bool AudioEngine::preloadBackgroundMusic(const std::string& path) {
    Mixer* mix = mixer();
    const bool loaded = mix && mix->loadTrack(files_, path);
    report(AudioOp::PreloadMusic, path, false, 0, loaded);
    return loaded;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    Mixer* mix = mixer();
    Track* track = mix ? mix->loadTrack(files_, path) : nullptr;
    bool started = false;
    if (track) {
        started = Mix_PlayMusic(track->music, loop ? -1 : 1) == 0;
        if (started) {
            mix->musicPath = path;
        } else {
            logError("audio: cannot play %s: %s", path.c_str(), Mix_GetError());
        }
    }
    report(AudioOp::PlayMusic, path, loop, 0, started);
}

void AudioEngine::stopBackgroundMusic() {
    const bool wasPlaying = isBackgroundMusicPlaying();
    if (mixer_)
        Mix_HaltMusic();
    report(AudioOp::StopMusic, {}, false, 0, wasPlaying);
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return mixer_ && Mix_PlayingMusic();
}

std::string_view AudioEngine::backgroundMusicPath() const {
    return isBackgroundMusicPlaying() ? std::string_view(mixer_->musicPath) : std::string_view();
}

bool AudioEngine::preloadEffect(const std::string& path) {
    Mixer* mix = mixer();
    const bool loaded = mix && mix->loadEffect(files_, path);
    report(AudioOp::PreloadEffect, path, false, 0, loaded);
    return loaded;
}

void AudioEngine::unloadEffect(const std::string& path) {
    bool unloaded = false;
    if (mixer_) {
        if (auto found = mixer_->effects.find(path); found != mixer_->effects.end()) {
            // Freeing a chunk halts the channels that play it; their ids go with them.
            for (size_t channel = 0; channel < mixer_->channelEffect.size(); ++channel) {
                if (Mix_GetChunk(static_cast<int>(channel)) == found->second.get()) {
                    mixer_->channelEffect[channel] = 0;
                }
            }
            mixer_->effects.erase(found);
            unloaded = true;
        }
    }
    report(AudioOp::UnloadEffect, path, false, 0, unloaded);
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop) {
    Mixer* mix = mixer();
    Mix_Chunk* chunk = mix ? mix->loadEffect(files_, path) : nullptr;
    unsigned id = 0;
    if (chunk) {
        const int channel = mix->start(chunk, loop);
        if (channel >= 0) {
            id = mix->nextEffectId++;
            mix->channelEffect[static_cast<size_t>(channel)] = id;
        } else {
            logError("audio: no free channel to play %s", path.c_str());
        }
    }
    report(AudioOp::PlayEffect, path, loop, id, id != 0);
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    const int channel = mixer_ ? mixer_->channelOf(id) : -1;
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        mixer_->channelEffect[static_cast<size_t>(channel)] = 0;
    }
    report(AudioOp::StopEffect, {}, false, id, channel >= 0);
}

void AudioEngine::stopAllEffects() {
    const bool anyPlaying = mixer_ && Mix_Playing(-1) > 0;
    if (mixer_) {
        Mix_HaltChannel(-1);
        std::fill(mixer_->channelEffect.begin(), mixer_->channelEffect.end(), 0);
    }
    report(AudioOp::StopAllEffects, {}, false, 0, anyPlaying);
}

bool AudioEngine::isEffectPlaying(unsigned id) const {
    return mixer_ && mixer_->channelOf(id) >= 0;
}

bool AudioEngine::isEffectLoaded(std::string_view path) const {
    return mixer_ && mixer_->effects.contains(path);
}

bool AudioEngine::isBackgroundMusicLoaded(std::string_view path) const {
    return mixer_ && mixer_->tracks.contains(path);
}

AudioObserver* AudioEngine::setObserver(AudioObserver* observer) {
    return std::exchange(observer_, observer);
}

void AudioEngine::report(AudioOp op, std::string_view path, bool loop, unsigned effectId,
                         bool succeeded) const {
    if (observer_)
        observer_->onAudioCall({op, path, loop, effectId, succeeded});
}

}  // namespace engine
