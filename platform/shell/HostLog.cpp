/*
 * Turns what the engine reports, from touches and scene changes to store writes and sounds, into
 * named events in the event log. The constructor puts one observer on each service and the
 * destructor takes them off again. The observers capture this or point at audio_, so the engine
 * must outlive this object. Scene changes and log lines also go on to an optional listener, and
 * the audio observer remembers the current track for playingMusic.
 */
#include "shell/HostLog.h"

#include "engine/Engine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Hooks.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/layout/AnimationManager.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Label.h"
#include "engine/store/KeyValueStore.h"
#include "script/NodeQuery.h"

namespace shell {
namespace {

// The switch has no default, so a compiler can warn when a phase is added without a name here; "?"
// covers a value outside the four.
const char* phaseName(engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began:
            return "begin";
        case engine::TouchPhase::Moved:
            return "move";
        case engine::TouchPhase::Ended:
            return "end";
        case engine::TouchPhase::Cancelled:
            return "cancel";
    }
    return "?";
}

}  // namespace

/// Hears the audio engine's calls for the event log and keeps the track that plays.
class HostLog::AudioLog : public engine::AudioObserver {
  public:
    explicit AudioLog(script::EventLog& log) : log_(log) {}
    void onAudioCall(const engine::AudioCall& call) override {
        const std::string path(call.path);
        switch (call.op) {
            case engine::AudioOp::PlayMusic:
                // A play that failed is still logged, but playing_ keeps the earlier track.
                if (call.succeeded)
                    playing_ = path;
                log_.record("music", {{"path", path}, {"loop", call.loop}});
                break;
            case engine::AudioOp::StopMusic:
                playing_.clear();
                log_.record("music", {{"stop", true}});
                break;
            case engine::AudioOp::PlayEffect:
                log_.record("sound", {{"path", path}, {"loop", call.loop}, {"id", call.effectId}});
                break;
            case engine::AudioOp::StopEffect:
                log_.record("sound", {{"stop", true}, {"id", call.effectId}});
                break;
            case engine::AudioOp::StopAllEffects:
                // The id -1 marks a stop of all effects, where StopEffect gives the id of the one
                // it stops.
                log_.record("sound", {{"stop", true}, {"id", -1}});
                break;
            default:
                break;  // loading and unloading are not played sounds
        }
    }
    const std::string& playing() const { return playing_; }

  private:
    script::EventLog& log_;
    std::string playing_;
};

HostLog::HostLog(engine::Engine& engine, script::EventLog& events)
    : engine_(engine), events_(events), audio_(std::make_unique<AudioLog>(events)) {
    // The sink is set through a free function rather than the engine object, so it is not tied to
    // this engine and has to be cleared by hand in the destructor.
    engine::setLogSink([this](engine::LogPriority priority, std::string_view line) {
        events_.record("log",
                       {{"priority", engine::logTag(priority)}, {"line", std::string(line)}});
        // The listener is looked up on each line, so it can be set after construction, and it runs
        // once the event is already recorded.
        if (logListener_)
            logListener_(priority);
    });
    engine_.director().setSceneObserver([this](engine::Scene& scene) {
        const std::string name = script::sceneClass(&scene);
        events_.record("scene", {{"class", name}});
        if (sceneListener_)
            sceneListener_(name);
    });
    engine_.touches().setObserver([this](engine::TouchPhase phase, const engine::Touch& touch) {
        events_.record("touch", {{"phase", phaseName(phase)},
                                 {"finger", touch.getId()},
                                 {"x", touch.getLocation().x},
                                 {"y", touch.getLocation().y}});
    });
    engine_.backKey().setObserver([this] { events_.record("key", {{"key", "back"}}); });
    engine_.store().setObserver([this](const engine::StoreEvent& event) {
        // A flush event has no key: a written file gives flush true and value true. A set event
        // has flush false, the key and the new value.
        engine::Json fields = {{"flush", event.kind == engine::StoreEventKind::Flush}};
        if (event.kind == engine::StoreEventKind::Flush) {
            fields["value"] = event.value != 0;  // whether the file was written
        } else {
            fields["key"] = std::string(event.key);
            // StoreEvent carries a boolean as a number, so SetBool with 1 is logged as true, while
            // an integer 1 stays 1.
            if (event.kind == engine::StoreEventKind::SetBool) {
                fields["value"] = event.value != 0;
            } else {
                fields["value"] = event.value;
            }
        }
        events_.record("store", std::move(fields));
    });
    // The engine gets a bare pointer here; audio_ keeps the ownership, so the observer must be
    // detached before audio_ is destroyed.
    engine_.audio().setObserver(audio_.get());
    engine_.hooks().setTimelineObserver([this](engine::TimelineEvent event, engine::Node* owner,
                                               const std::string& name) {
        // A timeline without an owner is logged with an empty owner string, so the field is
        // present in each timeline event.
        events_.record("timeline",
                       {{"name", name},
                        {"owner", owner ? std::string(owner->className()) : std::string()},
                        {"event", event == engine::TimelineEvent::Started ? "start" : "complete"}});
    });
    engine_.hooks().setLabelObserver([this](const engine::Label& label, const std::string& text) {
        engine::Json fields = {{"text", text}};
        // The member field is left out when the label has no member name, so readers of the log
        // cannot count on it.
        if (!label.getMemberName().empty())
            fields["member"] = label.getMemberName();
        events_.record("label", std::move(fields));
    });
    engine_.platform().setMessageBoxObserver([this](std::string_view text, std::string_view title) {
        events_.record("messagebox", {{"text", std::string(text)}, {"title", std::string(title)}});
    });
    engine_.platform().setAdObserver([this](const std::string& call, engine::Json arguments) {
        events_.record("ads", {{"call", call}, {"arguments", std::move(arguments)}});
    });
}

// Without this the engine would go on calling lambdas that hold a dead this. The body runs before
// the members are destroyed, so audio_ still exists while it is detached. The order is the reverse
// of the constructor's, which keeps the log sink until last: lines logged while the other
// observers are removed are still recorded.
HostLog::~HostLog() {
    engine_.platform().setAdObserver({});
    engine_.platform().setMessageBoxObserver({});
    engine_.hooks().setLabelObserver({});
    engine_.hooks().setTimelineObserver({});
    engine_.audio().setObserver(nullptr);
    engine_.store().setObserver({});
    engine_.backKey().setObserver({});
    engine_.touches().setObserver({});
    engine_.director().setSceneObserver({});
    engine::setLogSink({});
}

// Empty before the first successful play and after a stop. The reference follows later changes of
// track, so a caller that wants to keep the name must copy it.
const std::string& HostLog::playingMusic() const {
    return audio_->playing();
}

}  // namespace shell
