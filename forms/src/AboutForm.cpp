#include "forms/AboutForm.h"

#include "content/FormTexts.h"

#include <cstddef>
#include <iterator>

namespace forms {

namespace {

namespace T = FormTexts::AboutBox;

constexpr Colour Text = System(SystemColour::WindowText);
constexpr Colour Face = System(SystemColour::ButtonFace);
constexpr Font Sans11{"MS Sans Serif", 11};
constexpr Font Sans11Bold{"MS Sans Serif", 11, true};
constexpr auto None = Align::None;

using enum Kind;
using enum AboutControl;

constexpr std::string_view N(AboutControl id) {
    return Name(id);
}

// clang-format off
constexpr Control Controls[] = {
//  name           kind         parent      align left top width height    font         text colour colour        text              visible tab        options
    {N(OKButton),  Button,      "AboutBox", None, {111, 196, 75, 25},      ParentFont,  Text,  Face,          T::OkText,        true,  0,         DefaultButton},
    {N(Panel2),    Panel,       "AboutBox", None, {8, 8, 281, 185},        ParentFont,  Text,  ParentColour,  {},               true,  1,         BevelEtched},
    {N(WebLabel),  ShadowLabel, N(Panel2),  None, {56, 10, 185, 15},       Sans11Bold,  Text,  ParentColour,  T::WebLabelText,  true,  NoTabStop, Centred | WordWrap, {}, 0, T::WebLabelHint},
    {N(AppIcon),   Picture,     N(Panel2),  None, {12, 8, 32, 32},         ParentFont,  Text,  ParentColour,  {},               true,  NoTabStop, NoOption,           {}, 0, T::AppIconHint},
    {N(Label3),    Label,       N(Panel2),  None, {93, 28, 117, 52},       ParentFont,  Text,  ParentColour,  T::Label3Text,    true,  NoTabStop, Centred | SizedToText},
    {N(Label1),    Label,       N(Panel2),  None, {13, 76, 62, 13},        ParentFont,  Text,  ParentColour,  T::Label1Text,    true,  NoTabStop, SizedToText},
    {N(Label2),    Label,       N(Panel2),  None, {13, 95, 179, 13},       ParentFont,  Text,  ParentColour,  T::Label2Text,    true,  NoTabStop, SizedToText},
    {N(Bevel1),    Rule,        N(Panel2),  None, {5, 120, 271, 2},        ParentFont,  Text,  ParentColour,  {},               true,  NoTabStop},
    {N(Label4),    Label,       N(Panel2),  None, {16, 128, 250, 13},      ParentFont,  Text,  ParentColour,  T::Label4Text,    true,  NoTabStop, Centred},
    {N(Label5),    Label,       N(Panel2),  None, {16, 147, 250, 13},      ParentFont,  Text,  ParentColour,  T::Label5Text,    true,  NoTabStop, Centred},
    {N(Label6),    Label,       N(Panel2),  None, {8, 164, 250, 13},       ParentFont,  Text,  ParentColour,  T::Label6Text,    true,  NoTabStop, Centred | WordWrap},
};
constexpr Window About{"AboutBox", "TAboutBox", T::Caption, 298, 225, Frame::Dialog, false, Face, Sans11, Text, Controls};
// clang-format on

// The table holds the controls in the order of their ids.
constexpr bool InIdOrder() {
    if (std::size(Controls) != AboutControlNames.size())
        return false;
    for (std::size_t i = 0; i < std::size(Controls); ++i)
        if (Controls[i].name != AboutControlNames[i])
            return false;
    return true;
}
static_assert(InIdOrder());

} // namespace

const Window& AboutForm() {
    return About;
}

const Control& Get(AboutControl id) {
    return About.controls[IndexOf(id)];
}

std::string_view AboutEntryText() {
    return T::AboutEntryText;
}

} // namespace forms
