// The two window descriptions against the window drawings they were taken from: every control
// with its kind, parent, place, font, colours, text and visibility at start, the windows
// themselves, and the tab order that follows from the controls' own.
#include "content/FormTexts.h"
#include "content/Resource.h"
#include "forms/AboutForm.h"
#include "forms/MainForm.h"
#include "forms/StatementRows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using forms::Colour;
using forms::Font;
using forms::Kind;
using forms::Rect;

constexpr Colour Maroon = forms::Rgb(128, 0, 0);
constexpr Colour Black = forms::Rgb(0, 0, 0);
constexpr Colour White = forms::Rgb(255, 255, 255);
constexpr Colour Text = forms::System(forms::SystemColour::WindowText);
constexpr Colour Face = forms::System(forms::SystemColour::ButtonFace);
constexpr Colour WindowColour = forms::System(forms::SystemColour::Window);
constexpr Colour Parent = forms::ParentColour;

struct Drawn {
    const char* name;
    Kind kind;
    const char* parent;
    Rect rect;
    Font font;
    Colour textColour;
    Colour colour;
    std::string_view text;
    bool visible;
    int tabOrder;
};

void PrintTo(const Drawn& d, std::ostream* os) {
    *os << d.name;
}

void ExpectDrawn(const forms::Window& window, const Drawn& d) {
    const forms::Control* c = forms::Find(window, d.name);
    ASSERT_NE(c, nullptr) << d.name;
    EXPECT_EQ(c->kind, d.kind);
    EXPECT_EQ(c->parent, d.parent);
    EXPECT_EQ(c->rect, d.rect);
    EXPECT_EQ(c->font, d.font);
    EXPECT_EQ(c->textColour, d.textColour);
    EXPECT_EQ(c->colour, d.colour);
    EXPECT_EQ(c->text, d.text);
    EXPECT_EQ(c->visible, d.visible);
    EXPECT_EQ(c->tabOrder, d.tabOrder);
}

namespace F = FormTexts::Form1;
constexpr Font Sans11{"MS Sans Serif", 11};
constexpr Font Sans16{"MS Sans Serif", 16};
constexpr Font Sans16Bold{"MS Sans Serif", 16, true};
constexpr Font Inherit{};
constexpr int None = forms::NoTabStop;

// clang-format off
const Drawn MainControls[] = {
    {"paStatments",     Kind::Panel,           "Form1",           {0, 0, 1014, 739},     Inherit,                         Text,   WindowColour, F::StatmentsCaption,        true,  1},
    {"PaPassword",      Kind::Panel,           "Form1",           {0, 0, 1014, 739},     Inherit,                         Text,   Face,         {},                         true,  0},
    {"paInstruction",   Kind::Panel,           "Form1",           {0, 0, 1014, 739},     Inherit,                         Text,   Face,         {},                         true,  2},
    {"GroupBoxUser",    Kind::GroupBox,        "PaPassword",      {303, 208, 338, 73},   Sans16,                          Maroon, Parent,       F::CaptionUser,             false, 0},
    {"EditUser",        Kind::Edit,            "GroupBoxUser",    {16, 28, 305, 28},     Sans16,                          Black,  WindowColour, {},                         true,  0},
    {"GroupBoxPasswrd", Kind::GroupBox,        "PaPassword",      {303, 296, 338, 73},   Sans16,                          Maroon, Parent,       F::CaptionPassword,         false, 1},
    {"EditPassword",    Kind::Edit,            "GroupBoxPasswrd", {16, 28, 305, 28},     Sans16,                          Black,  WindowColour, {},                         true,  0},
    {"BtnEnter",        Kind::BitBtn,          "PaPassword",      {272, 408, 145, 33},   Sans16,                          Text,   Face,         F::BtnEnterCaption,         false, 2},
    {"BtnExit",         Kind::BitBtn,          "PaPassword",      {528, 408, 145, 33},   Sans16,                          Text,   Face,         F::BtnExitCaption,          false, 3},
    {"gbInstr",         Kind::GroupBox,        "paInstruction",   {6, 8, 1008, 377},     {"Arial", 19},                   Maroon, Face,         F::InstrCaption,            true,  3},
    {"mInstruction",    Kind::Memo,            "gbInstr",         {8, 24, 990, 345},     {"Courier New", 19},             Text,   White,        {},                         true,  0},
    {"bbTest",          Kind::BitBtn,          "paInstruction",   {888, 424, 113, 30},   {"Times New Roman", 19, true},   Text,   Face,         F::BbTestCaption,           true,  0},
    {"gbExample",       Kind::GroupBox,        "paInstruction",   {16, 440, 410, 233},   {"Courier New", 19},             Maroon, Parent,       F::ExampleCaption,          true,  1},
    {"paImage",         Kind::Panel,           "gbExample",       {16, 30, 377, 179},    Inherit,                         Text,   WindowColour, {},                         true,  0},
    {"Image1",          Kind::CheckBoxPicture, "paImage",         {8, 16, 26, 22},       Inherit,                         Text,   Parent,       {},                         true,  None},
    {"Label1",          Kind::Label,           "paImage",         {36, 16, 286, 23},     {"Courier New", 21},             Text,   Parent,       Resource::ExampleStatement(1), true, None},
    {"Image2",          Kind::CheckBoxPicture, "paImage",         {8, 48, 26, 22},       Inherit,                         Text,   Parent,       {},                         true,  None},
    {"Label2",          Kind::Label,           "paImage",         {36, 48, 286, 23},     {"Courier New", 21},             Text,   Parent,       Resource::ExampleStatement(2), true, None},
    {"Image3",          Kind::CheckBoxPicture, "paImage",         {8, 80, 26, 22},       Inherit,                         Text,   Parent,       {},                         true,  None},
    {"Label3",          Kind::Label,           "paImage",         {36, 80, 286, 23},     {"Courier New", 21},             Text,   Parent,       Resource::ExampleStatement(3), true, None},
    {"Image4",          Kind::CheckBoxPicture, "paImage",         {8, 112, 26, 22},      Inherit,                         Text,   Parent,       {},                         true,  None},
    {"Label4",          Kind::Label,           "paImage",         {36, 112, 325, 23},    {"Courier New", 21},             Text,   Parent,       Resource::ExampleStatement(4), true, None},
    {"Image5",          Kind::CheckBoxPicture, "paImage",         {8, 144, 26, 22},      Inherit,                         Text,   Parent,       {},                         true,  None},
    {"Label5",          Kind::Label,           "paImage",         {36, 144, 299, 23},    {"Courier New", 21},             Text,   Parent,       Resource::ExampleStatement(5), true, None},
    {"bbEnterExample",  Kind::BitBtn,          "paInstruction",   {438, 624, 160, 30},   Sans16Bold,                      Text,   Face,         F::ContinueCaption,         true,  2},
    {"ceTopInstr",      Kind::PromptLine,      "paStatments",     {3, 5, 1018, 25},      {"Times New Roman", 17},         Maroon, Parent,       Resource::PromptMost,       true,  2},
    {"gbStatments",     Kind::GroupBox,        "paStatments",     {0, 32, 1024, 698},    Sans11,                          Text,   Parent,       {},                         true,  1},
    {"bbContinue",      Kind::BitBtn,          "gbStatments",     {854, 656, 160, 30},   Sans16Bold,                      Text,   Face,         F::ContinueCaption,         true,  0},
    {"sbShotInstr",     Kind::StatusBar,       "paStatments",     {0, 717, 1014, 22},    {"Times New Roman", 17},         Text,   Face,         F::InitialShortInstruction, true,  None},
};
// clang-format on

class MainFormControl : public testing::TestWithParam<Drawn> {};

TEST_P(MainFormControl, IsAsDrawn) {
    ExpectDrawn(forms::MainForm(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Form1, MainFormControl, testing::ValuesIn(MainControls),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(MainForm, HoldsExactlyTheDrawnControls) {
    EXPECT_EQ(forms::MainForm().controls.size(), std::size(MainControls));
}

TEST(MainForm, WindowAndPagesInCreationOrder) {
    const forms::Window& w = forms::MainForm();
    EXPECT_EQ(w.name, "Form1");
    EXPECT_EQ(w.className, "TForm1");
    EXPECT_EQ(w.caption, F::Caption);
    EXPECT_EQ(w.clientWidth, 1014);
    EXPECT_EQ(w.clientHeight, 739);
    EXPECT_EQ(w.frame, forms::Frame::Single);
    EXPECT_TRUE(w.maximised);
    EXPECT_EQ(w.colour, Face);
    EXPECT_EQ(w.font, Sans11);
    // Each later page lies above the earlier ones until the order is changed.
    std::vector<std::string_view> pages;
    for (const forms::Control* c : forms::Children(w, "Form1"))
        pages.push_back(c->name);
    EXPECT_EQ(pages, (std::vector<std::string_view>{"paStatments", "PaPassword", "paInstruction"}));
    for (const forms::Control* page : forms::Children(w, "Form1"))
        EXPECT_EQ(page->align, forms::Align::Client) << page->name;
    EXPECT_EQ(forms::Find(w, "sbShotInstr")->align, forms::Align::Bottom);
}

TEST(MainForm, OptionsOfTheFields) {
    const forms::Window& w = forms::MainForm();
    const auto has = [&](const char* name, forms::Option option) {
        return forms::Find(w, name)->Has(option);
    };
    EXPECT_TRUE(has("EditPassword", forms::PasswordStars));
    EXPECT_FALSE(has("EditUser", forms::PasswordStars));
    for (forms::Option o :
         {forms::ReadOnly, forms::Borderless, forms::Centred, forms::NoSelectOnEntry})
        EXPECT_TRUE(has("ceTopInstr", o));
    for (forms::Option o : {forms::ReadOnly, forms::VerticalScrollBar, forms::WantTabs})
        EXPECT_TRUE(has("mInstruction", o));
    EXPECT_TRUE(has("sbShotInstr", forms::Centred));
    EXPECT_TRUE(has("PaPassword", forms::BevelRaised));
    EXPECT_TRUE(has("paInstruction", forms::BevelRaised));
    EXPECT_TRUE(has("paImage", forms::BevelLowered));
    EXPECT_EQ(forms::Find(w, "paStatments")->options, forms::NoOption);
    EXPECT_EQ(forms::Find(w, "BtnEnter")->picture, "BTNENTER");
    EXPECT_EQ(forms::Find(w, "BtnEnter")->spacing, 12);
    EXPECT_EQ(forms::Find(w, "BtnExit")->picture, "BTNEXIT");
    EXPECT_EQ(forms::Find(w, "BtnExit")->spacing, 8);
    for (const char* glyphless : {"bbTest", "bbEnterExample", "bbContinue"})
        EXPECT_TRUE(forms::Find(w, glyphless)->picture.empty()) << glyphless;
}

TEST(MainForm, SamplePicturesStartTickedInRowsOneThreeAndFour) {
    const forms::Window& w = forms::MainForm();
    const char* const names[] = {"Image1", "Image2", "Image3", "Image4", "Image5"};
    const int tags[] = {1, 0, 1, 1, 0};
    for (int k = 0; k < 5; ++k) {
        const forms::Control* image = forms::Find(w, names[k]);
        EXPECT_EQ(image->spacing, tags[k]) << names[k];
        EXPECT_EQ(image->picture, tags[k] == 1 ? forms::CheckedPicture : forms::UncheckedPicture);
    }
}

TEST(MainForm, TabOrderVisitsEachPageByItsOwn) {
    std::vector<std::string_view> chain;
    for (const forms::Control* c : forms::TabChain(forms::MainForm()))
        chain.push_back(c->name);
    EXPECT_EQ(chain, (std::vector<std::string_view>{"EditUser", "EditPassword", "BtnEnter",
                                                    "BtnExit", "bbContinue", "ceTopInstr", "bbTest",
                                                    "bbEnterExample", "mInstruction"}));
}

TEST(MainForm, AlignedControlsFollowTheirParent) {
    const forms::Window& w = forms::MainForm();
    EXPECT_EQ(forms::Placed(*forms::Find(w, "PaPassword"), 1024, 749), (Rect{0, 0, 1024, 749}));
    EXPECT_EQ(forms::Placed(*forms::Find(w, "sbShotInstr"), 1024, 749), (Rect{0, 727, 1024, 22}));
    EXPECT_EQ(forms::Placed(*forms::Find(w, "gbStatments"), 1024, 749), (Rect{0, 32, 1024, 698}));
}

// A control's typed id is its place in its window's table; the statement rows follow the table,
// a row's label and then its box.
TEST(Forms, TypedIdsNameTheControlsInTheTablesOrder) {
    const auto expectInOrder = [](const forms::Window& w, const auto& names, auto get) {
        ASSERT_EQ(w.controls.size(), names.size()) << w.name;
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(w.controls[i].name, names[i]) << w.name << " " << i;
            EXPECT_EQ(&get(i), &w.controls[i]) << names[i];
            EXPECT_EQ(forms::Find(w, names[i]), &w.controls[i]) << names[i];
        }
    };
    expectInOrder(
        forms::MainForm(), forms::MainControlNames, [](std::size_t i) -> const auto& {
            return forms::Get(forms::IdAt<forms::MainControl>(i));
        });
    expectInOrder(
        forms::AboutForm(), forms::AboutControlNames, [](std::size_t i) -> const auto& {
            return forms::Get(forms::IdAt<forms::AboutControl>(i));
        });
    EXPECT_EQ(forms::Name(forms::MainControl::GroupBoxPasswrd), "GroupBoxPasswrd");
    EXPECT_EQ(forms::Name(forms::AboutControl::OKButton), "OKButton");

    const std::size_t table = forms::MainForm().controls.size();
    EXPECT_EQ(forms::IndexOf(forms::StatementLabel(1)), table);
    EXPECT_EQ(forms::IndexOf(forms::StatementBox(1)), table + 1);
    EXPECT_EQ(forms::IndexOf(forms::StatementBox(forms::RowCount)), forms::MainControlCount - 1);
    EXPECT_TRUE(forms::Name(forms::StatementLabel(1)).empty());
    for (int row : {1, 7, forms::RowCount}) {
        EXPECT_EQ(forms::StatementRowOf(forms::StatementLabel(row)), row);
        EXPECT_EQ(forms::StatementRowOf(forms::StatementBox(row)), row);
        EXPECT_TRUE(forms::IsStatementBox(forms::StatementBox(row)));
        EXPECT_FALSE(forms::IsStatementBox(forms::StatementLabel(row)));
    }
    EXPECT_EQ(forms::StatementRowOf(forms::MainControl::bbEnterExample), 0);
    EXPECT_FALSE(forms::IsStatementBox(forms::MainControl::Image1));
    EXPECT_EQ(forms::IdOf<forms::MainControl>(forms::MainForm(),
                                              *forms::Find(forms::MainForm(), "mInstruction")),
              forms::MainControl::mInstruction);
}

// Labels and images have no window of their own on Windows: a panel or a group box paints them.
TEST(Forms, LabelsAndImagesStandInAPanelOrAGroupBox) {
    const auto container = [](const forms::Window& w, std::string_view name) {
        const forms::Control* parent = forms::Find(w, name);
        return parent != nullptr && (parent->kind == Kind::Panel || parent->kind == Kind::GroupBox);
    };
    for (const forms::Window* w : {&forms::MainForm(), &forms::AboutForm()}) {
        for (const forms::Control& c : w->controls) {
            if (c.kind == Kind::Label || c.kind == Kind::ShadowLabel ||
                c.kind == Kind::CheckBoxPicture || c.kind == Kind::Picture ||
                c.kind == Kind::Rule) {
                EXPECT_TRUE(container(*w, c.parent)) << c.name;
            }
        }
    }
    EXPECT_TRUE(container(forms::MainForm(), forms::StatementRow().parent));
}

namespace A = FormTexts::AboutBox;
constexpr Font Bold11{"MS Sans Serif", 11, true};

// clang-format off
const Drawn AboutControls[] = {
    {"OKButton", Kind::Button,      "AboutBox", {111, 196, 75, 25}, Inherit, Text, Face,   A::OkText,       true, 0},
    {"Panel2",   Kind::Panel,       "AboutBox", {8, 8, 281, 185},   Inherit, Text, Parent, {},              true, 1},
    {"WebLabel", Kind::ShadowLabel, "Panel2",   {56, 10, 185, 15},  Bold11,  Text, Parent, A::WebLabelText, true, None},
    {"AppIcon",  Kind::Picture,     "Panel2",   {12, 8, 32, 32},    Inherit, Text, Parent, {},              true, None},
    {"Label3",   Kind::Label,       "Panel2",   {93, 28, 117, 52},  Inherit, Text, Parent, A::Label3Text,   true, None},
    {"Label1",   Kind::Label,       "Panel2",   {13, 76, 62, 13},   Inherit, Text, Parent, A::Label1Text,   true, None},
    {"Label2",   Kind::Label,       "Panel2",   {13, 95, 179, 13},  Inherit, Text, Parent, A::Label2Text,   true, None},
    {"Bevel1",   Kind::Rule,        "Panel2",   {5, 120, 271, 2},   Inherit, Text, Parent, {},              true, None},
    {"Label4",   Kind::Label,       "Panel2",   {16, 128, 250, 13}, Inherit, Text, Parent, A::Label4Text,   true, None},
    {"Label5",   Kind::Label,       "Panel2",   {16, 147, 250, 13}, Inherit, Text, Parent, A::Label5Text,   true, None},
    {"Label6",   Kind::Label,       "Panel2",   {8, 164, 250, 13},  Inherit, Text, Parent, A::Label6Text,   true, None},
};
// clang-format on

class AboutFormControl : public testing::TestWithParam<Drawn> {};

TEST_P(AboutFormControl, IsAsDrawn) {
    ExpectDrawn(forms::AboutForm(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(AboutBox, AboutFormControl, testing::ValuesIn(AboutControls),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(AboutForm, WindowEntryAndOptions) {
    const forms::Window& w = forms::AboutForm();
    EXPECT_EQ(w.controls.size(), std::size(AboutControls));
    EXPECT_EQ(w.name, "AboutBox");
    EXPECT_EQ(w.className, "TAboutBox");
    EXPECT_EQ(w.caption, A::Caption);
    EXPECT_EQ(w.clientWidth, 298);
    EXPECT_EQ(w.clientHeight, 225);
    EXPECT_EQ(w.frame, forms::Frame::Dialog);
    EXPECT_FALSE(w.maximised);
    EXPECT_EQ(w.font, Sans11);
    EXPECT_EQ(forms::AboutCommandId, 1025U);
    EXPECT_EQ(forms::AboutEntryText(), A::Caption);
    EXPECT_TRUE(forms::Find(w, "OKButton")->Has(forms::DefaultButton));
    EXPECT_TRUE(forms::Find(w, "Panel2")->Has(forms::BevelEtched));
    EXPECT_TRUE(forms::Find(w, "WebLabel")->Has(forms::Centred));
    EXPECT_TRUE(forms::Find(w, "WebLabel")->Has(forms::WordWrap));
    EXPECT_EQ(forms::Find(w, "WebLabel")->hint, A::WebLabelHint);
    EXPECT_EQ(forms::Find(w, "AppIcon")->hint, A::AppIconHint);
    EXPECT_TRUE(forms::Find(w, "Label6")->Has(forms::WordWrap));
    for (const char* centred : {"Label3", "Label4", "Label5", "Label6"})
        EXPECT_TRUE(forms::Find(w, centred)->Has(forms::Centred)) << centred;
    for (const char* left : {"Label1", "Label2"})
        EXPECT_FALSE(forms::Find(w, left)->Has(forms::Centred)) << left;
    std::vector<std::string_view> chain;
    for (const forms::Control* c : forms::TabChain(w))
        chain.push_back(c->name);
    EXPECT_EQ(chain, std::vector<std::string_view>{"OKButton"});
}

} // namespace
