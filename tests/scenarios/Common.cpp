#include "Scenarios.h"

namespace xdrive {

bool SignInToInstructions(Viderur& v, const std::u32string& code, const std::u32string& name) {
    Report& r = v.report;
    const QRect c = v.Client();
    if (!r.Check(v.OpenMenuByClick(QPoint(c.width() / 2, c.height() / 2)).has_value(),
                 "a right click opens the window menu"))
        return false;
    if (!r.Check(v.ChooseAbout(), "\"О программе\" is chosen in the window menu"))
        return false;
    if (!r.Check(WaitFor([&] { return v.AboutBox().has_value(); }, 5000), "the about box opens"))
        return false;
    if (!r.Check(v.ClickAboutOk(), "OK hides the about box"))
        return false;
    if (!r.Check(WaitFor([&] { return v.WhiteIn(v.CodeField()) > 4000; }, 5000),
                 "the code and name fields show"))
        return false;
    // ClickField returns once the window manager has handed the click on, so the Tab below
    // cannot overtake it.
    v.ClickField(v.CodeField());
    const int emptyCode = v.WhiteIn(v.CodeField());
    const std::u32string m1 = v.desk.Type(code);
    WaitFor([&] { return v.WhiteIn(v.CodeField()) < emptyCode - 10; }, 3000);
    // Tab, not a click: it comes in the same stream as the keys typed after it, so they cannot
    // overtake it while a busy window manager holds the click.
    v.desk.Tap("Tab");
    WaitFor([&] { return v.CaretIn(v.NameField()); }, 3000);
    const std::u32string m2 = v.desk.Type(name);
    r.Check(m1.empty() && m2.empty(), "every character typed through the active group");
    SleepMs(50);
    const QImage before = v.desk.Grab(v.Memo());
    v.Enter();
    const bool shown = WaitFor([&] { return v.WhiteIn(v.Memo()) > 990 * 345 / 3; }, 5000);
    if (!shown)
        v.Shot("no-instruction-page");
    return r.Check(shown, "Enter on the subject details brings the instruction page");
}

// Picks are row numbers from 1, without the negative form, and must be unticked beforehand. Enter
// is left to the caller.
bool AnswerTopic(Viderur& v, int topic, const std::vector<int>& picks, bool save) {
    const auto rows = TopicRows(topic);
    bool ok = true;
    for (int s : picks)
        ok = v.ClickBox(rows[static_cast<std::size_t>(s - 1)], true) && ok;
    if (save)
        v.Shot("topic-" + std::to_string(topic));
    return ok;
}

void CheckSunkenEdges(Viderur& v, const std::vector<std::pair<std::string, QRect>>& fields) {
    for (const auto& [name, field] : fields) {
        const std::string fault = v.SunkenEdgeFault(field);
        v.report.Check(fault.empty(), name + " has the classic sunken edge" +
                                          (fault.empty() ? std::string() : ": " + fault));
    }
}

} // namespace xdrive
