// The pages made from the window's layout, and what the instruction page shows. The statement
// rows of the topic page are in StatementRows.cpp.
#include "Pages.h"

#include "RowLabel.h"
#include "content/FormTexts.h"
#include "content/Resource.h"
#include "forms/MainForm.h"
#include "forms/qt/Widgets.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>

namespace ui {

using forms::qt::Q;
using Id = forms::MainControl;

namespace {

constexpr std::array ExampleImages{Id::Image1, Id::Image2, Id::Image3, Id::Image4, Id::Image5};

// Makes the page's controls and gives the one of an id.
class PageControls {
public:
    PageControls(QWidget& window, forms::MainControl page, forms::qt::Controls& controls)
        : controls_(controls) {
        forms::qt::BuildControlsOf(window, forms::MainForm(), forms::Get(page), controls);
    }
    template <class T> T* get(forms::MainControl id) const {
        T* control = controls_.get<T>(id);
        Q_ASSERT(control != nullptr);
        return control;
    }

private:
    const forms::qt::Controls& controls_;
};

} // namespace

SignInPage::SignInPage(QWidget& window, Panel& page, forms::qt::Controls& controls)
    : PaPassword(&page) {
    const PageControls made(window, Id::PaPassword, controls);
    GroupBoxUser = made.get<QGroupBox>(Id::GroupBoxUser);
    EditUser = made.get<QLineEdit>(Id::EditUser);
    GroupBoxPasswrd = made.get<QGroupBox>(Id::GroupBoxPasswrd);
    EditPassword = made.get<QLineEdit>(Id::EditPassword);
    BtnEnter = made.get<BitBtn>(Id::BtnEnter);
    BtnExit = made.get<BitBtn>(Id::BtnExit);
}

InstructionPage::InstructionPage(QWidget& window, Panel& page, forms::qt::Controls& controls)
    : paInstruction(&page) {
    const PageControls made(window, Id::paInstruction, controls);
    gbInstr = made.get<QGroupBox>(Id::gbInstr);
    mInstruction = made.get<QPlainTextEdit>(Id::mInstruction);
    bbTest = made.get<BitBtn>(Id::bbTest);
    gbExample = made.get<QGroupBox>(Id::gbExample);
    paImage = made.get<Panel>(Id::paImage);
    for (std::size_t k = 0; k < Images.size(); ++k)
        Images[k] = made.get<CheckBoxImage>(ExampleImages[k]);
    bbEnterExample = made.get<BitBtn>(Id::bbEnterExample);

    // What the memo holds before the first instruction page replaces it.
    QStringList design;
    for (int line = 1; line <= Resource::BlockLineCount; ++line)
        design << Q(Resource::InstructionLine(1, line));
    design << Q(forms::MemoTextAfterDesignLines);
    mInstruction->setPlainText(design.join(QLatin1Char('\n')));
}

void InstructionPage::LoadPictures() {
    for (CheckBoxImage* image : Images)
        image->setPicture(forms::qt::LoadTransparentBitmap(
            image->tag() == 1 ? forms::CheckedPicture : forms::UncheckedPicture));
}

void InstructionPage::ShowMemoLines(const QStringList& lines) {
    mInstruction->setPlainText(lines.join(QLatin1Char('\n')));
}

void InstructionPage::ShowBlock(int block) {
    RestoreFromFinish();
    mInstruction->clear();
    gbInstr->setTitle(Q(Resource::InstructionHeading(block)));
    QStringList lines;
    for (int line = 1; line <= Resource::BlockLineCount; ++line)
        lines << Q(Resource::InstructionLine(block, line));
    // All lines at once and one redraw, from the top of the text.
    mInstruction->setUpdatesEnabled(false);
    ShowMemoLines(lines);
    mInstruction->verticalScrollBar()->setValue(0);
    mInstruction->setUpdatesEnabled(true);
}

// The about window's OK restarts the examination from the thank-you page too: the first
// instruction page then comes back as it was before the thank-you page changed it.
void InstructionPage::RestoreFromFinish() {
    if (!memoBeforeFinish_)
        return;
    mInstruction->setFont(memoBeforeFinish_->font);
    mInstruction->setPalette(memoBeforeFinish_->palette);
    mInstruction->document()->setDefaultTextOption(memoBeforeFinish_->textOption);
    memoBeforeFinish_.reset();
    bbTest->show();
    gbExample->show();
    bbEnterExample->show();
}

void InstructionPage::ShowFinish() {
    if (!memoBeforeFinish_)
        memoBeforeFinish_ = MemoLook{mInstruction->font(), mInstruction->palette(),
                                     mInstruction->document()->defaultTextOption()};
    mInstruction->clear();
    mInstruction->setFont(forms::qt::ToQFont(forms::FinishFont));
    QPalette palette = mInstruction->palette();
    palette.setColor(QPalette::Text, forms::qt::ToQColor(forms::FinishColour));
    mInstruction->setPalette(palette);
    QTextOption centred = mInstruction->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    mInstruction->document()->setDefaultTextOption(centred);
    namespace T = FormTexts::Form1;
    ShowMemoLines({QString(), QString(), QString(), Q(T::FinishLine1), Q(T::FinishLine2)});
    bbTest->hide();
    gbExample->hide();
    bbEnterExample->hide();
}

TopicPage::TopicPage(QWidget& window, Panel& page, forms::qt::Controls& controls)
    : paStatments(&page) {
    const PageControls made(window, Id::paStatments, controls);
    ceTopInstr = made.get<PromptEdit>(Id::ceTopInstr);
    gbStatments = made.get<GroupBox>(Id::gbStatments);
    bbContinue = made.get<BitBtn>(Id::bbContinue);
    sbShotInstr = made.get<StatusBar>(Id::sbShotInstr);
}

TopicPage::~TopicPage() = default;

} // namespace ui
