#include "fuzzinput.h"

#include "common/numbertext.h"

#include <cmath>
#include <cstdlib>

// Reading any text never fails hard, and what it reads writes back to a text
// that reads as the same double; a double written and read is itself again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const double raw = input.take<double>();
    if (std::isfinite(raw)) {
        const std::optional<double> back = ReadNumber(WriteNumber(raw));
        if (!back || (*back != raw && !(raw == 0.0 && *back == 0.0))) {
            std::abort();
        }
    }

    const QString text = input.restAsText();
    if (const std::optional<double> value = ReadNumber(text)) {
        if (!std::isfinite(*value)) {
            std::abort();
        }
        const std::optional<double> again = ReadNumber(WriteNumber(*value));
        if (!again || *again != *value) {
            std::abort();
        }
    }
    (void)RoundHalfEven(raw);
    (void)RoundHalfAwayFromZero(raw);
    (void)ToModifier(Int(raw));
    return 0;
}
