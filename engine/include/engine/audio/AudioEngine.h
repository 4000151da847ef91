// The audio engine: one background track and any number of short effects, over SDL_mixer.
//
// Files are asset paths ("wav/win.mp3") resolved through FileUtils; MP3 is the game's format.
// Background tracks are read into memory when preloaded and kept until the engine ends; effects
// are decoded when preloaded (or on first play) and kept until unloaded.
//
// Everything is mixed with 6 dB of headroom and a limiter behind it, so what is heard never
// passes -1 dBFS however many sounds meet.
//
// Without a sound device (CI, --headless) the engine opens SDL's "dummy" driver: everything is
// decoded, mixed and timed as usual, only nothing is heard, so the playing state stays true.
//
// Neutral results: a file that cannot be found or decoded is reported in one error line naming
// it (once per file), a preload answers false, a play of it starts nothing and playEffect
// answers 0, which is never the id of a playing effect. Ids of started effects count up from 1.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils;

/// Where the sound goes.
enum class AudioOutput {
    /// The system's sound device, or the silent one when there is none.
    Automatic,
    /// No device at all (tests, headless runs): tracked and timed, never heard.
    Silent,
};

/// The operations an observer hears about.
enum class AudioOp {
    PreloadMusic,
    PlayMusic,
    StopMusic,
    PreloadEffect,
    UnloadEffect,
    PlayEffect,
    StopEffect,
    StopAllEffects,
};

/// One call as the observer hears it, with its arguments and result.
struct AudioCall {
    AudioOp op;
    /// The file named by the call; empty for the calls that name none.
    std::string_view path;
    /// The loop flag of the play calls; false for the others.
    bool loop;
    /// PlayEffect: the id returned (0 when nothing started); StopEffect: the id asked for.
    unsigned effectId;
    /// Whether the call did what it asked: loaded, started, or stopped something.
    bool succeeded;
};

/// Told of every call that changes the audio engine's state (queries are not reported).
class AudioObserver {
  public:
    virtual ~AudioObserver() = default;
    /// One call has just been carried out.
    virtual void onAudioCall(const AudioCall& call) = 0;
};

/// An observer that keeps every call it hears, for tests and the event log.
class AudioRecorder : public AudioObserver {
  public:
    /// A kept call; the path is copied.
    struct Call {
        AudioOp op;
        std::string path;
        bool loop;
        unsigned effectId;
        bool succeeded;
    };
    void onAudioCall(const AudioCall& call) override;
    /// Every call heard so far, oldest first.
    const std::vector<Call>& calls() const { return calls_; }
    /// Forgets the calls heard so far.
    void clear() { calls_.clear(); }

  private:
    std::vector<Call> calls_;
};

class AudioEngine {
  public:
    /// An engine that finds its files through `files`; the device opens on first use.
    explicit AudioEngine(const FileUtils& files);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    /// Chooses the output; takes effect when the device opens, so call it before any sound.
    void setOutput(AudioOutput output);
    /// True once the device is open and nothing is heard (chosen, or no sound device exists).
    bool isSilent() const;
    /// Mutes or unmutes the music and every effect at once. Muted sounds go on playing (and
    /// report as playing), only nothing of them is heard.
    void setMuted(bool muted);
    /// True while muted.
    bool isMuted() const { return muted_; }

    /// Reads a background track and keeps it ready; false when it cannot be read or decoded.
    bool preloadBackgroundMusic(const std::string& path);
    /// Plays a background track (preloading it if needed), replacing the current one; once, or
    /// over and over when `loop`. A track that cannot be loaded leaves the current one playing.
    void playBackgroundMusic(const std::string& path, bool loop);
    /// Stops the background track; its data stays loaded.
    void stopBackgroundMusic();
    /// True while a background track is playing.
    bool isBackgroundMusicPlaying() const;
    /// The background track playing now, or "" when none plays.
    std::string_view backgroundMusicPath() const;

    /// Decodes an effect and keeps it; false when it cannot be read or decoded.
    bool preloadEffect(const std::string& path);
    /// Releases an effect (stopping it where it plays); an effect not loaded is ignored.
    void unloadEffect(const std::string& path);
    /// Plays an effect (decoding it if needed) once or looping; its id, or 0 when none started.
    unsigned playEffect(const std::string& path, bool loop);
    /// Stops the effect with this id; ids of finished or unknown effects are ignored.
    void stopEffect(unsigned id);
    /// Stops every playing effect.
    void stopAllEffects();

    /// True while the effect with this id plays.
    bool isEffectPlaying(unsigned id) const;
    /// True when the effect is decoded and kept.
    bool isEffectLoaded(std::string_view path) const;
    /// True when the background track is loaded and kept.
    bool isBackgroundMusicLoaded(std::string_view path) const;

    /// Installs the observer told of every call (not owned; remove it before it dies); returns
    /// the previous one.
    AudioObserver* setObserver(AudioObserver* observer);

  private:
    struct Mixer;
    Mixer* mixer();
    void report(AudioOp op, std::string_view path, bool loop, unsigned effectId,
                bool succeeded) const;

    const FileUtils& files_;
    AudioOutput output_ = AudioOutput::Automatic;
    std::unique_ptr<Mixer> mixer_;
    bool openFailed_ = false;
    bool muted_ = false;
    AudioObserver* observer_ = nullptr;
};

}  // namespace engine
