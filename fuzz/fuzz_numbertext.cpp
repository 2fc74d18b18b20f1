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
        const QString written = writeNumber(raw);
        const std::optional<double> back = readNumber(written);
        if (!back || writeNumber(*back) != written || std::abs(*back - raw) > std::abs(raw) * 1e-14) {
            std::abort();
        }
    }

    const QString text = input.restAsText();
    if (const std::optional<double> value = readNumber(text)) {
        if (!std::isfinite(*value)) {
            std::abort();
        }
        const QString written = writeNumber(*value);
        const std::optional<double> again = readNumber(written);
        if (!again || writeNumber(*again) != written) {
            std::abort();
        }
    }
    (void)roundHalfEven(raw);
    (void)roundHalfAwayFromZero(raw);
    (void)toModifier(Int(raw));
    return 0;
}
