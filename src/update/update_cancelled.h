#pragma once

#include <stdexcept>

namespace corvane {

// The setup program was not started elevated: the user said no at the
// Windows prompt, or PowerShell could not start it.
class UpdateCancelled : public std::runtime_error {
public:
    UpdateCancelled()
        : std::runtime_error("the elevated start of the setup program did not happen")
    {
    }
};

} // namespace corvane
