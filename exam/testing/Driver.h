// Event scripts for the engine tests and the fuzzer: an examination driven over the fake desk
// by named events, and the usual ways of getting it to a given stage.
#pragma once

#include "FakeDesk.h"
#include "exam/Examination.h"

#include <string>
#include <vector>

namespace exam::testing {

struct Event {
    enum Kind { Key, Enter, Exit, Test, Continue, About, Tick, Type, Wait } kind;
    int value = 0;
    std::string user{}, password{};
};

inline Event KeyUp(int vk) {
    return {Event::Key, vk};
}
inline Event Tick(int row) {
    return {Event::Tick, row};
}
inline Event Wait(int ms) {
    return {Event::Wait, ms};
}
inline Event Typed(std::string u, std::string p) {
    return {Event::Type, 0, std::move(u), std::move(p)};
}
inline const Event EnterKey{Event::Key, VK_Return};
inline const Event EscKey{Event::Key, VK_Escape};
inline const Event F1Key{Event::Key, VK_F1};
inline const Event AboutOk{Event::About};
inline const Event ContinueButton{Event::Continue};

struct Rig {
    FakeDesk desk;
    EmptyCredentials empty;
    const Credentials& credentials;
    Examination exam{desk, desk, desk, credentials};

    explicit Rig(const Credentials* configured = nullptr)
        : credentials(configured ? *configured : empty) {
        desk.SetTime({10, 0, 0, 0}, 1'000'000);
        exam.FormCreate();
    }

    void Apply(const Event& e) {
        switch (e.kind) {
        case Event::Key:
            exam.FormKeyUp(e.value);
            break;
        case Event::Enter:
            exam.BtnEnterClick();
            break;
        case Event::Exit:
            exam.BtnExitClick();
            break;
        case Event::Test:
            exam.bbTestClick();
            break;
        case Event::Continue:
            exam.bbContinueClick();
            break;
        case Event::About:
            exam.AboutOk();
            break;
        case Event::Tick:
            desk.Tick(e.value);
            break;
        case Event::Type:
            desk.Type(e.user, e.password);
            break;
        case Event::Wait:
            desk.Advance(e.value);
            break;
        }
    }
    void Apply(const std::vector<Event>& events) {
        for (const auto& e : events)
            Apply(e);
    }

    // The usual ways in: signed in, details confirmed, a pass begun, the test finished.
    void ToSubjectDetails() { Apply(AboutOk); }
    void ToInstruction() {
        ToSubjectDetails();
        Apply({Typed("17", "Иванов И.И."), EnterKey});
    }
    void ToTopic() {
        ToInstruction();
        Apply(F1Key);
    }
    void AnswerSteps(int count) {
        for (int i = 0; i < count; ++i)
            Apply({Tick(1), Wait(1000), EnterKey});
    }
    void ToFinished() {
        ToTopic();
        AnswerSteps(25);
        Apply(F1Key);
        AnswerSteps(25);
    }
};

} // namespace exam::testing
