#pragma once

#include "engine/core/Component.h"
#include "support/Headless.h"

#include <string>
#include <vector>

namespace support {

// Writes "<label>.<Hook>" for every hook it receives.
class HookRecorder : public engine::Component {
public:
    HookRecorder(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

    const std::string& label() const { return label_; }

protected:
    void Note(const std::string& hook) { journal_.push_back(label_ + "." + hook); }

private:
    Journal& journal_;
    std::string label_;
};

} // namespace support
