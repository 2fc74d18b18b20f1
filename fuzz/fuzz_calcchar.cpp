#include "fuzzinput.h"

#include "chars/charvalues.h"

#include <cstdlib>

namespace {

bool broken(const QString& text)
{
    return text.contains(QLatin1String("nan"), Qt::CaseInsensitive)
           || text.contains(QLatin1String("inf"), Qt::CaseInsensitive);
}

} // namespace

// Whatever stands in the boxes, the sheet's values are computed without a
// crash, and a readable strength always gives its five load limits.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const int level = in.take<std::int8_t>();
    CharInputs inputs;
    inputs.st = in.takeText(32);
    inputs.ge = in.takeText(32);
    inputs.ko = in.takeText(32);
    inputs.nahkampf = in.takeText(32);
    inputs.schild = in.restAsText().left(32);
    const CharValues values = CalcChar(inputs, level);
    for (const QString* text : {&values.stoss, &values.schw, &values.grundgeschw, &values.bw, &values.ausweichen,
                                &values.parieren, &values.abblocken}) {
        if (broken(*text)) {
            std::abort();
        }
    }
    for (const QString& limit : values.belastung) {
        if (broken(limit) || (values.st == InputProblem::None && limit.isEmpty())) {
            std::abort();
        }
    }
    if ((values.st != InputProblem::None) != values.stoss.isEmpty()) {
        std::abort();
    }
    return 0;
}
