/*
 * Prints a journal as one object.callback line per entry, in recorded order.
 */
#include "Recorder.h"

namespace testing_support {

std::string describe(const Journal& journal)
{
    std::string text;
    for (const auto& e : journal)
        text += e.object + "." + e.callback + "\n";
    return text;
}

}
