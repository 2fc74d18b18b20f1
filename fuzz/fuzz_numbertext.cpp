#include "fuzzinput.h"

#include "common/numbertext.h"

#include <cmath>
#include <cstdlib>

// Reading any text never fails hard; a double written reads back as a double
// within the fifteen written digits, which writes the very same text again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const double raw = input.take<double>();
    if (std::isfinite(raw)) {
        const QString written = WriteNumber(raw);
        const std::optional<double> back = ReadNumber(written);
        if (!back || WriteNumber(*back) != written || std::abs(*back - raw) > std::abs(raw) * 1e-14) {
            std::abort();
        }
    }

    const QString text = input.restAsText();
    if (const std::optional<double> value = ReadNumber(text)) {
        if (!std::isfinite(*value)) {
            std::abort();
        }
        const QString written = WriteNumber(*value);
        const std::optional<double> again = ReadNumber(written);
        if (!again || WriteNumber(*again) != written) {
            std::abort();
        }
    }
    (void)RoundHalfEven(raw);
    (void)RoundHalfAwayFromZero(raw);
    (void)ToModifier(Int(raw));
    return 0;
}
