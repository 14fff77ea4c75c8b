// Bad input in the two fields of the subject details: a paste of 100,000 characters through the
// clipboard, and texts outside Windows-1251 (emoji, combining marks, right-to-left script,
// zero-width characters) through the clipboard and the primary selection. The program must not
// crash or stall for a second, and two non-empty fields must go on to the instruction page.
#include "Scenarios.h"

#include <QString>

namespace xdrive {

namespace {

std::string Utf8(const std::u32string& s) {
    return QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size())).toStdString();
}

// Time until the area changes after an action; negative when it did not within the limit.
double Answer(Viderur& v, const QRect& area, const std::function<void()>& act, int limitMs) {
    const QImage before = v.desk.Grab(area);
    const auto t = Clock::now();
    act();
    return v.WaitChange(area, before, limitMs) ? MsSince(t) : -1.0;
}

bool ToSubjectDetails(Viderur& v) {
    Report& r = v.report;
    if (!r.Check(v.Start(), "the program starts"))
        return false;
    const QRect c = v.Client();
    return r.Check(v.OpenMenuByClick(QPoint(c.width() / 2, c.height() / 2)).has_value() &&
                       v.ChooseAbout() && WaitFor([&] { return v.AboutBox().has_value(); }, 5000) &&
                       v.ClickAboutOk() &&
                       WaitFor([&] { return v.WhiteIn(v.CodeField()) > 4000; }, 5000),
                   "the window menu, the about box and its OK lead to the subject details");
}

void PasteInto(Viderur& v, const QRect& field, const std::string& selection,
               const std::string& text, const std::string& what, bool visible = true) {
    v.desk.OfferSelection(selection, text);
    v.desk.Click(field.center().x(), field.center().y());
    SleepMs(50);
    const double ms = Answer(
        v, field,
        [&] {
            if (selection == "PRIMARY")
                v.desk.Click(field.center().x(), field.center().y(), 2);
            else
                v.desk.Chord("Control_L", "v");
        },
        3000);
    if (visible)
        v.report.Check(ms >= 0 && ms < 1000, what + " shows in the field within a second (" +
                                                 std::to_string(static_cast<int>(ms)) + " ms)");
    else
        v.report.Note(what + (ms >= 0 ? ": the field changed" : ": the field shows no change"));
    // Still answering: the window menu opens and closes within a second.
    const QRect cl = v.Client();
    const QPoint at(cl.width() / 2 + 200, cl.height() / 2 + 250);
    const auto t = Clock::now();
    const bool menu = v.OpenMenuByClick(at).has_value();
    const double menuMs = MsSince(t);
    v.CloseMenu();
    v.report.Check(menu && menuMs < 1000, "after it the window menu still opens within a second (" +
                                              std::to_string(static_cast<int>(menuMs)) + " ms)");
}

} // namespace

int Paste(Desktop& desk, Report& r, const RunArgs& args) {
    // Run 1: a huge code and a name of mixed scripts, both non-empty: the examination goes on.
    {
        Viderur v(desk, r, args.options);
        if (!ToSubjectDetails(v))
            return 1;
        std::u32string huge;
        const std::u32string piece = U"Код-4711 проверка вставки ";
        while (huge.size() < 100000)
            huge += piece;
        huge.resize(100000);
        PasteInto(v, v.CodeField(), "CLIPBOARD", Utf8(huge),
                  "a paste of 100,000 characters into the code field");
        const std::u32string odd = U"Иванова 😀👍🏽 e\u0301\u0308 שלום مرحبا "
                                   U"\u200B\u200D\u2060\uFEFF"
                                   U"\u202Eобратно\u202C 🇷🇺 A.";
        PasteInto(v, v.NameField(), "CLIPBOARD", Utf8(odd),
                  "emoji, combining marks, RTL and zero-width characters in the name field");
        PasteInto(v, v.NameField(), "PRIMARY", Utf8(odd),
                  "the same text pasted again from the primary selection");
        v.Shot("paste-fields");
        v.Enter();
        r.Check(WaitFor([&] { return v.WhiteIn(v.Memo()) > 990 * 345 / 3; }, 3000),
                "two non-empty fields go on to the instruction page");
        r.Check(WaitFor([&] { return desk.Pointer() == std::make_pair(0, 0); }, 1000),
                "the pointer is parked as for any confirmed subject");
        v.Shot("paste-instruction");
        const QRect c = v.Client();
        r.Check(v.OpenMenuByClick(QPoint(c.width() / 2, c.height() / 2)).has_value() &&
                    v.ChooseClose(),
                "Close from the window menu");
        const auto status = v.WaitExit(5000);
        r.Check(status && *status == 0, "the program ends with status 0");
    }
    // Run 2: fields holding only characters that Windows-1251 lacks. Whether the program keeps
    // them (non-empty: it goes on) or drops them (empty: it stays, the focus in the name field),
    // it must do one of the two, and stay alive and answering.
    {
        Options o = args.options;
        o.outDir += "/only-foreign";
        Viderur v(desk, r, o);
        if (!ToSubjectDetails(v))
            return 1;
        PasteInto(v, v.CodeField(), "CLIPBOARD", Utf8(U"\u200B\u200D"),
                  "zero-width characters alone in the code field", false);
        PasteInto(v, v.NameField(), "CLIPBOARD", Utf8(U"😀🙂 שלום"),
                  "emoji and Hebrew alone in the name field", false);
        v.Shot("foreign-fields");
        v.Enter();
        const bool went = WaitFor([&] { return v.WhiteIn(v.Memo()) > 990 * 345 / 3; }, 1500);
        r.Note(
            went ? "the program kept the characters: the fields counted as non-empty and it went on"
                 : "the program did not go on: it treats the fields as empty");
        r.Check(v.process().Running(), "the program is alive after Enter");
        v.Shot("foreign-after-enter");
        const QRect c = v.Client();
        r.Check(v.OpenMenuByClick(QPoint(c.width() / 2, c.height() / 2 + 250)).has_value() &&
                    v.ChooseClose(),
                "Close from the window menu");
        const auto status = v.WaitExit(5000);
        r.Check(status && *status == 0, "the program ends with status 0");
    }
    return r.failures() == 0 ? 0 : 1;
}

} // namespace xdrive
