#include "forms/Form.h"

#include <algorithm>

namespace forms {

namespace {

bool TakesFocus(Kind kind) {
    switch (kind) {
    case Kind::Edit:
    case Kind::Memo:
    case Kind::BitBtn:
    case Kind::Button:
    case Kind::PromptLine:
        return true;
    default:
        return false;
    }
}

void Visit(const Window& window, std::string_view parent, std::vector<const Control*>& chain) {
    std::vector<const Control*> siblings;
    for (const Control* c : Children(window, parent))
        if (c->tabOrder != NoTabStop)
            siblings.push_back(c);
    std::stable_sort(siblings.begin(), siblings.end(),
                     [](const Control* a, const Control* b) { return a->tabOrder < b->tabOrder; });
    for (const Control* c : siblings) {
        if (TakesFocus(c->kind))
            chain.push_back(c);
        Visit(window, c->name, chain);
    }
}

} // namespace

const Control* Find(const Window& window, std::string_view name) {
    for (const Control& c : window.controls)
        if (c.name == name)
            return &c;
    return nullptr;
}

std::vector<const Control*> Children(const Window& window, std::string_view parent) {
    std::vector<const Control*> children;
    for (const Control& c : window.controls)
        if (c.parent == parent)
            children.push_back(&c);
    return children;
}

std::vector<const Control*> TabChain(const Window& window) {
    std::vector<const Control*> chain;
    Visit(window, window.name, chain);
    return chain;
}

Rect Placed(const Control& control, int parentWidth, int parentHeight) {
    switch (control.align) {
    case Align::Client:
        return {0, 0, parentWidth, parentHeight};
    case Align::Bottom:
        return {0, parentHeight - control.rect.height, parentWidth, control.rect.height};
    case Align::None:
        break;
    }
    return control.rect;
}

bool StandsAsPlaced(const Control& control, const Rect& placed, const Rect& actual,
                    int mostGrowth) {
    if (actual.left != placed.left || actual.top != placed.top || actual.height != placed.height)
        return false;
    if (!control.Has(SizedToText))
        return actual.width == placed.width;
    return actual.width >= placed.width && actual.width <= placed.width + mostGrowth;
}

int WidthForText(const Control& control, int layoutWidth, int textWidth) {
    return control.Has(SizedToText) && textWidth > layoutWidth ? textWidth : layoutWidth;
}

} // namespace forms
