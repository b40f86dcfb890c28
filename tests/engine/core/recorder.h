/*
 * Provides a behaviour that lets tests compare the order of lifecycle hooks across several
 * objects, by having them write to one journal.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace kivo::test {

// A behaviour that writes "<label>.<Hook>" into a shared journal.
class Recorder : public Behaviour {
public:
    Recorder(std::vector<std::string>& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { journal_.push_back(label_ + "." + hook); }
    // Held by reference, so the journal must outlive the component, including the OnDestroy call
    // when a world is torn down.
    std::vector<std::string>& journal_;
    std::string label_;
};

}  // namespace kivo::test
