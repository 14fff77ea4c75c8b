#include "Pages.h"

#include "content/FormTexts.h"
#include "content/Resource.h"
#include "win32/Controls.h"

#include <windows.h>
#include <windowsx.h>

namespace ui::win32 {

using forms::MainControl;

namespace {

std::vector<std::string_view> BlockLines(int block) {
    std::vector<std::string_view> lines;
    for (int line = 1; line <= Resource::BlockLineCount; ++line)
        lines.push_back(Resource::InstructionLine(block, line));
    return lines;
}

constexpr std::array<MainControl, 5> Images{MainControl::Image1, MainControl::Image2,
                                            MainControl::Image3, MainControl::Image4,
                                            MainControl::Image5};

} // namespace

InstructionPage::InstructionPage(::win32::ControlSet& controls) : controls_(controls) {
    controls.Build(First, Last);
    gbInstr_ = controls.Handle(MainControl::gbInstr);
    mInstruction_ = controls.Handle(MainControl::mInstruction);
    sample_ = {controls.Handle(MainControl::bbTest), controls.Handle(MainControl::gbExample),
               controls.Handle(MainControl::bbEnterExample)};
    for (std::size_t k = 0; k < Images.size(); ++k)
        images_[k] = controls.Item(Images[k]);
    // What the form holds in the memo before the first instruction page replaces it.
    std::vector<std::string_view> design = BlockLines(1);
    design.push_back(forms::MemoTextAfterDesignLines);
    ::SetWindowTextW(mInstruction_, MemoText(design).c_str());
}

void InstructionPage::LoadExamplePictures() {
    for (std::size_t k = 0; k < Images.size(); ++k)
        ::win32::SetPicture(images_[k], forms::Get(Images[k]).picture);
}

// The about window's OK restarts the examination from the thank-you page too: the first
// instruction page then comes back as it was before the thank-you page changed it.
void InstructionPage::RestoreInstructionPage() {
    if (!finishShown_)
        return;
    finishShown_ = false;
    const forms::Control& memo = forms::Get(MainControl::mInstruction);
    controls_.SetFont(MainControl::mInstruction, memo.font);
    controls_.SetTextColour(MainControl::mInstruction, memo.textColour);
    mInstruction_ = controls_.Recreate(MainControl::mInstruction, forms::NoOption, forms::Centred);
    for (HWND control : sample_)
        ::ShowWindow(control, SW_SHOWNA);
}

void InstructionPage::ShowInstructionPage(int block) {
    RestoreInstructionPage();
    const HWND memo = mInstruction_;
    // All lines at once and one redraw, from the top of the text.
    SetWindowRedraw(memo, FALSE);
    ::SetWindowTextW(memo, L"");
    SetText(gbInstr_, Resource::InstructionHeading(block));
    ::SetWindowTextW(memo, MemoText(BlockLines(block)).c_str());
    Edit_SetSel(memo, 0, 0);
    Edit_ScrollCaret(memo);
    SetWindowRedraw(memo, TRUE);
    ::RedrawWindow(memo, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
}

void InstructionPage::ShowFinishPage() {
    finishShown_ = true;
    SetWindowRedraw(mInstruction_, FALSE); // it goes: nothing of it is drawn again
    ::SetWindowTextW(mInstruction_, L"");
    controls_.SetFont(MainControl::mInstruction, forms::FinishFont);
    controls_.SetTextColour(MainControl::mInstruction, forms::FinishColour);
    // An edit control takes its alignment at creation only: it is made afresh, centred.
    mInstruction_ = controls_.Recreate(MainControl::mInstruction, forms::Centred);
    ::SetWindowTextW(mInstruction_, MemoText({"", "", "", FormTexts::Form1::FinishLine1,
                                              FormTexts::Form1::FinishLine2})
                                        .c_str());
    for (HWND control : sample_)
        HideControl(control, controls_.host());
}

} // namespace ui::win32
