#pragma once

#include <QString>

#include <stdexcept>

namespace corvane {

// An answer of the service (or a stored copy of one) that does not have the
// shape the client relies on: a missing or mistyped key, a subscription that
// is not Base64, a date that cannot be read. Its text is a Russian sentence
// so that screens showing a failure's text stay readable.
class ApiFormatError : public std::runtime_error {
public:
    explicit ApiFormatError(const QString &sentence)
        : std::runtime_error(sentence.toStdString())
    {
    }
};

} // namespace corvane
