#include "content/Resource.h"

#include <cstddef>

namespace Resource {

namespace {

// Lines are broken by hand: the memo never wraps, and at its font about 84 characters fit.
// An empty text is an empty line between paragraphs.

// Paragraph A: the two stages and what to choose in the first one.
constexpr std::array<std::string_view, 6> FirstPageOpening{{
    "Вам предлагаются утверждения, объединенные в 25 тем. Работа проходит в два этапа.",
    "На первом этапе внимательно прочитайте все утверждения каждой темы и выберите",
    "только те, которые НАИБОЛЕЕ подходят к Вам в настоящее время или чаще всего. Если",
    "ни одно из утверждений темы Вам не подходит, выберите утверждение под номером 0:",
    "«0. Hи oднo из oпpeдeлeний кo мнe нe пoдxoдит.»",
    "",
}};

// Paragraph A2: what to choose in the second stage. Two empty lines keep paragraph B on the line
// where it stands on the first page.
constexpr std::array<std::string_view, 6> SecondPageOpening{{
    "Вам снова предлагаются утверждения тех же 25 тем. На втором этапе прочитайте все",
    "утверждения каждой темы и выберите только те, которые НАИМЕНЕЕ подходят к Вам",
    "в настоящее время или чаще всего. Если ни одно из утверждений Вам не подходит,",
    "выберите утверждение под номером 0: «0. Hи oднo из oпpeдeлeний кo мнe нe пoдxoдит.»",
    "",
    "",
}};

// Paragraphs B to G: how to answer, how to tick, the sample, moving on, the limits, starting.
// Both pages show them unchanged.
constexpr std::array<std::string_view, 21> SharedLines{{
    "Если утверждение было верно для Вас в одни периоды жизни и неверно в другие,",
    "отвечайте так, как обстоит дело сейчас. Не бойтесь ошибиться: правильных",
    "и неправильных ответов здесь нет. Утверждение бывает верным или неверным только",
    "по отношению к Вам и только по Вашему собственному мнению.",
    "",
    "Чтобы выбрать утверждение, наведите указатель мыши на белый квадрат слева от него",
    "и нажмите левую кнопку мыши: в квадрате появится отметка. Повторное нажатие",
    "на тот же квадрат отменяет выбор.",
    "",
    "В примере ниже выбраны первое, третье и четвертое утверждения. Попробуйте сами",
    "выбрать любое из них и отменить выбор.",
    "",
    "Чтобы перейти к следующей теме, нажмите клавишу, которая указана на кнопке",
    "[Enter - Далее], или щелкните по этой кнопке мышью.",
    "",
    "В каждой теме можно выбрать не более трех утверждений. Утверждения под номером 0",
    "«0. Hи oднo из oпpeдeлeний кo мнe нe пoдxoдит.»",
    "можно выбрать не более трех раз.",
    "",
    "Если вопросов больше нет, нажмите клавишу, которая указана на кнопке [F1 - Тест],",
    "или щелкните по этой кнопке мышью и приступайте к выбору утверждений.",
}};

using AllLines = std::array<std::string_view, BlockCount * BlockLineCount>;

constexpr AllLines JoinBlocks() {
    AllLines lines{};
    std::size_t at = 0;
    for (const auto& opening : {FirstPageOpening, SecondPageOpening}) {
        for (std::string_view line : opening)
            lines[at++] = line;
        for (std::string_view line : SharedLines)
            lines[at++] = line;
    }
    return lines;
}

static_assert(FirstPageOpening.size() + SharedLines.size() == BlockLineCount);

} // namespace

const AllLines InstructionLines = JoinBlocks();

const std::array<std::string_view, BlockCount> InstructionHeadings{{
    "Инструкция. Часть первая.",
    "Инструкция. Часть вторая.",
}};

const std::array<std::string_view, ExampleCount> ExampleStatements{{
    "1. Утверждение первое.",
    "2. Утверждение второе.",
    "3. Утверждение третье.",
    "4. Утверждение четвертое.",
    "0. Утверждение нулевое.",
}};

const std::string_view PromptMost = "Выберите вce yтвepждeния по теме (не более 3-х), которые "
                                    "НАИБОЛЕЕ подходят к Вам (в нacтoящee вpeмя или чaщe вceгo).";
const std::string_view PromptLeast = "Выберите вce yтвepждeния по теме (не более 3-х), которые "
                                     "НАИМЕНЕЕ подходят к Вам (в нacтoящee вpeмя или чaщe вceгo).";

} // namespace Resource
