#include "Pages.h"

#include "content/Resource.h"
#include "win32/Controls.h"

#include <windows.h>

#include <commctrl.h>

namespace ui::win32 {

using forms::MainControl;
using ::win32::Wide;

TopicPage::TopicPage(::win32::ControlSet& controls) : controls_(controls) {
    controls.Build(First, Last);
    ceTopInstr_ = controls.Handle(MainControl::ceTopInstr);
    gbStatments_ = controls.Handle(MainControl::gbStatments);
    sbShotInstr_ = controls.Handle(MainControl::sbShotInstr);
}

TopicPage::~TopicPage() = default;

void TopicPage::BuildStatementRows() {
    const forms::RowTemplate& row = forms::StatementRow();
    for (int k = 1; k <= exam::RowCount; ++k) {
        // The rows follow the table's controls, each its label and then its box: a set that
        // holds other controls before them gets no rows, and the window's creation fails.
        if (static_cast<std::size_t>(controls_.Count()) != forms::IndexOf(forms::StatementLabel(k)))
            break;
        const std::string number = std::to_string(k);
        const std::string labelName = std::string(row.labelName) + number;
        const std::string boxName = std::string(row.boxName) + number;
        const forms::Control label{labelName,
                                   forms::Kind::Label,
                                   row.parent,
                                   forms::Align::None,
                                   {row.labelLeft, 0, row.labelWidth, row.oneLine},
                                   row.font,
                                   row.textColour,
                                   row.colour,
                                   {},
                                   true,
                                   forms::NoTabStop};
        const forms::Control box{boxName,
                                 forms::Kind::CheckBoxPicture,
                                 row.parent,
                                 forms::Align::None,
                                 {row.boxLeft, 0, row.boxWidth, row.boxHeight},
                                 forms::ParentFont,
                                 row.textColour,
                                 row.colour,
                                 {},
                                 true,
                                 forms::NoTabStop};
        const auto index = static_cast<std::size_t>(k - 1);
        controls_.Add(label);
        controls_.Add(box);
        statementLabels_[index] = controls_.Item(forms::StatementLabel(k));
        statementBoxes_[index] = controls_.Item(forms::StatementBox(k));
        rowPlaces_[index] = {true, 0, row.oneLine, 0};
    }
    rowMeasure_ = std::make_unique<::win32::TextMeasure>(row.font);
}

void TopicPage::SetShortInstruction(std::string_view text) {
    // The status bar paints a new text at once, inside the call. The rows waiting to be painted
    // go first, so that the page reaches the screen in one piece: under Wine a window that
    // starts to paint after another has painted, more than 50 ms after its own last paint
    // began, is handed to the X server after its first stroke, which here is the box's
    // background, and the box would show empty for a moment.
    ::UpdateWindow(gbStatments_);
    // A leading tab is the status bar's own mark for a centred text.
    const std::wstring centred = L"\t" + Wide(text);
    ::SendMessageW(sbShotInstr_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(centred.c_str()));
}

void TopicPage::SetPrompt(std::string_view text) {
    SetText(ceTopInstr_, text);
}

void TopicPage::ShowTopic(int topic) {
    std::array<std::string_view, exam::RowCount> statements;
    for (int k = 1; k <= exam::RowCount; ++k)
        statements[static_cast<std::size_t>(k - 1)] = Resource::Statement(topic, k);
    ShowStatements(statements);
    SetText(gbStatments_, Resource::TopicTitle(topic));
}

void TopicPage::ShowStatements(const std::array<std::string_view, exam::RowCount>& statements) {
    const forms::RowTemplate& row = forms::StatementRow();

    // Broken into lines as the system draws the row font at the design's size, whatever the
    // screen's density: a statement breaks alike at every density, and its row's place is the
    // design's scaled. The font at the screen's density is no wider a character than that
    // scaled, so each line still fits its scaled row.
    std::array<std::vector<std::wstring>, exam::RowCount> broken;
    std::array<int, exam::RowCount> lineCounts{};
    const forms::WidthOf width = [this](std::string_view s) { return rowMeasure_->Width(s); };
    for (std::size_t k = 0; k < statements.size(); ++k) {
        if (statements[k].empty())
            continue;
        for (std::string_view line : forms::Lines(statements[k], row.labelWidth, width))
            broken[k].push_back(Wide(line));
        lineCounts[k] = static_cast<int>(broken[k].size());
    }
    const std::array<forms::RowPlace, forms::RowCount> places = forms::StackRows(lineCounts);

    // The rows are graphic controls of the group box: each change below invalidates the parts
    // of the box it touches (a moved row's old and new place, a new text or picture), and the
    // box paints them all at once when the window next paints. A row that keeps its place and
    // its picture is not painted again.
    for (std::size_t k = 0; k < statements.size(); ++k) {
        ::win32::Graphic* label = statementLabels_[k];
        ::win32::Graphic* box = statementBoxes_[k];
        const bool unchanged = rowPlaces_[k] == places[k];
        rowPlaces_[k] = places[k];
        if (!places[k].shown) {
            // Hidden, the row keeps its text, place, picture and Tag.
            ::win32::Show(label, false);
            ::win32::Show(box, false);
            continue;
        }
        ::win32::SetPicture(box, forms::UncheckedPicture);
        ::win32::SetText(label, statements[k]);
        ::win32::SetLines(label, std::move(broken[k]));
        if (!unchanged) {
            const int top = places[k].top;
            controls_.Place(label, {row.labelLeft, top, row.labelWidth, places[k].height});
            controls_.Place(box, {row.boxLeft, top, row.boxWidth, row.boxHeight});
        }
        ::win32::Show(label, true);
        ::win32::Show(box, true);
        ::win32::SetTag(box, 0);
    }
}

bool TopicPage::RowShown(int row) const {
    return ::win32::IsShown(statementLabels_[static_cast<std::size_t>(row - 1)]);
}

bool TopicPage::BoxTicked(int row) const {
    return ::win32::Tag(statementBoxes_[static_cast<std::size_t>(row - 1)]) == 1;
}

} // namespace ui::win32
